#!/usr/bin/env python3
"""Draws the simulated ad network's test creatives into assets/ads/.

    scripts/make_ad_creatives.py            # writes assets/ads/test_*.png

The desktop shows these where a real network would show its ads: the full-screen formats
(interstitial, rewarded video, app open) at 880 x 448, the banner at the standard 728 x 90. Each says
plainly that it is a test ad and which format it is, the way the real SDKs' test modes label theirs,
so nobody mistakes a screenshot for a live campaign.

Everything is drawn from the signed distance functions of scripts/picturekit.py, the lettering
in a small stroke font of rounded capsules defined below, each shape painted only over its own
bounding box so the large pictures take seconds. Python's standard library only.
"""

import math
import os

from picturekit import Picture, box, circle, polygon, segment

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "ads")

def gradient(top, bottom, h):
    def fn(x, y):
        t = y / h
        return (*(a + (b - a) * t for a, b in zip(top, bottom)), 1.0)

    return fn


# ---------------------------------------------------------------------------------------------
# The stroke font: capitals and digits as polylines on a 4 x 6 grid (y down, 6 on the baseline),
# drawn as capsules so every joint and end is round.


def arc(cx, cy, rx, ry, a0, a1, steps=14):
    """Points along an ellipse from angle a0 to a1 (degrees, counter-clockwise as seen: y down)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


O_RING = arc(2, 3, 2, 3, 0, 360, 24)
P_BOWL = [(0, 6), (0, 0), (2.4, 0)] + arc(2.4, 1.6, 1.6, 1.6, 90, -90) + [(0, 3.2)]

GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 3), (0, 0), (2.4, 0)] + arc(2.4, 1.5, 1.4, 1.5, 90, -90) + [(0, 3)],
          [(0, 3), (0, 6), (2.4, 6)] + arc(2.4, 4.5, 1.6, 1.5, -90, 90) + [(0, 3)]],
    "C": [arc(2, 3, 2, 3, 40, 320, 20)],
    "D": [[(0, 0), (0, 6)], [(0, 0), (1.6, 0)] + arc(1.6, 3, 2.4, 3, 90, -90) + [(0, 6)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [arc(2, 3, 2, 3, 40, 360, 20) + [(2.2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "J": [[(4, 0)] + arc(2, 4, 2, 2, 0, -180)],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.8)], [(1.4, 2.5), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.6), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [O_RING],
    "P": [P_BOWL],
    "Q": [O_RING, [(2.6, 4.4), (4.2, 6.2)]],
    "R": [P_BOWL, [(2, 3.2), (4, 6)]],
    "S": [arc(2, 1.5, 1.9, 1.5, 25, 270) + arc(2, 4.5, 2, 1.5, 90, -155)[1:]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0)] + arc(2, 4, 2, 2, 180, 360) + [(4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [arc(2, 3, 1.8, 3, 0, 360, 24), [(0.9, 4.6), (3.1, 1.4)]],
    "1": [[(0.8, 1.2), (2, 0), (2, 6)], [(0.8, 6), (3.2, 6)]],
    "2": [arc(2, 1.8, 2, 1.8, 165, -35) + [(0, 6), (4, 6)]],
    "3": [arc(2, 1.5, 1.8, 1.5, 155, -90) + arc(2, 4.5, 2, 1.5, 90, -155)[1:]],
    "4": [[(3, 6), (3, 0), (0, 4.2), (4, 4.2)]],
    "5": [[(3.8, 0), (0.4, 0), (0.2, 2.8)] + arc(1.9, 4.1, 2.1, 1.9, 125, -150)],
    "6": [[(3.4, 0.2), (1.4, 1.6), (0.1, 4)] + arc(2, 4.2, 1.9, 1.8, 180, 540, 24)],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [arc(2, 1.5, 1.7, 1.5, 0, 360, 20), arc(2, 4.5, 2, 1.5, 0, 360, 20)],
    "9": [arc(2, 1.8, 1.9, 1.8, 0, 360, 24), [(3.9, 1.8), (3.7, 3.8), (2.4, 6)]],
    "-": [[(0.6, 3.2), (3.4, 3.2)]],
    " ": [],
}
NARROW = {"I": 2.4, "1": 3.2, " ": 2.6, "-": 3.0}  # advance in grid units, others 4 + gap
GAP = 1.5


def text_width(s, height):
    u = height / 6
    return sum((NARROW.get(c, 4) + GAP) * u for c in s) - GAP * u


def text(p, s, x, y, height, colour, align="left", weight=0.16, shadow=None):
    """Draws s with its top at y; x is its left edge, centre or right edge by align. weight is the
    stroke's half-width as a share of the height."""
    u = height / 6
    half = weight * height
    w = text_width(s, height)
    pen = x - (w / 2 if align == "center" else w if align == "right" else 0)
    for c in s:
        lines = GLYPHS[c]
        ox = pen + (u * (NARROW[c] - 4) / 2 if c in NARROW and lines else 0)  # narrow glyphs centred
        segs = [(ox + ax * u, y + ay * u, ox + bx * u, y + by * u)
                for line in lines for (ax, ay), (bx, by) in zip(line, line[1:])]
        if segs:
            xs = [v for s4 in segs for v in (s4[0], s4[2])]
            ys = [v for s4 in segs for v in (s4[1], s4[3])]
            bounds = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)

            def sdf(px, py, segs=segs):
                return min(segment(px, py, *s4) for s4 in segs) - half

            if shadow:
                dx, dy, rgba, soft = shadow
                p.paint(lambda px, py: sdf(px - dx, py - dy), rgba,
                        (bounds[0] + dx, bounds[1] + dy, bounds[2] + dx, bounds[3] + dy), soft)
            p.paint(sdf, colour, bounds)
        pen += (NARROW.get(c, 4) + GAP) * u


# ---------------------------------------------------------------------------------------------
# The creatives

YELLOW = (1.0, 0.8, 0.12, 1.0)
INK = (0.08, 0.09, 0.13, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (2, 4, (0, 0, 0, 0.45), 4)


def test_badge(p, x, y, height):
    """The yellow "TEST AD" label with its top left corner at (x, y)."""
    th = height * 0.56
    w = text_width("TEST AD", th) + height * 0.9
    p.paint(lambda px, py: box(px, py - 4, x + w / 2, y + height / 2, w / 2, height / 2, height * 0.28),
            (0, 0, 0, 0.35), (x, y, x + w, y + height + 4), soft=5)
    p.paint(lambda px, py: box(px, py, x + w / 2, y + height / 2, w / 2, height / 2, height * 0.28), YELLOW,
            (x, y, x + w, y + height))
    text(p, "TEST AD", x + w / 2, y + (height - th) / 2, th, INK, "center", weight=0.13)
    return w


def stripes(p, alpha):
    """Faint diagonal stripes across the picture."""
    def sdf(x, y):
        t = (x + y) % 64
        return abs(t - 32) - 12

    p.paint(sdf, (1, 1, 1, alpha))


def hills(p, colours, base):
    """Rolling hills along the bottom of the picture, far ones first."""
    for i, colour in enumerate(colours):
        amp, freq, phase, level = 18 + 6 * i, 0.008 + 0.003 * i, 1.7 * i, base + 26 * i

        def sdf(x, y, amp=amp, freq=freq, phase=phase, level=level):
            return (level + amp * math.sin(x * freq + phase)) - y

        p.paint(sdf, colour, (0, level - amp - 2, p.w, p.h))


def corner_frame(p, colour):
    """A thin inset frame with a notch at each corner: the picture's edge, seen on any background."""
    m = 10

    def sdf(x, y):
        return abs(box(x, y, p.w / 2, p.h / 2, p.w / 2 - m, p.h / 2 - m, 18)) - 1.5

    p.paint(sdf, colour)


def full_screen(name, title, subtitle, top, bottom, hill_colours, emblem):
    w, h = 880, 448
    p = Picture(w, h)
    p.fill(gradient(top, bottom, h))
    stripes(p, 0.05)
    p.paint(lambda x, y: circle(x, y, 770, 96, 56), (1.0, 0.92, 0.6, 0.9), (714, 40, 826, 152))
    p.paint(lambda x, y: circle(x, y, 770, 96, 90), (1.0, 0.92, 0.6, 0.25), (680, 6, 860, 186), soft=40)
    hills(p, hill_colours, h - 110)
    emblem(p)
    test_badge(p, 36, 34, 64)
    size = min(64, 64 * (w - 140) / text_width(title, 64))  # long titles are made smaller to fit
    text(p, title, w / 2, 182 - size / 2, size, WHITE, "center", shadow=SHADOW)
    text(p, subtitle, w / 2, 246, 26, (0.92, 0.95, 1.0, 1.0), "center", weight=0.14, shadow=(1, 2, (0, 0, 0, 0.4), 3))
    corner_frame(p, (1, 1, 1, 0.55))
    p.save(os.path.join(OUT, name + ".png"))


def no_emblem(p):
    pass


def play_emblem(p):
    """A play button in a ring: the rewarded format is a video."""
    cx, cy = 440, 350
    p.paint(lambda x, y: circle(x, y, cx, cy + 3, 46), (0, 0, 0, 0.35), (cx - 50, cy - 46, cx + 50, cy + 52), soft=6)
    p.paint(lambda x, y: circle(x, y, cx, cy, 46), WHITE, (cx - 48, cy - 48, cx + 48, cy + 48))
    p.paint(lambda x, y: polygon(x, y, [(cx - 14, cy - 22), (cx - 14, cy + 22), (cx + 24, cy)]) - 2,
            (0.62, 0.16, 0.55, 1), (cx - 18, cy - 26, cx + 28, cy + 26))


def banner():
    w, h = 728, 90
    p = Picture(w, h)
    p.fill(gradient((0.97, 0.97, 0.99), (0.86, 0.89, 0.95), h))
    p.paint(lambda x, y: box(x, y, 4, h / 2, 4, h / 2), (0.95, 0.6, 0.15, 1))  # the orange edge of our ads
    bw = test_badge(p, 22, 18, 54)
    text(p, "BANNER 728 X 90", 22 + bw + 22, 34, 22, (0.16, 0.2, 0.32, 1), "left", weight=0.14)
    # An "open" pill on the right, as a banner's call to action.
    cx, cy, hw, hh = w - 70, h / 2, 50, 22
    p.paint(lambda x, y: box(x, y, cx, cy, hw, hh, hh), (0.16, 0.45, 0.85, 1), (cx - hw, cy - hh, cx + hw, cy + hh))
    text(p, "OPEN", cx, cy - 10, 20, WHITE, "center", weight=0.14)
    p.paint(lambda x, y: abs(box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1)) - 0.75, (0.55, 0.6, 0.7, 1))
    p.save(os.path.join(OUT, "test_banner.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    full_screen("test_interstitial", "INTERSTITIAL", "SIMULATED AD NETWORK",
                (0.14, 0.5, 0.82), (0.05, 0.16, 0.4),
                [(0.18, 0.45, 0.35, 1), (0.14, 0.38, 0.24, 1), (0.1, 0.3, 0.17, 1)], no_emblem)
    full_screen("test_rewarded", "REWARDED VIDEO", "WATCH TO THE END FOR A REWARD",
                (0.62, 0.24, 0.66), (0.2, 0.07, 0.3),
                [(0.42, 0.2, 0.45, 1), (0.33, 0.14, 0.37, 1), (0.25, 0.09, 0.3, 1)], play_emblem)
    full_screen("test_app_open", "APP OPEN", "SIMULATED AD NETWORK",
                (0.1, 0.62, 0.56), (0.03, 0.24, 0.25),
                [(0.12, 0.45, 0.38, 1), (0.08, 0.36, 0.3, 1), (0.05, 0.28, 0.22, 1)], no_emblem)
    banner()
    names = sorted(n for n in os.listdir(OUT) if n.endswith(".png"))
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n in names)
    print(f"assets/ads: {len(names)} pictures, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
