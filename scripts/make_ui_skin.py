#!/usr/bin/env python3
"""Draws the game's UI skin into assets/ui/: panels, buttons, icons, the coin, the title logo.

    scripts/make_ui_skin.py                 # writes assets/ui/*.png and assets/ui/skin.json

Every picture is drawn here from the signed distance functions of scripts/picturekit.py (rounded
boxes, capsules, circles, arcs, polygons) with one pixel of antialiasing at the edge, so nothing is
taken from a font or an image anywhere. Icons are white on transparent, to be tinted by the widget's
colour; the coin, the heart and the star carry their own colours. Panels and buttons are nine-slice
pictures: skin.json gives the border (in pixels) that keeps its size when the picture is stretched.
Python's standard library only.
"""

import json
import math
import os

from picturekit import Picture, box, capsule, circle, cut, polygon, ring_arc, union

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "ui")

WHITE = (1.0, 1.0, 1.0, 1.0)
S = 128  # icon size
C = S / 2


def icon(name, sdf):
    p = Picture(S, S)
    p.paint(sdf, WHITE)
    p.save(os.path.join(OUT, "icon_" + name + ".png"))


def gear(x, y):
    a = math.atan2(y - C, x - C)
    teeth = 0.5 + 0.5 * math.copysign(1, math.cos(8 * a))  # eight square-ish teeth
    outer = 38 + 10 * teeth
    d = math.hypot(x - C, y - C) - outer
    return cut(d, circle(x, y, C, C, 16))


def speaker(x, y):
    return union(box(x, y, 34, C, 12, 16, 3), polygon(x, y, [(40, C - 16), (66, C - 36), (66, C + 36), (40, C + 16)]))


def note(x, y):
    return union(circle(x, y, 44, 92, 15), circle(x, y, 88, 82, 15), capsule(x, y, 56, 92, 56, 30, 5),
                 capsule(x, y, 100, 82, 100, 22, 5), polygon(x, y, [(51, 26), (105, 16), (105, 34), (51, 44)]))


def slash(x, y):
    return capsule(x, y, 22, 22, 106, 106, 7)


ICONS = {
    "play": lambda x, y: polygon(x, y, [(42, 26), (42, 102), (104, 64)]) - 4,
    "pause": lambda x, y: union(box(x, y, 44, C, 11, 38, 5), box(x, y, 84, C, 11, 38, 5)),
    "home": lambda x, y: cut(union(polygon(x, y, [(C, 14), (116, 60), (12, 60)]) - 3, box(x, y, C, 84, 32, 28, 3),
                                   box(x, y, 92, 30, 7, 16, 2)), box(x, y, C, 98, 10, 16, 3)),
    "restart": lambda x, y: union(ring_arc(x, y, C, C + 4, 36, 14, math.radians(-200), math.radians(70)),
                                  polygon(x, y, [(68, 10), (96, 32), (66, 50)])),
    "next": lambda x, y: union(polygon(x, y, [(22, 28), (22, 100), (66, 64)]) - 2,
                               polygon(x, y, [(62, 28), (62, 100), (106, 64)]) - 2),
    "back": lambda x, y: union(polygon(x, y, [(20, C), (62, 22), (62, 106)]) - 3, box(x, y, 80, C, 28, 12, 4)),
    "forward": lambda x, y: union(polygon(x, y, [(108, C), (66, 22), (66, 106)]) - 3, box(x, y, 48, C, 28, 12, 4)),
    "close": lambda x, y: union(capsule(x, y, 30, 30, 98, 98, 11), capsule(x, y, 98, 30, 30, 98, 11)),
    "check": lambda x, y: union(capsule(x, y, 24, 66, 52, 94, 11), capsule(x, y, 52, 94, 104, 36, 11)),
    "settings": gear,
    "sound": lambda x, y: union(speaker(x, y), ring_arc(x, y, 66, C, 22, 9, -0.9, 0.9),
                                ring_arc(x, y, 66, C, 40, 9, -0.9, 0.9)),
    "sound_off": lambda x, y: union(speaker(x, y), capsule(x, y, 80, 48, 108, 80, 6), capsule(x, y, 108, 48, 80, 80, 6)),
    "music": note,
    "music_off": lambda x, y: union(cut(note(x, y), capsule(x, y, 22, 22, 106, 106, 13)), slash(x, y)),
    "share": lambda x, y: union(circle(x, y, 94, 30, 15), circle(x, y, 34, C, 15), circle(x, y, 94, 98, 15),
                                capsule(x, y, 34, C, 94, 30, 6), capsule(x, y, 34, C, 94, 98, 6)),
    "more_games": lambda x, y: union(*(box(x, y, cx, cy, 20, 20, 7) for cx in (40, 88) for cy in (40, 88))),
    "video": lambda x, y: union(cut(box(x, y, 54, C, 40, 30, 8), polygon(x, y, [(42, 46), (42, 82), (70, 64)])),
                                polygon(x, y, [(98, C - 6), (120, 40), (120, 88), (98, C + 6)])),
    "lock": lambda x, y: union(box(x, y, C, 82, 36, 28, 6), ring_arc(x, y, C, 52, 22, 11, 0, math.pi)),
    "flag": lambda x, y: union(capsule(x, y, 34, 16, 34, 114, 6), polygon(x, y, [(38, 18), (106, 36), (38, 62)])),
    "star_outline": lambda x, y: abs(star(x, y)) - 4,
}


def star(x, y, r=52, inner=0.45):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * inner
        pts.append((C + rr * math.cos(a), C + 4 + rr * math.sin(a)))
    return polygon(x, y, pts)


def heart(x, y):
    return union(circle(x, y, 44, 48, 26), circle(x, y, 84, 48, 26), polygon(x, y, [(20, 58), (108, 58), (C, 112)]))


def coloured(name, sdf, top, bottom, rim):
    p = Picture(S, S)
    p.paint(lambda x, y: sdf(x, y - 3), (0, 0, 0, 0.35), soft=6)  # a soft drop shadow
    p.paint(sdf, rim)
    p.shade(lambda x, y: sdf(x, y) + 5, lambda x, y: (*(t + (b - t) * (y / S) for t, b in zip(top, bottom)), 1.0))
    p.paint(lambda x, y: union(sdf(x, y) + 5, 0) if False else max(sdf(x, y) + 5, y - 50),
            (1, 1, 1, 0.25))  # a highlight on the upper part
    p.save(os.path.join(OUT, name + ".png"))


def coin():
    p = Picture(S, S)
    p.paint(lambda x, y: circle(x, y, C, C + 3, 54), (0, 0, 0, 0.35), soft=6)
    p.paint(lambda x, y: circle(x, y, C, C, 54), (0.72, 0.45, 0.05, 1))
    p.shade(lambda x, y: circle(x, y, C, C, 46),
            lambda x, y: (1.0, 0.84 - 0.25 * (y / S), 0.2, 1.0))
    p.paint(lambda x, y: abs(circle(x, y, C, C, 38)) - 2.5, (0.8, 0.55, 0.08, 1))
    # A horseshoe stamped on the face.
    p.paint(lambda x, y: union(ring_arc(x, y, C, C - 2, 20, 9, math.radians(-40), math.radians(220))),
            (0.78, 0.5, 0.06, 1))
    p.paint(lambda x, y: max(circle(x, y, C - 18, C - 22, 30), -circle(x, y, C - 8, C - 12, 30)),
            (1, 1, 1, 0.5))  # glint
    p.save(os.path.join(OUT, "coin.png"))


# Nine-slice pieces: white, tinted by the widget.


def nine_slice(name, size, radius, body, extras=None):
    p = Picture(size, size)
    body(p, size, radius)
    p.save(os.path.join(OUT, name + ".png"))
    return {"border": radius + (extras or 0)}


def panel_body(p, n, r):
    pad = 12
    p.paint(lambda x, y: box(x, y, n / 2, n / 2 + 4, n / 2 - pad, n / 2 - pad, r), (0, 0, 0, 0.45), soft=10)
    p.paint(lambda x, y: box(x, y, n / 2, n / 2, n / 2 - pad, n / 2 - pad, r), (1, 1, 1, 1))
    p.paint(lambda x, y: abs(box(x, y, n / 2, n / 2, n / 2 - pad - 3, n / 2 - pad - 3, r - 3)) - 1,
            (0.85, 0.85, 0.88, 1))


def button_body(p, n, r):
    pad = 6
    # The darker lip below gives the button its depth; the face is lighter at the top.
    p.paint(lambda x, y: box(x, y, n / 2, n / 2 + 4, n / 2 - pad, n / 2 - pad - 2, r), (0.55, 0.55, 0.6, 1))
    p.shade(lambda x, y: box(x, y, n / 2, n / 2, n / 2 - pad, n / 2 - pad - 2, r),
            lambda x, y: (1.0, 1.0, 1.0, 1.0) if y < n / 2 else (0.9, 0.9, 0.92, 1.0))
    p.paint(lambda x, y: max(box(x, y, n / 2, n / 2, n / 2 - pad - 4, n / 2 - pad - 6, r - 4), y - n * 0.42),
            (1, 1, 1, 0.35))


def button_pressed_body(p, n, r):
    pad = 6
    p.shade(lambda x, y: box(x, y, n / 2, n / 2 + 3, n / 2 - pad, n / 2 - pad - 2, r),
            lambda x, y: (0.82, 0.82, 0.85, 1.0))


def round_body(p, n, r):
    p.paint(lambda x, y: circle(x, y, n / 2, n / 2 + 4, n / 2 - 6), (0.55, 0.55, 0.6, 1))
    p.shade(lambda x, y: circle(x, y, n / 2, n / 2, n / 2 - 6),
            lambda x, y: (1.0, 1.0, 1.0, 1.0) if y < n / 2 else (0.9, 0.9, 0.92, 1.0))


# ---------------------------------------------------------------------------------------------
# The title: GALLOP in rounded strokes, gold with a dark outline and a shadow.


def letters(x, y):
    w = 14  # stroke half-width
    shapes = []
    # G
    shapes.append(ring_arc(x, y, 80, 96, 52, 2 * w, math.radians(20), math.radians(330)))
    shapes.append(capsule(x, y, 84, 104, 128, 104, w))
    shapes.append(capsule(x, y, 128, 104, 128, 138, w))
    # A
    shapes.append(capsule(x, y, 168, 148, 206, 40, w))
    shapes.append(capsule(x, y, 206, 40, 244, 148, w))
    shapes.append(capsule(x, y, 184, 112, 228, 112, w))
    # L L
    for ox in (282, 372):
        shapes.append(capsule(x, y, ox, 40, ox, 148, w))
        shapes.append(capsule(x, y, ox, 148, ox + 56, 148, w))
    # O
    shapes.append(abs(math.hypot((x - 510) / 1.0, (y - 94) / 1.04) - 52) - w)
    # P
    shapes.append(capsule(x, y, 596, 40, 596, 148, w))
    shapes.append(ring_arc(x, y, 626, 72, 32, 2 * w, math.radians(-90), math.radians(90)))
    shapes.append(capsule(x, y, 596, 40, 626, 40, w))
    shapes.append(capsule(x, y, 596, 104, 626, 104, w))
    return min(shapes)


def logo():
    p = Picture(700, 190)
    p.paint(lambda x, y: letters(x - 6, y - 8) - 6, (0, 0, 0, 0.4), soft=8)
    p.paint(lambda x, y: letters(x, y) - 6, (0.25, 0.12, 0.03, 1))
    p.shade(lambda x, y: letters(x, y),
            lambda x, y: (1.0, 0.88 - 0.35 * ((y - 30) / 130), 0.25 - 0.15 * ((y - 30) / 130), 1.0))
    p.paint(lambda x, y: max(letters(x, y) + 4, y - 70), (1, 1, 1, 0.35))
    p.save(os.path.join(OUT, "logo.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    skin = {"nineSlice": {}, "icons": sorted(ICONS) + ["coin", "heart", "star"]}
    skin["nineSlice"]["panel"] = nine_slice("panel", 128, 28, panel_body, extras=12)
    skin["nineSlice"]["button"] = nine_slice("button", 96, 26, button_body, extras=6)
    skin["nineSlice"]["button_pressed"] = nine_slice("button_pressed", 96, 26, button_pressed_body, extras=6)
    skin["nineSlice"]["round_button"] = nine_slice("round_button", 96, 44, round_body, extras=4)
    for name, sdf in ICONS.items():
        icon(name, sdf)
    coin()
    coloured("heart", heart, (1.0, 0.35, 0.35), (0.8, 0.08, 0.12), (0.45, 0.02, 0.05, 1))
    coloured("star", star, (1.0, 0.92, 0.35), (1.0, 0.65, 0.05), (0.55, 0.3, 0.02, 1))
    logo()
    with open(os.path.join(OUT, "skin.json"), "w") as f:
        json.dump(skin, f, indent=4)
        f.write("\n")
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n in os.listdir(OUT))
    print(f"assets/ui: {len(os.listdir(OUT))} files, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
