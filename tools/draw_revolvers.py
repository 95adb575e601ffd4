#!/usr/bin/env python3
"""Draws the revolvers (one SVG per moving part) and writes the revolver templates.

    python3 tools/draw_revolvers.py [REPO] [--points]

Writes content/art/revolver/<model>/ and the revolver templates: RevolverBase and 1R..5R in
content/templates/main, the ten classic ones in content/templates/classic. Edit the guns here,
not in those files. Each gun is laid out in inches from its real proportions (overall length,
height, barrel, cylinder, grip angle) with the cylinder's rear face at the origin, then scaled
to world units; every SVG covers its part's box at 100 px per unit and its object sits at the
part's pivot, so the parts join where the real ones do. --points prints where each gun's palm
and muzzle are, for pictures of the guns that pin those points (the range's held revolvers).
"""
import math
import os
import sys

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
ROOT = ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), "..")
ART = os.path.join(ROOT, "content/art/revolver")
MAIN = os.path.join(ROOT, "content/templates/main")
CLASSIC = os.path.join(ROOT, "content/templates/classic")
PPU = 100
FLOOR_Y = -3.7  # world height of the floor line the cases land on

# ---- Finishes: base, light, dark, specular ----------------------------------------------------
FINISH = {
    "blued": ("#2b3346", "#63708c", "#0c0f16", "#d2ddf5"),
    "deepblue": ("#1c2745", "#4c6196", "#070b18", "#c4d4ff"),
    "black": ("#24272c", "#50565f", "#0a0b0d", "#b4bcc8"),
    "stainless": ("#a6acb3", "#e4e8eb", "#62686f", "#ffffff"),
    "nickel": ("#cdd3da", "#f8fafc", "#7f868e", "#ffffff"),
    "brass": ("#b98a37", "#f3d68c", "#6a4912", "#fff3cc"),
    "casehard": ("#6e6a68", "#b7b0aa", "#2c2a2a", "#f4efe8"),
}
GRIPS = {  # base, light, dark
    "walnut": ("#6b3b1e", "#a8683a", "#2e170a"),
    "goncalo": ("#8a4a22", "#c98a4e", "#3c1c09"),
    "rubber": ("#1d1e20", "#44474c", "#08090a"),
    "ivory": ("#e9dfc6", "#fffaf0", "#b7a682"),
    "blackwood": ("#2a1d16", "#5a3f2c", "#0e0906"),
}

# ---- The guns ---------------------------------------------------------------------------------
# L, H: overall length and height; B: barrel (cylinder face to muzzle); Dc, Lc: the cylinder's
# diameter and length; rb: barrel radius. The grip's angle follows from the length and height.
# All in inches, as commonly quoted (docs/guns.md). slot: the template; extends: the template it
# builds on.
GUNS = [
    dict(slot="1R", model="Colt Official Police, 4 in.", L=9.25, H=5.25, B=4.0, Dc=1.52, Lc=1.62,
         rb=0.3, n=6, finish="blued", grip="walnut", gripshape="round", barrel="plain",
         sights="fixed", latch="rotate", cal=0.38, marking="OFFICIAL POLICE"),
    dict(slot="2R", model="Colt Python, 6 in.", L=11.5, H=5.6, B=6.0, Dc=1.58, Lc=1.65, rb=0.31,
         n=6, finish="deepblue", grip="goncalo", gripshape="target", barrel="riblug",
         sights="adjustable", latch="slide", cal=0.357, marking="PYTHON .357"),
    dict(slot="3R", model="Taurus 85, 2 in.", L=6.5, H=4.4, B=2.0, Dc=1.3, Lc=1.45, rb=0.27, n=5,
         finish="blued", grip="rubber", gripshape="boot", barrel="shroud", sights="fixed",
         latch="slide", cal=0.38, marking="TAURUS .38 SPL"),
    dict(slot="4R", model="Colt Single Action Army, 4.75 in.", L=10.25, H=5.1, B=4.75, Dc=1.66,
         Lc=1.61, rb=0.3, n=6, finish="blued", frame_finish="casehard", grip="walnut",
         gripshape="plow", barrel="saa", sights="saa", latch="gate", cal=0.45,
         marking="COLT S.A.A. .45"),
    dict(slot="5R", model="Ruger SP101, 3 in.", L=7.8, H=4.5, B=3.06, Dc=1.36, Lc=1.5, rb=0.3,
         n=5, finish="stainless", grip="rubber", gripshape="insert", barrel="lug",
         sights="fixed", latch="rotate", cal=0.357, marking="RUGER SP101"),
    # The classic ten, each on the main template whose mechanism it shares.
    dict(slot="Taurus Raging", file="TaurusRaging", extends="5R",
         model="Taurus Raging Bull 454, 6.5 in.", L=12.0, H=6.3, B=6.5, Dc=1.78, Lc=1.95, rb=0.36,
         n=5, finish="stainless", grip="rubber", gripshape="insert", barrel="ported",
         sights="adjustable", latch="slide", cal=0.454, marking="RAGING BULL .454 CASULL"),
    dict(slot="Sturm Ruger", file="SturmRuger", extends="1R", model="Ruger GP100, 6 in.", L=11.5,
         H=5.8, B=6.0, Dc=1.55, Lc=1.65, rb=0.34, n=6, finish="stainless", grip="rubber",
         gripshape="insert", barrel="lug", sights="adjustable", latch="rotate", cal=0.357,
         marking="RUGER GP100 .357 MAG"),
    dict(slot="S&W_M36", file="SW_M36", extends="3R", model="Smith & Wesson Model 36, 1.875 in.",
         L=6.9, H=4.3, B=1.875, Dc=1.3, Lc=1.42, rb=0.26, n=5, finish="blued", grip="walnut",
         gripshape="round", barrel="plain", sights="fixed", latch="slide", cal=0.38,
         marking="S&W .38 S&W SPL"),
    dict(slot="S&W_M29", file="SW_M29", extends="2R",
         model="Smith & Wesson Model 29, 8.375 in.", L=13.9, H=6.1, B=8.375, Dc=1.73, Lc=1.7,
         rb=0.33, n=6, finish="deepblue", grip="goncalo", gripshape="target", barrel="rib",
         sights="adjustable", latch="slide", cal=0.44, marking="S&W .44 MAGNUM"),
    dict(slot="S&W_M10", file="SW_M10", extends="2R", model="Smith & Wesson Model 10, 4 in.",
         L=9.3, H=5.3, B=4.0, Dc=1.44, Lc=1.56, rb=0.29, n=6, finish="blued", grip="walnut",
         gripshape="square", barrel="plain", sights="fixed", latch="slide", cal=0.38,
         marking="S&W .38 S&W SPL"),
    dict(slot="S&W629", file="SW629", extends="2R", model="Smith & Wesson 629 Classic, 6.5 in.",
         L=12.0, H=6.0, B=6.5, Dc=1.73, Lc=1.7, rb=0.35, n=6, finish="stainless", grip="rubber",
         gripshape="finger", barrel="lug", sights="adjustable", latch="slide", cal=0.44,
         marking="S&W .44 MAGNUM"),
    dict(slot="S&W_500", file="SW_500", extends="3R", model="Smith & Wesson 500, 8.375 in.",
         L=15.0, H=6.5, B=8.375, Dc=2.1, Lc=2.3, rb=0.4, n=5, finish="stainless", grip="rubber",
         gripshape="finger", barrel="comp", sights="adjustable", latch="slide", cal=0.5,
         marking="S&W .500 MAGNUM"),
    dict(slot="colt1850", file="colt1850", extends="4R", model="Colt 1851 Navy, 7.5 in.", L=13.0,
         H=5.1, B=7.5, Dc=1.62, Lc=1.52, rb=0.3, n=6, finish="blued", frame_finish="brass",
         grip="walnut", gripshape="plow", barrel="octagon", sights="bead", latch="gate", cal=0.36,
         marking="COL. COLT NEW-YORK", fluted=False),
    dict(slot="Magnum Colt 45", file="MagnumColt45", extends="4R",
         model="Colt Single Action Army, 7.5 in.", L=13.0, H=5.1, B=7.5, Dc=1.66, Lc=1.61, rb=0.3,
         n=6, finish="nickel", grip="ivory", gripshape="plow", barrel="saa", sights="saa",
         latch="gate", cal=0.45, marking="COLT FRONTIER SIX SHOOTER"),
    dict(slot="M60Nambu", file="M60Nambu", extends="5R", model="New Nambu M60, 3 in.", L=7.8,
         H=4.6, B=3.0, Dc=1.34, Lc=1.45, rb=0.27, n=5, finish="black", grip="blackwood",
         gripshape="round", barrel="plain", sights="fixed", latch="rotate", cal=0.38,
         marking="NEW NAMBU M60"),
]


def scale_of(g):
    # Long guns are drawn a little smaller per inch, so a snub still fills the screen.
    return (5.2 + 0.38 * g["L"]) / g["L"]


# ---- SVG --------------------------------------------------------------------------------------
class Svg:
    """A drawing over a box of gun inches; y up in the gun, down in the picture."""

    def __init__(self, box, s):
        self.x0, self.y0, self.x1, self.y1 = box
        self.s = s
        self.defs = []
        self.body = []
        self.n = 0

    def px(self, p):
        return ((p[0] - self.x0) * self.s * PPU, (self.y1 - p[1]) * self.s * PPU)

    def w(self, inches):
        return inches * self.s * PPU

    def gid(self):
        self.n += 1
        return f"g{self.n}"

    def lin(self, stops, a=(0, 0), b=(0, 1), box=True):
        """A linear gradient from a to b: fractions of the shape's box, or gun points."""
        i = self.gid()
        st = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{op}"/>'
                     for o, c, op in (s if len(s) == 3 else (*s, 1) for s in stops))
        if box:
            self.defs.append(f'<linearGradient id="{i}" x1="{a[0] * 100:.0f}%" y1="{a[1] * 100:.0f}%" '
                             f'x2="{b[0] * 100:.0f}%" y2="{b[1] * 100:.0f}%">{st}</linearGradient>')
        else:
            (x1, y1), (x2, y2) = self.px(a), self.px(b)
            self.defs.append(f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" x1="{x1:.1f}" '
                             f'y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}">{st}</linearGradient>')
        return f"url(#{i})"

    def rad(self, stops, c=(0.5, 0.5), r=0.5):
        i = self.gid()
        st = "".join(f'<stop offset="{o}%" stop-color="{col}" stop-opacity="{op}"/>'
                     for o, col, op in stops)
        self.defs.append(f'<radialGradient id="{i}" cx="{c[0] * 100:.0f}%" cy="{c[1] * 100:.0f}%" '
                         f'r="{r * 100:.0f}%">{st}</radialGradient>')
        return f"url(#{i})"

    def d(self, pts, closed=True):
        """A path through points; a point (x, y, r) rounds its corner by r inches."""
        P = [(p[0], p[1], p[2] if len(p) > 2 else 0) for p in pts]
        n = len(P)
        out = []
        for k in range(n):
            x, y, r = P[k]
            if r <= 0 or (not closed and k in (0, n - 1)):
                X, Y = self.px((x, y))
                out.append(("M" if not out else "L") + f"{X:.1f},{Y:.1f}")
                continue
            ax, ay, _ = P[k - 1]
            bx, by, _ = P[(k + 1) % n]
            la = math.hypot(ax - x, ay - y) or 1
            lb = math.hypot(bx - x, by - y) or 1
            ra, rb_ = min(r, la / 2), min(r, lb / 2)
            p1 = self.px((x + (ax - x) / la * ra, y + (ay - y) / la * ra))
            p2 = self.px((x + (bx - x) / lb * rb_, y + (by - y) / lb * rb_))
            c = self.px((x, y))
            out.append(("M" if not out else "L") + f"{p1[0]:.1f},{p1[1]:.1f}")
            out.append(f"Q{c[0]:.1f},{c[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}")
        return " ".join(out) + (" Z" if closed else "")

    def shape(self, pts, fill, stroke="#07080a", width=2.2, extra=""):
        self.body.append(f'<path d="{self.d(pts)}" fill="{fill}" stroke="{stroke}" '
                         f'stroke-width="{width}" stroke-linejoin="round" {extra}/>')

    def shapes(self, polys, fill, stroke="none", width=0, extra=""):
        d = " ".join(self.d(p) for p in polys)
        self.body.append(f'<path d="{d}" fill="{fill}" fill-rule="evenodd" stroke="{stroke}" '
                         f'stroke-width="{width}" stroke-linejoin="round" {extra}/>')

    def line(self, a, b, stroke, width=1.5, opacity=1.0, cap="round"):
        (x1, y1), (x2, y2) = self.px(a), self.px(b)
        self.body.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" '
                         f'stroke="{stroke}" stroke-width="{width}" stroke-linecap="{cap}" '
                         f'opacity="{opacity}"/>')

    def lines(self, segs, stroke, width=1.0, opacity=1.0):
        """Many segments as one path."""
        d = " ".join("M{:.1f},{:.1f} L{:.1f},{:.1f}".format(*self.px(a), *self.px(b)) for a, b in segs)
        if d:
            self.body.append(f'<path d="{d}" stroke="{stroke}" stroke-width="{width}" fill="none" '
                             f'stroke-linecap="round" opacity="{opacity}"/>')

    def polyline(self, pts, stroke, width=1.5, opacity=1.0):
        self.body.append(f'<path d="{self.d(pts, closed=False)}" fill="none" stroke="{stroke}" '
                         f'stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round" '
                         f'opacity="{opacity}"/>')

    def circle(self, c, r, fill, stroke="#07080a", width=1.2, opacity=1.0):
        x, y = self.px(c)
        self.body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{self.w(r):.1f}" fill="{fill}" '
                         f'stroke="{stroke}" stroke-width="{width}" opacity="{opacity}"/>')

    def ellipse(self, c, rx, ry, fill, stroke="none", width=0, opacity=1.0):
        x, y = self.px(c)
        self.body.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{self.w(rx):.1f}" '
                         f'ry="{self.w(ry):.1f}" fill="{fill}" stroke="{stroke}" '
                         f'stroke-width="{width}" opacity="{opacity}"/>')

    def text(self, at, size, txt, fill, opacity=0.8):
        # Markings are drawn as strokes of small boxes: the rasterizer draws no text.
        x, y = at
        h = size
        step = h * 0.72
        for i, ch in enumerate(txt):
            if ch == " ":
                continue
            cx = x + i * step
            self.line((cx, y), (cx + step * 0.55, y), fill, max(0.6, self.w(h) * 0.35), opacity)

    def write(self, path):
        w = (self.x1 - self.x0) * self.s * PPU
        h = (self.y1 - self.y0) * self.s * PPU
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
                    f'viewBox="0 0 {w:.1f} {h:.1f}">\n')
            if self.defs:
                f.write("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n")
            f.write("\n".join(self.body) + "\n</svg>\n")


def bbox(polys, pad=0.025):
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def inside(poly, p):
    x, y = p
    c = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i][:2], poly[i - 1][:2]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def clip(poly, a, b):
    """The parts of segment a-b inside the polygon."""
    ts = [0.0, 1.0]
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i][:2], poly[i - 1][:2]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ex, ey = x2 - x1, y2 - y1
        den = dx * ey - dy * ex
        if abs(den) < 1e-12:
            continue
        t = ((x1 - a[0]) * ey - (y1 - a[1]) * ex) / den
        u = ((x1 - a[0]) * dy - (y1 - a[1]) * dx) / den
        if 0 < t < 1 and 0 <= u <= 1:
            ts.append(t)
    ts.sort()
    out = []
    for t0, t1 in zip(ts, ts[1:]):
        m = (t0 + t1) / 2
        if t1 - t0 > 1e-6 and inside(poly, (a[0] + (b[0] - a[0]) * m, a[1] + (b[1] - a[1]) * m)):
            out.append(((a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                        (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)))
    return out


def hatch(poly, angle, step):
    """Parallel lines across a polygon, clipped to it: the checkering's cuts."""
    x0, y0, x1, y1 = bbox([poly], 0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    R = math.hypot(x1 - x0, y1 - y0) / 2 + step
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    segs = []
    k = -R
    while k <= R:
        px, py = cx - sa * k, cy + ca * k
        segs += clip(poly, (px - ca * R, py - sa * R), (px + ca * R, py + sa * R))
        k += step
    return segs


def inset(poly, d):
    """The polygon shrunk by about d toward its centre (enough for the panels' borders)."""
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    out = []
    for p in poly:
        dx, dy = p[0] - cx, p[1] - cy
        L = math.hypot(dx, dy) or 1
        out.append((p[0] - dx / L * d, p[1] - dy / L * d) + tuple(p[2:]))
    return out


def metal(svg, fin, a=(0, 0), b=(0, 1)):
    base, light, dark, spec = FINISH[fin]
    return svg.lin([(0, light), (14, spec, 0.9), (26, light), (55, base), (82, dark), (100, base)], a, b)


def edge(svg, fin, pts, width=1.4):
    """The specular line along an edge that catches the light."""
    spec = FINISH[fin][3]
    svg.polyline(pts, spec, width, 0.8)


def screw(svg, c, r, fin, angle=30):
    base, light, dark, spec = FINISH[fin]
    svg.circle(c, r, svg.rad([(0, spec, 1), (45, light, 1), (100, dark, 1)], (0.35, 0.3), 0.75),
               dark, 1.0)
    a = math.radians(angle)
    dx, dy = math.cos(a) * r * 0.8, math.sin(a) * r * 0.8
    svg.line((c[0] - dx, c[1] - dy), (c[0] + dx, c[1] + dy), dark, max(1.0, svg.w(r) * 0.28))


def pin(svg, c, r, fin):
    base, light, dark, spec = FINISH[fin]
    svg.circle(c, r, svg.rad([(0, spec, 1), (60, base, 1), (100, dark, 1)], (0.4, 0.35), 0.7),
               dark, 0.8)


# ---- Layout -----------------------------------------------------------------------------------
def layout(g):
    """Every point that places a part, in gun inches, cylinder rear face at the origin."""
    Dc, Lc, B, rb = g["Dc"], g["Lc"], g["B"], g["rb"]
    R = Dc / 2
    saa = g["latch"] == "gate"
    G = dict(R=R, Lc=Lc)
    G["bore"] = 0.6 * R
    ts = 0.2 * Dc if not saa else 0.16 * Dc  # top strap
    G["top"] = R + ts
    G["bottom"] = -R - 0.2 * Dc
    G["ff"] = 0.42 * Dc if not saa else 0.3 * Dc  # the frame ahead of the cylinder
    G["front"] = Lc + G["ff"]
    G["muzzle"] = Lc + B
    G["shield"] = -0.2 * Dc  # the recoil shield's back
    G["hammer_pin"] = (-0.55 * Dc, 0.05 * Dc)
    G["trigger_pin"] = (-0.05 * Dc, G["bottom"] + 0.02)
    G["crane_pin"] = (Lc + 0.05, -0.78 * R)
    # The grip: its top sits under the hammer; its lean and depth make the overall length and
    # height come out as published.
    sight = G["top"] + (0.16 if g["sights"] in ("adjustable", "saa") else 0.1) * Dc
    ribbed = g["barrel"] in ("rib", "riblug", "comp", "ported")
    G["sight_base"] = G["top"] - 0.01 if ribbed else G["bore"] + rb
    G["front_sight"] = G["sight_base"] + 0.2 * Dc
    spur = G["top"] + (0.2 if saa else 0.14) * Dc
    top = max(sight, G["front_sight"], spur)
    G["spur_top"] = spur
    G["sight_top"] = sight
    bottom = top - g["H"]
    rear = G["muzzle"] + (0.1 * Dc if g["barrel"] == "comp" else 0) - g["L"]
    G["gtop"] = G["bottom"] + 0.05
    G["gbot"] = bottom
    G["grear"] = rear
    G["top_y"] = top
    gh = G["gtop"] - bottom
    # The grip's front strap starts under the hammer pin; its back strap runs straight from the
    # hump behind the hammer to the butt's back end, the rear point, and the front strap leans
    # with it: the published length and height give the grip's angle.
    gf_top = G["hammer_pin"][0] - 0.1 * Dc
    # the rounded butt reaches back to the rear point
    butt_back = rear - (0.06 if g["gripshape"] != "plow" else -0.08)
    G["hump"] = (gf_top - 0.55 * Dc - (0.1 if g["gripshape"] == "plow" else 0), G["hammer_pin"][1] - 0.05)
    G["lean"] = (G["hump"][0] - butt_back) / (G["hump"][1] - bottom)
    G["gdepth"] = gf_top - butt_back - G["lean"] * gh
    G["gfront_top"] = gf_top
    return G


def grip_outline(g, G):
    """The grip frame's outline: front strap down, butt, back strap up to the hammer."""
    gt, gb, gf, dep, lean = G["gtop"], G["gbot"], G["gfront_top"], G["gdepth"], G["lean"]
    h = gt - gb

    def at(x, y, r=0.0):  # x measured along the grip from its front at height y
        return (x - (gt - y) * lean, y, r)

    shape = g["gripshape"]
    # the back strap rises into the hump behind the hammer
    hx, hy = G["hammer_pin"]
    top_back = (*G["hump"], 0.45)
    if shape == "plow":  # the single action's plow handle: a waist, then a butt that flares
        front = [at(gf, gt), at(gf - 0.06, gt - h * 0.4, 0.4), at(gf + 0.1, gb + h * 0.1, 0.3),
                 at(gf + 0.02, gb, 0.1)]
        back = [at(gf - dep - 0.12, gb + 0.02, 0.1), at(gf - dep - 0.18, gb + h * 0.45, 0.6),
                top_back]
    elif shape in ("finger", "insert", "target"):
        k = 0.08 if shape == "finger" else 0.0
        front = [at(gf, gt), at(gf + 0.05, gt - h * 0.15, 0.15), at(gf - k, gt - h * 0.3, 0.12),
                 at(gf + 0.04, gt - h * 0.45, 0.15), at(gf - k, gt - h * 0.6, 0.12),
                 at(gf + 0.04, gt - h * 0.78, 0.15), at(gf, gb, 0.2)]
        back = [at(gf - dep - (0.1 if shape == "target" else 0), gb, 0.25),
                at(gf - dep - 0.06, gt - h * 0.45, 0.4), top_back]
    elif shape == "boot":
        front = [at(gf, gt), at(gf + 0.03, gt - h * 0.4, 0.2), at(gf - 0.04, gb, 0.2)]
        back = [at(gf - dep, gb, 0.3), at(gf - dep + 0.05, gt - h * 0.3, 0.3), top_back]
    else:  # round and square butts
        r = 0.45 if shape == "round" else 0.12
        front = [at(gf, gt), at(gf + 0.03, gt - h * 0.4, 0.2), at(gf, gb, r)]
        back = [at(gf - dep, gb, r), at(gf - dep + 0.02, gt - h * 0.5, 0.3), top_back]
    return front, back


# ---- Parts ------------------------------------------------------------------------------------
def draw_frame(g, G, out, s):
    fin = g.get("frame_finish", g["finish"])
    R, Lc = G["R"], G["Lc"]
    top, bot, front = G["top"], G["bottom"], G["front"]
    hx, hy = G["hammer_pin"]
    saa = g["latch"] == "gate"
    gfront, gback = grip_outline(g, G)
    # The outline: top strap from the frame's front back over the cylinder, the hammer's slot,
    # down the back strap, round the butt, up the front strap, the guard, the frame's bottom.
    strap_rear = (hx + 0.05, top - 0.02)
    guard_front = Lc * 0.45
    gy = bot - 0.95 * g["Dc"] * (0.85 if saa else 1)
    guard = [(guard_front, bot, 0.05), (guard_front + 0.1, bot - 0.35, 0.35),
             (guard_front - 0.25, gy, 0.45), (gfront[0][0] + 0.35, gy + 0.1, 0.4),
             (gfront[0][0] + 0.05, bot - 0.35, 0.2)]
    outer = ([(front, bot, 0.04), (front, top - 0.06, 0.04), (front - 0.12, top, 0.1),
              (0.3, top, 0.2), (hx + 0.3, top - 0.01, 0.15), (hx - 0.1, top - 0.22, 0.3)]
             + list(reversed(gback)) + list(reversed(gfront)) + list(reversed(guard)))
    window = [(0, -R - 0.01), (Lc + 0.01, -R - 0.01), (Lc + 0.01, R + 0.01), (0, R + 0.01)]
    gi = 0.13  # the guard's bar
    guard_in = [(guard_front - 0.06, bot - 0.02, 0.05), (guard_front - 0.02, bot - 0.35, 0.25),
                (guard_front - 0.3, gy + gi, 0.35), (gfront[0][0] + 0.42, gy + gi + 0.1, 0.3),
                (gfront[0][0] + 0.2, bot - 0.3, 0.15), (gfront[0][0] + 0.25, bot - 0.02, 0.05)]
    box = bbox([outer, [(0.0, G["sight_top"])]])
    v = Svg(box, s)
    v.shapes([outer, window, guard_in], metal(v, fin), "#07080a", 2.4)
    if fin == "casehard":  # case colours: mottled blues, violets and straw over grey
        for i, (c, col) in enumerate([((0.4, 0.1), "#4d6aa8"), ((1.2, -0.5), "#8d5ea6"),
                                      ((-0.3, 0.4), "#c79a4e"), ((1.5, 0.5), "#5a7fc0"),
                                      ((0.2, -0.7), "#b07848"), ((-0.6, -0.2), "#6a58a0")]):
            v.ellipse(c, 0.55, 0.35, v.rad([(0, col, 0.75), (100, col, 0)]))
        v.shapes([window], "none")
    # The bevels: a light line along the top, a dark one along the bottom edges.
    edge(v, fin, [(front - 0.08, top - 0.03), (0.3, top - 0.03), (strap_rear[0] + 0.1, top - 0.05)])
    edge(v, fin, [(0.02, R + 0.04), (Lc - 0.02, R + 0.04)], 1.0)
    v.polyline([(0.02, -R - 0.05), (front - 0.05, -R - 0.05)], FINISH[fin][2], 1.6, 0.8)
    v.polyline([(front - 0.03, bot + 0.06), (front - 0.03, top - 0.1)], FINISH[fin][3], 1.0, 0.6)
    # side plate seam, screws, pins, markings
    if not saa:
        plate = [(-0.04, R - 0.05), (-0.04, bot + 0.05), (gfront[0][0] + 0.1, bot + 0.05),
                 (hx - 0.05, hy + 0.35)]
        v.polyline(plate, FINISH[fin][2], 1.2, 0.7)
        screw(v, (-0.18, bot + 0.12), 0.06, fin)
        screw(v, (hx + 0.05, hy - 0.28), 0.055, fin, 80)
        pin(v, (Lc + 0.18, top - 0.14), 0.035, fin)
        v.text((0.3, top + 0.03 - 0.11), 0.045, g["marking"][:14], FINISH[fin][2], 0.6)
    else:
        screw(v, (Lc + 0.15, bot + 0.12), 0.055, fin)
        screw(v, (-0.25, top - 0.12), 0.05, fin, 70)
        pin(v, (Lc + 0.08, 0.0), 0.06, fin)  # the cylinder pin's head
        v.line((Lc + 0.02, 0), (front + 0.05, 0), FINISH[fin][2], 1.0, 0.5)
    pin(v, (hx, hy), 0.05, fin)
    pin(v, G["trigger_pin"], 0.04, fin)
    # the rear sight: a groove in the top strap, or a blade sight
    if g["sights"] == "adjustable":
        rs = [(-0.05, top - 0.01), (0.55, top - 0.01), (0.52, G["sight_top"], 0.03),
              (0.0, G["sight_top"], 0.03)]
        v.shape(rs, FINISH["black"][0], "#050505", 1.4)
        v.line((0.2, G["sight_top"] - 0.01), (0.3, G["sight_top"] - 0.01), "#ffffff", 1.6, 0.9)
        screw(v, (0.12, top + 0.05), 0.03, "black")
    elif g["sights"] == "fixed":
        v.line((-0.1, top - 0.01), (0.4, top - 0.01), FINISH[fin][2], 2.2, 0.8)
    v.write(os.path.join(out, "frame.svg"))
    return box, outer


def draw_grip(g, G, out, s):
    gfront, gback = grip_outline(g, G)
    R = G["R"]
    kind = g["grip"]
    base, light, dark = GRIPS[kind]
    # The panel sits inside the grip frame, leaving the straps showing.
    f = [(p[0] - 0.08, p[1], p[2] if len(p) > 2 else 0) for p in gfront]
    b = [(p[0] + 0.08, p[1], p[2] if len(p) > 2 else 0) for p in gback]
    top_y = G["gtop"] - 0.05
    # The panels run up the frame's rear to the hump behind the hammer, as a revolver's do.
    hump = (G["hump"][0] + 0.14, G["hump"][1] - 0.12, 0.3)
    under = (G["hammer_pin"][0] - 0.12, top_y + 0.25, 0.25)
    panel = [(f[0][0] - 0.02, top_y - 0.05, 0.1)] + f[1:-1] + [
        (f[-1][0], f[-1][1] + 0.1, f[-1][2])] + [(b[0][0], b[0][1] + 0.1, b[0][2])] + b[1:-1] + [
        hump, under]
    if g["gripshape"] == "plow":  # the one-piece grip fills the frame down to the butt
        panel = [(f[0][0] - 0.02, top_y, 0.1)] + f[1:] + b[:-1] + [hump, under]
    box = bbox([panel])
    v = Svg(box, s)
    x0, y0, x1, y1 = box
    if kind == "rubber":
        fill = v.lin([(0, light), (40, base), (100, dark)], (0, 0), (1, 0.3))
    elif kind == "ivory":
        fill = v.lin([(0, "#fffdf6"), (30, light), (70, base), (100, dark)], (0.1, 0), (0.9, 1))
    else:
        fill = v.lin([(0, light), (35, base), (70, shade(base, 0.8)), (100, dark)], (0, 0), (1, 0.4))
    v.shape(panel, fill, "#0a0604", 2.2)
    inner = inset(panel, 0.13)
    if kind in ("walnut", "goncalo", "blackwood"):
        # grain: long soft curves down the panel
        for i in range(9):
            t = (i + 0.5) / 9
            xa = x0 + (x1 - x0) * t
            pts = [(xa + 0.05 * math.sin(i), y1 - 0.1), (xa - 0.12 + 0.06 * math.cos(i), (y0 + y1) / 2),
                   (xa - 0.3, y0 + 0.1)]
            for a, bb in zip(pts, pts[1:]):
                for seg in clip(panel, a, bb):
                    v.line(*seg, shade(base, 0.6), 1.1, 0.5)
        if g["gripshape"] not in ("plow", "target"):
            v.lines(hatch(inner, 62, 0.055), shade(base, 0.45), 1.0, 0.75)
            v.lines(hatch(inner, -28, 0.055), shade(base, 0.45), 1.0, 0.75)
            v.lines(hatch(inner, 62, 0.055), light, 0.5, 0.25)
        elif g["gripshape"] == "target":  # checkered above and below a smooth band
            band = inset(panel, 0.2)
            v.lines(hatch(band, 60, 0.05), shade(base, 0.45), 0.9, 0.7)
            v.lines(hatch(band, -30, 0.05), shade(base, 0.45), 0.9, 0.7)
        v.shape(inner, "none", shade(base, 0.5), 1.2, 'opacity="0.7"')
    elif kind == "rubber":
        # pebbled texture and finger grooves' shading
        dots = []
        yy = y0 + 0.1
        row = 0
        while yy < y1 - 0.1:
            xx = x0 + 0.08 + (0.035 if row % 2 else 0)
            while xx < x1 - 0.05:
                if inside(inner, (xx, yy)):
                    dots.append(((xx, yy), (xx + 0.012, yy - 0.012)))
                xx += 0.07
            yy += 0.06
            row += 1
        v.lines(dots, "#5a5e64", 1.6, 0.55)
        if g["gripshape"] == "insert":  # a wood insert in the back of the rubber grip
            ins = [(p[0] + 0.12, p[1], p[2] if len(p) > 2 else 0) for p in b[1:-1]]
            mid = [((ins[0][0] + f[2][0]) / 2 - 0.05, ins[0][1] + 0.05, 0.2),
                   ((ins[-1][0] + f[-2][0]) / 2, ins[-1][1] - 0.1, 0.2)]
            wood = ins + list(reversed(mid))
            v.shape(wood, v.lin([(0, "#c98a4e"), (60, "#7a3e18"), (100, "#3c1c09")], (0, 0), (1, 0)),
                    "#1a0c04", 1.4)
    else:  # ivory: fine cracks of age and a warm edge
        for i in range(6):
            a = (x0 + 0.1 + i * 0.12, y1 - 0.15)
            for seg in clip(panel, a, (a[0] - 0.35, y0 + 0.2)):
                v.line(*seg, "#bfae88", 0.8, 0.5)
    # highlight along the panel's front, the screw and a medallion
    v.polyline([(p[0] - 0.04, p[1]) for p in f[1:-1]], "#ffffff", 1.6, 0.25)
    cx = (x0 + x1) / 2 + 0.05
    cy = G["gtop"] - (G["gtop"] - G["gbot"]) * 0.42
    screw(v, (cx, cy), 0.065, "nickel" if kind != "rubber" else "black")
    if g["gripshape"] not in ("plow",) and kind != "rubber":
        v.circle((cx + 0.02, cy + 0.42), 0.1, v.rad([(0, "#fff3c0", 1), (60, "#c8a24c", 1),
                                                      (100, "#5a4212", 1)]), "#3a2a08", 1.0)
    v.write(os.path.join(out, "grip.svg"))
    return box


def shade(c, k):
    c = c.lstrip("#")
    r, gg, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    f = (lambda x: min(255, int(x + (255 - x) * (k - 1)))) if k > 1 else (lambda x: int(x * k))
    return "#%02x%02x%02x" % (f(r), f(gg), f(b))


def draw_barrel(g, G, out, s):
    fin = g["finish"]
    R, Lc = G["R"], G["Lc"]
    x0, x1 = G["front"] - 0.02, G["muzzle"]
    by, rb = G["bore"], g["rb"]
    kind = g["barrel"]
    top = by + rb
    bot = by - rb
    polys = []
    body = [(x0, bot), (x1, bot + 0.02), (x1, top - 0.02), (x0, top)]
    if kind in ("lug", "riblug", "ported", "comp"):  # a full underlug enclosing the rod
        lugb = -R * 0.55
        body = [(x0, lugb - 0.1, 0.05), (x1 - 0.02, lugb, 0.12), (x1, top - 0.03, 0.04),
                (x0, top + 0.01)]
    elif kind in ("shroud",):  # the snub's rod shroud runs the barrel's length
        body = [(x0, -R * 0.3), (x1, -R * 0.22, 0.08), (x1, top - 0.03, 0.04), (x0, top)]
    elif kind == "saa":
        body = [(x0, bot + 0.03), (x1, bot + 0.05), (x1, top - 0.04), (x0, top - 0.01)]
    elif kind == "octagon":
        body = [(x0, bot - 0.02), (x1, bot), (x1, top), (x0, top + 0.02)]
    rib_top = None
    if kind in ("rib", "riblug", "ported", "comp"):
        rib_top = G["top"] - 0.01
        polys.append([(x0, top - 0.02), (x0, rib_top), (x1 - 0.05, rib_top - 0.02, 0.03),
                      (x1, top - 0.03)])
    fb = G["sight_base"] - 0.02
    fs = [(x1 - 0.55, fb), (x1 - 0.42, G["front_sight"], 0.03), (x1 - 0.2, G["front_sight"], 0.02),
          (x1 - 0.1, fb)]
    if g["sights"] == "bead":
        fs = [(x1 - 0.22, top), (x1 - 0.18, top + 0.1, 0.03), (x1 - 0.1, top + 0.1, 0.03), (x1 - 0.07, top)]
    elif g["sights"] == "saa":
        fs = [(x1 - 0.35, top - 0.01), (x1 - 0.3, top + 0.14, 0.02), (x1 - 0.12, top + 0.12),
              (x1 - 0.1, top - 0.01)]
    base_top = rib_top if rib_top else top
    rod_housing = None
    if kind in ("saa", "octagon"):  # the ejector housing or loading lever under the barrel
        hy = 0.0  # around the rod, which it hides
        rod_housing = [(x0, hy - 0.12, 0.05), (x0 + g["B"] * 0.72, hy - 0.1, 0.1),
                       (x0 + g["B"] * 0.75, hy + 0.12), (x0, hy + 0.14)]
    allp = [body, fs] + polys + ([rod_housing] if rod_housing else [])
    box = bbox(allp)
    v = Svg(box, s)
    base, light, dark, spec = FINISH[fin]
    if rod_housing:
        v.shape(rod_housing, metal(v, fin), "#07080a", 2.0)
        v.line((rod_housing[0][0] + 0.1, rod_housing[2][1] - 0.05),
               (rod_housing[1][0] - 0.15, rod_housing[2][1] - 0.05), spec, 1.0, 0.7)
        screw(v, (x0 + g["B"] * 0.62, hy), 0.04, fin)
    v.shape(fs, metal(v, fin), "#07080a", 1.6)
    if g["sights"] == "adjustable":
        v.shape([(x1 - 0.4, G["front_sight"] - 0.01), (x1 - 0.32, G["front_sight"] - 0.01),
                 (x1 - 0.32, G["front_sight"] - 0.12), (x1 - 0.4, G["front_sight"] - 0.12)],
                "#e0241c", "none", 0)
    for p in polys:
        v.shape(p, metal(v, fin), "#07080a", 2.0)
    v.shape(body, metal(v, fin), "#07080a", 2.4)
    if kind == "octagon":  # the flats catch the light in bands
        v.shape([(x0, top - 0.1 * rb), (x1, top - 0.1 * rb), (x1, top - 0.6 * rb), (x0, top - 0.6 * rb)],
                light, "none", 0, 'opacity="0.6"')
        v.line((x0, top - 0.6 * rb), (x1, top - 0.6 * rb), dark, 1.2, 0.8)
        v.line((x0, bot + 0.6 * rb), (x1, bot + 0.6 * rb), dark, 1.2, 0.8)
    if rib_top:
        if kind in ("rib", "riblug"):  # vents under the rib
            n = int((x1 - x0 - 0.6) / 0.42)
            for i in range(n):
                xa = x0 + 0.35 + i * (x1 - x0 - 0.7) / max(1, n)
                v.shape([(xa, top + 0.02), (xa + 0.22, top + 0.02), (xa + 0.22, rib_top - 0.06, 0.03),
                         (xa, rib_top - 0.06, 0.03)], "#06070a", "#020203", 0.8)
        v.line((x0 + 0.05, rib_top - 0.025), (x1 - 0.1, rib_top - 0.03), spec, 1.4, 0.85)
    if kind == "ported":
        for i in range(4):
            xa = x1 - 1.3 + i * 0.24
            v.shape([(xa, base_top - 0.01), (xa + 0.12, base_top - 0.01), (xa + 0.12, base_top - 0.1),
                     (xa, base_top - 0.1)], "#050608", "#020203", 0.8)
    if kind == "comp":  # the compensator's ports and its joint
        xc = x1 - 1.35
        v.line((xc, body[0][1] + 0.1), (xc, top + 0.03), dark, 2.0, 0.9)
        for i in range(3):
            xa = xc + 0.25 + i * 0.32
            v.shape([(xa, top - 0.04), (xa + 0.18, top - 0.04), (xa + 0.18, by + 0.02, 0.05),
                     (xa, by + 0.02, 0.05)], "#050608", "#020203", 1.0)
    # highlight, muzzle crown, the lug's edge and the markings
    v.line((x0 + 0.04, top - 0.06), (x1 - 0.06, top - 0.07), spec, 1.8, 0.85)
    v.line((x0 + 0.04, top - 0.14), (x1 - 0.06, top - 0.15), light, 3.0, 0.3)
    v.line((x1 - 0.03, body[1][1] + 0.06), (x1 - 0.03, top - 0.06), dark, 2.2, 0.8)
    if kind in ("lug", "riblug", "ported", "comp"):
        v.line((x0 + 0.05, bot + 0.05), (x1 - 0.1, bot + 0.05), dark, 1.2, 0.6)
        v.line((x0 + 0.1, -R * 0.55 + 0.02), (x1 - 0.15, -R * 0.55 + 0.06), light, 1.0, 0.5)
    elif kind == "plain":  # the front locking lug that takes the rod's tip
        lug = [(x0 + min(g["B"] * 0.62, 1.5), bot + 0.04), (x0 + min(g["B"] * 0.62, 1.5) + 0.3, bot + 0.02),
               (x0 + min(g["B"] * 0.62, 1.5) + 0.25, -R * 0.1, 0.04), (x0 + min(g["B"] * 0.62, 1.5) + 0.02, -R * 0.1, 0.04)]
        v.shape(lug, metal(v, fin), "#07080a", 1.6)
    v.text((x0 + 0.35, (top + bot) / 2 + (0.05 if kind != "plain" else 0)), 0.05,
           g["marking"], light if fin in ("blued", "deepblue", "black") else dark, 0.55)
    v.write(os.path.join(out, "barrel.svg"))
    return box


def draw_hammer(g, G, out, s):
    fin = g["finish"]
    hx, hy = G["hammer_pin"]
    top = G["spur_top"]
    Dc = g["Dc"]
    saa = g["latch"] == "gate"
    body = [(hx + 0.12, hy - 0.12, 0.06), (hx + 0.3, G["top"] - 0.1, 0.08),
            (hx + 0.18, top - 0.05, 0.1), (hx - 0.2 * Dc, top, 0.08),
            (hx - (0.62 if saa else 0.56) * Dc, top - 0.03, 0.06),
            (hx - (0.6 if saa else 0.54) * Dc, top - 0.13, 0.06), (hx - 0.3 * Dc, G["top"] - 0.12, 0.2),
            (hx - 0.16, hy - 0.08, 0.1)]
    box = bbox([body])
    v = Svg(box, s)
    v.shape(body, metal(v, "casehard" if saa and fin != "nickel" else fin, (0.2, 0), (0.8, 1)),
            "#07080a", 2.0)
    # knurling on the spur
    spur = [(hx - (0.58 if saa else 0.52) * Dc, top - 0.03), (hx - 0.12 * Dc, top - 0.01),
            (hx - 0.12 * Dc, top - 0.1), (hx - (0.58 if saa else 0.52) * Dc, top - 0.12)]
    v.lines(hatch(spur, 80, 0.035), "#050505", 1.0, 0.7)
    edge(v, fin, [(hx + 0.25, G["top"] - 0.12), (hx + 0.14, top - 0.07), (hx - 0.2 * Dc, top - 0.02)])
    pin(v, (hx, hy), 0.05, fin)
    v.write(os.path.join(out, "hammer.svg"))
    return box


def draw_trigger(g, G, out, s):
    fin = g["finish"]
    tx, ty = G["trigger_pin"]
    Dc = g["Dc"]
    saa = g["latch"] == "gate"
    L = 0.62 * Dc * (0.85 if saa else 1)
    w = 0.11 if not g["sights"] == "adjustable" else 0.16  # target triggers are wide
    blade = [(tx - 0.05, ty + 0.08), (tx + 0.1, ty + 0.06, 0.05), (tx + 0.04, ty - L * 0.5, 0.2),
             (tx - 0.16, ty - L, 0.06), (tx - 0.2, ty - L + 0.04, 0.04),
             (tx - 0.06 - w * 0.2, ty - L * 0.5, 0.2), (tx - 0.06, ty - 0.05)]
    box = bbox([blade])
    v = Svg(box, s)
    v.shape(blade, metal(v, "casehard" if saa and fin != "nickel" else fin, (0, 0), (1, 0.2)),
            "#07080a", 1.8)
    if w > 0.12:  # grooves of a target trigger
        for i in range(5):
            y = ty - L * (0.25 + i * 0.12)
            v.line((tx - 0.02 - i * 0.02, y), (tx + 0.06 - i * 0.03, y + 0.01), "#050505", 1.0, 0.7)
    edge(v, fin, [(tx + 0.06, ty), (tx + 0.01, ty - L * 0.5), (tx - 0.14, ty - L + 0.02)], 1.2)
    pin(v, (tx, ty), 0.035, fin)
    v.write(os.path.join(out, "trigger.svg"))
    return box


def draw_latch(g, G, out, s):
    fin = g["finish"]
    R = G["R"]
    if g["latch"] == "gate":  # the loading gate, hinged at its foot behind the cylinder
        c = (G["shield"] + 0.02, -0.15 * R)
        gate = [(c[0] - 0.13, c[1], 0.04), (c[0] + 0.13, c[1], 0.04), (c[0] + 0.12, c[1] + 0.58, 0.1),
                (c[0] - 0.12, c[1] + 0.58, 0.1)]
        box = bbox([gate])
        v = Svg(box, s)
        v.shape(gate, metal(v, g.get("frame_finish", fin), (0, 0), (1, 0)), "#07080a", 1.8)
        v.lines(hatch(inset(gate, 0.05), 0, 0.05), "#050505", 0.9, 0.6)
        pin(v, (c[0], c[1] + 0.06), 0.03, fin)
        v.write(os.path.join(out, "latch.svg"))
        return box, c
    c = (-0.42 * g["Dc"], 0.15 * R)
    w, h = 0.34 * g["Dc"], 0.17 * g["Dc"]
    latch = [(c[0] - w / 2, c[1] - h / 2, 0.05), (c[0] + w / 2, c[1] - h / 2 + 0.02, 0.07),
             (c[0] + w / 2, c[1] + h / 2 - 0.02, 0.07), (c[0] - w / 2, c[1] + h / 2, 0.05)]
    box = bbox([latch])
    v = Svg(box, s)
    v.shape(latch, metal(v, fin), "#07080a", 1.6)
    for i in range(5):  # grooves for the thumb
        x = c[0] - w * 0.3 + i * w * 0.15
        v.line((x, c[1] - h * 0.3), (x, c[1] + h * 0.3), "#07080a", 1.4, 0.8)
    edge(v, fin, [(c[0] - w / 2 + 0.03, c[1] + h / 2 - 0.03), (c[0] + w / 2 - 0.04, c[1] + h / 2 - 0.04)], 1.0)
    v.write(os.path.join(out, "latch.svg"))
    return box, c


def draw_cylinder(g, G, out, s):
    """Twelve facets of the drum (six lands, six flutes between chambers), its rear face with
    the chambers' mouths, the shading that stays with the light, the rod, the star and crane."""
    fin = g["finish"]
    base, light, dark, spec = FINISH[fin]
    R, Lc = G["R"], G["Lc"]
    chord = 2 * R * math.sin(math.radians(15)) * 1.04
    fluted = g.get("fluted", True)
    boxes = {}
    # a land: plain steel with a cylinder-stop notch
    box = (0, -chord / 2, Lc, chord / 2)
    v = Svg(box, s)
    v.shape([(0, -chord / 2), (Lc, -chord / 2), (Lc, chord / 2), (0, chord / 2)],
            v.lin([(0, dark), (5, spec), (14, light), (50, light), (80, base), (93, spec), (100, dark)],
                  (0, 0), (1, 0)), "none", 0)
    if g["latch"] != "gate" or fluted:
        v.shape([(Lc * 0.2, -chord * 0.12, 0.02), (Lc * 0.27, -chord * 0.12, 0.02),
                 (Lc * 0.27, chord * 0.12, 0.02), (Lc * 0.2, chord * 0.12, 0.02)], dark, "none", 0, 'opacity="0.6"')
    if not fluted:  # the 1851's rolled naval scene: fine engraved lines
        for i in range(7):
            v.line((Lc * 0.12 + i * Lc * 0.11, -chord * 0.4), (Lc * 0.2 + i * Lc * 0.11, chord * 0.4),
                   dark, 0.8, 0.6)
    v.write(os.path.join(out, "land.svg"))
    boxes["land"] = box
    # a flute: the groove cut between two chambers
    v = Svg(box, s)
    v.shape([(0, -chord / 2), (Lc, -chord / 2), (Lc, chord / 2), (0, chord / 2)],
            v.lin([(0, dark), (5, spec), (14, light), (50, light), (80, base), (93, spec), (100, dark)],
                  (0, 0), (1, 0)), "none", 0)
    if fluted:
        fl = [(Lc * 0.3, -chord * 0.42, 0.3), (Lc * 0.93, -chord * 0.4, 0.25), (Lc * 0.93, chord * 0.4, 0.25),
              (Lc * 0.3, chord * 0.42, 0.3)]
        v.shape(fl, v.lin([(0, spec), (25, base), (60, dark), (100, shade(dark, 0.6))], (0, 0), (0, 1)),
                shade(dark, 0.5), 1.2)
    v.write(os.path.join(out, "flute.svg"))
    boxes["flute"] = box
    # the overlay that gives the drum its round, lit look whatever it turns to
    box = (0, -R, Lc, R)
    v = Svg(box, s)
    v.shape([(0, -R), (Lc, -R), (Lc, R), (0, R)],
            v.lin([(0, "#000000", 0.35), (8, "#ffffff", 0.0), (18, spec, 0.6), (30, "#ffffff", 0.08),
                   (55, "#000000", 0.0), (85, "#000000", 0.25), (100, "#000000", 0.5)], (0, 0), (0, 1)),
            "none", 0)
    v.shape([(0, -R), (Lc, -R), (Lc, R), (0, R)], "none", "#07080a", 2.2)
    v.line((0.04, -R + 0.02), (0.04, R - 0.02), dark, 2.0, 0.7)  # the rear bevel
    v.line((Lc - 0.04, -R + 0.02), (Lc - 0.04, R - 0.02), light, 1.5, 0.6)
    v.write(os.path.join(out, "drum_shade.svg"))
    boxes["shade"] = box
    # the rear face, seen end on: chambers at 60° steps, chamber k at angle (k-1)*60 clockwise
    # from the top as the face turns toward the viewer
    rc = G["bore"]
    cr = 0.19 * g["Dc"] * (1.1 if g["cal"] >= 0.44 else 1)
    box = (-R, -R, R, R)
    v = Svg(box, s)
    v.circle((0, 0), R, v.rad([(0, spec, 1), (35, light, 1), (75, base, 1), (100, dark, 1)], (0.4, 0.35), 0.7),
             "#07080a", 2.2)
    v.circle((0, 0), R - 0.03, "none", light, 1.0, 0.6)
    for k in range(g["n"]):
        a = math.radians(k * 60)
        c = (rc * math.sin(a), rc * math.cos(a))
        v.circle(c, cr * 1.12, v.rad([(0, dark, 1), (100, light, 1)], (0.6, 0.65), 0.6), dark, 1.0)
        v.circle(c, cr, v.rad([(0, "#000000", 1), (70, "#07080a", 1), (100, dark, 1)], (0.45, 0.4), 0.6),
                 "#000000", 0.8)
    v.write(os.path.join(out, "rear.svg"))
    boxes["rear"] = box
    # the ejector star, carried back by the rod
    box = (-rc * 0.85, -rc * 0.85, rc * 0.85, rc * 0.85)
    v = Svg(box, s)
    pts = []
    for i in range(12):
        a = math.radians(i * 30 + 30)
        r = rc * (0.8 if i % 2 == 0 else 0.48)
        pts.append((r * math.sin(a), r * math.cos(a), 0.03))
    v.shape(pts, v.rad([(0, spec, 1), (60, light, 1), (100, base, 1)], (0.4, 0.35), 0.7), "#07080a", 1.4)
    v.circle((0, 0), rc * 0.2, dark, "#07080a", 1.0)
    v.write(os.path.join(out, "star.svg"))
    boxes["star"] = box
    # the rod: from the cylinder's front to its knurled tip
    rl = G["rod_len"]
    rr = 0.055 * g["Dc"]
    box = (0, -rr * 1.6, rl, rr * 1.6)
    v = Svg(box, s)
    v.shape([(0, -rr), (rl - 0.12, -rr), (rl - 0.12, -rr * 1.5, 0.02), (rl, -rr * 1.5, 0.03),
             (rl, rr * 1.5, 0.03), (rl - 0.12, rr * 1.5, 0.02), (rl - 0.12, rr), (0, rr)],
            metal(v, fin), "#07080a", 1.4)
    v.lines(hatch([(rl - 0.11, -rr * 1.4), (rl - 0.01, -rr * 1.4), (rl - 0.01, rr * 1.4), (rl - 0.11, rr * 1.4)],
                  90, 0.025), "#07080a", 0.8, 0.8)
    v.write(os.path.join(out, "rod.svg"))
    boxes["rod"] = box
    # the crane: the yoke's arm from the cylinder's front down to its pin in the frame
    cp = G["crane_pin"]
    arm = [(Lc - 0.02, -R * 0.35), (cp[0] + 0.28, -R * 0.35, 0.08), (cp[0] + 0.3, cp[1] - 0.1, 0.08),
           (Lc - 0.02, cp[1] - 0.1)]
    box = bbox([arm])
    v = Svg(box, s)
    v.shape(arm, metal(v, fin), "#07080a", 1.6)
    v.write(os.path.join(out, "crane.svg"))
    boxes["crane"] = (box, arm)
    return boxes


def draw_common():
    """Cartridge heads for the open cylinder, the falling case and round, flashes and smoke."""
    out = os.path.join(ART, "common")
    s = 1.0
    # a head: brass rim and primer, end on
    v = Svg((-0.1, -0.1, 0.1, 0.1), 1.0)
    v.circle((0, 0), 0.095, v.rad([(0, "#fff6c8", 1), (40, "#e2b14a", 1), (100, "#7a5512", 1)], (0.4, 0.35), 0.7),
             "#3d2a08", 1.4)
    v.circle((0, 0), 0.075, "none", "#9a6e1c", 1.0)
    v.circle((0, 0), 0.03, v.rad([(0, "#ffe9d2", 1), (100, "#a0602a", 1)], (0.4, 0.4), 0.6), "#4a2a0a", 0.8)
    v.write(os.path.join(out, "head.svg"))
    # a fired case, side on, mouth to the right
    case = [(-0.25, -0.075, 0.01), (0.25, -0.07, 0.01), (0.25, 0.07, 0.01), (-0.25, 0.075, 0.01)]
    rim = [(-0.28, -0.09, 0.01), (-0.24, -0.09), (-0.24, 0.09), (-0.28, 0.09, 0.01)]
    v = Svg((-0.3, -0.3, 0.3, 0.3), 1.0)
    v.shape(case, v.lin([(0, "#fff4bf"), (25, "#f0c860"), (60, "#b9862a"), (100, "#5c3e0c")]), "#3d2a08", 1.4)
    v.shape(rim, v.lin([(0, "#ffeaa0"), (100, "#7a5512")]), "#3d2a08", 1.2)
    v.line((-0.2, 0.045), (0.22, 0.042), "#ffffff", 1.4, 0.7)
    v.ellipse((0.25, 0), 0.015, 0.06, "#2a1a04")
    v.write(os.path.join(out, "case.svg"))
    # a live round: the case with its lead bullet
    v = Svg((-0.35, -0.35, 0.35, 0.35), 1.0)
    c2 = [(p[0] - 0.06, p[1]) + tuple(p[2:]) for p in case]
    r2 = [(p[0] - 0.06, p[1]) + tuple(p[2:]) for p in rim]
    v.shape([(0.17, -0.062), (0.3, -0.05, 0.05), (0.34, 0, 0.04), (0.3, 0.05, 0.05), (0.17, 0.062)],
            v.lin([(0, "#d8d8dc"), (40, "#8c8f96"), (100, "#3c3e44")]), "#1a1a1c", 1.2)
    v.shape(c2, v.lin([(0, "#fff4bf"), (25, "#f0c860"), (60, "#b9862a"), (100, "#5c3e0c")]), "#3d2a08", 1.4)
    v.shape(r2, v.lin([(0, "#ffeaa0"), (100, "#7a5512")]), "#3d2a08", 1.2)
    v.write(os.path.join(out, "round.svg"))
    # the flash: a star of flame with a white-hot core, a glow and a long tongue
    def star(name, n, r0, r1, stops, stretch=1.0):
        v = Svg((-1, -1, 1, 1), 1.0)
        pts = []
        for i in range(2 * n):
            a = math.pi * i / n
            r = r0 if i % 2 == 0 else r1
            r *= 1 + 0.35 * (i % 3 == 0)
            pts.append((r * math.cos(a) * (stretch if math.cos(a) > 0 else 1), r * math.sin(a)))
        v.circle((0, 0), 0.98, v.rad([(0, "#fff3c8", 0.7), (40, "#ffae3a", 0.35), (100, "#ff5a00", 0)]), "none", 0)
        v.shape(pts, v.rad(stops), "none", 0)
        v.circle((0, 0), r1 * 0.9, v.rad([(0, "#ffffff", 1), (60, "#fffbe0", 0.9), (100, "#ffe08a", 0)]), "none", 0)
        v.write(os.path.join(out, name))
    star("flash_star.svg", 7, 0.95, 0.3, [(0, "#ffffff", 1), (30, "#fff1a8", 1), (70, "#ff9a24", 0.9),
                                         (100, "#ff4a00", 0.4)])
    star("flash_core.svg", 5, 0.6, 0.34, [(0, "#ffffff", 1), (50, "#fff6c0", 1), (100, "#ffb040", 0.5)])
    v = Svg((-1, -0.5, 1, 0.5), 1.0)  # the tongue of burning gas, thrown forward
    v.ellipse((0, 0), 0.98, 0.45, v.rad([(0, "#fff8d8", 0.95), (35, "#ffc04a", 0.8), (75, "#ff6a10", 0.4),
                                          (100, "#ff3000", 0)]))
    v.ellipse((-0.25, 0), 0.5, 0.18, v.rad([(0, "#ffffff", 1), (100, "#ffe7a0", 0)]))
    v.write(os.path.join(out, "flash_tail.svg"))
    v = Svg((-0.5, -0.5, 0.5, 0.5), 1.0)
    v.circle((0, 0), 0.49, v.rad([(0, "#e6e6e6", 0.6), (45, "#b8b8b8", 0.35), (100, "#8a8a8a", 0)]), "none", 0)
    v.circle((0.1, 0.08), 0.3, v.rad([(0, "#ffffff", 0.35), (100, "#cccccc", 0)]), "none", 0)
    v.write(os.path.join(out, "smoke.svg"))


# ---- Templates --------------------------------------------------------------------------------
def fmt(v):
    return f"{v:.3f}".rstrip("0").rstrip(".") if abs(v) >= 0.0005 else "0"


def vec(*vs):
    return "[" + ", ".join(fmt(float(v)) for v in vs) + "]"


def spr(file, box, pivot, order, extra=""):
    px = (pivot[0] - box[0]) / (box[2] - box[0])
    py = (pivot[1] - box[1]) / (box[3] - box[1])
    return "SpriteRenderer: {sprite: {file: %s, pivot: %s}, sortingOrder: %d%s}" % (
        file, vec(px, py), order, extra)


def track(path, prop, keys):
    ks = ", ".join("[" + ", ".join(fmt(float(x)) for x in k) + "]" for k in keys)
    return "{path: %s, property: %s, keys: [%s]}" % (path if path else '""', prop, ks)


def anim(states, pad):
    L = [f"{pad}- Animator:", f"{pad}    states:"]
    for name, tracks in states.items():
        key = f'"{name}"' if " " in name else name
        L.append(f"{pad}      {key}:")
        L.append(f"{pad}        tracks:")
        L += [f"{pad}          - {t}" for t in tracks]
    return L


class Obj:
    def __init__(self, name, pos=None, rot=None, scale=None, comps=None, kids=None, layer=None,
                 active=None):
        self.name, self.pos, self.rot, self.scale = name, pos, rot, scale
        self.comps = comps or []  # strings (one line) or lists of lines (already indented by 0)
        self.kids = kids or []
        self.layer = layer
        self.active = active

    def lines(self, pad):
        p = " " * pad
        L = [f"{p}- name: {self.name}"]
        if self.active is not None:
            L.append(f"{p}  active: {str(self.active).lower()}")
        if self.layer:
            L.append(f"{p}  layer: {self.layer}")
        for k, v in (("position", self.pos), ("rotation", self.rot), ("scale", self.scale)):
            if v is not None:
                L.append(f"{p}  {k}: {vec(*v)}")
        if self.comps:
            L.append(f"{p}  components:")
            for c in self.comps:  # a component, or a line of a multi-line one (an animator)
                L.append(f"{p}    {c}" if c.startswith(("- ", " ")) else f"{p}    - {c}")
        if self.kids:
            L.append(f"{p}  children:")
            for k in self.kids:
                L += k.lines(pad + 4)
        return L


def build(g):
    """Draws one revolver and returns the tree of its gun object."""
    s = scale_of(g)
    G = layout(g)
    R, Lc = G["R"], G["Lc"]
    G["rod_len"] = min(g["B"] * 0.9, Lc * 1.05) if g["latch"] != "gate" else min(g["B"] * 0.7, 3.2)
    name = g.get("file", g["slot"])
    out = os.path.join(ART, name)
    art = f"art/revolver/{name}"
    frame_box, outer = draw_frame(g, G, out, s)
    grip_box = draw_grip(g, G, out, s)
    barrel_box = draw_barrel(g, G, out, s)
    hammer_box = draw_hammer(g, G, out, s)
    trigger_box = draw_trigger(g, G, out, s)
    latch_box, latch_at = draw_latch(g, G, out, s)
    cyl = draw_cylinder(g, G, out, s)

    # Body space: world units, origin at the grip's top (where the hand holds and the gun tips).
    hand = (G["gfront_top"] - G["gdepth"] / 2, G["gtop"])

    def W(p):
        return ((p[0] - hand[0]) * s, (p[1] - hand[1]) * s)

    def Wb(box):
        return (*W(box[:2]), *W(box[2:]))

    def part(file, box, pivot, order, extra=""):
        return spr(f"{art}/{file}.svg", Wb(box), W(pivot), order, extra)

    fin = g["finish"]
    saa = g["latch"] == "gate"
    # the drum: lands at the chambers' angles, flutes between them
    facets = []
    for i in range(12):
        a = i * 30
        k = i // 2 + 1
        r = R * math.cos(math.radians(15)) * s
        pos = (0, r * math.cos(math.radians(a)), -r * math.sin(math.radians(a)))
        nm = f"Land{k}" if i % 2 == 0 else f"Flute{k}"
        file = "land" if i % 2 == 0 else "flute"
        facets.append(Obj(nm, pos, (90 - a, 0, 0), comps=[spr(f"{art}/{file}.svg", (0, -0.5, Lc * s, 0.5),
                                                          (Lc * s / 2, 0), 5)]))
    heads = []
    for k in range(1, 7):
        a = math.radians((k - 1) * 60)
        heads.append(Obj(f"bullet{k}", (G["bore"] * math.sin(a) * s, G["bore"] * math.cos(a) * s, -0.01),
                         scale=(g["Dc"] * s * 0.19 * 10 * (1.1 if g["cal"] >= 0.44 else 1),) * 2 + (1,),
                         comps=["SpriteRenderer: {sprite: art/revolver/common/head.svg, sortingOrder: 9}"],
                         active=(False if k > g["n"] else None)))
    rear = Obj("Rear", (-Lc * s / 2, 0, 0), (0, 90, 0),
               comps=[spr(f"{art}/rear.svg", (-R * s, -R * s, R * s, R * s), (0, 0), 8)], kids=heads)
    cyl_center = W((Lc / 2, 0))
    crane_pin = W(G["crane_pin"])
    cylinder = Obj("Cylinder", (cyl_center[0] - crane_pin[0], cyl_center[1] - crane_pin[1], 0),
                   comps=["chamber3d: {BurenceZat: Sounds/CylinderZat, Spin1: Sounds/Spin1, Spin2: Sounds/Spin2}",
                          "BoxCollider: {size: %s}" % vec(Lc * s, 2 * R * s, 2 * R * s)],
                   kids=facets + [rear])
    shade_o = Obj("Shade", cylinder.pos, comps=[spr(f"{art}/drum_shade.svg", (0, -R * s, Lc * s, R * s),
                                                    (Lc * s / 2, 0), 7)])
    rod_at = W((Lc, 0))
    rod_rel = (rod_at[0] - crane_pin[0], rod_at[1] - crane_pin[1], 0.05)
    push = Lc * s * 0.7
    star = Obj("Star", (-Lc * s - 0.012, 0, 0), (0, 90, 0),
               comps=[spr(f"{art}/star.svg", tuple(x * s for x in cyl["star"]), (0, 0), 9)])
    rod = Obj("Rod", rod_rel, comps=[
        spr(f"{art}/rod.svg", tuple(x * s for x in cyl["rod"]), (0, 0), 1)] + anim({"emptyanim": [track("", "position", [[0, *rod_rel], [0.15, rod_rel[0] - push, *rod_rel[1:]]])],
              "emptystop": [track("", "position", [[0, rod_rel[0] - push, *rod_rel[1:]], [0.15, *rod_rel]])]}, ""),
        kids=[star])
    crane_box, _ = cyl["crane"]
    crane = Obj("Crane", (0, 0, 0.02), comps=[spr(f"{art}/crane.svg", tuple(
        (c - o) * s for c, o in zip(crane_box, (*G["crane_pin"], *G["crane_pin"]))), (0, 0), 3)])
    # The crane swings the cylinder out and turns it, so its rear face and chambers show.
    out_pos = (0, -0.9 * R * s, -0.8)
    out_rot = (-30, -55, 0)
    swing_kids = [cylinder, shade_o, rod] + ([crane] if not saa else [])
    swing = Obj("Swing", (*crane_pin, 0), comps=anim({
        "chamberstart": [track("", "position", [[0, *crane_pin, 0], [0.25, crane_pin[0] + out_pos[0],
                                                                      crane_pin[1] + out_pos[1], out_pos[2]]]),
                         track("", "rotation", [[0, 0, 0, 0], [0.25, *out_rot]])],
        "chamberstop": [track("", "position", [[0, crane_pin[0], crane_pin[1] - 0.03, -0.05], [0.06, *crane_pin, 0]]),
                        track("", "rotation", [[0, -3, -6, 0], [0.06, 0, 0, 0]])],
    }, ""), kids=swing_kids)
    if saa:  # the single action's cylinder stays in the frame
        swing = Obj("Swing", (*crane_pin, 0), comps=anim({
            "chamberstart": [track("", "position", [[0, *crane_pin, 0]])],
            "chamberstop": [track("", "position", [[0, *crane_pin, 0]])]}, ""), kids=swing_kids)

    hp = W(G["hammer_pin"])
    tp = W(G["trigger_pin"])
    lp = W(latch_at)
    if saa:
        latch_comps = ["lockSC: {BurenceOtv: Sounds/BurenceOtv, BurenceZat: Sounds/BurenceZat, "
                       "chamberObj: Gun/Tip/Body/Swing, lockRotate: false, lockSlide: false, "
                       "lockColt: true}",
                       part("latch", latch_box, latch_at, 6),
                       "BoxCollider: {center: %s, size: %s}" % (vec(0, 0.25 * R * s + 0.1, 0), vec(0.6, 0.9, 0.3))]
        latch_comps += anim({"lockstart": [track("", "rotation", [[0, 0, 0, 0], [0.12, 0, 0, 75]])],
                             "lockstop": [track("", "rotation", [[0, 0, 0, 75], [0.12, 0, 0, 0]])],
                             "lockrotate": [track("", "rotation", [[0, 0, 0, 0]])],
                             "lockrotatestop": [track("", "rotation", [[0, 0, 0, 0]])]}, "")
    else:
        slide = str(g["latch"] == "slide").lower()
        turn = str(g["latch"] == "rotate").lower()
        latch_comps = ["lockSC: {BurenceOtv: Sounds/BurenceOtv, BurenceZat: Sounds/BurenceZat, "
                       f"chamberObj: Gun/Tip/Body/Swing, lockRotate: {turn}, lockSlide: {slide}, "
                       "lockColt: false}",
                       part("latch", latch_box, latch_at, 6),
                       "BoxCollider: {size: %s}" % vec(0.75, 0.55, 0.3)]
        latch_comps += anim({"lockstart": [track("", "position", [[0, *lp, -0.1], [0.1, lp[0] + 0.18, lp[1], -0.1]])],
                             "lockstop": [track("", "position", [[0, lp[0] + 0.18, lp[1], -0.1], [0.1, *lp, -0.1]])],
                             "lockrotate": [track("", "rotation", [[0, 0, 0, 0], [0.1, 0, 0, -35]])],
                             "lockrotatestop": [track("", "rotation", [[0, 0, 0, -35], [0.1, 0, 0, 0]])]}, "")
    muzzle = W((G["muzzle"] + 0.05, G["bore"]))
    # the flash is sized by calibre: a .44 throws a bigger fireball than a .38
    fs = 1.0 + (g["cal"] - 0.357) * 5.0
    fs = max(1.0, min(fs, 1.8)) * (1.2 if g["barrel"] == "comp" else 1)
    flash = Obj("Muzzle", (*muzzle, -0.2), layer="Flash", comps=[
        "gunflash: {flash1: Gun/Tip/Body/Muzzle/Flash1, flash2: Gun/Tip/Body/Muzzle/Flash2, "
        "animeSmoke: Gun/Tip/Body/Muzzle/Smoke}",
        "SpriteRenderer: {sprite: {file: art/revolver/common/flash_star.svg, pivot: [0.3, 0.5]}, "
        "sortingOrder: 21, blend: additive, shown: false}"], kids=[
        Obj("Flash1", scale=(1.5, 0.9, 1), comps=[
            "SpriteRenderer: {sprite: {file: art/revolver/common/flash_tail.svg, pivot: [0.03, 0.5]}, "
            "sortingOrder: 20, blend: additive, shown: false}"]),
        Obj("Flash2", comps=["SpriteRenderer: {sprite: {file: art/revolver/common/flash_core.svg, "
                             "pivot: [0.4, 0.5]}, sortingOrder: 22, blend: additive, shown: false}"]),
        Obj("Smoke", comps=["SpriteRenderer: {sprite: art/revolver/common/smoke.svg, shown: false, "
                            "sortingOrder: 18}",
                            "ParticleEffect: {sprite: art/revolver/common/smoke.svg, lifetime: 1.1, "
                            "lifetimeSpread: 0.25, speed: 0.9, speedSpread: 0.4, direction: [1, 0.35, 0], "
                            "spread: 35, gravity: [0, 0.9, 0], drag: 1.6, startSize: 0.35, endSize: 2.2, "
                            "startColor: [0.9, 0.9, 0.9, 0.55], endColor: [0.8, 0.8, 0.8, 0], "
                            "maxParticles: 40, sortingOrder: 17}"] + anim({"smokestart": [
                                track("", "shown", [[0, 1], [0.9, 0]]),
                                track("", "position", [[0, 0.2, 0, 0], [0.9, 0.9, 0.5, 0]]),
                                track("", "scale", [[0, 0.4, 0.4, 1], [0.9, 1.6, 1.6, 1]]),
                                track("", "color", [[0, 1, 1, 1, 0.8], [0.9, 1, 1, 1, 0]])]}, "")),
    ], scale=(fs, fs, 1))
    kids = [
        Obj("Grip", comps=[part("grip", grip_box, ((grip_box[0] + grip_box[2]) / 2, (grip_box[1] + grip_box[3]) / 2), 4)],
            pos=(*W(((grip_box[0] + grip_box[2]) / 2, (grip_box[1] + grip_box[3]) / 2)), 0)),
        Obj("Barrel", (*W((G["front"], G["bore"])), 0),
            comps=[part("barrel", barrel_box, (G["front"], G["bore"]), 2)]),
        Obj("trigger", (*tp, 0.1), comps=[
            "trigerscript: {triggerObj: Gun/Tip/Body/trigger/Blade, TrigerAudio: Sounds/TrigerAudio}",
            "BoxCollider: {center: %s, size: [0.7, 1.0, 0.4]}" % vec(-0.1, -0.45, 0)],
            kids=[Obj("Blade", comps=[part("trigger", trigger_box, G["trigger_pin"], 1)]
                      + anim({"triggeranim": [track("", "rotation", [[0, 0, 0, 0], [0.06, 0, 0, -22]])],
                              "triggeriddle": [track("", "rotation", [[0, 0, 0, -22], [0.1, 0, 0, 0]])]}, ""))]),
        Obj("Hammer", (*hp, 0.1), comps=[
            "backtriger: {BTrigerAudio: Sounds/BTrigerAudio}", part("hammer", hammer_box, G["hammer_pin"], 1),
            "BoxCollider: {center: %s, size: [0.9, 0.9, 0.4]}" % vec(-0.3, (G["spur_top"] - G["hammer_pin"][1]) * s * 0.75, 0)]),
        Obj("Latch", (*lp, -0.1), comps=latch_comps),
        swing,
        flash,
        Obj("Cases", (*W((-0.05, G["bore"] * 0.2)), 0), comps=[
            "ParticleEffect: {sprite: art/revolver/common/case.svg, lifetime: 3, speed: 2.2, speedSpread: 0.8, "
            "direction: [-1, -0.2, 0], spread: 35, gravity: [0, -24, 0], startSize: %s, endSize: %s, "
            "spinSpread: 420, maxParticles: 12, sortingOrder: 12, floor: true, floorY: %s, bounce: 0.35, "
            "floorFriction: 0.3, restSpeed: 0.4, landSound: revolver_case_drop, rotationSpread: 30, "
            "startColor: [1, 1, 1, 1], endColor: [1, 1, 1, 1]}" % (fmt(1.05 * s), fmt(1.05 * s), fmt(FLOOR_Y))]),
        Obj("Rounds", (*W((-0.05, G["bore"] * 0.2)), 0), comps=[
            "ParticleEffect: {sprite: art/revolver/common/round.svg, lifetime: 3, speed: 2.0, speedSpread: 0.6, "
            "direction: [-1, -0.2, 0], spread: 30, gravity: [0, -24, 0], startSize: %s, endSize: %s, "
            "spinSpread: 300, maxParticles: 12, sortingOrder: 12, floor: true, floorY: %s, bounce: 0.3, "
            "floorFriction: 0.3, restSpeed: 0.4, landSound: revolver_case_drop, rotationSpread: 30, "
            "startColor: [1, 1, 1, 1], endColor: [1, 1, 1, 1]}" % (fmt(1.2 * s), fmt(1.2 * s), fmt(FLOOR_Y))]),
    ]
    # recoil: the gun kicks back and its muzzle rises, then settles
    body_comps = ["gunshake: {}", part("frame", frame_box, hand, 3)] + anim({
        "gunshake": [track("", "position", [[0, 0, 0, 0], [0.035, -0.3, 0.1, 0], [0.2, 0, 0, 0]]),
                     track("", "rotation", [[0, 0, 0, 0], [0.035, 0, 0, 11 + 6 * (g["cal"] - 0.357) * 5], [0.09, 0, 0, 5], [0.22, 0, 0, 0]])],
        "iddlegun": [track("", "position", [[0, 0, 0, 0]]), track("", "rotation", [[0, 0, 0, 0]])]}, "")
    body = Obj("Body", comps=body_comps, kids=kids)
    tip = Obj("Tip", comps=anim({
        "gunanime": [track("", "rotation", [[0, 0, 0, 0], [0.3, 0, 0, 24]])],
        "gunanime stop": [track("", "rotation", [[0, 0, 0, 24], [0.3, 0, 0, 0]])]}, ""), kids=[body])
    # where the gun stands: its middle a little left of the screen's, clear of the cylinder view
    x0 = (G["grear"] - hand[0]) * s
    x1 = (G["muzzle"] - hand[0]) * s
    y0 = (G["gbot"] - hand[1]) * s
    y1 = (G["top_y"] - hand[1]) * s
    cx = min(-1.7, 3.3 - (x1 - x0) / 2)
    gun = Obj("Gun", (cx - (x0 + x1) / 2, 0.55 - (y0 + y1) / 2, 0), comps=["shakeRotate: {}"], kids=[tip])
    # Where a hand holds the grip and where the muzzle is, in the template's world units.
    palm = W((G["gfront_top"] - G["gdepth"] / 2 - G["lean"] * (G["gtop"] - G["gbot"]) * 0.45,
              G["gtop"] - (G["gtop"] - G["gbot"]) * 0.45))
    g["points"] = {k: (gun.pos[0] + p[0], gun.pos[1] + p[1]) for k, p in (("palm", palm), ("muzzle", muzzle))}
    return gun


# ---- The rest of the revolver: the flat cylinder view, loading, sounds ------------------------
MECHANISM_FIELDS = "\n".join(
    [f"        metak{k}: CylinderFace/Slot{k}/metak{k}" for k in range(1, 7)]
    + [f"        buletUsed{k}: CylinderFace/Slot{k}/buletUsed{k}" for k in range(1, 7)]
    + [f"        shell{k}: CylinderFace/Slot{k}/shell{k}" for k in range(1, 7)]
    + [f"        bullet{k}: Gun/Tip/Body/Swing/Cylinder/Rear/bullet{k}" for k in range(1, 7)])


def face_slots():
    L = []
    for k in range(1, 7):
        a = math.radians((k - 1) * 60)
        L += [f"      - name: Slot{k}",
              f"        position: {vec(0.72 * math.sin(a), 0.72 * math.cos(a), -0.01)}",
              "        children:",
              "          - {name: Hole, components: [SpriteRenderer: {sprite: art/revolver/hole.svg, sortingOrder: 11}]}",
              f"          - {{name: shell{k}, components: [SpriteRenderer: {{sprite: art/revolver/shell.svg, sortingOrder: 12}}]}}",
              f"          - {{name: metak{k}, components: [SpriteRenderer: {{sprite: art/revolver/metak.svg, sortingOrder: 13}}]}}",
              f"          - {{name: buletUsed{k}, components: [SpriteRenderer: {{sprite: art/revolver/dent.svg, sortingOrder: 14}}]}}"]
    return "\n".join(L)


REST = """
    # ---- The cylinder's rear face: cartridges, fired cases or nothing in a ring ----
    # It, the counter and the loading buttons are controls: drawn by the panel's camera and
    # anchored to the right edge like the panel's fire button, clear of it at every window shape.
    - name: CylinderFace
      layer: UI
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-2.89, 2.3]}
        - Spinning: {}
        - BoxCollider: {size: [2.4, 2.4, 0.2]}
        - SpriteRenderer: {sprite: art/revolver/face_disk.svg, sortingOrder: 10}
      children:
%SLOTS%

    # ---- Loading and ejecting ----
    - name: Ejector
      layer: UI
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-7.09, -3.0]}
        - gunempty: {Prazni: Sounds/Prazni, gunobj: Gun/Tip, emptyobj: Gun/Tip/Body/Swing/Rod, caseEFF: Gun/Tip/Body/Cases, roundEFF: Gun/Tip/Body/Rounds}
        - SpriteRenderer: {sprite: art/revolver/icon_eject.svg, sortingOrder: 10}
        - BoxCollider: {size: [1.4, 1.4, 0.2]}
    - name: Loader
      layer: UI
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-5.39, -3.0]}
        - metakload: {metakobj: Loader/Cartridge}
        - SpriteRenderer: {sprite: art/revolver/icon_load.svg, sortingOrder: 10}
        - BoxCollider: {size: [1.4, 1.4, 0.2]}
      children:
        - name: Cartridge    # drawn flying into the top chamber
          position: [0, 0.5, -0.3]
          components:
            - SpriteRenderer: {sprite: art/revolver/cartridge.svg, sortingOrder: 20}
            - Animator:
                states:
                  metakload:
                    tracks:
                      - {path: "", property: position, keys: [[0, 0, 0.5, -0.3], [0.8, 2.5, 5.9, -0.3], [1.0, 2.5, 6.02, -0.3]]}
                      - {path: "", property: scale, keys: [[0, 1, 1, 1], [1.0, 0.35, 0.35, 1]]}
                  iddle:
                    tracks:
                      - {path: "", property: position, keys: [[0, 0, 0.5, -0.3]]}
                      - {path: "", property: scale, keys: [[0, 1, 1, 1]]}
    - name: Clip
      layer: UI
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-3.69, -3.0]}
        - moon: {moonobj: Clip/MoonClip}
        - SpriteRenderer: {sprite: art/revolver/icon_moon.svg, sortingOrder: 10}
        - BoxCollider: {size: [1.4, 1.4, 0.2]}
      children:
        - name: MoonClip     # drawn going onto the cylinder's face
          position: [0, 0.4, -0.3]
          scale: [0.6, 0.6, 1]
          components:
            - SpriteRenderer: {sprite: art/revolver/moonclip.svg, sortingOrder: 20}
            - Animator:
                states:
                  moonload:
                    tracks:
                      - {path: "", property: position, keys: [[0, 0, 0.4, -0.3], [0.8, 0.8, 5.3, -0.3]]}
                      - {path: "", property: scale, keys: [[0, 0.6, 0.6, 1], [0.8, 1.05, 1.05, 1]]}
                  mooniddle:
                    tracks:
                      - {path: "", property: position, keys: [[0, 0, 0.4, -0.3]]}
                      - {path: "", property: scale, keys: [[0, 0.6, 0.6, 1]]}
    - name: Counter
      layer: UI
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-2.89, 0.7]}
        - count: {}
        - TextLabel: {text: "0/6", size: 0.5, bold: true, align: center, sortingOrder: 10}
    - name: EmptObj          # where the loading help appears: over the ejector
      layer: UI
      position: [0, 0, -0.5]
      components:
        - Anchor: {anchor: [1, 0.5], offset: [-7.09, -1.8]}

    # ---- Sounds ----
    - name: Sounds
      children:
        - {name: Corak, components: [AudioSource: {clip: revolver_click_case}]}
        - {name: CorakPrazni, components: [AudioSource: {clip: revolver_click_empty}]}
        - {name: Pucanj, components: [AudioSource: {clip: %SHOT%}]}
        - {name: Puni, components: [AudioSource: {clip: revolver_load, volume: 0.8}]}
        - {name: BurenceOtv, components: [AudioSource: {clip: revolver_open}]}
        - {name: BurenceZat, components: [AudioSource: {clip: revolver_close}]}
        - {name: CylinderZat, components: [AudioSource: {clip: revolver_close}]}
        - {name: Spin1, components: [AudioSource: {clip: revolver_spin}]}
        - {name: Spin2, components: [AudioSource: {clip: revolver_spin_click}]}
        - {name: TrigerAudio, components: [AudioSource: {clip: revolver_trigger, volume: 0.7}]}
        - {name: BTrigerAudio, components: [AudioSource: {clip: revolver_hammer}]}
        - {name: Prazni, components: [AudioSource: {clip: revolver_case_drop, volume: 0.5}]}
"""


def describe(g):
    latch = {"rotate": "the latch turns", "slide": "the latch slides forward",
             "gate": "it loads through a gate that swings open"}[g["latch"]]
    return (f"# {g['model']}: {g['n']} chambers, {g['finish']} finish, {g['barrel']} barrel, "
            f"{g['grip']} grip; {latch}.\n# Written by tools/draw_revolvers.py.")


def save(path, lines):
    text = "\n".join(lines) + "\n"
    with open(path, "w") as f:
        f.write(text)


def shot_sound(g):
    """The shot of the revolver's calibre: the .454 and .500 take the .44's, the .36 the .38's."""
    return {0.36: "shot_38", 0.38: "shot_38", 0.357: "shot_357", 0.44: "shot_44",
            0.45: "shot_45colt", 0.454: "shot_44", 0.5: "shot_44"}[g["cal"]]


def write_templates():
    main = {g["slot"]: g for g in GUNS[:5]}
    trees = {g["slot"]: build(g) for g in GUNS}
    # RevolverBase: the mechanism with the service revolver's look.
    base = main["1R"]
    L = ["# The revolver family: one mechanism, drawn from the side with a cylinder that swings out",
         "# on its crane and turns in 3D, and a flat view of the cylinder's rear face. Written by",
         "# tools/draw_revolvers.py: this base is the service revolver; every other revolver",
         "# extends it (or a model built on it) and gives its own parts and places.",
         "template: RevolverBase", "object:", "  name: RevolverBase", "  components:",
         "    - guncontrol:", "        bulletnumberInt: 6", "        Corak: Sounds/Corak",
         "        CorakPrazni: Sounds/CorakPrazni", "        Pucanj: Sounds/Pucanj",
         "        Puni: Sounds/Puni", MECHANISM_FIELDS, "  children:",
         "    # ---- The gun, seen from its left side, muzzle to the right ----"]
    L += trees["1R"].lines(4)
    L.append(REST.replace("%SLOTS%", face_slots()).replace("%SHOT%", shot_sound(base)).rstrip("\n"))
    save(os.path.join(MAIN, "RevolverBase.yaml"), L)
    for g in GUNS:
        slot = g["slot"]
        if slot == "1R":
            ext, folder, fname = "RevolverBase", MAIN, "1R"
        elif slot in main:
            ext, folder, fname = "RevolverBase", MAIN, slot
        else:
            ext, folder, fname = g["extends"], CLASSIC, g["file"]
        L = [describe(g), f'template: "{slot}"', f"extends: {ext}", "object:", f'  name: "{slot}"']
        if g["n"] == 5:
            L += ["  components:", "    - guncontrol: {bulletnumberInt: 5}"]
        L.append("  children:")
        L += trees[slot].lines(4)
        if slot != "1R":
            L += ["    - name: Sounds", "      children:",
                  f"        - {{name: Pucanj, components: [AudioSource: {{clip: {shot_sound(g)}}}]}}"]
        if g["n"] == 5:
            L += ["    - name: CylinderFace", "      children:", "        - {name: Slot6, active: false}",
                  "    - name: Counter", "      components:", '        - TextLabel: {text: "0/5"}']
        save(os.path.join(folder, f"{fname}.yaml"), L)


def main():
    draw_common()
    write_templates()
    if "--points" in sys.argv:  # for content that pins the grip or the muzzle on a gun's picture
        for g in GUNS:
            print(g["slot"], *(f"{k} {p[0]:.4f} {p[1]:.4f}" for k, p in g["points"].items()))


if __name__ == "__main__":
    main()
