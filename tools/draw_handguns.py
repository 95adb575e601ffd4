#!/usr/bin/env python3
"""Draws the handgun art (one SVG per moving part) and writes the handgun templates.

    python3 tools/draw_handguns.py [REPO]

Writes content/art/pistol/ and content/templates/main/{pistol,1..6,caura,fire,metak}.yaml, so
edit the guns here rather than in those files. Every part is drawn in gun coordinates (world
units, muzzle toward +x, origin at the slide's rest position); each SVG covers its part's
bounding box at 100 px per unit, and the template places the part's object at its pivot.
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
ART = os.path.join(ROOT, "content/art/pistol")
TPL = os.path.join(ROOT, "content/templates/main")
PPU = 100


def bbox(polys, pad=0.04):
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


class Svg:
    def __init__(self, box):
        self.x0, self.y0, self.x1, self.y1 = box
        self.defs = []
        self.body = []

    def px(self, p):
        return ((p[0] - self.x0) * PPU, (self.y1 - p[1]) * PPU)

    def d(self, poly):
        pts = [self.px(p) for p in poly]
        return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"

    def grad(self, gid, stops, vertical=True):
        x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
        s = "".join(f'<stop offset="{o}%" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>')

    def radial(self, gid, stops):
        s = "".join(
            f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="50%" cy="50%" r="50%">{s}</radialGradient>')

    def path(self, polys, fill, stroke="#0c0d0f", width=3, rule="evenodd", extra=""):
        d = " ".join(self.d(p) for p in polys)
        self.body.append(
            f'<path d="{d}" fill="{fill}" fill-rule="{rule}" stroke="{stroke}" '
            f'stroke-width="{width}" stroke-linejoin="round" {extra}/>')

    def line(self, a, b, stroke, width=3, opacity=1):
        (x1, y1), (x2, y2) = self.px(a), self.px(b)
        self.body.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" '
                         f'stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" '
                         f'opacity="{opacity}"/>')

    def circle(self, c, r, fill, stroke="#0c0d0f", width=2):
        x, y = self.px(c)
        self.body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * PPU:.1f}" fill="{fill}" '
                         f'stroke="{stroke}" stroke-width="{width}"/>')

    def write(self, path):
        w = (self.x1 - self.x0) * PPU
        h = (self.y1 - self.y0) * PPU
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
                    f'viewBox="0 0 {w:.0f} {h:.0f}">\n')
            if self.defs:
                f.write("  <defs>\n" + "".join(f"    {d}\n" for d in self.defs) + "  </defs>\n")
            for b in self.body:
                f.write(f"  {b}\n")
            f.write("</svg>\n")


def shade(c, k):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    f = (lambda v: min(255, int(v + (255 - v) * (k - 1)))) if k > 1 else (lambda v: int(v * k))
    return "#%02x%02x%02x" % (f(r), f(g), f(b))


def metal(svg, gid, base):
    svg.grad(gid, [(0, shade(base, 1.6)), (18, shade(base, 1.15)), (55, base),
                   (100, shade(base, 0.55))])
    return f"url(#{gid})"


# ---- The six guns ---------------------------------------------------------------------------
# xr/xf: slide rear and front; yb/yt: slide bottom and top; travel: slide stroke (XlockMax);
# grip: how far the grip leans back over its height; hammer: spur, ring or none (striker).
GUNS = {
    1: dict(title="service pistol", cap=15, rafal=False, trig_slide=False,
            slide="#2a2d31", frame="#1d1f22", grip="#3a2d22", xr=-3.3, xf=4.0, yb=0.9, yt=2.0,
            travel=0.9, lean=0.62, hammer="spur", serr=7, port=(0.55, 1.6)),
    2: dict(title="compact striker", cap=7, rafal=False, trig_slide=True,
            slide="#3b3f36", frame="#545b3f", grip="#454b33", xr=-3.0, xf=3.0, yb=0.95, yt=2.05,
            travel=0.75, lean=0.35, hammer="none", serr=5, port=(0.2, 1.1),
            gy1=-2.35, guard="hook"),
    3: dict(title="machine pistol", cap=17, rafal=True, trig_slide=False,
            slide="#9aa1a8", frame="#23262a", grip="#2b2e33", xr=-3.4, xf=4.3, yb=0.9, yt=2.0,
            travel=0.95, lean=0.85, hammer="ring", serr=9, port=(0.6, 1.75),
            comp=True, magext=0.9),
    4: dict(title="tan select-fire", cap=13, rafal=True, trig_slide=True,
            slide="#1f2124", frame="#b39a6c", grip="#a08a5f", xr=-3.2, xf=3.9, yb=0.92, yt=2.02,
            travel=0.85, lean=0.6, hammer="none", serr=6, port=(0.5, 1.5),
            rail=True, guard="hook"),
    5: dict(title="single-stack classic", cap=6, rafal=False, trig_slide=False,
            slide="#c9ccd1", frame="#b8bcc2", grip="#6b3a1f", xr=-3.35, xf=3.7, yb=0.95, yt=1.9,
            travel=0.8, lean=0.45, hammer="spur", serr=8, port=(0.4, 1.35),
            gw=1.75, guard="round"),
    6: dict(title="range toy", cap=0, rafal=False, trig_slide=False,
            slide="#5d3b8c", frame="#2a2340", grip="#3b2f5a", xr=-3.3, xf=4.0, yb=0.9, yt=2.0,
            travel=0.9, lean=1.0, hammer="ring", serr=4, port=(0.55, 1.6),
            guard="round", comp=True),
}


def geometry(g):
    xr, xf, yb, yt, lean = g["xr"], g["xf"], g["yb"], g["yt"], g["lean"]
    gy0, gy1 = 0.35, g.get("gy1", -3.0)  # grip top and bottom
    gf = -0.55  # grip front at its top
    gw = g.get("gw", 2.1)  # grip width along x
    ext = g.get("magext", 0)
    slope = lean / 1.0  # x shift per unit of height (leans back going down)

    def gx(x, y):
        return x - (gy0 - y) * slope * 0.35

    guard = {
        "square": [(2.0, -0.35), (1.75, -0.82), (1.4, -0.9), (0.0, -0.9)],
        "hook": [(2.1, -0.3), (2.2, -0.55), (2.05, -0.6), (1.8, -0.88), (0.0, -0.9)],
        "round": [(2.05, -0.15), (1.95, -0.6), (1.6, -0.92), (1.1, -1.0), (0.3, -0.95)],
    }[g.get("guard", "square")]
    frame_outer = [
        (xr - 0.1, yb), (xf - 0.15, yb), (xf - 0.15, yb - 0.55), (1.95, yb - 0.55),
        *guard, (gf + 0.05, -0.55),
        (gx(gf, gy1 + 0.2), gy1 + 0.2), (gx(gf, gy1), gy1), (gx(gf - gw, gy1), gy1),
        (gx(gf - gw, gy1 + 0.3), gy1 + 0.3), (gf - gw + 0.05, 0.0), (xr - 0.25, 0.35),
        (xr - 0.45, 0.55), (xr - 0.25, 0.75),
    ]
    guard_hole = [(gf + 0.35, yb - 0.6), (1.7, yb - 0.6), (1.72, -0.35), (1.5, -0.65),
                  (0.1, -0.65), (gf + 0.3, -0.4)]
    grip_panel = [(gf - 0.25, -0.3), (gx(gf - 0.25, gy1 + 0.4), gy1 + 0.4),
                  (gx(gf - gw + 0.3, gy1 + 0.4), gy1 + 0.4), (gf - gw + 0.35, -0.1)]
    mag_top = (gf - gw / 2, 0.4)
    mb = gy1 - ext  # the magazine's bottom: an extended one sticks out below the grip
    mag_body = [(gf - 0.35, 0.45), (gx(gf - 0.35, mb), mb - 0.05),
                (gx(gf - gw + 0.35, mb), mb - 0.05), (gf - gw + 0.35, 0.45)]
    mag_base = [(gx(gf - 0.15, mb), mb - 0.02), (gx(gf - 0.1, mb - 0.28), mb - 0.28),
                (gx(gf - gw - 0.1, mb - 0.28), mb - 0.28), (gx(gf - gw + 0.05, mb), mb - 0.02)]
    slide = [(xr, yb), (xf, yb), (xf + 0.05, yb + 0.15), (xf + 0.05, yt - 0.2), (xf - 0.12, yt),
             (xr + 0.25, yt), (xr, yt - 0.3)]
    comp = [(xf + 0.02, yb + 0.12), (xf + 0.6, yb + 0.12), (xf + 0.65, yb + 0.2),
            (xf + 0.65, yt - 0.2), (xf + 0.55, yt - 0.08), (xf + 0.02, yt - 0.08)] if g.get("comp") else None
    return dict(frame_outer=frame_outer, guard_hole=guard_hole, grip_panel=grip_panel,
                mag_body=mag_body, mag_base=mag_base, mag_top=mag_top, slide=slide, comp=comp,
                grip_dir=(-(gy0 - gy1) * slope * 0.35, gy1 - gy0))


def draw_gun(n, g):
    G = geometry(g)
    out = os.path.join(ART, str(n))
    xr, xf, yb, yt = g["xr"], g["xf"], g["yb"], g["yt"]
    parts = {}

    # Frame, with the trigger guard cut out and the grip panel on it.
    box = bbox([G["frame_outer"]])
    s = Svg(box)
    s.path([G["frame_outer"], G["guard_hole"]], metal(s, "f", g["frame"]))
    s.grad("g", [(0, shade(g["grip"], 1.35)), (100, shade(g["grip"], 0.6))], vertical=False)
    s.path([G["grip_panel"]], "url(#g)", width=2)
    gp = G["grip_panel"]
    for i in range(9):  # checkering
        t = (i + 1) / 10
        a = (gp[0][0] + (gp[3][0] - gp[0][0]) * t, gp[0][1] + (gp[3][1] - gp[0][1]) * t)
        b = (gp[1][0] + (gp[2][0] - gp[1][0]) * t, gp[1][1] + (gp[2][1] - gp[1][1]) * t)
        s.line(a, b, shade(g["grip"], 0.5), 2, 0.6)
    s.line((xr + 0.2, yb - 0.12), (xf - 0.4, yb - 0.12), shade(g["frame"], 1.5), 2, 0.5)
    if g.get("rail"):  # an accessory rail under the dust cover
        for i in range(int((xf - 2.5) / 0.22)):
            x = 2.2 + i * 0.22
            s.path([[(x, yb - 0.56), (x + 0.1, yb - 0.56), (x + 0.1, yb - 0.44), (x, yb - 0.44)]],
                   shade(g["frame"], 0.45), width=1)
    s.circle((-1.5, 0.55), 0.07, shade(g["frame"], 1.4))  # pins
    s.circle((1.2, 0.6), 0.06, shade(g["frame"], 1.4))
    s.write(os.path.join(out, "frame.svg"))
    parts["frame"] = dict(box=box, pivot=None)

    # Slide: drawn on a child of the slide object, which rests at the gun's origin.
    box = bbox([G["slide"]] + ([G["comp"]] if G["comp"] else []))
    s = Svg(box)
    if G["comp"]:  # a compensator with gas ports on top
        s.path([G["comp"]], metal(s, "c", shade(g["slide"], 0.8)))
        for i in range(3):
            x = xf + 0.12 + i * 0.16
            s.path([[(x, yt - 0.08), (x + 0.09, yt - 0.08), (x + 0.09, yt - 0.3), (x, yt - 0.3)]],
                   "#070707", width=1)
    s.path([G["slide"]], metal(s, "s", g["slide"]))
    for i in range(g["serr"]):
        x = xr + 0.3 + i * 0.13
        s.line((x, yb + 0.15), (x, yt - 0.15), shade(g["slide"], 0.45), 4)
    p0, p1 = g["port"]
    s.path([[(p0, yt - 0.02), (p1, yt - 0.02), (p1, yt - 0.38), (p0, yt - 0.38)]], "#07080a",
           width=2)
    s.path([[(xf - 0.35, yt), (xf - 0.2, yt), (xf - 0.2, yt + 0.12), (xf - 0.35, yt + 0.12)]],
           shade(g["slide"], 0.7), width=2)
    s.path([[(xr + 0.15, yt), (xr + 0.5, yt), (xr + 0.5, yt + 0.14), (xr + 0.15, yt + 0.14)]],
           shade(g["slide"], 0.7), width=2)
    s.line((xr + 1.6, yt - 0.5), (xf - 0.6, yt - 0.5), shade(g["slide"], 1.5), 2, 0.45)
    s.path([[(xf - 0.06, yb + 0.35), (xf + 0.05, yb + 0.35), (xf + 0.05, yb + 0.75),
             (xf - 0.06, yb + 0.75)]], "#050505", width=1)
    s.write(os.path.join(out, "slide.svg"))
    parts["slide"] = dict(box=bbox([G["slide"]], 0.04), pivot=None)
    # the sights stick out a little above the box
    parts["slide"]["box"] = box

    # Hammer: pivot at its foot, behind the slide.
    hp = (xr - 0.3, yb + 0.05)
    if g["hammer"] == "spur":
        ham = [(hp[0] + 0.18, hp[1]), (hp[0] + 0.2, hp[1] + 0.75), (hp[0] + 0.02, hp[1] + 1.1),
               (hp[0] - 0.35, hp[1] + 1.18), (hp[0] - 0.4, hp[1] + 1.02),
               (hp[0] - 0.15, hp[1] + 0.85), (hp[0] - 0.16, hp[1])]
    elif g["hammer"] == "ring":
        ham = [(hp[0] + 0.18, hp[1]), (hp[0] + 0.22, hp[1] + 0.6), (hp[0] + 0.12, hp[1] + 0.95),
               (hp[0] - 0.2, hp[1] + 1.0), (hp[0] - 0.3, hp[1] + 0.75),
               (hp[0] - 0.15, hp[1] + 0.55), (hp[0] - 0.16, hp[1])]
    else:  # striker: a small cocking indicator at the back of the slide line
        ham = [(hp[0] + 0.15, hp[1]), (hp[0] + 0.15, hp[1] + 0.45), (hp[0] - 0.1, hp[1] + 0.5),
               (hp[0] - 0.12, hp[1])]
    box = bbox([ham])
    s = Svg(box)
    s.path([ham], metal(s, "h", shade(g["slide"], 0.9)))
    if g["hammer"] == "ring":
        s.circle((hp[0] + 0.0, hp[1] + 0.78), 0.1, "#08090a")
    s.circle(hp, 0.05, shade(g["frame"], 1.4))
    s.write(os.path.join(out, "hammer.svg"))
    parts["hammer"] = dict(box=box, pivot=hp)

    # Trigger: pivot at its top inside the guard.
    tp = (0.65, yb - 0.6)
    trig = [(tp[0] - 0.1, tp[1]), (tp[0] + 0.12, tp[1]), (tp[0] + 0.08, tp[1] - 0.35),
            (tp[0] - 0.05, tp[1] - 0.7), (tp[0] - 0.3, tp[1] - 0.85), (tp[0] - 0.25, tp[1] - 0.65),
            (tp[0] - 0.13, tp[1] - 0.35)]
    box = bbox([trig])
    s = Svg(box)
    s.path([trig], metal(s, "t", shade(g["frame"], 0.85)))
    if g["trig_slide"]:
        s.line((tp[0] - 0.05, tp[1] - 0.2), (tp[0] - 0.12, tp[1] - 0.6), "#d04020", 3)
    s.write(os.path.join(out, "trigger.svg"))
    parts["trigger"] = dict(box=box, pivot=tp)

    # Safety lever: pivot on the frame below the slide's rear.
    lp = (xr + 0.9, yb - 0.25)
    lev = [(lp[0] - 0.16, lp[1] + 0.12), (lp[0] + 0.7, lp[1] + 0.1), (lp[0] + 0.78, lp[1] - 0.02),
           (lp[0] + 0.7, lp[1] - 0.12), (lp[0] - 0.16, lp[1] - 0.12)]
    box = bbox([lev, [(lp[0] - 0.2, lp[1] - 0.2), (lp[0] + 0.2, lp[1] + 0.2)]])
    s = Svg(box)
    s.path([lev], metal(s, "l", shade(g["frame"], 1.25)))
    s.circle(lp, 0.14, shade(g["frame"], 1.1))
    s.circle(lp, 0.04, "#0a0a0a", width=1)
    s.write(os.path.join(out, "lever.svg"))
    parts["lever"] = dict(box=box, pivot=lp)

    # Magazine: the body hides in the grip behind the frame; the base plate shows below it.
    box = bbox([G["mag_body"], G["mag_base"]])
    s = Svg(box)
    s.path([G["mag_body"]], metal(s, "m", "#3a3d42"))
    s.path([G["mag_base"]], metal(s, "b", shade(g["grip"], 0.8)))
    mb = G["mag_body"]
    s.path([[(mb[0][0] - 0.15, mb[0][1] - 0.05), (mb[3][0] + 0.2, mb[3][1] - 0.05),
             (mb[3][0] + 0.2, mb[3][1] - 0.2), (mb[0][0] - 0.15, mb[0][1] - 0.2)]],
           "#b8862b", width=1)
    s.write(os.path.join(out, "mag.svg"))
    parts["mag"] = dict(box=box, pivot=None)

    # Magazine release button, behind the trigger guard.
    bp = (G["frame_outer"][8][0] - 0.2, -0.05)
    but = [(bp[0] - 0.14, bp[1] - 0.17), (bp[0] + 0.14, bp[1] - 0.17), (bp[0] + 0.14, bp[1] + 0.17),
           (bp[0] - 0.14, bp[1] + 0.17)]
    box = bbox([but])
    s = Svg(box)
    s.grad("r", [(0, "#ffffff"), (100, "#9a9a9a")])
    s.path([but], "url(#r)", width=2)
    s.write(os.path.join(out, "button.svg"))
    parts["button"] = dict(box=box, pivot=None)

    return G, parts


def draw_common():
    out = os.path.join(ART, "common")
    # cartridge: brass case with a copper bullet, pointing +x
    case = [(-0.22, -0.08), (0.12, -0.08), (0.14, -0.07), (0.14, 0.07), (0.12, 0.08),
            (-0.22, 0.08), (-0.2, 0.06), (-0.2, -0.06)]
    bul = [(0.14, -0.065), (0.24, -0.06), (0.3, -0.03), (0.32, 0), (0.3, 0.03), (0.24, 0.06),
           (0.14, 0.065)]
    s = Svg(bbox([case, bul], 0.02))
    s.grad("c", [(0, "#fff0a8"), (45, "#d9a53b"), (100, "#7a5512")])
    s.grad("k", [(0, "#ffc9a0"), (50, "#b8642e"), (100, "#5e2a0c")])
    s.path([case], "url(#c)", "#3d2a08", 2)
    s.path([bul], "url(#k)", "#3a1a06", 2)
    s.write(os.path.join(out, "cartridge.svg"))
    s = Svg(bbox([case], 0.02))
    s.grad("c", [(0, "#fff0a8"), (45, "#d9a53b"), (100, "#7a5512")])
    s.path([case], "url(#c)", "#3d2a08", 2)
    s.path([[(0.1, -0.055), (0.14, -0.055), (0.14, 0.055), (0.1, 0.055)]], "#2b1d05", "#2b1d05", 1)
    s.write(os.path.join(out, "case.svg"))
    # spark, smoke, flash: soft radial blobs
    for name, size, stops in [
        ("spark", 0.16, [(0, "#ffffff", 1), (35, "#fff2a0", 1), (70, "#ff9a1a", 0.7), (100, "#ff5a00", 0)]),
        ("smoke", 0.6, [(0, "#d8d8d8", 0.55), (60, "#a0a0a0", 0.25), (100, "#808080", 0)]),
    ]:
        s = Svg((0, 0, size, size))
        s.radial("r", stops)
        s.body.append(f'<circle cx="{size * 50:.1f}" cy="{size * 50:.1f}" r="{size * 50:.1f}" fill="url(#r)"/>')
        s.write(os.path.join(out, f"{name}.svg"))
    # muzzle flash: a star of flame, pointing +x
    import math
    pts = []
    for i in range(14):
        a = i / 14 * 2 * math.pi
        r = (0.55 if i % 2 == 0 else 0.2) * (1.6 if abs(math.cos(a)) > 0.8 and math.cos(a) > 0 else 1)
        pts.append((0.6 + r * math.cos(a) * 1.2, 0.5 + r * math.sin(a)))
    s = Svg((0, 0, 1.6, 1.0))
    s.radial("r", [(0, "#ffffff", 1), (30, "#fff3a0", 1), (70, "#ff8a10", 0.85), (100, "#ff3c00", 0.2)])
    s.path([pts], "url(#r)", "#ff6a00", 1)
    s.write(os.path.join(out, "flash.svg"))


def fmt(v):
    return f"{v:.3f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def vec(*vs):
    return "[" + ", ".join(fmt(float(v)) for v in vs) + "]"


def sprite(n, name, box, pivot):
    f = f"art/pistol/{n}/{name}.svg"
    if pivot is None:
        return f
    px = (pivot[0] - box[0]) / (box[2] - box[0])
    py = (pivot[1] - box[1]) / (box[3] - box[1])
    return "{file: %s, pivot: %s}" % (f, vec(px, py))


def centre(box):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def layout(g, G, parts):
    """Where the parts, the ejection port and the muzzle are."""
    fr, sl, hm, tr, lv, mg, bt = (parts[k] for k in
                                  ("frame", "slide", "hammer", "trigger", "lever", "mag", "button"))
    c = centre(fr["box"])
    tx = g["travel"]
    p0, p1 = g["port"]
    port = ((p0 + p1) / 2, g["yt"] - 0.2)
    mx, my = centre(mg["box"])
    dx, dy = G["grip_dir"]
    return dict(frame_pos=c, slide_art=centre(sl["box"]), slide_box=sl["box"], hammer=hm,
                trigger=tr, lever=lv, mag=(mx, my), mag_drop=(dx * 1.3, dy * 1.3), button=bt,
                port=port, muzzle=(g["xf"] + (0.75 if g.get("comp") else 0.15),
                                   (g["yb"] + g["yt"]) / 2 - 0.05), travel=tx)


def draw_all():
    draw_common()
    for n, g in GUNS.items():
        G, parts = draw_gun(n, g)
        GUNS[n]["layout"] = layout(g, G, parts)
        GUNS[n]["parts"] = parts
    if os.environ.get("LAYOUT_JSON"):  # part boxes, for previews
        import json
        with open(os.environ["LAYOUT_JSON"], "w") as f:
            json.dump({n: dict(layout=g["layout"], parts={k: dict(box=v["box"], pivot=v["pivot"])
                                                           for k, v in g["parts"].items()})
                       for n, g in GUNS.items()}, f, indent=1)


# ---- Templates ------------------------------------------------------------------------------

def track(path, prop, keys):
    ks = ", ".join("[" + ", ".join(fmt(float(v)) for v in k) + "]" for k in keys)
    return "{path: %s, property: %s, keys: [%s]}" % (path if path else '""', prop, ks)


def states_yaml(states, indent):
    pad = " " * indent
    out = []
    for name, tracks in states.items():
        out.append(f"{pad}{name}:")
        out.append(f"{pad}  tracks:")
        for t in tracks:
            out.append(f"{pad}    - {t}")
    return "\n".join(out)


def gun_parts(n, g):
    """Placement and clips of one gun's parts, from its layout."""
    L = g["layout"]
    P = g["parts"]
    tx = L["travel"]
    hp = P["hammer"]["pivot"]
    tp = P["trigger"]["pivot"]
    lp = P["lever"]["pivot"]
    mx, my = L["mag"]
    dx, dy = L["mag_drop"]
    sb = L["slide_box"]
    burst = g["rafal"]

    def rel_centre(part):
        b = P[part]["box"]
        c = centre(b)
        pv = P[part]["pivot"] or c
        return (c[0] - pv[0], c[1] - pv[1]), (b[2] - b[0], b[3] - b[1])

    hc, hs = rel_centre("hammer")
    tc, ts = rel_centre("trigger")
    lc, ls = rel_centre("lever")
    bc, bs = rel_centre("button")
    if g["trig_slide"]:
        trig_states = {
            "okidac": [track("", "position", [[0, tp[0], tp[1], 0], [0.06, tp[0] - 0.2, tp[1], 0]])],
            "okidacSlide": [track("", "position", [[0, tp[0], tp[1], 0], [0.06, tp[0] - 0.2, tp[1], 0]])],
            "okidacstop": [track("", "position", [[0, tp[0] - 0.2, tp[1], 0], [0.08, tp[0], tp[1], 0]])],
        }
    else:
        trig_states = {
            "okidac": [track("", "rotation", [[0, 0, 0, 0], [0.06, 0, 0, -18]])],
            "okidacSlide": [track("", "rotation", [[0, 0, 0, 0], [0.06, 0, 0, -18]])],
            "okidacstop": [track("", "rotation", [[0, 0, 0, -18], [0.08, 0, 0, 0]])],
        }
    return dict(
        frame=dict(pos=L["frame_pos"], sprite=f"art/pistol/{n}/frame.svg"),
        slide=dict(art=L["slide_art"], sprite=f"art/pistol/{n}/slide.svg",
                   box=(centre(sb), (sb[2] - sb[0], sb[3] - sb[1])), travel=tx,
                   states={
                       "start": [track("", "position", [[0, 0, 0, 0], [0.1, -tx, 0, 0]])],
                       "repetir": [track("", "position", [[0, -tx, 0, 0], [0.1, 0, 0, 0]])],
                       "stuckRep": [track("", "position", [[0, -tx, 0, 0], [0.2, -tx * 0.45, 0, 0]])],
                   }),
        hammer=dict(pos=hp, sprite=sprite(n, "hammer", P["hammer"]["box"], hp),
                    box=(hc, (hs[0] + 0.2, hs[1] + 0.1)),
                    states={
                        "backtriger": [track("", "rotation", [[0, 0, 0, 0], [0.05, 0, 0, 40]])],
                        "backtrigerStop": [track("", "rotation", [[0, 0, 0, 40], [0.03, 0, 0, 0]])],
                    }),
        trigger=dict(pos=tp, sprite=sprite(n, "trigger", P["trigger"]["box"], tp),
                     box=(tc, (ts[0] + 0.35, ts[1] + 0.2)), states=trig_states),
        lever=dict(pos=lp, sprite=sprite(n, "lever", P["lever"]["box"], lp),
                   box=(lc, (ls[0] + 0.2, ls[1] + 0.35)),
                   states={
                       "kocnica": [track("", "rotation", [[0, 0, 0, -60 if burst else -30], [0.08, 0, 0, 0]])],
                       "kocnicaOff": [track("", "rotation", [[0, 0, 0, 0], [0.08, 0, 0, -30]])],
                       "kocnicaRep": [track("", "rotation", [[0, 0, 0, -30], [0.08, 0, 0, -60]])],
                   }),
        mag=dict(pos=(mx, my), sprite=f"art/pistol/{n}/mag.svg",
                 states={
                     "sarzer": [track("", "position", [[0, mx, my, 0], [0.35, mx + dx, my + dy, 0]]),
                                track("", "shown", [[0, 1], [0.35, 0]])],
                     "sarzerStop": [track("", "position", [[0, mx + dx * 0.5, my + dy * 0.5, 0], [0.15, mx, my, 0]]),
                                    track("", "shown", [[0, 1]])],
                 }),
        button=dict(pos=centre(P["button"]["box"]), sprite=f"art/pistol/{n}/button.svg",
                    box=((0, 0), (0.6, 0.6))),
        port=L["port"], muzzle=L["muzzle"])


def obj(lines, indent, name, pos=None, comps=(), extra=None):
    pad = " " * indent
    lines.append(f"{pad}- name: {name}")
    if pos is not None:
        lines.append(f"{pad}  position: {vec(pos[0], pos[1], pos[2] if len(pos) > 2 else 0)}")
    if comps:
        lines.append(f"{pad}  components:")
        for c in comps:
            if "\n" in c:
                first, rest = c.split("\n", 1)
                lines.append(f"{pad}    - {first}")
                lines.extend(f"{pad}      {r}" for r in rest.split("\n"))
            else:
                lines.append(f"{pad}    - {c}")
    if extra:
        lines.append(f"{pad}  children:")
        lines.extend(extra)


def animator(states, indent=0):
    return "Animator:\n  states:\n" + states_yaml(states, 4)


def collider(box, z=-0.3):
    (cx, cy), (w, h) = box
    return "BoxCollider: {center: %s, size: %s}" % (vec(cx, cy, z), vec(w, h, 0.2))


SOUNDS = [("TrigerAudio", "pistol_trigger"), ("LockAudio", "pistol_lock"),
          ("BtrigerAudio", "pistol_hammer"), ("ClipAudio", "pistol_clip"),
          ("RepetirStartAudio", "pistol_rack_start"), ("RepetirStopAudio", "pistol_rack_stop"),
          ("OutSlide", "pistol_outslide"), ("ShellFall", "pistol_shell"),
          ("BulletFall", "pistol_bullet"), ("Click", "pistol_click")]

EFFECTS = {
    "SparkEFF": "ParticleEffect: {sprite: art/pistol/common/spark.svg, lifetime: 0.12, lifetimeSpread: 0.05, speed: 7, speedSpread: 3, direction: [1, 0, 0], spread: 25, startSize: 0.2, endSize: 0.03, startColor: [1, 1, 0.9, 1], endColor: [1, 0.45, 0, 0], maxParticles: 60, sortingOrder: 12}",
    "SmokeEFF": "ParticleEffect: {sprite: art/pistol/common/smoke.svg, lifetime: 1.4, lifetimeSpread: 0.3, speed: 0.7, speedSpread: 0.3, direction: [1, 0.5, 0], spread: 30, gravity: [0, 0.5, 0], startSize: 0.4, endSize: 1.8, startColor: [1, 1, 1, 0.7], endColor: [1, 1, 1, 0], maxParticles: 20, sortingOrder: 11}",
    "CauraEFF": "ParticleEffect: {sprite: art/pistol/common/case.svg, lifetime: 0.9, speed: 6, speedSpread: 1.5, direction: [0.35, 1, 0], spread: 15, gravity: [0, -22, 0], startSize: 0.36, endSize: 0.36, startColor: [1, 1, 1, 1], endColor: [1, 1, 1, 1], spinSpread: 900, maxParticles: 30, sortingOrder: 10}",
    "MetakEFF": "ParticleEffect: {sprite: art/pistol/common/cartridge.svg, lifetime: 0.9, speed: 5, speedSpread: 1, direction: [0.25, 1, 0], spread: 15, gravity: [0, -22, 0], startSize: 0.52, endSize: 0.52, startColor: [1, 1, 1, 1], endColor: [1, 1, 1, 1], spinSpread: 600, maxParticles: 20, sortingOrder: 10}",
    "l4": "ParticleEffect: {sprite: art/pistol/common/smoke.svg, emissionRate: 1, lifetime: 5, speed: 0.15, direction: [0, 1, 0], spread: 180, startSize: 0.3, endSize: 0.9, startColor: [1, 1, 1, 0.12], endColor: [1, 1, 1, 0], maxParticles: 10, sortingOrder: -1}",
}


def parts_children(n, g, k, indent, full):
    """Children of the body: the moving parts (and, for a whole gun, its sounds and effects)."""
    L = []
    pad = indent
    obj(L, pad, "repetir", (0, 0, 0),
        [collider(k["slide"]["box"], 0)] + ([f"gizmo: {{XlockMin: 0, XlockMax: {fmt(-k['slide']['travel'])}}}"] if g.get("control", True) else [])
        + [animator(k["slide"]["states"])],
        [f"{' ' * (pad + 4)}- name: art",
         f"{' ' * (pad + 4)}  position: {vec(*k['slide']['art'], 0)}",
         f"{' ' * (pad + 4)}  components:",
         f"{' ' * (pad + 4)}    - SpriteRenderer: {{sprite: {k['slide']['sprite']}, sortingOrder: 7}}"])
    obj(L, pad, "backTrig", k["hammer"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['hammer']['sprite']}, sortingOrder: 3}}",
         collider(k["hammer"]["box"]), animator(k["hammer"]["states"])])
    obj(L, pad, "okidac", k["trigger"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['trigger']['sprite']}, sortingOrder: 2}}",
         collider(k["trigger"]["box"]), animator(k["trigger"]["states"])])
    obj(L, pad, "kocnica", k["lever"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['lever']['sprite']}, sortingOrder: 6}}",
         collider(k["lever"]["box"]), animator(k["lever"]["states"])])
    if g.get("control", True):
        obj(L, pad, "sarzer", k["mag"]["pos"],
            [f"SpriteRenderer: {{sprite: {k['mag']['sprite']}, sortingOrder: 1, shown: false}}",
             animator(k["mag"]["states"])])
        obj(L, pad, "dugme", k["button"]["pos"],
            [f"SpriteRenderer: {{sprite: {k['button']['sprite']}, sortingOrder: 5}}",
             collider(k["button"]["box"])])
        obj(L, pad, "cauraObj", (k["port"][0], k["port"][1] + 0.12, 0),
            ["SpriteRenderer: {sprite: art/pistol/common/case.svg, sortingOrder: 8, shown: false}"])
    obj(L, pad, "metakCev", (k["port"][0], k["port"][1], 0),
        ["SpriteRenderer: {sprite: art/pistol/common/cartridge.svg, sortingOrder: 8, shown: false}"])
    if g.get("control", True):
        for name in ("SparkEFF", "SmokeEFF"):
            obj(L, pad, name, (*k["muzzle"], 0), [EFFECTS[name]] if full else [])
        for name in ("CauraEFF", "MetakEFF"):
            obj(L, pad, name, (*k["port"], 0), [EFFECTS[name]] if full else [])
        if full:
            obj(L, pad, "l4", (0, 0, 1), [EFFECTS["l4"]])
            for name, clip in SOUNDS:
                obj(L, pad, name, None, [f"AudioSource: {{clip: {clip}}}"])
    return L


SHAKE = {"shake": [track("", "position", [[0, 0, 0, 0], [0.03, -0.12, 0.04, 0], [0.12, 0, 0, 0]])]}


def control_fields(g):
    return ("Control: {BulletNum: %d, rafal: %s, okidacSlide: %s, cauraObj: Telo/cauraObj, "
            "metakCev: Telo/metakCev, dugme: Telo/dugme, repetirObj: Telo/repetir, "
            "backTrig: Telo/backTrig, okidac: Telo/okidac, kocnica: Telo/kocnica, "
            "sarzer: Telo/sarzer}" % (g["cap"], str(g["rafal"]).lower(), str(g["trig_slide"]).lower()))


def write_templates():
    os.makedirs(TPL, exist_ok=True)
    for n, g in GUNS.items():
        g["control"] = n != 6
    # The base: the whole mechanism, with gun 1's look.
    g = GUNS[1]
    k = gun_parts(1, g)
    L = ["# The semi-automatic pistol: every handgun extends this one and gives its own look,",
         "# magazine and lever. Parts are placed at their pivots; the slide rests at the gun's",
         "# origin, which the slide drag needs (it reads world x and writes local x).",
         "template: pistol", "object:", "  name: pistol",
         "  components:", "    - shakeRotate: {}", "  children:"]
    obj(L, 4, "Telo", (0, 0, 0),
        [control_fields(g), "AudioSource: {clip: pistol_shot}", animator(SHAKE)],
        [f"      - name: frame", f"        position: {vec(*k['frame']['pos'], 0)}",
         f"        components:", f"          - SpriteRenderer: {{sprite: {k['frame']['sprite']}, sortingOrder: 4}}"]
        + parts_children(1, g, k, 6, True))
    with open(os.path.join(TPL, "pistol.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")

    for n in range(1, 6):
        g = GUNS[n]
        k = gun_parts(n, g)
        L = [f"# Handgun {n}: the {g['title']}, {g['cap']} rounds"
             + (", with a burst position on the lever" if g["rafal"] else "")
             + (", sliding trigger" if g["trig_slide"] else "") + ".",
             f"template: \"{n}\"", "extends: pistol", "object:", "  children:"]
        obj(L, 4, "Telo", None, [control_fields(g)],
            [f"      - name: frame", f"        position: {vec(*k['frame']['pos'], 0)}",
             f"        components:", f"          - SpriteRenderer: {{sprite: {k['frame']['sprite']}}}"]
            + parts_children(n, g, k, 6, False))
        with open(os.path.join(TPL, f"{n}.yaml"), "w") as f:
            f.write("\n".join(L) + "\n")

    # Handgun 6: the simple pistol, worked only by touching its parts.
    g = GUNS[6]
    k = gun_parts(6, g)
    L = ["# Handgun 6: the range toy, a simple pistol worked only by touching its parts (slide,",
         "# hammer, trigger, lever). It throws real objects: \"fire\", \"caura\" and \"metak\".",
         "template: \"6\"", "object:", "  name: \"6\"", "  components:", "    - shakeRotate: {}",
         "  children:"]
    obj(L, 4, "Body", (0, 0, 0),
        ["Kontroler: {metakCev: Body/metakCev, repetirObj: Body/repetir, backTrig: Body/backTrig, "
         "okidac: Body/okidac, kocnica: Body/kocnica}",
         animator({**SHAKE, "iddle": [track("", "position", [[0, 0, 0, 0]])]})],
        [f"      - name: frame", f"        position: {vec(*k['frame']['pos'], 0)}",
         f"        components:", f"          - SpriteRenderer: {{sprite: {k['frame']['sprite']}, sortingOrder: 4}}"]
        + parts_children(6, g, k, 6, False))
    with open(os.path.join(TPL, "6.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")
    return k


def write_effect_templates(k):
    port = k["port"]
    muzzle = k["muzzle"]

    def flight(dx, up, spin):
        return [track("", "position", [[0, port[0], port[1], 0], [0.25, port[0] + dx * 0.45, port[1] + up, 0],
                                       [0.6, port[0] + dx, -4.6, 0]]),
                track("", "rotation", [[0, 0, 0, 0], [0.6, 0, 0, spin], [1.5, 0, 0, spin]])]
    caura = {"caura": flight(2.6, 1.5, -720), "caura2": flight(1.1, 2.2, -540),
             "caura3": flight(-1.8, 1.8, 630),
             "Stuck": [track("", "position", [[0, port[0], port[1] + 0.1, 0]]),
                       track("", "rotation", [[0, 0, 0, 35]])]}
    # unisti removes each thrown object 1.5 s after it is made; a case stuck in a jam stays.
    L = ["# An ejected case, thrown by the simple pistol; it flies one of three ways, rings on",
         "# landing and is gone 1.5 s after it was made. Made during a jam, it sticks in the port",
         "# until the jam clears.",
         "template: caura", "object:", "  name: caura", f"  position: {vec(port[0], port[1], 0)}",
         "  components:", "    - SpriteRenderer: {sprite: art/pistol/common/case.svg, sortingOrder: 10}",
         "    - AudioSource: {clip: pistol_shell}", "    - " + animator(caura).replace("\n", "\n      "),
         "    - caura: {}", "    - unisti: {}"]
    with open(os.path.join(TPL, "caura.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")
    metak = {"metak": flight(1.6, 1.9, -480)}
    L = ["# A live cartridge thrown out by working the simple pistol's slide; gone 1.5 s later.",
         "template: metak", "object:", "  name: metak", f"  position: {vec(port[0], port[1], 0)}",
         "  components:", "    - SpriteRenderer: {sprite: art/pistol/common/cartridge.svg, sortingOrder: 10}",
         "    - unisti: {}",
         "    - Animator:", "        defaultState: metak", "        states:", states_yaml(metak, 10)]
    with open(os.path.join(TPL, "metak.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")
    flash = {"flash": [track("flame", "scale", [[0, 0.5, 0.6, 1], [0.03, 1.15, 1.1, 1], [0.07, 0.7, 0.5, 1]]),
                       track("flame", "shown", [[0, 1], [0.07, 0]])]}
    L = ["# The muzzle flash of the simple pistol: a quick star of flame at the muzzle, gone 1.5 s",
         "# after it was made.",
         "template: fire", "object:", "  name: fire", f"  position: {vec(muzzle[0] + 0.55, muzzle[1], 0)}",
         "  components:", "    - fire: {}", "    - unisti: {}", "    - Animator:", "        defaultState: flash",
         "        states:", states_yaml(flash, 10), "  children:", "    - name: flame",
         "      components:", "        - SpriteRenderer: {sprite: art/pistol/common/flash.svg, sortingOrder: 12}"]
    with open(os.path.join(TPL, "fire.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")


def main():
    draw_all()
    k = write_templates()
    write_effect_templates(k)


if __name__ == "__main__":
    main()
