#!/usr/bin/env python3
"""Draws the handgun art (one SVG per moving part) and writes the handgun templates.

    python3 tools/draw_handguns.py [REPO]

Writes content/art/pistol/ and content/templates/main/{pistol,1..6,caura,fire,metak}.yaml, so
edit the guns here rather than in those files. Each gun is drawn from its real model's side view
in millimetres, stretched to the model's published length and height (docs/guns.md lists them)
and scaled to world units; each SVG covers its part's bounding box at 100 px per unit, and the
template places the part's object at its pivot. The rasterizer knows no <pattern> or <use>, so
checkering and stippling are single paths of many short strokes.
"""
import math
import os
import random
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
ART = os.path.join(ROOT, "content/art/pistol")
TPL = os.path.join(ROOT, "content/templates/main")
PPU = 100


def shade(c, k):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    f = (lambda v: min(255, int(v + (255 - v) * (k - 1)))) if k > 1 else (lambda v: int(v * k))
    return "#%02x%02x%02x" % (f(r), f(g), f(b))


def mix(a, b, t):
    a, b = a.lstrip("#"), b.lstrip("#")
    return "#" + "".join("%02x" % round(int(a[i:i + 2], 16) * (1 - t) + int(b[i:i + 2], 16) * t)
                         for i in (0, 2, 4))


def bbox(polys, pad=0.04):
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def area(poly):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(poly, poly[1:] + poly[:1])) / 2


def ccw(poly):
    return poly if area(poly) > 0 else poly[::-1]


def inside(p, poly):
    x, y = p
    c = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c


# Finishes: stops of the vertical gradient from the top edge down, and how much broad light
# sweeps along the part.
def finish_stops(base, finish):
    if finish == "blued":
        return [(0, mix(base, "#9db4d8", 0.45)), (8, shade(base, 1.3)), (30, shade(base, 1.07)),
                (62, base), (100, shade(base, 0.42))], 0.10
    if finish == "stainless":
        return [(0, shade(base, 1.4)), (16, shade(base, 1.12)), (44, shade(base, 0.9)),
                (60, shade(base, 1.04)), (100, shade(base, 0.58))], 0.16
    if finish == "nickel":
        return [(0, "#ffffff"), (10, shade(base, 1.3)), (28, shade(base, 0.6)),
                (46, shade(base, 1.18)), (72, shade(base, 0.86)), (100, shade(base, 0.48))], 0.22
    return [(0, shade(base, 1.3)), (12, shade(base, 1.1)), (70, base),
            (100, shade(base, 0.7))], 0.05  # polymer, matte


class Svg:
    """One part's picture: drawn in world units, written at PPU pixels per unit."""

    def __init__(self, box):
        self.x0, self.y0, self.x1, self.y1 = box
        self.defs = []
        self.body = []
        self.n = 0

    def px(self, p):
        return ((p[0] - self.x0) * PPU, (self.y1 - p[1]) * PPU)

    def d(self, poly, close=True):
        pts = [self.px(p) for p in poly]
        return "M" + " ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + (" Z" if close else "")

    def gid(self):
        self.n += 1
        return f"g{self.n}"

    def linear(self, stops, vertical=True, opacity=None):
        g = self.gid()
        x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
        s = "".join(f'<stop offset="{o}%" stop-color="{c}"'
                    + (f' stop-opacity="{opacity[i]}"' if opacity else "") + "/>"
                    for i, (o, c) in enumerate(stops))
        self.defs.append(f'<linearGradient id="{g}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{g})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        g = self.gid()
        s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{g}" cx="{cx * 100:g}%" cy="{cy * 100:g}%" r="{r * 100:g}%">{s}</radialGradient>')
        return f"url(#{g})"

    def path(self, polys, fill, stroke="#08090b", width=2.2, extra=""):
        d = " ".join(self.d(p) for p in polys)
        st = f'stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"' if stroke else ""
        self.body.append(f'<path d="{d}" fill="{fill}" fill-rule="evenodd" {st} {extra}/>')

    def lines(self, segs, stroke, width, opacity=1.0, cap="round"):
        if not segs:
            return
        d = "".join(self.d(s, close=False) for s in segs)
        self.body.append(f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{width}" '
                         f'stroke-linecap="{cap}" stroke-linejoin="round" opacity="{opacity}"/>')

    def dots(self, pts, r, fill, opacity=1.0):
        if not pts:
            return
        d = "".join(f"M{self.px(p)[0]:.1f} {self.px(p)[1]:.1f}h.5" for p in pts)
        self.body.append(f'<path d="{d}" stroke="{fill}" stroke-width="{2 * r * PPU:.1f}" '
                         f'stroke-linecap="round" opacity="{opacity}"/>')

    def circle(self, c, r, fill, stroke="#08090b", width=1.5):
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
                f.write("<defs>" + "".join(self.defs) + "</defs>\n")
            f.write("\n".join(self.body) + "\n</svg>\n")


# ---- Shading that every metal part shares ---------------------------------------------------

def metal(s, poly, base, finish, width=2.2, sheen=True, holes=()):
    """A part of metal or polymer: its gradient, a broad sweep of light, and bevelled edges with a
    specular line where an edge faces the light above."""
    stops, sweep = finish_stops(base, finish)
    polys = [poly, *holes]
    s.path(polys, s.linear(stops))
    if sheen and sweep > 0:
        s.path(polys, s.linear([(0, "#ffffff"), (30, "#ffffff"), (48, "#ffffff"), (70, "#ffffff"),
                                 (100, "#ffffff")], vertical=False,
                                opacity=[0, sweep, 0, sweep * 0.6, 0]), stroke=None)
    bevel(s, poly, base)
    s.path(polys, "none", width=width)


def bevel(s, poly, base, d=0.035):
    """Light along the edges that face up, shadow along those that face down, set in a little."""
    poly = ccw(poly)
    up, down = [], []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        if n < 1e-6:
            continue
        nx, ny = dy / n, -dx / n  # outward
        seg = [(a[0] - nx * d, a[1] - ny * d), (b[0] - nx * d, b[1] - ny * d)]
        if ny > 0.55:
            up.append(seg)
        elif ny < -0.55:
            down.append(seg)
    s.lines(up, "#ffffff", 4.5, 0.14)
    s.lines(up, "#ffffff", 1.6, 0.75)
    s.lines(down, "#000000", 3.5, 0.35)


def top_at(poly, x):
    """The highest point of the outline above x."""
    ys = [a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])
          for a, b in zip(poly, poly[1:] + poly[:1]) if (a[0] - x) * (b[0] - x) < 0]
    return max(ys)


def clip_lines(segs, keep, step=0.01):
    """Pieces of the segments where keep(point) holds, by sampling along each."""
    out = []
    for a, b in segs:
        n = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / step))
        run = []
        for i in range(n + 1):
            t = i / n
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if keep(p):
                run.append(p)
            elif run:
                if len(run) > 1:
                    out.append([run[0], run[-1]])
                run = []
        if len(run) > 1:
            out.append([run[0], run[-1]])
    return out


def checkering(s, poly, pitch, dark, light, keep=None):
    x0, y0, x1, y1 = bbox([poly], 0)
    span = (x1 - x0) + (y1 - y0)
    segs = []
    k = 0.0
    while k < span:
        segs.append([(x0 + k, y0), (x0 + k - (y1 - y0), y1)])
        segs.append([(x1 - k, y0), (x1 - k + (y1 - y0), y1)])
        k += pitch
    ok = (lambda p: inside(p, poly) and (keep is None or keep(p)))
    cut = clip_lines(segs, ok, pitch / 4)
    s.lines(cut, dark, 2.4, 0.85)
    s.lines([[(a[0] + 0.008, a[1] + 0.008), (b[0] + 0.008, b[1] + 0.008)] for a, b in cut],
            light, 0.9, 0.35)


def grid_dots(poly, pitch, jitter, rng):
    x0, y0, x1, y1 = bbox([poly], 0)
    pts = []
    y, row = y0, 0
    while y < y1:
        x = x0 + (pitch / 2 if row % 2 else 0)
        while x < x1:
            p = (x + rng.uniform(-jitter, jitter), y + rng.uniform(-jitter, jitter))
            if inside(p, poly):
                pts.append(p)
            x += pitch
        y += pitch * 0.87
        row += 1
    return pts


# ---- The six guns, in millimetres: x from the rearmost point toward the muzzle, y up from the
# bottom of the magazine. Each outline follows the real model's side view; the tool scales it so
# that its length and height are the model's published ones.
GUNS = {
    1: dict(
        flash=1.9,
        model="Beretta 92FS", length=217, height=137, barrel=125, shot="shot_9mm", cal=9.0, cap=15,
        rafal=False, trig_slide=False, finish="blued", title="full-size service pistol",
        slide_c="#25282e", frame_c="#202227", grip_c="#17181a", barrel_c="#505660", grip="checker",
        slide=[(8, 100), (212, 100), (214, 104), (214, 126), (211, 131), (199, 131), (196, 127),
               (193, 119), (188, 117), (124, 117), (116, 119), (108, 125), (101, 130), (96, 131),
               (14, 131), (9, 129), (6, 124), (6, 104)],
        rear_sight=(13, 25, 5), front_sight=(203, 209, 6),
        barrel_poly=[(96, 106), (216, 106), (217, 108), (217, 126), (216, 128), (96, 128)],
        frame=[(12, 102), (200, 102), (203, 99), (203, 92), (199, 89), (156, 89), (153, 86),
               (154, 70), (158, 65), (154, 61), (146, 59), (100, 60), (92, 63), (87, 71),
               (66, 10), (64, 5), (20, 5), (16, 9), (36, 86), (36, 91), (28, 96), (14, 98),
               (8, 100)],
        guard=[(98, 88), (146, 88), (148, 84), (148, 70), (144, 65), (102, 66), (96, 70),
               (93, 80)],
        panel=[(81, 80), (64, 14), (24, 14), (39, 84)],
        hammer=((30, 100), "spur", [(25, 98), (35, 98), (36, 112), (33, 120), (26, 125),
                                    (15, 125), (11, 121), (15, 117), (22, 114), (24, 106)]),
        trigger=((114, 90), [(110, 90), (117, 90), (116, 82), (117, 75), (121, 69), (118, 68),
                             (112, 72), (109, 80)]),
        lever=((50, 95), 15), button=((96, 80), 6, 8),
        mag=[(80, 84), (62, 8), (28, 8), (44, 88)],
        mag_base=[(66, 7), (65, 0), (17, 0), (18, 7)],
        serr=(20, 52, 10, 103, 128, 0), port=(126, 150), travel=46,
        pins=[(160, 95, 3.2), (62, 95, 2.2), (138, 95, 2)], screws=[(70, 70), (40, 22)],
        marks=[(58, 110, 34), (150, 95, 16)], rail=None, grooves=None),
    2: dict(
        flash=1.35,
        model="Walther PPK", length=155, height=100, barrel=83, shot="shot_380", cal=7.65, cap=7,
        rafal=False, trig_slide=True, finish="stainless", title="compact",
        slide_c="#b7bcc2", frame_c="#aab0b7", grip_c="#19191b", barrel_c="#8d939a", grip="checker",
        slide=[(6, 70), (150, 70), (154, 73), (155, 79), (154, 86), (150, 92), (144, 95),
               (20, 96), (10, 95), (5, 91), (4, 84), (4, 74)],
        rear_sight=(13, 22, 3), front_sight=(141, 146, 4),
        barrel_poly=[(60, 76), (154, 76), (154, 89), (60, 89)],
        frame=[(10, 72), (148, 72), (150, 69), (150, 66), (146, 62), (120, 62), (122, 56),
               (120, 46), (113, 40), (100, 37), (86, 38), (76, 42), (70, 48), (68, 52),
               (58, 8), (57, 5), (12, 5), (10, 8), (16, 60), (14, 66), (8, 68), (3, 70)],
        guard=[(73, 60), (116, 60), (118, 54), (115, 47), (106, 43), (88, 43), (78, 46),
               (73, 53)],
        panel=[(63, 58), (55, 12), (17, 12), (21, 61)],
        hammer=((16, 72), "ring", [(12, 70), (20, 70), (22, 80), (18, 88), (11, 90), (5, 88),
                                   (6, 83), (12, 81)]),
        trigger=((90, 64), [(87, 64), (93, 64), (92, 57), (94, 50), (97, 46), (94, 45), (89, 49),
                            (86, 56)]),
        lever=((34, 67), 11), button=((64, 56), 5, 6),
        mag=[(62, 60), (54, 7), (22, 7), (26, 62)],
        mag_base=[(57, 7), (64, 5), (66, 2), (63, 0), (14, 0), (14, 7)],
        serr=(12, 30, 7, 74, 92, 0), port=(72, 90), travel=30,
        pins=[(100, 68, 2), (40, 68, 1.6)], screws=[(40, 36)],
        marks=[(50, 80, 28)], rail=None, grooves=None),
    3: dict(
        flash=1.9,
        model="Glock 18", length=202, height=138, barrel=114, shot="shot_9mm", cal=9.0, cap=17,
        rafal=True, trig_slide=False, finish="polymer", title="select-fire pistol",
        slide_c="#2c2e31", frame_c="#1e1f21", grip_c="#232426", barrel_c="#55595f", grip="stipple",
        slide=[(16, 104), (200, 104), (202, 107), (202, 128), (199, 132), (20, 132), (17, 130),
               (16, 126)],
        rear_sight=(22, 34, 5), front_sight=(189, 195, 6),
        barrel_poly=[(110, 110), (202, 110), (202, 126), (110, 126)],
        frame=[(20, 106), (190, 106), (194, 103), (194, 92), (190, 89), (160, 89), (156, 87),
               (156, 70), (154, 64), (150, 62), (106, 62), (98, 66), (95, 74), (90, 62),
               (89, 55), (86, 47), (85, 39), (82, 31), (80, 23), (76, 12), (74, 5), (22, 5),
               (20, 8), (44, 90), (30, 98), (8, 100), (2, 102), (6, 105)],
        guard=[(104, 88), (150, 88), (151, 70), (148, 67), (108, 67), (102, 72), (100, 80)],
        panel=[(86, 78), (74, 12), (26, 12), (42, 86)],
        hammer=((22, 104), "striker", [(18, 104), (26, 104), (26, 118), (18, 118)]),
        trigger=((118, 90), [(114, 90), (121, 90), (121, 82), (124, 74), (127, 70), (124, 69),
                             (118, 73), (115, 80)]),
        lever=((52, 100), 14), button=((100, 80), 7, 7),
        mag=[(88, 84), (72, 7), (26, 7), (40, 88)],
        mag_base=[(77, 7), (76, 0), (20, 0), (22, 7)],
        serr=(24, 48, 8, 107, 129, 3), port=(112, 140), travel=45,
        pins=[(106, 96, 2), (124, 96, 2), (60, 98, 1.8)], screws=[],
        marks=[(150, 115, 22)], rail=(132, 188, 89), grooves=None),
    4: dict(
        flash=2.5,
        model="Desert Eagle Mark XIX .44 Magnum", length=273, height=159, barrel=152, shot="shot_44", cal=11.2,
        cap=13, rafal=True, trig_slide=True, finish="nickel", title="long-barrel magnum",
        slide_c="#d3d7dc", frame_c="#c6cad0", grip_c="#141414", barrel_c="#cfd3d8", grip="rubber",
        slide=[(4, 112), (176, 112), (176, 150), (10, 150), (6, 147), (4, 140)],
        rear_sight=(16, 30, 5),
        barrel_poly=[(120, 114), (271, 114), (273, 117), (273, 147), (270, 150), (120, 150)],
        barrel_rail=(182, 262, 150, 2), front_sight=(257, 266, 9),
        frame=[(8, 114), (250, 114), (252, 111), (252, 104), (248, 100), (190, 100), (186, 97),
               (186, 82), (190, 76), (186, 72), (178, 70), (128, 70), (120, 74), (116, 84),
               (98, 8), (96, 4), (30, 4), (28, 8), (44, 100), (40, 106), (26, 110), (14, 111)],
        guard=[(124, 97), (180, 97), (182, 93), (182, 80), (178, 76), (132, 76), (125, 82),
               (122, 90)],
        panel=[(110, 90), (96, 12), (36, 12), (48, 96)],
        hammer=((38, 112), "ring", [(32, 110), (44, 110), (45, 124), (40, 132), (32, 136),
                                    (20, 134), (18, 128), (26, 124), (30, 118)]),
        trigger=((142, 98), [(138, 98), (146, 98), (145, 90), (147, 82), (151, 77), (147, 76),
                             (141, 80), (138, 88)]),
        lever=((64, 108), 16), button=((122, 86), 7, 7),
        mag=[(106, 96), (92, 7), (36, 7), (48, 100)],
        mag_base=[(97, 6), (96, 0), (30, 0), (31, 6)],
        serr=(18, 58, 12, 115, 147, 4), port=(122, 152), travel=55,
        pins=[(200, 108, 3), (150, 108, 2.4), (84, 108, 2.4)], screws=[(78, 80), (56, 26)],
        marks=[(64, 128, 44), (200, 130, 40)], rail=None, grooves=(96, 116)),
    5: dict(
        flash=2.2,
        model="Colt M1911A1", length=216, height=140, barrel=127, shot="shot_45acp", cal=11.5, cap=6,
        rafal=False, trig_slide=False, finish="two-tone", title="classic single-stack",
        slide_c="#c2c6cb", frame_c="#1f2633", grip_c="#6e3b1c", barrel_c="#9aa0a7", grip="wood",
        slide=[(14, 104), (214, 104), (216, 106), (216, 130), (214, 132), (22, 132), (16, 130),
               (14, 126)],
        rear_sight=(22, 34, 6), front_sight=(203, 209, 8),
        barrel_poly=[(100, 108), (216, 108), (216, 128), (100, 128)],
        frame=[(16, 106), (200, 106), (202, 103), (200, 94), (192, 92), (152, 92), (150, 90),
               (150, 72), (146, 66), (140, 64), (100, 64), (94, 66), (90, 72), (89, 80),
               (70, 6), (69, 5), (16, 5), (12, 8), (28, 88), (30, 94), (22, 100), (10, 102),
               (4, 104), (8, 106)],
        guard=[(98, 90), (146, 90), (146, 74), (142, 70), (104, 70), (98, 74), (96, 82)],
        panel=[(84, 82), (68, 12), (22, 12), (32, 86)],
        hammer=((24, 104), "spur", [(20, 102), (30, 102), (31, 116), (28, 124), (20, 130),
                                    (8, 131), (4, 128), (10, 124), (18, 120), (20, 112)]),
        trigger=((112, 92), [(108, 92), (116, 92), (116, 75), (113, 72), (110, 72), (108, 76)]),
        lever=((40, 102), 17), button=((92, 82), 6, 6),
        mag=[(82, 84), (68, 7), (24, 7), (32, 88)],
        mag_base=[(70, 7), (70, 0), (20, 0), (20, 7)],
        serr=(26, 52, 12, 107, 129, 0), port=(110, 136), travel=48,
        pins=[(92, 100, 3.5), (150, 100, 2), (60, 100, 2)], screws=[(63, 66), (40, 26)],
        marks=[(70, 112, 40), (150, 116, 30)], rail=None, grooves=None),
    6: dict(
        flash=1.6,
        model="Makarov PM", length=161, height=127, barrel=93.5, shot="shot_380", cal=9.0, cap=0,
        rafal=False, trig_slide=False, finish="blued", title="simple pistol",
        slide_c="#1f2534", frame_c="#1c2130", grip_c="#5a2c15", barrel_c="#3d4452", grip="wood",
        slide=[(6, 92), (158, 92), (161, 96), (161, 110), (159, 116), (153, 121), (146, 123),
               (18, 123), (10, 121), (6, 116), (5, 100)],
        rear_sight=(14, 22, 3), front_sight=(147, 152, 4),
        barrel_poly=[(60, 97), (161, 97), (161, 112), (60, 112)],
        frame=[(10, 94), (150, 94), (154, 91), (154, 87), (150, 84), (122, 84), (124, 76),
               (121, 66), (114, 60), (100, 56), (86, 57), (76, 62), (72, 70), (71, 74),
               (62, 8), (61, 0), (8, 0), (8, 8), (16, 84), (12, 88), (6, 90), (8, 94)],
        guard=[(76, 82), (118, 82), (119, 74), (116, 67), (108, 62), (90, 61), (80, 65),
               (75, 72)],
        panel=[(66, 76), (58, 12), (16, 12), (19, 80)],
        hammer=((16, 94), "ring", [(12, 92), (20, 92), (22, 104), (18, 112), (10, 116),
                                   (4, 114), (6, 108), (12, 104)]),
        trigger=((96, 84), [(93, 84), (99, 84), (98, 77), (100, 70), (103, 66), (100, 65),
                            (95, 69), (92, 76)]),
        lever=((34, 90), 12), button=None, mag=None, mag_base=None,
        serr=(16, 36, 9, 95, 118, 0), port=(64, 84), travel=30,
        pins=[(110, 90, 2), (44, 90, 1.6)], screws=[(38, 44)],
        marks=[(60, 104, 30)], rail=None, grooves=None, star=(38, 58)),
}


# ---- From millimetres to the world ----------------------------------------------------------

CENTRE = (-0.5, -0.3)  # where each gun's picture is centred on the gun screen


def world_length(mm):
    """Bigger guns are drawn bigger, but a compact still fills the screen: 7 to 9 units."""
    return 7.0 + 2.0 * min(1.0, max(0.0, (mm - 155) / 118))


def outline_points(g):
    pts = list(g["slide"]) + list(g["frame"]) + list(g["barrel_poly"]) + list(g["hammer"][2])
    top = max(y for _, y in g["slide"])
    for key in ("rear_sight", "front_sight"):
        x0, x1, h = g[key]
        on_barrel = key == "front_sight" and g.get("barrel_rail")
        t = max(y for _, y in g["barrel_poly"]) if on_barrel else top
        pts += [(x0, t), (x1, t + h)]
    if g["mag_base"]:
        pts += g["mag_base"]
    return pts


def transform(g):
    """The model's outline stretched to exactly its published length and height, then scaled and
    placed on the screen. Returns mm -> world and the stretch (near 1 when the outline is good)."""
    pts = outline_points(g)
    mx0, mx1 = min(p[0] for p in pts), max(p[0] for p in pts)
    my0, my1 = min(p[1] for p in pts), max(p[1] for p in pts)
    kx = g["length"] / (mx1 - mx0)
    ky = g["height"] / (my1 - my0)
    s = world_length(g["length"]) / g["length"]

    def T(p):
        x = (p[0] - mx0) * kx - g["length"] / 2
        y = (p[1] - my0) * ky - g["height"] / 2
        return (CENTRE[0] + x * s, CENTRE[1] + y * s)

    return T, s, kx / ky


def draw_gun(n, g):
    T, s, stretch = transform(g)
    g["stretch"] = stretch
    P = lambda poly: [T(p) for p in poly]  # noqa: E731
    mm = lambda v: v * s  # noqa: E731 - a length in mm, in world units
    out = os.path.join(ART, str(n))
    rng = random.Random(n)
    parts = {}
    slide_fin = "stainless" if g["finish"] == "two-tone" else g["finish"]
    frame_fin = "blued" if g["finish"] == "two-tone" else g["finish"]
    top = max(y for _, y in g["slide"])

    # ---- Frame: the barrel under the slide, the frame with its guard, the grip panel -------
    barrel = P(g["barrel_poly"])
    frame = P(g["frame"])
    guard = P(g["guard"])
    on_barrel = []  # the magnum's rail and front sight stand on its fixed barrel
    if g.get("barrel_rail"):
        x0, x1, y, h = g["barrel_rail"]
        fx0, fx1, fh = g["front_sight"]
        on_barrel = [P([(x0, y), (x1, y), (x1, y + h), (x0, y + h)]),
                     P([(fx0, y), (fx1 - 2, y), (fx1, y + fh * 0.6), (fx1 - 1, y + fh), (fx0 + 2, y + fh)])]
    box = bbox([frame, barrel] + on_barrel)
    sv = Svg(box)
    metal(sv, barrel, g["barrel_c"], slide_fin if on_barrel else "blued")
    bx1 = max(x for x, _ in barrel)
    by0, by1 = min(y for _, y in barrel), max(y for _, y in barrel)
    bore = (by0 + by1) / 2
    r = mm(g["cal"] / 2 + 1)
    sv.path([[(bx1 - mm(1.2), bore - r), (bx1, bore - r), (bx1, bore + r), (bx1 - mm(1.2), bore + r)]],
            "#050506", width=1)
    if on_barrel:
        rail, fs = on_barrel
        sv.path([rail], shade(g["barrel_c"], 0.7), width=1.2)
        sv.lines([[T((x, y)), T((x, y + h))] for x in range(int(x0) + 4, int(x1), 6)], "#111", 2.5, 0.7)
        metal(sv, fs, g["barrel_c"], slide_fin, 1.5)
        sv.circle(T(((fx0 + fx1) / 2, y + fh * 0.62)), mm(1.3), "#f4f4f0", width=1)
        # the triangular barrel's ridge, lit above and shaded below
        ridge = [T((g["barrel_poly"][0][0] + 60, by1 - (by1 - by0) * 0.62)),
                 T((g["length"] - 6, by1 - (by1 - by0) * 0.62))]
        sv.lines([ridge], "#ffffff", 2.2, 0.5)
        sv.lines([[(a[0], a[1] - 0.03), (b[0], b[1] - 0.03)] for a, b in [ridge]], "#000", 2, 0.3)
    metal(sv, frame, g["frame_c"], frame_fin, holes=[guard])
    # the guard's inner edge catches light along its bottom
    sv.lines([[T(a), T(b)] for a, b in zip(g["guard"][3:6], g["guard"][4:7])], "#ffffff", 1.4, 0.35)
    panel = P(g["panel"])
    grip = g["grip"]
    if grip == "wood":
        sv.path([panel], sv.linear([(0, shade(g["grip_c"], 1.5)), (45, g["grip_c"]),
                                    (100, shade(g["grip_c"], 0.55))], vertical=False), width=2)
        gx0, gy0, gx1, gy1 = bbox([panel], 0)
        grain = []
        for i in range(14):
            x = gx0 + (gx1 - gx0) * (i + 0.5) / 14
            w = [(x + 0.04 * math.sin(j * 0.7 + i), gy0 + (gy1 - gy0) * j / 12) for j in range(13)]
            grain += [[a, b] for a, b in zip(w, w[1:])]
        sv.lines(clip_lines(grain, lambda p: inside(p, panel), 0.02), shade(g["grip_c"], 0.5), 1.6, 0.55)
        screws = [T(p) for p in g["screws"]]
        diamond = lambda p: all(abs(p[0] - c[0]) + abs(p[1] - c[1]) * 0.8 > mm(11) for c in screws)  # noqa: E731
        checkering(sv, panel, mm(2.2), shade(g["grip_c"], 0.45), shade(g["grip_c"], 1.6), diamond)
    elif grip == "checker":
        sv.path([panel], sv.linear([(0, shade(g["grip_c"], 1.25)), (60, g["grip_c"]),
                                    (100, shade(g["grip_c"], 0.7))], vertical=False), width=2)
        checkering(sv, panel, mm(2.0), "#000000", "#8a8f96")
    else:  # stippled polymer or pebbled rubber
        sv.path([panel], sv.linear([(0, shade(g["grip_c"], 1.15)), (70, g["grip_c"]),
                                    (100, shade(g["grip_c"], 0.8))], vertical=False), width=1.5)
        pitch = mm(2.4 if grip == "stipple" else 3.4)
        pts = grid_dots(panel, pitch, pitch * 0.15, rng)
        sv.dots([(x + 0.012, y - 0.012) for x, y in pts], pitch * 0.36, "#000000", 0.9)
        sv.dots(pts, pitch * 0.28, shade(g["grip_c"], 1.45), 0.8)
    if g.get("grooves"):  # finger grooves on the rubber grip's front
        gx, _ = g["grooves"]
        for k in range(3):
            y = 70 - k * 24
            sv.lines([[T((gx - 26 + k * -5, y)), T((gx - 10 + k * -5, y - 4))]], "#000", 3, 0.5)
    for c in g["screws"]:
        c = T(c)
        sv.circle(c, mm(3.2), sv.radial([(0, "#f2f2f2", 1), (50, "#9a9ea4", 1), (100, "#3a3c40", 1)],
                                        0.35, 0.3, 0.7))
        sv.lines([[(c[0] - mm(2.4), c[1] + mm(0.6)), (c[0] + mm(2.4), c[1] - mm(0.6))]], "#1a1a1a", 2.2)
    if g.get("star"):  # the star in a circle on the bakelite grip
        c = T(g["star"])
        r = mm(7)
        sv.circle(c, r, "none", stroke=shade(g["grip_c"], 0.5), width=2.5)
        star = [(c[0] + r * 0.8 * (1 if i % 2 == 0 else 0.4) * math.sin(i * math.pi / 5),
                 c[1] + r * 0.8 * (1 if i % 2 == 0 else 0.4) * math.cos(i * math.pi / 5)) for i in range(10)]
        sv.path([star], shade(g["grip_c"], 0.7), stroke=shade(g["grip_c"], 1.5), width=1.2)
    if g["rail"]:
        x0, x1, y = g["rail"]
        for x in range(int(x0), int(x1), 8):
            sv.path([P([(x, y), (x + 4, y), (x + 4, y + 4), (x, y + 4)])], "#0b0b0c", width=0.8)
    for x, y, r in g["pins"]:
        c = T((x, y))
        sv.circle(c, mm(r), sv.radial([(0, "#ffffff", 1), (45, shade(g["frame_c"], 1.8), 1),
                                       (100, shade(g["frame_c"], 0.6), 1)], 0.35, 0.35, 0.65), width=1.2)
    if g["button"] is None and g["mag_base"] is None:
        # the simple pistol: its magazine's floor and a lanyard loop at the heel
        sv.lines([[T((10, 4)), T((60, 4))]], "#000", 2, 0.5)
        sv.circle(T((12, 2)), mm(3), "none", stroke=shade(g["frame_c"], 2), width=2.5)
    slide_bottom = g["slide"][0][1]
    marks(sv, T, [m for m in g["marks"] if m[1] < slide_bottom], rng)
    sv.write(os.path.join(out, "frame.svg"))
    parts["frame"] = dict(box=box, pivot=None)

    # ---- Slide ------------------------------------------------------------------------------
    slide = P(g["slide"])
    sights = []
    rx0, rx1, rh = g["rear_sight"]
    rear = P([(rx0, top - 1), (rx1, top - 1), (rx1, top + rh), (rx1 - 2, top + rh), (rx0 + 1, top + rh * 0.6)])
    sights.append(rear)
    if not g.get("barrel_rail"):
        fx0, fx1, fh = g["front_sight"]
        front = P([(fx0, top - 1), (fx1, top - 1), (fx1 - 1, top + fh), (fx0 + 1.5, top + fh)])
        sights.append(front)
    box = bbox([slide] + sights)
    sv = Svg(box)
    for sg in sights:
        metal(sv, sg, g["slide_c"], slide_fin, 1.5, sheen=False)
    sv.circle(T(((rx0 + rx1) / 2, top + rh * 0.55)), mm(1.1), "#f4f4f0", width=1)
    if not g.get("barrel_rail"):
        sv.circle(T(((fx0 + fx1) / 2, top + fh * 0.55)), mm(1.2), "#f4f4f0", width=1)
    metal(sv, slide, g["slide_c"], slide_fin)
    x0, x1, k, y0, y1, slant = g["serr"]
    grooves = [[T((x0 + (x1 - x0) * i / (k - 1), y0)), T((x0 + (x1 - x0) * i / (k - 1) + slant, y1))]
               for i in range(k)]
    sv.lines(grooves, shade(g["slide_c"], 0.35), 3.2, 0.95)
    sv.lines([[(a[0] + 0.03, a[1]), (b[0] + 0.03, b[1])] for a, b in grooves], "#ffffff", 1.2, 0.45)
    p0, p1 = g["port"]
    # the port opens in the slide's top; on the open-topped Beretta, in the cut over the barrel
    ptop = top_at(g["slide"], (p0 + p1) / 2)
    port = P([(p0, ptop - 0.5), (p1, ptop - 0.5), (p1, ptop - 7), (p0 + 3, ptop - 7)])
    sv.path([port], sv.linear([(0, "#000000"), (100, "#2a2c30")]), width=1.6)
    marks(sv, T, [m for m in g["marks"] if m[1] >= slide_bottom], rng)
    sv.write(os.path.join(out, "slide.svg"))
    parts["slide"] = dict(box=box, pivot=None)

    # ---- Hammer: turns about its pin ----------------------------------------------------
    hp_mm, kind, hpoly = g["hammer"]
    hp = T(hp_mm)
    ham = P(hpoly)
    box = bbox([ham, [(hp[0] - mm(4), hp[1] - mm(4)), (hp[0] + mm(4), hp[1] + mm(4))]])
    sv = Svg(box)
    metal(sv, ham, shade(g["slide_c"], 0.9) if kind != "striker" else "#2a2a2a", slide_fin, 1.8)
    if kind == "ring":
        hx = sum(p[0] for p in hpoly) / len(hpoly)
        sv.circle(T((hx - 2, hp_mm[1] + (max(p[1] for p in hpoly) - hp_mm[1]) * 0.7)), mm(3), "#060606")
    if kind != "striker":
        spur = sorted(hpoly, key=lambda p: p[1])[-3:]
        sv.lines([[T((p[0], p[1] - 1)), T((p[0] + 2, p[1] - 4))] for p in spur], "#000", 2, 0.5)
    sv.circle(hp, mm(2.2), shade(g["frame_c"], 1.6), width=1.2)
    sv.write(os.path.join(out, "hammer.svg"))
    parts["hammer"] = dict(box=box, pivot=hp)

    # ---- Trigger: turns about its pin ---------------------------------------------------
    tp = T(g["trigger"][0])
    trig = P(g["trigger"][1])
    box = bbox([trig])
    sv = Svg(box)
    metal(sv, trig, shade(g["frame_c"], 1.1) if frame_fin != "polymer" else "#26272a", frame_fin, 1.8)
    ty = [p[1] for p in trig]
    sv.lines([[(tp[0] - mm(2.5), y), (tp[0] + mm(1.5), y)]
              for y in [min(ty) + (max(ty) - min(ty)) * f for f in (0.3, 0.4, 0.5)]], "#000", 1.2, 0.4)
    sv.write(os.path.join(out, "trigger.svg"))
    parts["trigger"] = dict(box=box, pivot=tp)

    # ---- Safety lever: a disc on its pin with a thumb tab ------------------------------
    lp_mm, reach = g["lever"]
    lp = T(lp_mm)
    x, y = lp_mm
    lev = P([(x - 3, y + 3), (x + reach - 2, y + 2.6), (x + reach, y + 1), (x + reach, y - 1.6),
             (x + reach - 2, y - 2.6), (x - 3, y - 3)])
    box = bbox([lev, [(lp[0] - mm(5), lp[1] - mm(5)), (lp[0] + mm(5), lp[1] + mm(5))]])
    sv = Svg(box)
    metal(sv, lev, shade(g["frame_c"], 1.25), frame_fin, 1.6, sheen=False)
    sv.circle(lp, mm(4.5), sv.radial([(0, shade(g["frame_c"], 2.2), 1), (100, shade(g["frame_c"], 0.7), 1)],
                                     0.35, 0.35, 0.7), width=1.4)
    sv.lines([[T((x + reach - 4 - i * 2, y + 2)), T((x + reach - 4 - i * 2, y - 2))] for i in range(3)],
             "#000", 1.4, 0.5)
    sv.circle(lp, mm(1.3), "#0a0a0a", width=1)
    sv.write(os.path.join(out, "lever.svg"))
    parts["lever"] = dict(box=box, pivot=lp)

    # ---- Magazine: the body hides in the grip, the base plate shows below it --------------
    if g["mag"]:
        body, base = P(g["mag"]), P(g["mag_base"])
        box = bbox([body, base])
        sv = Svg(box)
        metal(sv, body, "#3a3d42", "blued", 1.6, sheen=False)
        holes = [T((sum(p[0] for p in g["mag"]) / 4 + 4 - i * 2.5, g["mag"][0][1] - 18 - i * 10))
                 for i in range(5)]
        for h in holes:
            sv.circle(h, mm(1.6), "#0a0a0a", width=0.8)
        lip = P([(g["mag"][0][0] - 2, g["mag"][0][1] - 1), (g["mag"][3][0] + 3, g["mag"][3][1] - 1),
                 (g["mag"][3][0] + 3, g["mag"][3][1] - 5), (g["mag"][0][0] - 2, g["mag"][0][1] - 5)])
        sv.path([lip], sv.linear([(0, "#fff0a8"), (50, "#d9a53b"), (100, "#7a5512")]), "#3d2a08", 1)
        metal(sv, base, g["grip_c"] if g["finish"] in ("polymer", "nickel") else shade(g["frame_c"], 1.1),
              frame_fin, 1.6, sheen=False)
        sv.write(os.path.join(out, "mag.svg"))
        parts["mag"] = dict(box=box, pivot=None)
        a, b = g["mag"][0], g["mag"][1]  # the grip's axis, from its front edge
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        g["mag_dir"] = ((b[0] - a[0]) / L, (b[1] - a[1]) / L)

    # ---- Magazine release button ------------------------------------------------------
    if g["button"]:
        (bx, by), bw, bh = g["button"]
        but = P([(bx - bw / 2, by - bh / 2), (bx + bw / 2, by - bh / 2), (bx + bw / 2, by + bh / 2),
                 (bx - bw / 2, by + bh / 2)])
        box = bbox([but])
        sv = Svg(box)
        sv.path([but], sv.linear([(0, "#ffffff"), (100, "#8a8a8a")]), width=1.6)
        checkering(sv, but, mm(1.4), "#444", "#fff")
        sv.write(os.path.join(out, "button.svg"))
        parts["button"] = dict(box=box, pivot=None)

    port_world = T(((p0 + p1) / 2, ptop - 4))
    muzzle = (bx1, bore)
    return parts, dict(port=port_world, muzzle=muzzle, travel=round(mm(g["travel"]), 3),
                       mag_drop=tuple(v * mm(60) for v in g.get("mag_dir", (0, -1))),
                       scale=s, top=T((0, top))[1])


def marks(sv, T, ms, rng):
    """Roll marks: short engraved strokes that read as lettering from a little way off."""
    segs = []
    for x, y, length in ms:
        cx = x
        while cx < x + length:
            w = rng.choice((1.2, 1.8, 2.4))
            segs.append([T((cx, y)), T((cx + w, y))])
            segs.append([T((cx, y + 2.4)), T((cx + w * 0.5, y + 2.4))])
            segs.append([T((cx, y)), T((cx, y + 2.4))])
            cx += w + rng.choice((1.0, 1.0, 2.6))
    sv.lines(segs, "#000000", 1.2, 0.45)
    sv.lines([[(a[0] + 0.01, a[1] - 0.01), (b[0] + 0.01, b[1] - 0.01)] for a, b in segs], "#ffffff", 0.8, 0.25)


def draw_common():
    out = os.path.join(ART, "common")
    brass = [(0, "#fff4c0"), (22, "#f0c860"), (55, "#c08a2a"), (100, "#5e3e0c")]
    # cartridge: brass case with a copper bullet, pointing +x; a fired case: open mouth, primer
    case = [(-0.22, -0.08), (0.12, -0.08), (0.14, -0.07), (0.14, 0.07), (0.12, 0.08),
            (-0.22, 0.08), (-0.2, 0.06), (-0.2, -0.06)]
    rim = [(-0.24, -0.085), (-0.2, -0.085), (-0.2, 0.085), (-0.24, 0.085)]
    bul = [(0.14, -0.065), (0.24, -0.06), (0.3, -0.03), (0.32, 0), (0.3, 0.03), (0.24, 0.06),
           (0.14, 0.065)]
    s = Svg(bbox([case, bul, rim], 0.02))
    s.path([case], s.linear(brass), "#3d2a08", 1.5)
    s.path([rim], s.linear(brass), "#3d2a08", 1.2)
    s.path([bul], s.linear([(0, "#ffd2b0"), (30, "#d07a40"), (100, "#5e2a0c")]), "#3a1a06", 1.5)
    s.lines([[(-0.18, 0.055), (0.1, 0.055)]], "#ffffff", 2, 0.6)
    s.write(os.path.join(out, "cartridge.svg"))
    s = Svg(bbox([case, rim], 0.02))
    s.path([case], s.linear(brass), "#3d2a08", 1.5)
    s.path([rim], s.linear(brass), "#3d2a08", 1.2)
    s.path([[(0.1, -0.06), (0.14, -0.06), (0.14, 0.06), (0.1, 0.06)]], "#2b1d05", "#2b1d05", 1)
    s.lines([[(-0.18, 0.055), (0.1, 0.055)]], "#ffffff", 2, 0.7)
    s.write(os.path.join(out, "case.svg"))
    # soft round lights and smoke
    for name, size, stops in [
        ("spark", 0.16, [(0, "#ffffff", 1), (30, "#fff0b0", 1), (65, "#ffa030", 0.6), (100, "#ff6000", 0)]),
        ("smoke", 0.6, [(0, "#e8e8e8", 0.85), (45, "#c8c8c8", 0.55), (75, "#a8a8a8", 0.2),
                        (100, "#808080", 0)]),
    ]:
        s = Svg((0, 0, size, size))
        s.body.append(f'<circle cx="{size * 50:.1f}" cy="{size * 50:.1f}" r="{size * 50:.1f}" '
                      f'fill="{s.radial(stops)}"/>')
        s.write(os.path.join(out, f"{name}.svg"))
    # muzzle flash: a star of flame from a hot core, its long tongue forward (+x); the picture is
    # square and centred on the muzzle, so it turns with the gun
    star = []
    for i in range(16):
        a = i / 16 * 2 * math.pi
        long_ = 0.52 * (0.45 + 0.55 * max(0.0, math.cos(a)) ** 2)
        r = long_ if i % 2 == 0 else 0.06 + 0.025 * math.cos(a)
        star.append((0.45 + r * math.cos(a), 0.5 + r * math.sin(a) * 0.8))
    s = Svg((0, 0, 1, 1))
    s.body.append(f'<circle cx="45" cy="50" r="45" fill="{s.radial([(0, "#ffffff", 1), (18, "#fff6d0", 0.95), (45, "#ffb040", 0.62), (75, "#ff6a10", 0.24), (100, "#ff4000", 0)])}"/>')
    s.path([star], s.radial([(0, "#ffffff", 1), (25, "#fff7c8", 1), (55, "#ffb030", 0.9),
                             (100, "#ff5000", 0.5)], 0.45, 0.5, 0.5), stroke=None)
    s.circle((0.45, 0.5), 0.08, s.radial([(0, "#ffffff", 1), (100, "#fff0b0", 0.2)]), stroke="none")
    s.write(os.path.join(out, "flash.svg"))
    # the flash's light along the top edge of the gun: drawn stretched into a thin streak, so it
    # is a bar filling its picture, brightest along the middle, fading at both ends
    s = Svg((0, 0, 1, 0.1))
    ends = dict(vertical=False, opacity=[0, 0.9, 0.9, 0])
    s.path([[(0, 0), (1, 0), (1, 0.1), (0, 0.1)]],
           s.linear([(0, "#ffd090"), (30, "#ffd090"), (70, "#ffd090"), (100, "#ffd090")], **ends), stroke=None)
    s.path([[(0, 0.035), (1, 0.035), (1, 0.065), (0, 0.065)]],
           s.linear([(0, "#ffffff"), (35, "#ffffff"), (65, "#ffffff"), (100, "#ffffff")], **ends), stroke=None)
    s.write(os.path.join(out, "glint.svg"))


# ---- Templates ------------------------------------------------------------------------------

FLOOR_Y = -3.75  # the bench top under the gun, where cases land
CASE_G = 38.0    # world units per second squared: cases fall a little slower than life
PARTICLE_G = 30.0
# When the mechanism rings a thrown round, after the particle leaves: the case 1.2 s after the
# shot, thrown at its gas step (0.068 s at the normal rate); a cartridge 0.95 s after it leaves.
CASE_RING = 1.2 - 0.15 / 2.2
CARTRIDGE_RING = 0.95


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
    """Placement and clips of one gun's parts, from its pictures."""
    P, L = g["parts"], g["layout"]
    tx = L["travel"]
    hp, tp, lp = P["hammer"]["pivot"], P["trigger"]["pivot"], P["lever"]["pivot"]
    sb = P["slide"]["box"]

    def rel_centre(part):
        b = P[part]["box"]
        c = centre(b)
        pv = P[part]["pivot"] or c
        return (c[0] - pv[0], c[1] - pv[1]), (b[2] - b[0], b[3] - b[1])

    hc, hs = rel_centre("hammer")
    tc, ts = rel_centre("trigger")
    lc, ls = rel_centre("lever")
    burst = g["rafal"]
    # A sliding trigger moves back along the frame; the others turn about their pin.
    pull = ([track("", "position", [[0, tp[0], tp[1], 0], [0.06, tp[0] - 0.12, tp[1], 0]])]
            if g["trig_slide"] else [track("", "rotation", [[0, 0, 0, 0], [0.06, 0, 0, -18]])])
    back = ([track("", "position", [[0, tp[0] - 0.12, tp[1], 0], [0.08, tp[0], tp[1], 0]])]
            if g["trig_slide"] else [track("", "rotation", [[0, 0, 0, -18], [0.08, 0, 0, 0]])])
    k = dict(
        frame=dict(pos=centre(P["frame"]["box"]), sprite=f"art/pistol/{n}/frame.svg"),
        slide=dict(art=centre(sb), sprite=f"art/pistol/{n}/slide.svg",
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
                     box=(tc, (ts[0] + 0.35, ts[1] + 0.2)),
                     states={"okidac": pull, "okidacSlide": pull, "okidacstop": back}),
        lever=dict(pos=lp, sprite=sprite(n, "lever", P["lever"]["box"], lp),
                   box=(lc, (ls[0] + 0.2, ls[1] + 0.35)),
                   states={
                       "kocnica": [track("", "rotation", [[0, 0, 0, -60 if burst else -30], [0.08, 0, 0, 0]])],
                       "kocnicaOff": [track("", "rotation", [[0, 0, 0, 0], [0.08, 0, 0, -30]])],
                       "kocnicaRep": [track("", "rotation", [[0, 0, 0, -30], [0.08, 0, 0, -60]])],
                   }),
        port=L["port"], muzzle=L["muzzle"], top=L["top"], slide_box=sb)
    if "mag" in P:
        mx, my = centre(P["mag"]["box"])
        dx, dy = L["mag_drop"]
        k["mag"] = dict(pos=(mx, my), sprite=f"art/pistol/{n}/mag.svg", states={
            "sarzer": [track("", "position", [[0, mx, my, 0], [0.35, mx + dx, my + dy, 0]]),
                       track("", "shown", [[0, 1], [0.35, 0]])],
            "sarzerStop": [track("", "position", [[0, mx + dx * 0.5, my + dy * 0.5, 0], [0.15, mx, my, 0]]),
                           track("", "shown", [[0, 1]])]})
        k["button"] = dict(pos=centre(P["button"]["box"]), sprite=f"art/pistol/{n}/button.svg",
                           box=((0, 0), (0.6, 0.6)))
    return k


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


def animator(states):
    return "Animator:\n  states:\n" + states_yaml(states, 4)


def collider(box, z=-0.3):
    (cx, cy), (w, h) = box
    return "BoxCollider: {center: %s, size: %s}" % (vec(cx, cy, z), vec(w, h, 0.2))


SOUNDS = [("TrigerAudio", "pistol_trigger"), ("LockAudio", "pistol_lock"),
          ("BtrigerAudio", "pistol_hammer"), ("ClipAudio", "pistol_clip"),
          ("RepetirStartAudio", "pistol_rack_start"), ("RepetirStopAudio", "pistol_rack_stop"),
          ("OutSlide", "pistol_outslide"), ("ShellFall", "pistol_shell"),
          ("BulletFall", "pistol_bullet"), ("Click", "pistol_click")]

FLASH_LIFE = 0.04  # two frames at 60 Hz
GLINT_SPEED = 0.01  # world units per second: still to the eye


def fx(**f):
    return "ParticleEffect: {" + ", ".join(f"{k}: {v}" for k, v in f.items()) + "}"


def effects(g, k):
    """The shot's effects at the gun's muzzle and port: (name, position, component)."""
    muzzle, port = k["muzzle"], k["port"]
    size = g["flash"]
    sb = k["slide_box"]
    glint_len = (sb[2] - sb[0]) * 0.7
    glint_at = ((sb[0] + sb[2]) / 2 + glint_len / 2, k["top"] + 0.02)
    falling = dict(floor="true", floorY=FLOOR_Y, bounce=0.18, floorFriction=0.6, restSpeed=1.2,
                   gravity=vec(0, -PARTICLE_G, 0))

    def throw(land):
        """The speed up and a little back that brings a round from the port to the bench in
        `land` seconds, when the mechanism plays its ring."""
        vy = (FLOOR_Y - port[1] + PARTICLE_G * land * land / 2) / land
        return round(vy * math.hypot(0.2, 1), 2)

    return [
        ("SparkEFF", muzzle, fx(sprite="art/pistol/common/spark.svg", blend="additive", lifetime=0.16,
                                lifetimeSpread=0.06, speed=11, speedSpread=4, direction="[1, 0.08, 0]",
                                spread=18, drag=5, gravity="[0, -4, 0]", stretch=0.03,
                                startSize=0.14, endSize=0.04, startColor="[1, 0.95, 0.75, 1]",
                                endColor="[1, 0.4, 0.05, 0]", maxParticles=90, sortingOrder=13)),
        # the flash and its glow are one picture, so a shot costs one big quad, not two
        ("FlashStar", (muzzle[0] + size * 0.22, muzzle[1]),
         fx(sprite="art/pistol/common/flash.svg", blend="additive", emitWith="Telo/SparkEFF",
            lifetime=FLASH_LIFE, speed=0, spread=0, rotationSpread=0, startSize=round(size * 1.15, 2),
            endSize=round(size * 1.3, 2), startColor="[1, 1, 1, 1]", endColor="[1, 0.6, 0.25, 0.6]",
            maxParticles=4, sortingOrder=14)),
        # a thin streak along the slide's top: a barely moving particle stretched back along it,
        # so the renderer fills a thin quad rather than a square the slide's length
        ("Glint", glint_at, fx(sprite="art/pistol/common/glint.svg", blend="additive", emitWith="Telo/SparkEFF",
                               lifetime=FLASH_LIFE, speed=GLINT_SPEED, spread=0, direction="[1, 0, 0]",
                               stretch=round(glint_len / GLINT_SPEED, 1), startSize=0.1, endSize=0.1,
                               startColor="[1, 0.92, 0.75, 1]", endColor="[1, 0.8, 0.5, 0.3]",
                               maxParticles=4, sortingOrder=9)),
        ("SmokeEFF", muzzle, fx(sprite="art/pistol/common/smoke.svg", lifetime=1.0, lifetimeSpread=0.2,
                                speed=1.6, speedSpread=0.5, direction="[1, 0.35, 0]", spread=22, drag=2.5,
                                gravity="[0, 0.9, 0]", startSize=0.45, endSize=1.5, spinSpread=40,
                                startColor="[0.95, 0.95, 0.95, 1]", endColor="[0.8, 0.8, 0.8, 0]",
                                maxParticles=7, sortingOrder=11)),
        ("MuzzleSmoke", muzzle, fx(sprite="art/pistol/common/smoke.svg", emitWith="Telo/SmokeEFF",
                                   emitWithCount=2, lifetime=0.9, lifetimeSpread=0.2, speed=1.1,
                                   speedSpread=0.5, direction="[1, 0.6, 0]", spread=50, drag=1.8,
                                   gravity="[0, 1.1, 0]", startSize=0.35, endSize=1.1, spinSpread=60,
                                   startColor="[0.9, 0.9, 0.9, 0.95]", endColor="[0.8, 0.8, 0.8, 0]",
                                   maxParticles=7, sortingOrder=11)),
        ("PortSmoke", port, fx(sprite="art/pistol/common/smoke.svg", emitWith="Telo/SmokeEFF",
                               emitWithCount=1, lifetime=0.9, lifetimeSpread=0.2, speed=0.5,
                               speedSpread=0.2, direction="[0, 1, 0]", spread=35, drag=1.5,
                               gravity="[0, 1.2, 0]", startSize=0.25, endSize=1.0, spinSpread=60,
                               startColor="[0.9, 0.9, 0.9, 0.85]", endColor="[0.8, 0.8, 0.8, 0]",
                               maxParticles=4, sortingOrder=10)),
        ("CauraEFF", port, fx(sprite="art/pistol/common/case.svg", lifetime=2.0, speed=throw(CASE_RING),
                              speedSpread=0.3, direction="[-0.2, 1, 0]", spread=6, startSize=0.36, endSize=0.36,
                              startColor="[1, 1, 1, 1]", endColor="[1, 1, 1, 0.6]", spinSpread=1100,
                              rotationSpread=30, startRotation=60, maxParticles=14, sortingOrder=10, **falling)),
        ("MetakEFF", port, fx(sprite="art/pistol/common/cartridge.svg", lifetime=2.0,
                              speed=throw(CARTRIDGE_RING), speedSpread=0.3, direction="[-0.2, 1, 0]", spread=6, startSize=0.52, endSize=0.52,
                              startColor="[1, 1, 1, 1]", endColor="[1, 1, 1, 0.6]", spinSpread=700,
                              rotationSpread=30, startRotation=60, maxParticles=14, sortingOrder=10,
                              **falling)),
    ]


L4 = fx(sprite="art/pistol/common/smoke.svg", emissionRate=1, lifetime=5, speed=0.15,
        direction="[0, 1, 0]", spread=180, startSize=0.3, endSize=0.9, startColor="[1, 1, 1, 0.12]",
        endColor="[1, 1, 1, 0]", maxParticles=10, sortingOrder=-1)


def parts_children(n, g, k, indent, full):
    """Children of the body: the moving parts, the shot's effects and (for the base) the sounds."""
    L = []
    pad = indent
    control = g.get("control", True)
    slide_kids = [f"{' ' * (pad + 4)}- name: art",
                  f"{' ' * (pad + 4)}  position: {vec(*k['slide']['art'], 0)}",
                  f"{' ' * (pad + 4)}  components:",
                  f"{' ' * (pad + 4)}    - SpriteRenderer: {{sprite: {k['slide']['sprite']}, sortingOrder: 7}}"]
    if not control:  # the simple pistol's chambered cartridge rides in the slide
        obj(slide_kids, pad + 4, "metakCev", (k["port"][0], k["port"][1], 0),
            ["SpriteRenderer: {sprite: art/pistol/common/cartridge.svg, sortingOrder: 8, shown: false}"])
    obj(L, pad, "repetir", (0, 0, 0),
        [collider(k["slide"]["box"], 0)]
        + ([f"gizmo: {{XlockMin: 0, XlockMax: {fmt(-k['slide']['travel'])}}}"] if control else [])
        + [animator(k["slide"]["states"])], slide_kids)
    obj(L, pad, "backTrig", k["hammer"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['hammer']['sprite']}, sortingOrder: 3}}",
         collider(k["hammer"]["box"]), animator(k["hammer"]["states"])])
    obj(L, pad, "okidac", k["trigger"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['trigger']['sprite']}, sortingOrder: 2}}",
         collider(k["trigger"]["box"]), animator(k["trigger"]["states"])])
    obj(L, pad, "kocnica", k["lever"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['lever']['sprite']}, sortingOrder: 6}}",
         collider(k["lever"]["box"]), animator(k["lever"]["states"])])
    if not control:
        return L
    obj(L, pad, "sarzer", k["mag"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['mag']['sprite']}, sortingOrder: 1, shown: false}}",
         animator(k["mag"]["states"])])
    obj(L, pad, "dugme", k["button"]["pos"],
        [f"SpriteRenderer: {{sprite: {k['button']['sprite']}, sortingOrder: 5}}",
         collider(k["button"]["box"])])
    obj(L, pad, "cauraObj", (k["port"][0], k["port"][1] + 0.1, 0),
        ["SpriteRenderer: {sprite: art/pistol/common/case.svg, sortingOrder: 8, shown: false}"])
    obj(L, pad, "metakCev", (k["port"][0], k["port"][1], 0),
        ["SpriteRenderer: {sprite: art/pistol/common/cartridge.svg, sortingOrder: 8, shown: false}"])
    for name, at, comp in effects(g, k):
        obj(L, pad, name, (*at, 0), [comp])
    if full:
        obj(L, pad, "l4", (0, 0, 1), [L4])
        for name, clip in SOUNDS:
            obj(L, pad, name, None, [f"AudioSource: {{clip: {clip}}}"])
    return L


# The kick of a shot: back and up, the muzzle rising about the hand, then home.
SHAKE = {"shake": [track("", "position", [[0, 0, 0, 0], [0.03, -0.16, 0.05, 0], [0.14, 0, 0, 0]]),
                   track("", "rotation", [[0, 0, 0, 0], [0.03, 0, 0, 6], [0.16, 0, 0, 0]])]}


def control_fields(g):
    return ("Control: {BulletNum: %d, rafal: %s, okidacSlide: %s, cauraObj: Telo/cauraObj, "
            "metakCev: Telo/metakCev, dugme: Telo/dugme, repetirObj: Telo/repetir, "
            "backTrig: Telo/backTrig, okidac: Telo/okidac, kocnica: Telo/kocnica, "
            "sarzer: Telo/sarzer}" % (g["cap"], str(g["rafal"]).lower(), str(g["trig_slide"]).lower()))


def frame_child(k, order=True):
    return [f"      - name: frame", f"        position: {vec(*k['frame']['pos'], 0)}",
            f"        components:",
            f"          - SpriteRenderer: {{sprite: {k['frame']['sprite']}"
            + (", sortingOrder: 4}" if order else "}")]


def write_templates():
    os.makedirs(TPL, exist_ok=True)
    for n, g in GUNS.items():
        g["control"] = n != 6
    # The base: the whole mechanism, with gun 1's look.
    g = GUNS[1]
    k = gun_parts(1, g)
    L = ["# The semi-automatic pistol: every handgun extends this one and gives its own look,",
         "# magazine, lever and effects. Parts are placed at their pivots; the slide rests at the",
         "# gun's origin, which the slide drag needs (it reads world x and writes local x).",
         "template: pistol", "object:", "  name: pistol",
         "  components:", "    - shakeRotate: {}", "  children:"]
    obj(L, 4, "Telo", (0, 0, 0),
        [control_fields(g), "AudioSource: {clip: %s}" % g["shot"], animator(SHAKE)],
        frame_child(k) + parts_children(1, g, k, 6, True))
    with open(os.path.join(TPL, "pistol.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")

    for n in range(1, 6):
        g = GUNS[n]
        k = gun_parts(n, g)
        L = [f"# Handgun {n}: the {g['title']}, drawn after the {g['model']}; {g['cap']} rounds"
             + (", a burst position on the lever" if g["rafal"] else "")
             + (", a sliding trigger" if g["trig_slide"] else "") + ".",
             f"template: \"{n}\"", "extends: pistol", "object:", "  children:"]
        obj(L, 4, "Telo", None, [control_fields(g), "AudioSource: {clip: %s}" % g["shot"]],
            frame_child(k, False) + parts_children(n, g, k, 6, False))
        with open(os.path.join(TPL, f"{n}.yaml"), "w") as f:
            f.write("\n".join(L) + "\n")

    # Handgun 6: the simple pistol, worked only by touching its parts.
    g = GUNS[6]
    k = gun_parts(6, g)
    L = [f"# Handgun 6: the simple pistol, drawn after the {g['model']}, worked only by touching its",
         "# parts (slide, hammer, trigger, lever). It throws real objects: \"fire\", \"caura\" and \"metak\".",
         "template: \"6\"", "object:", "  name: \"6\"", "  components:", "    - shakeRotate: {}",
         "  children:"]
    obj(L, 4, "Body", (0, 0, 0),
        ["Kontroler: {metakCev: Body/repetir/metakCev, repetirObj: Body/repetir, backTrig: Body/backTrig, "
         "okidac: Body/okidac, kocnica: Body/kocnica}",
         animator({**SHAKE, "iddle": [track("", "position", [[0, 0, 0, 0]])]})],
        frame_child(k) + parts_children(6, g, k, 6, False))
    with open(os.path.join(TPL, "6.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")
    return k


def fall(start, v, spin, until=1.5, dt=1 / 30):
    """A thrown case's path: gravity, bounces on the bench and rest, sampled for an animation."""
    (x, y), (vx, vy) = start, v
    a = 0.0
    pos, rot = [[0, x, y, 0]], [[0, 0, 0, 0]]
    t, resting = 0.0, False
    while t < until - 1e-9:
        t += dt
        if not resting:
            vy -= CASE_G * dt
            x, y, a = x + vx * dt, y + vy * dt, a + spin * dt
            if y <= FLOOR_Y:
                y, vy, vx, spin = FLOOR_Y, -vy * 0.35, vx * 0.6, spin * 0.5
                resting = vy < 1.2
        pos.append([round(t, 4), x, y, 0])
        rot.append([round(t, 4), 0, 0, a])
    return [track("", "position", pos), track("", "rotation", rot)]


def write_effect_templates(g, k):
    port, muzzle = k["port"], k["muzzle"]
    land = 0.6  # the case rings 0.6 s after it is made, so it meets the bench then

    def flight(vx, spin):
        vy = (FLOOR_Y - port[1] + CASE_G * land * land / 2) / land
        return fall(port, (vx, vy), spin)
    caura = {"caura": flight(2.4, -900), "caura2": flight(0.9, -700), "caura3": flight(-1.6, 800),
             "Stuck": [track("", "position", [[0, port[0], port[1] + 0.1, 0]]),
                       track("", "rotation", [[0, 0, 0, 35]])]}
    L = ["# An ejected case, thrown by the simple pistol: it flies one of three ways, tumbling, rings",
         "# on the bench, bounces and lies still, and is gone 1.5 s after it was made. Made during a",
         "# jam, it sticks in the port until the jam clears.",
         "template: caura", "object:", "  name: caura", f"  position: {vec(port[0], port[1], 0)}",
         "  components:", "    - SpriteRenderer: {sprite: art/pistol/common/case.svg, sortingOrder: 10}",
         "    - AudioSource: {clip: pistol_shell}", "    - " + animator(caura).replace("\n", "\n      "),
         "    - caura: {}", "    - unisti: {}"]
    with open(os.path.join(TPL, "caura.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")
    vy = (FLOOR_Y - port[1] + CASE_G * 0.75 ** 2 / 2) / 0.75
    metak = {"metak": fall(port, (1.4, vy), -500)}
    L = ["# A live cartridge thrown out by working the simple pistol's slide; it falls to the bench,",
         "# bounces and lies there until it is gone 1.5 s later.",
         "template: metak", "object:", "  name: metak", f"  position: {vec(port[0], port[1], 0)}",
         "  components:", "    - SpriteRenderer: {sprite: art/pistol/common/cartridge.svg, sortingOrder: 10}",
         "    - unisti: {}",
         "    - Animator:", "        defaultState: metak", "        states:", states_yaml(metak, 10)]
    with open(os.path.join(TPL, "metak.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")

    # The simple pistol's shot: the flash with its glow and the glint on the slide for two
    # frames, sparks that streak off and fade, smoke that grows, rises and thins over a second.
    size = g["flash"]
    rng = random.Random(6)
    on = [[0, 1], [FLASH_LIFE, 0]]
    top = k["top"] - muzzle[1]
    sb = k["slide_box"]
    tracks = [track("star", "shown", on), track("glint", "shown", on),
              track("star", "scale", [[0, 0.85, 0.85, 1], [FLASH_LIFE, 1.1, 1.05, 1]])]
    kids = [("star", (size * 0.22, 0), "flash.svg", size * 1.15, 14, "additive"),
            ("glint", ((sb[0] + sb[2]) / 2 + 0.4 - muzzle[0], top + 0.02), "glint.svg",
             (sb[2] - sb[0]) * 0.7, 9, "additive")]
    for i in range(8):
        a = math.radians(rng.uniform(-16, 16))
        d = rng.uniform(1.4, 2.6)
        end = (math.cos(a) * d, math.sin(a) * d - 0.15)
        tracks += [track(f"spark{i}", "position", [[0, 0.1, 0, 0], [0.16, *end, 0]]),
                   track(f"spark{i}", "color", [[0, 1, 0.95, 0.75, 1], [0.16, 1, 0.4, 0.05, 0]]),
                   track(f"spark{i}", "scale", [[0, 1, 1, 1], [0.16, 0.4, 0.4, 1]])]
        kids.append((f"spark{i}", (0.1, 0), "spark.svg", 0.11, 13, "additive"))
    for i in range(4):
        dx, dy = rng.uniform(0.6, 1.4), rng.uniform(0.3, 0.9)
        t0 = 0.05 + i * 0.03
        tracks += [track(f"smoke{i}", "position", [[0, 0, 0, 0], [t0, 0.1, 0, 0], [1.2, dx, dy + 0.5, 0]]),
                   track(f"smoke{i}", "scale", [[0, 0.1, 0.1, 1], [t0, 0.6, 0.6, 1], [1.2, 3.2, 3.2, 1]]),
                   track(f"smoke{i}", "color", [[0, 0.9, 0.9, 0.9, 0], [t0, 0.9, 0.9, 0.9, 0.5],
                                                 [1.2, 0.8, 0.8, 0.8, 0]])]
        kids.append((f"smoke{i}", (0, 0), "smoke.svg", 0.6, 11, "alpha"))
    L = ["# The muzzle flash of the simple pistol, with its sparks, smoke and the glint on the slide;",
         "# gone 1.5 s after it was made.",
         "template: fire", "object:", "  name: fire", f"  position: {vec(muzzle[0], muzzle[1], 0)}",
         "  components:", "    - fire: {}", "    - unisti: {}",
         f"    - AudioSource: {{clip: {GUNS[6]['shot']}, playOnEnable: true}}", "    - Animator:", "        defaultState: flash",
         "        states:", states_yaml({"flash": tracks}, 10), "  children:"]
    for name, at, pic, width, order, blend in kids:
        ppu = round(100 * {"flash.svg": 1.0, "glint.svg": 1.0, "spark.svg": 0.16,
                           "smoke.svg": 0.6}[pic] / width, 2)
        L += [f"    - name: {name}", f"      position: {vec(*at, 0)}", "      components:",
              f"        - SpriteRenderer: {{sprite: {{file: art/pistol/common/{pic}, pixelsPerUnit: {fmt(ppu)}}}, "
              f"sortingOrder: {order}, blend: {blend}"
              + (", shown: false}" if name in ("star", "glint") else "}")]
    with open(os.path.join(TPL, "fire.yaml"), "w") as f:
        f.write("\n".join(L) + "\n")


def draw_backdrop():
    """The gun screen's backdrop: a range wall of painted blocks lit from above, a wooden bench
    whose top edge is the line the cases land on, and a soft vignette."""
    W, H = 1920, 1080
    # the bench's top edge: the backdrop is 100 px a unit, scaled 1.3, centred on the screen
    BENCH = round(H / 2 - FLOOR_Y / 1.3 * 100)
    rng = random.Random(4)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">', "<defs>",
           '<linearGradient id="wall" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#181c22"/>'
           '<stop offset="55%" stop-color="#2a3038"/><stop offset="100%" stop-color="#1a1d22"/></linearGradient>',
           '<radialGradient id="lamp" cx="50%" cy="8%" r="70%"><stop offset="0%" stop-color="#fff1d6" stop-opacity="0.30"/>'
           '<stop offset="40%" stop-color="#ffe2b0" stop-opacity="0.10"/><stop offset="100%" stop-color="#ffe2b0" stop-opacity="0"/></radialGradient>',
           '<linearGradient id="top" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#6b4a2e"/>'
           '<stop offset="100%" stop-color="#3d2817"/></linearGradient>',
           '<linearGradient id="front" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#2a1b10"/>'
           '<stop offset="100%" stop-color="#120c07"/></linearGradient>',
           '<linearGradient id="shadow" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#000" stop-opacity="0"/>'
           '<stop offset="100%" stop-color="#000" stop-opacity="0.45"/></linearGradient>',
           '<radialGradient id="vig" cx="50%" cy="48%" r="72%"><stop offset="55%" stop-color="#000" stop-opacity="0"/>'
           '<stop offset="100%" stop-color="#000" stop-opacity="0.75"/></radialGradient>',
           "</defs>",
           f'<rect width="{W}" height="{BENCH}" fill="url(#wall)"/>']
    # painted blocks: mortar lines, staggered courses, with a lit lower edge on each course; the
    # joints are faint, since one under a panel button would show through it shifted a pixel when
    # the left-handed view flips the backdrop
    d, joints, lit = [], [], []
    rows = 9
    hgt = BENCH / rows
    for r in range(rows):
        y = r * hgt
        d.append(f"M0 {y:.0f}H{W}")
        lit.append(f"M0 {y + 3:.0f}H{W}")
        joints += [f"M{x} {y:.0f}v{hgt:.0f}" for x in range(0 if r % 2 else 120, W + 1, 240)]
    out.append(f'<path d="{"".join(d)}" stroke="#0b0d10" stroke-width="5" opacity="0.5"/>')
    out.append(f'<path d="{"".join(joints)}" stroke="#0b0d10" stroke-width="5" opacity="0.2"/>')
    out.append(f'<path d="{"".join(lit)}" stroke="#ffffff" stroke-width="2" opacity="0.05"/>')
    # a few stains and scuffs on the paint
    # (in mirrored pairs: the left-handed view flips the backdrop, and the panel over it must not change)
    for _ in range(13):
        x, y, rx = rng.uniform(0, W / 2), rng.uniform(0, BENCH - 40), rng.uniform(20, 90)
        for cx in (x, W - x):
            out.append(f'<ellipse cx="{cx:.0f}" cy="{y:.0f}" rx="{rx:.0f}" ry="{rx * 0.5:.0f}" fill="#000" opacity="0.06"/>')
    out.append(f'<rect width="{W}" height="{BENCH}" fill="url(#lamp)"/>')
    out.append(f'<rect y="{BENCH - 140}" width="{W}" height="140" fill="url(#shadow)"/>')
    # the bench: its lit top, grain, the front edge and its face
    out.append(f'<path d="M0 {BENCH}H{W}V{BENCH + 70}H0Z" fill="url(#top)"/>')
    g = []
    for _ in range(11):
        y = rng.uniform(BENCH + 6, BENCH + 66)
        x, w, bend = rng.uniform(-200, W / 2), rng.uniform(400, 700), rng.uniform(-3, 3)
        g.append(f"M{x:.0f} {y:.0f}q{w / 2:.0f} {bend:.1f} {w:.0f} 0")
        g.append(f"M{W - x:.0f} {y:.0f}q{-w / 2:.0f} {bend:.1f} {-w:.0f} 0")
    out.append(f'<path d="{"".join(g)}" stroke="#2a1a0c" stroke-width="2" fill="none" opacity="0.5"/>')
    out.append(f'<path d="M0 {BENCH + 1}H{W}" stroke="#c89a66" stroke-width="3" opacity="0.7"/>')
    out.append(f'<path d="M0 {BENCH + 70}H{W}V{H}H0Z" fill="url(#front)"/>')
    out.append(f'<path d="M0 {BENCH + 71}H{W}" stroke="#8a6440" stroke-width="2" opacity="0.6"/>')
    out.append(f'<rect width="{W}" height="{H}" fill="url(#vig)"/>')
    out.append("</svg>")
    open(os.path.join(ROOT, "content/art/main/background.svg"), "w").write("\n".join(out) + "\n")


def draw_all():
    draw_common()
    for n, g in GUNS.items():
        g["parts"], g["layout"] = draw_gun(n, g)
        boxes = [p["box"] for p in g["parts"].values()]
        w = max(b[2] for b in boxes) - min(b[0] for b in boxes)
        h = max(b[3] for b in boxes) - min(b[1] for b in boxes)
        print(f"{n} {g['model']}: drawn {w / h:.3f}, real {g['length'] / g['height']:.3f}, "
              f"outline stretched {g['stretch']:.3f}")


def main():
    draw_all()
    draw_backdrop()
    k = write_templates()
    write_effect_templates(GUNS[6], k)


if __name__ == "__main__":
    main()
