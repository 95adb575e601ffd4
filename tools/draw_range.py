#!/usr/bin/env python3
"""Draws the shooting range's art: the backdrop, the targets, the hole, the hand, the muzzle
flash, the joystick and the range's buttons.

    python3 tools/draw_range.py [REPO]

Writes content/art/range/, so edit the range's look here rather than in those files. The
backdrop is drawn in perspective: the floor at d metres lies 21 / d units below the horizon and a
metre across it is 14 / d units wide, so the lanes meet at the horizon and the distance marks
close up toward the berm. Numbers are drawn as strokes (the rasterizer has no text).
"""
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
ART = os.path.join(ROOT, "content/art/range")

OUTLINE = "#1a120c"

# ---- Strokes for numbers: each glyph in a 10 x 16 box, y down ----------------------------------

GLYPHS = {
    "0": "M5 0 C8.2 0 10 3.2 10 8 C10 12.8 8.2 16 5 16 C1.8 16 0 12.8 0 8 C0 3.2 1.8 0 5 0 Z",
    "1": "M1.8 3.4 L6 0 L6 16",
    "2": "M0.6 4 C0.6 1.6 2.6 0 5 0 C7.6 0 9.4 1.6 9.4 4.1 C9.4 6.9 6.4 9.4 0.2 16 L10 16",
    "3": "M0.6 2.2 C1.6 0.8 3.1 0 5 0 C7.9 0 9.5 1.8 9.5 4 C9.5 6.3 7.6 7.7 4.4 7.7 "
         "C8 7.7 10 9.6 10 12 C10 14.5 8 16 5 16 C2.8 16 1 15.1 0 13.6",
    "4": "M7.4 16 L7.4 0 L0 11 L10 11",
    "5": "M9.2 0 L1.6 0 L0.9 7.1 C2.1 6.2 3.4 5.8 5 5.8 C8 5.8 10 7.8 10 10.8 "
         "C10 14 7.8 16 4.8 16 C2.8 16 1 15.1 0 13.6",
    "6": "M8.8 1.2 C7.8 0.4 6.6 0 5.3 0 C2 0 0 3.5 0 9 C0 13.5 2 16 5 16 C8 16 10 14 10 11 "
         "C10 8 8 6 5.2 6 C2.8 6 0.8 7.5 0 9.5",
    "7": "M0 0 L10 0 L3.6 16",
    "8": "M5 7.5 C2.3 7.5 0.8 6 0.8 3.8 C0.8 1.5 2.6 0 5 0 C7.4 0 9.2 1.5 9.2 3.8 "
         "C9.2 6 7.7 7.5 5 7.5 C2 7.5 0 9.3 0 11.8 C0 14.3 2.2 16 5 16 C7.8 16 10 14.3 10 11.8 "
         "C10 9.3 8 7.5 5 7.5 Z",
    "9": "M1.2 14.8 C2.2 15.6 3.4 16 4.7 16 C8 16 10 12.5 10 7 C10 2.5 8 0 5 0 C2 0 0 2 0 5 "
         "C0 8 2 10 4.8 10 C7.2 10 9.2 8.5 10 6.5",
    "X": "M0.5 0 L9.5 16 M9.5 0 L0.5 16",
    "m": "M0 16 L0 6 M0 8 C0 5.5 1.3 5 2.4 5 C3.6 5 4.6 5.8 4.6 8 L4.6 16 M4.6 8 "
         "C4.6 5.5 5.9 5 7 5 C8.2 5 9.2 5.8 9.2 8 L9.2 16",
}


def number(text, cx, cy, height, color, weight=2.2):
    """The text centred on (cx, cy), glyphs `height` px tall, as stroked paths."""
    s = height / 16.0
    gap = 2.6
    width = len(text) * 10 + (len(text) - 1) * gap
    x = cx - width * s / 2
    out = []
    for ch in text:
        out.append(
            f'<path d="{GLYPHS[ch]}" transform="translate({x:.2f},{cy - 8 * s:.2f}) scale({s:.4f})" '
            f'fill="none" stroke="{color}" stroke-width="{weight:.2f}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')
        x += (10 + gap) * s
    return "".join(out)


def svg(width, height, body, defs="", sharpness=1):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * sharpness:.0f}" '
            f'height="{height * sharpness:.0f}" viewBox="0 0 {width} {height}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def linear(gid, stops, x2="0%", y2="100%"):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(gid, stops, cx="50%", cy="50%", r="50%"):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def poly(points):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points) + " Z"


# ---- The backdrop -------------------------------------------------------------------------------

BW, BH, BPPU = 1700, 900, 50  # 34 x 18 units, drawn
SHARPNESS = 1.5                # rasterized at 1.5 times the drawing: 75 pixels a unit
HORIZON = 1.6                  # units above the centre


def at(ux, uy):
    return 850 + BPPU * ux, BH / 2 - BPPU * uy


def floor(x_m, d):
    """The floor point x_m metres across at d metres, in backdrop pixels."""
    return at(14 * x_m / d, HORIZON - 21 / d)


def backdrop():
    defs = "".join([
        linear("sky", [(0, "#5d93c9", 1), (70, "#a9cce6", 1), (100, "#dcebf2", 1)]),
        linear("berm", [(0, "#8a6b45", 1), (45, "#7a5a38", 1), (100, "#5e4429", 1)]),
        linear("side", [(0, "#6f5434", 1), (100, "#4c3620", 1)], x2="100%", y2="0%"),
        linear("sideR", [(0, "#4c3620", 1), (100, "#6f5434", 1)], x2="100%", y2="0%"),
        linear("ground", [(0, "#c9b58b", 1), (40, "#b9a27a", 1), (100, "#8d7656", 1)]),
        linear("grass", [(0, "#6e9440", 1), (100, "#4f6f2c", 1)]),
        linear("haze", [(0, "#ffffff", 0), (100, "#ffffff", 0.35)]),
    ])
    out = [f'<rect width="{BW}" height="{BH}" fill="url(#sky)"/>']
    # Clouds, then the hills and the trees far behind the berm.
    for cx, cy, rx in [(230, 90, 120), (640, 60, 90), (1180, 110, 150), (1520, 70, 80)]:
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{rx * 0.28:.0f}" fill="#ffffff" '
                   f'opacity="0.75"/>')
        out.append(f'<ellipse cx="{cx + rx * 0.35:.0f}" cy="{cy - 14}" rx="{rx * 0.55:.0f}" '
                   f'ry="{rx * 0.3:.0f}" fill="#ffffff" opacity="0.8"/>')
    out.append(f'<path d="M0 300 C260 250 420 280 640 262 C860 244 1100 290 1320 258 '
               f'C1500 236 1620 262 1700 250 L1700 380 L0 380 Z" fill="#7d9cae"/>')
    trees = []
    x = -20
    i = 0
    while x < BW + 40:
        r = 26 + (i * 37 % 23)
        trees.append(f'<circle cx="{x}" cy="{268 - (i * 53 % 19)}" r="{r}"/>')
        x += r * 1.25
        i += 1
    out.append(f'<g fill="#3d5a2c">{"".join(trees)}</g>')
    # The berm across the end of the range, its foot on the 25 m line.
    foot = floor(0, 25)[1]
    top = 292
    out.append(f'<path d="M0 {foot + 4:.0f} L0 {top} C200 {top - 22} 420 {top - 14} 850 {top - 20} '
               f'C1280 {top - 14} 1500 {top - 22} 1700 {top} L1700 {foot + 4:.0f} Z" '
               f'fill="url(#berm)"/>')
    out.append(f'<path d="M0 {top + 6} C200 {top - 16} 420 {top - 8} 850 {top - 14} C1280 {top - 8} '
               f'1500 {top - 16} 1700 {top + 6} L1700 {top - 6} C1500 {top - 30} 1280 {top - 24} '
               f'850 {top - 28} C420 {top - 24} 200 {top - 30} 0 {top - 6} Z" fill="url(#grass)"/>')
    for k in range(7):  # the earth lies in layers, and rain has cut into its face
        y = top + 14 + k * (foot - top - 20) / 7
        out.append(f'<path d="M0 {y:.0f} C400 {y - 6:.0f} 1300 {y + 6:.0f} 1700 {y:.0f}" fill="none" '
                   f'stroke="#6b4f31" stroke-width="{2 + k % 2}" opacity="0.35"/>')
    for k in range(9):
        x0 = 120 + k * 190
        out.append(f'<path d="M{x0} {top + 10} C{x0 + 20} {top + 50} {x0 - 10} {top + 80} '
                   f'{x0 + 15} {foot - 4:.0f}" fill="none" stroke="#5a4128" stroke-width="3" '
                   f'opacity="0.45"/>')
    stones = []
    for k in range(40):
        x = (k * 211 % 1700)
        y = top + 20 + (k * 97 % int(foot - top - 26))
        stones.append(f'<ellipse cx="{x}" cy="{y}" rx="{5 + k % 4}" ry="{3 + k % 3}"/>')
    out.append(f'<g fill="#9c8262" opacity="0.6">{"".join(stones)}</g>')
    # The side berms along the outer lanes.
    edge = 6.0
    lb, rb = floor(-edge, 25), floor(edge, 25)
    near = 1.3
    ln, rn = floor(-edge, near), floor(edge, near)
    out.append(f'<path d="{poly([lb, (lb[0], top - 8), (-400, 40), ln])}" fill="url(#side)"/>')
    out.append(f'<path d="{poly([rb, (rb[0], top - 8), (BW + 400, 40), rn])}" fill="url(#sideR)"/>')
    out.append(f'<path d="M{lb[0]:.0f} {top - 8} L-400 40" stroke="#4f6f2c" stroke-width="16"/>')
    out.append(f'<path d="M{rb[0]:.0f} {top - 8} L{BW + 400} 40" stroke="#4f6f2c" '
               f'stroke-width="16"/>')
    # The floor between them.
    out.append(f'<path d="{poly([lb, rb, rn, ln])}" fill="url(#ground)"/>')
    # Gravel: dots that shrink with distance.
    dots = []
    for k in range(260):
        d = 1.6 + (k * 7919 % 2340) / 100.0
        xm = ((k * 104729 % 1200) / 100.0) - 6
        px, py = floor(xm, d)
        r = max(0.8, 5.5 / d)
        dots.append(f'<circle cx="{px:.0f}" cy="{py:.0f}" r="{r:.1f}"/>')
    out.append(f'<g fill="#7e6a4c" opacity="0.45">{"".join(dots)}</g>')
    # Lane lines, meeting at the horizon.
    for xm in [-4.2, -3.0, -1.8, -0.6, 0.6, 1.8, 3.0, 4.2]:
        a, b = floor(xm, 25), floor(xm, near)
        out.append(f'<path d="M{a[0]:.1f} {a[1]:.1f} L{b[0]:.1f} {b[1]:.1f}" stroke="#f2ead8" '
                   f'stroke-width="7" opacity="0.8"/>')
    # Distance lines, and boards that give the distance beside the outer lanes.
    for d in [5, 10, 15, 25]:
        a, b = floor(-edge, d), floor(edge, d)
        w = max(2.0, 26 / d)
        out.append(f'<path d="M{a[0]:.1f} {a[1]:.1f} L{b[0]:.1f} {b[1]:.1f}" stroke="#f7f0de" '
                   f'stroke-width="{w:.1f}" opacity="0.85"/>')
        for side in (-1, 1):
            px, py = floor(side * (edge - 0.35), d)
            s = 14 / d  # units per metre here
            post_h, board_w, board_h = 1.1 * s * BPPU, 0.9 * s * BPPU, 0.5 * s * BPPU
            out.append(f'<rect x="{px - 0.04 * s * BPPU:.1f}" y="{py - post_h:.1f}" '
                       f'width="{0.08 * s * BPPU:.1f}" height="{post_h:.1f}" fill="#4a3524"/>')
            bx, by = px - board_w / 2, py - post_h - board_h * 0.6
            out.append(f'<rect x="{bx:.1f}" y="{by:.1f}" width="{board_w:.1f}" '
                       f'height="{board_h:.1f}" rx="{board_h * 0.12:.1f}" fill="#f4efe1" '
                       f'stroke="{OUTLINE}" stroke-width="{max(1.0, board_h * 0.06):.1f}"/>')
            out.append(number(f"{d}m", px, by + board_h / 2, board_h * 0.58, "#b3261e",
                              max(1.2, board_h * 0.05) / (board_h * 0.58 / 16)))
    out.append(f'<rect width="{BW}" height="{foot:.0f}" fill="url(#haze)" opacity="0.5"/>')
    return svg(BW, BH, "\n".join(out), defs, SHARPNESS)


# ---- Targets ------------------------------------------------------------------------------------

def stakes(cx, top, bottom, spread, width):
    out = []
    for side in (-1, 1):
        x = cx + side * spread
        out.append(f'<rect x="{x - width / 2:.0f}" y="{top}" width="{width}" height="{bottom - top}" '
                   f'fill="#9a7146" stroke="{OUTLINE}" stroke-width="4"/>')
        out.append(f'<rect x="{x - width / 2 + 4:.0f}" y="{top}" width="{width * 0.3:.0f}" '
                   f'height="{bottom - top}" fill="#b98d5c"/>')
    return "".join(out)


def rings_target():
    """A precision paper target: rings 1 to 10, black from the 7, the rings numbered 1 to 8."""
    w, paper, h = 440, 440, 640
    c = paper / 2
    out = [stakes(c, paper - 30, h - 4, 130, 26)]
    out.append(f'<rect x="4" y="4" width="{paper - 8}" height="{paper - 8}" rx="6" fill="#efe6cf" '
               f'stroke="#8e7a57" stroke-width="6"/>')
    out.append(f'<rect x="14" y="14" width="{paper - 28}" height="{paper - 28}" fill="#f7f1e1"/>')
    step = 20
    out.append(f'<circle cx="{c}" cy="{c}" r="{4 * step}" fill="#1d1b1a"/>')
    for k in range(1, 11):
        r = (11 - k) * step
        color = "#f7f1e1" if k >= 7 else "#1d1b1a"
        out.append(f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{color}" '
                   f'stroke-width="2.2"/>')
    out.append(f'<circle cx="{c}" cy="{c}" r="{step / 2}" fill="none" stroke="#f7f1e1" '
               f'stroke-width="1.6"/>')
    for k in range(1, 9):
        r = (11 - k) * step - step / 2
        color = "#f7f1e1" if k >= 7 else "#1d1b1a"
        for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
            out.append(number(str(k), c + dx * r, c + dy * r, 11, color, 2.6))
    return svg(w, h, "\n".join(out))


def silhouette_target():
    """A silhouette on buff paper, its scoring rings on the chest: 7, 8, 9, 10 and X."""
    w, paper, h = 420, 640, 860
    c = w / 2
    out = [stakes(c, paper - 40, h - 4, 120, 26)]
    out.append(f'<rect x="4" y="4" width="{w - 8}" height="{paper - 8}" rx="6" fill="#e9e2cf" '
               f'stroke="#8e7a57" stroke-width="6"/>')
    body = ("M210 40 C262 40 290 80 290 128 C290 168 272 196 250 210 C252 222 254 232 262 238 "
            "C330 254 388 280 400 330 L404 626 L16 626 L20 330 C32 280 90 254 158 238 "
            "C166 232 168 222 170 210 C148 196 130 168 130 128 C130 80 158 40 210 40 Z")
    out.append(f'<path d="{body}" fill="#222120"/>')
    cy = 410
    for k, (rx, ry) in zip([7, 8, 9, 10], [(150, 190), (112, 145), (76, 100), (42, 58)]):
        out.append(f'<ellipse cx="{c}" cy="{cy}" rx="{rx}" ry="{ry}" fill="none" '
                   f'stroke="#efe8d6" stroke-width="3"/>')
    out.append(f'<ellipse cx="{c}" cy="{cy}" rx="18" ry="24" fill="none" stroke="#efe8d6" '
               f'stroke-width="2.4"/>')
    for k, y in [(7, cy - 168), (8, cy - 123), (9, cy - 80), (10, cy - 42)]:
        out.append(number(str(k), c, y, 22 if k < 10 else 18, "#efe8d6", 2.4))
    out.append(number("X", c, cy, 14, "#efe8d6", 2.4))
    out.append(f'<ellipse cx="{c}" cy="128" rx="26" ry="32" fill="none" stroke="#efe8d6" '
               f'stroke-width="2.4"/>')
    return svg(w, h, "\n".join(out))


def steel_rack():
    """Three round steel plates hung from a bar on two legs."""
    w, h = 640, 440
    defs = radial("plate", [(0, "#ffffff", 1), (70, "#e3e0d8", 1), (100, "#b9b4a8", 1)],
                  cx="40%", cy="35%", r="70%")
    out = []
    for x in (70, 570):  # the legs, splayed
        out.append(f'<path d="M{x} 70 L{x - 46} {h - 6} M{x} 70 L{x + 46} {h - 6}" '
                   f'stroke="{OUTLINE}" stroke-width="20" stroke-linecap="round"/>')
        out.append(f'<path d="M{x} 70 L{x - 46} {h - 6} M{x} 70 L{x + 46} {h - 6}" '
                   f'stroke="#5d6268" stroke-width="11" stroke-linecap="round"/>')
    out.append(f'<rect x="40" y="54" width="{w - 80}" height="28" rx="6" fill="#5d6268" '
               f'stroke="{OUTLINE}" stroke-width="5"/>')
    for x in (170, 320, 470):
        out.append(f'<rect x="{x - 9}" y="70" width="18" height="70" fill="#464b51" '
                   f'stroke="{OUTLINE}" stroke-width="4"/>')
        out.append(f'<circle cx="{x}" cy="220" r="70" fill="url(#plate)" stroke="{OUTLINE}" '
                   f'stroke-width="6"/>')
        out.append(f'<circle cx="{x}" cy="220" r="58" fill="none" stroke="#c9c4b8" '
                   f'stroke-width="3"/>')
        for k in range(6):  # grey splashes of earlier hits
            a = (k * 67 + x) % 360 * math.pi / 180
            rr = 16 + (k * 13 % 34)
            out.append(f'<circle cx="{x + rr * math.cos(a):.0f}" cy="{220 + rr * math.sin(a):.0f}" '
                       f'r="{4 + k % 3}" fill="#8d8a83" opacity="0.55"/>')
    return svg(w, h, "\n".join(out), defs)


def hole():
    """A bullet hole: a dark core in a torn, lighter rim."""
    defs = radial("core", [(0, "#000000", 1), (70, "#0d0c0b", 1), (100, "#2c2926", 1)])
    rim = []
    for k in range(14):
        a = k / 14 * 2 * math.pi
        r = 27 + (5 if k % 2 else 0) + (k * 7 % 3)
        rim.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    body = [f'<path d="{poly(rim)}" fill="#d8ccb0" opacity="0.85"/>',
            '<circle cx="32" cy="32" r="22" fill="#6b6257" opacity="0.9"/>',
            '<circle cx="32" cy="32" r="17" fill="url(#core)"/>']
    return svg(64, 64, "\n".join(body), defs)


# ---- What the shooter holds and sees -----------------------------------------------------------

def reticle():
    body = []
    for color, width in [("#ffffff", 9), ("#151515", 4)]:
        body.append(f'<circle cx="100" cy="100" r="62" fill="none" stroke="{color}" '
                    f'stroke-width="{width - 2}" opacity="0.85"/>')
        body.append(f'<path d="M100 14 V74 M100 126 V186 M14 100 H74 M126 100 H186" '
                    f'stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')
    body.append('<circle cx="100" cy="100" r="7" fill="#ff2a1c" stroke="#ffffff" stroke-width="2"/>')
    return svg(200, 200, "\n".join(body))


def hand():
    """A right hand on a revolver's grip, drawn in the revolver pictures' pixels about the grip's
    pivot, which stands at (200, 240) here; the forearm goes off down to the left."""
    skin = linear("skin", [(0, "#f2c8a2", 1), (100, "#d7a077", 1)])
    shade = linear("shade", [(0, "#d39a71", 1), (100, "#b87d56", 1)])
    sleeve = linear("sleeve", [(0, "#39414d", 1), (100, "#232831", 1)], x2="100%", y2="0%")
    defs = skin + shade + sleeve
    ox, oy = 200, 240

    def p(d):
        return f'translate({ox},{oy})'

    out = [f'<g transform="{p(0)}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round">']
    # Forearm in its sleeve, then the cuff.
    out.append('<path d="M-40 60 C-70 140 -120 220 -200 300 L-330 300 L-330 180 '
               'C-240 160 -160 120 -110 40 Z" fill="url(#sleeve)"/>')
    out.append('<path d="M-64 70 C-90 130 -130 170 -170 200 L-200 150 C-160 126 -126 96 -100 40 Z" '
               'fill="#4a5361"/>')
    # The back of the hand over the grip, the web high on the backstrap.
    out.append('<path d="M-70 -96 C-40 -112 20 -104 60 -92 C86 -60 92 -10 84 40 C76 90 40 118 '
               '-10 120 C-60 122 -96 96 -104 40 C-110 -10 -100 -70 -70 -96 Z" fill="url(#skin)"/>')
    out.append('<path d="M-60 -40 C-30 -30 10 -30 40 -44" fill="none" stroke="#b4795a" '
               'stroke-width="4"/>')
    # Three fingers round the front strap, below the trigger guard.
    for k, y in enumerate([-12, 34, 78]):
        out.append(f'<path d="M40 {y} C70 {y - 8} 104 {y - 4} 112 {y + 14} C118 {y + 30} 100 '
                   f'{y + 42} 76 {y + 42} C56 {y + 42} 40 {y + 36} 34 {y + 26} Z" '
                   f'fill="url(#shade)"/>')
        out.append(f'<path d="M92 {y + 4} C98 {y + 14} 98 {y + 26} 92 {y + 34}" fill="none" '
                   f'stroke="#9c6546" stroke-width="3"/>')
    # The index finger on the trigger.
    out.append('<path d="M36 -70 C70 -80 104 -72 118 -52 C126 -38 120 -24 106 -26 C96 -40 76 -46 '
               '46 -40 Z" fill="url(#skin)"/>')
    # The thumb along the frame.
    out.append('<path d="M-70 -96 C-30 -128 40 -130 120 -118 C140 -114 146 -96 134 -88 '
               'C90 -86 30 -86 -20 -72 Z" fill="url(#skin)"/>')
    out.append('<path d="M104 -114 C112 -108 114 -98 108 -92" fill="none" stroke="#b4795a" '
               'stroke-width="3"/>')
    out.append('</g>')
    return svg(420, 560, "\n".join(out), defs)


def flash():
    """A muzzle flash blowing to the right from its left middle."""
    defs = radial("core", [(0, "#ffffff", 1), (35, "#fff3b0", 1), (70, "#ffb22e", 0.9),
                           (100, "#ff6a00", 0)], cx="20%", cy="50%", r="60%")
    star = []
    for k in range(18):
        a = (k / 18 - 0.5) * math.pi * 1.1
        r = (230 if k % 2 == 0 else 110) * (0.55 + 0.45 * math.cos(a))
        star.append((30 + r * math.cos(a), 80 + r * math.sin(a) * 0.55))
    body = [f'<path d="{poly(star)}" fill="#ffcf4a" opacity="0.9"/>',
            '<ellipse cx="110" cy="80" rx="120" ry="46" fill="url(#core)"/>',
            '<ellipse cx="70" cy="80" rx="54" ry="24" fill="#ffffff" opacity="0.9"/>']
    return svg(280, 160, "\n".join(body), defs)


# ---- The joystick and the buttons ---------------------------------------------------------------

def joystick_base():
    defs = radial("well", [(0, "#000000", 0.15), (80, "#000000", 0.35), (100, "#000000", 0.5)])
    body = ['<circle cx="128" cy="128" r="120" fill="url(#well)" stroke="#f5e6c4" '
            'stroke-width="6" stroke-opacity="0.7"/>',
            '<circle cx="128" cy="128" r="70" fill="none" stroke="#f5e6c4" stroke-width="3" '
            'stroke-opacity="0.35"/>']
    for a in range(0, 360, 90):
        body.append(f'<path d="M128 22 L144 42 L112 42 Z" fill="#f5e6c4" opacity="0.75" '
                    f'transform="rotate({a} 128 128)"/>')
    return svg(256, 256, "\n".join(body), defs)


def joystick_knob():
    defs = radial("knob", [(0, "#f3d98b", 1), (55, "#b88a2c", 1), (100, "#6e4f12", 1)],
                  cx="38%", cy="34%", r="70%")
    body = ['<circle cx="128" cy="128" r="118" fill="url(#knob)" stroke="#2b1d14" stroke-width="8"/>',
            '<circle cx="128" cy="128" r="78" fill="none" stroke="#2b1d14" stroke-width="4" '
            'opacity="0.5"/>',
            '<ellipse cx="100" cy="92" rx="38" ry="24" fill="#ffffff" opacity="0.35"/>']
    return svg(256, 256, "\n".join(body), defs)


BUTTON_DEFS = (radial("face", [(0, "#5a4030", 1), (65, "#2b1d14", 1), (100, "#160e09", 1)],
                      cx="40%", cy="35%", r="70%")
               + linear("brass", [(0, "#f3d98b", 1), (55, "#b88a2c", 1), (100, "#6e4f12", 1)],
                        x2="100%", y2="100%"))
INK = "#f5e6c4"


def button(symbol):
    body = ['<circle cx="80" cy="80" r="76" fill="url(#brass)"/>',
            '<circle cx="80" cy="80" r="66" fill="url(#face)"/>',
            f'<g fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" '
            f'stroke-linejoin="round">{symbol}</g>']
    return svg(160, 160, "\n".join(body), BUTTON_DEFS)


def magnifier(plus):
    bar = '<path d="M54 70 H86"/>' + ('<path d="M70 54 V86"/>' if plus else "")
    return button('<circle cx="70" cy="70" r="30"/><path d="M92 92 L118 118" stroke-width="12"/>'
                  + bar)


def tilt_button():
    # A phone tipped to one side between two curved arrows.
    return button('<rect x="60" y="38" width="40" height="84" rx="8" transform="rotate(-20 80 80)"/>'
                  '<path d="M36 58 C28 74 28 90 38 106" stroke-width="6"/>'
                  '<path d="M30 98 L38 108 L48 100" stroke-width="6"/>'
                  '<path d="M124 102 C132 86 132 70 122 54" stroke-width="6"/>'
                  '<path d="M130 62 L122 52 L112 60" stroke-width="6"/>')


def restart_button():
    return button('<path d="M112 66 A36 36 0 1 0 116 88"/><path d="M116 44 L114 68 L92 64"/>')


def cylinder_button():
    # A revolver's cylinder seen from its face: the classic flow's wheel of revolvers.
    holes = "".join(
        f'<circle cx="{80 + 28 * math.cos(a):.1f}" cy="{80 + 28 * math.sin(a):.1f}" r="9" '
        f'stroke-width="5"/>' for a in [k * math.pi / 3 for k in range(6)])
    return button('<circle cx="80" cy="80" r="46" stroke-width="6"/>' + holes)


def step_button():
    # An arrow to the right; the range turns it for each of the eight ways.
    return button('<path d="M58 50 L92 80 L58 110" stroke-width="12"/>')


def dpad_base():
    defs = radial("pad", [(0, "#2b1d14", 0.55), (100, "#160e09", 0.75)])
    return svg(300, 300, '<circle cx="150" cy="150" r="146" fill="url(#pad)" stroke="#b88a2c" '
               'stroke-width="6"/>', defs)


def ball():
    defs = radial("ball", [(0, "#ffe9a8", 1), (50, "#d9a63a", 1), (100, "#7a5512", 1)],
                  cx="38%", cy="34%", r="70%")
    return svg(80, 80, '<circle cx="40" cy="40" r="36" fill="url(#ball)" stroke="#2b1d14" '
               'stroke-width="4"/>', defs)


def main():
    os.makedirs(ART, exist_ok=True)
    pictures = {
        "backdrop.svg": backdrop(),
        "target_rings.svg": rings_target(),
        "target_silhouette.svg": silhouette_target(),
        "steel_plates.svg": steel_rack(),
        "hole.svg": hole(),
        "reticle.svg": reticle(),
        "hand.svg": hand(),
        "flash.svg": flash(),
        "joystick_base.svg": joystick_base(),
        "joystick_knob.svg": joystick_knob(),
        "btn_zoom_in.svg": magnifier(True),
        "btn_zoom_out.svg": magnifier(False),
        "btn_tilt.svg": tilt_button(),
        "btn_restart.svg": restart_button(),
        "btn_classic.svg": cylinder_button(),
        "btn_step.svg": step_button(),
        "dpad.svg": dpad_base(),
        "ball.svg": ball(),
    }
    for name, text in pictures.items():
        with open(os.path.join(ART, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
