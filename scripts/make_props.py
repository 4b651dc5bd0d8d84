#!/usr/bin/env python3
"""Writes the scenery and course pieces as static glTF 2.0 binaries into assets/models/.

    scripts/make_props.py              # writes assets/models/Pine.glb, Oak.glb, Rock.glb, ...
                                       # and the far versions Pine.far.glb, Oak.far.glb, ...

Each piece stands on y = 0 at its origin, +Z forward (along the track for pieces that cross it),
metres, vertex-coloured like the horses. A level places many copies of each, so they stay low in
triangles. Course pieces are drawn to be told apart at a glance: a hurdle is striped red and white
poles on wings (jump it), a block is a stack of golden hay bales (ride round it), a checkpoint is a
blue arch with flags, the finish a chequered gate. Python's standard library only.
"""

import math
import os
import random

from modelkit import Mesh, Writer, mix_colour, primitive, save_glb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "models")

WOOD = (0.45, 0.3, 0.17)
WOOD_DARK = (0.3, 0.19, 0.1)
BARK = (0.33, 0.22, 0.14)
WHITE = (0.95, 0.95, 0.93)
RED = (0.82, 0.12, 0.1)
BLUE = (0.13, 0.36, 0.78)
HAY = (0.86, 0.7, 0.32)
HAY_DARK = (0.66, 0.5, 0.2)
GOLD = (1.0, 0.8, 0.18)
GOLD_DARK = (0.75, 0.5, 0.05)
BLACK = (0.08, 0.08, 0.09)


# Tube ends nobody sees stay open: a foot in the ground, a trunk's top inside its crown, the pinhole at
# the point of a cone or a leafy ball. A level places hundreds of these pieces.
OPEN = (False, False)


def jitter(rng, c, amount=0.06):
    f = 1.0 + rng.uniform(-amount, amount)
    return tuple(min(1.0, v * f) for v in c)


def pine(rng):
    m = Mesh()
    # The trunks, bushes and rocks reach a little under their origin: a foot that stays in the ground
    # when the piece stands on a slope (make_gameplay_scenes.py puts it at the highest ground under it).
    m.tube([(0, -0.3, 0), (0, 1.2, 0), (0, 2.0, 0)], [(0.18, 0.18), (0.14, 0.14), (0.1, 0.1)], lambda i: [(0, 1.0)],
           lambda i, a, p: jitter(rng, BARK), sides=7, up=(0, 0, 1), caps=OPEN)
    greens = [(0.12, 0.36, 0.16), (0.15, 0.42, 0.18), (0.19, 0.48, 0.2)]
    for k, (y, r, h) in enumerate(((1.2, 1.5, 2.2), (2.4, 1.15, 1.9), (3.5, 0.8, 1.7))):
        m.tube([(0, y, 0), (0, y + 0.15, 0), (0, y + h, 0)], [(r * 0.9, r * 0.9), (r, r), (0.02, 0.02)],
               lambda i: [(0, 1.0)], lambda i, a, p, k=k: jitter(rng, mix_colour(greens[k], (0.05, 0.2, 0.08),
                                                                                 0.4 if i == 0 else 0.0), 0.1),
               sides=9, up=(0, 0, 1), caps=(True, False))
    return m


def oak(rng):
    m = Mesh()
    m.tube([(0, -0.3, 0), (0, 1.5, 0), (0.1, 2.6, 0)], [(0.26, 0.26), (0.2, 0.2), (0.14, 0.14)], lambda i: [(0, 1.0)],
           lambda i, a, p: jitter(rng, BARK), sides=7, up=(0, 0, 1), caps=OPEN)
    leaf = (0.28, 0.52, 0.18)
    for cx, cy, cz, r in ((0, 3.4, 0, 1.5), (0.9, 3.0, 0.4, 1.0), (-0.8, 3.1, -0.3, 1.1), (0.2, 4.2, 0.1, 1.0)):
        ring = [(cx, cy - r, cz), (cx, cy - r * 0.6, cz), (cx, cy, cz), (cx, cy + r * 0.6, cz), (cx, cy + r, cz)]
        radii = [(0.05, 0.05), (r * 0.8, r * 0.8), (r, r), (r * 0.8, r * 0.8), (0.05, 0.05)]
        m.tube(ring, radii, lambda i: [(0, 1.0)],
               lambda i, a, p: jitter(rng, mix_colour(leaf, (0.12, 0.3, 0.08), 0.5 - 0.12 * i), 0.12), sides=10,
               up=(0, 0, 1), caps=OPEN)
    return m


def rock(rng):
    m = Mesh()
    grey = (0.52, 0.5, 0.47)
    pts = [(0, -0.3, 0), (0, 0.15, 0), (0, 0.45, 0), (0, 0.7, 0), (0, 0.8, 0)]
    radii = [(0.6, 0.5), (0.85, 0.7), (0.8, 0.65), (0.5, 0.45), (0.1, 0.1)]
    bumps = [rng.uniform(0.85, 1.15) for _ in range(12)]

    def colour(i, a, p):
        return jitter(rng, mix_colour(grey, (0.35, 0.36, 0.3), 0.3 if i < 2 else 0.0), 0.12)

    m.tube(pts, radii, lambda i: [(0, 1.0)], colour, sides=12, up=(0, 0, 1))
    bump(m, bumps)
    return m


def bump(m, bumps):
    """Breaks up a round outline: pushes each vertex in or out by the bump of its angle about Y."""
    for v, p in enumerate(m.positions):
        a = math.atan2(p[2], p[0])
        f = bumps[int((a + math.pi) / (2 * math.pi) * len(bumps)) % len(bumps)]
        m.positions[v] = (p[0] * f, p[1], p[2] * f)


def fence(rng):
    """One fence section, 3 m long along +X: two posts at its ends and two rails."""
    m = Mesh()
    # Left out: the posts' feet on the ground and the rails' ends inside the posts (a level runs
    # hundreds of sections along the track).
    for x in (-1.5, 1.5):
        m.box((x, 0.6, 0), (0.08, 0.6, 0.08), jitter(rng, WOOD_DARK), hidden=((1, -1),))
    for y in (0.55, 1.0):
        m.box((0, y, 0), (1.55, 0.06, 0.04), jitter(rng, WOOD), hidden=((0, -1), (0, 1)))
    return m


def hurdle(rng):
    """Across the track (along X, 6 m wide): wings at the sides, two striped poles between them."""
    m = Mesh()
    half = 3.1
    for side in (-1, 1):
        x = side * half
        m.box((x, 0.6, 0), (0.12, 0.6, 0.5), WHITE)
        m.box((x, 1.25, 0), (0.14, 0.06, 0.55), RED)
    for y in (0.3, 0.62):
        stripes = 10
        for k in range(stripes):
            x0 = -half + 2 * half * k / stripes
            x1 = -half + 2 * half * (k + 1) / stripes
            # Only the pole's two ends are closed: the stripes' own ends meet inside it, unseen.
            m.tube([(x0, y, 0), (x1, y, 0)], [(0.07, 0.07), (0.07, 0.07)], lambda i: [(0, 1.0)],
                   lambda i, a, p, k=k: RED if k % 2 == 0 else WHITE, sides=8, up=(0, 1, 0),
                   caps=(k == 0, k == stripes - 1))
    return m


def hay_block(rng):
    """A wall of hay bales: 1 m deep, about 3.4 m wide and 2.5 m tall, to be ridden round."""
    m = Mesh()
    bale = (0.55, 0.4, 0.5)  # half extents
    for row, (count, y) in enumerate(((3, 0.4), (3, 1.2), (2, 2.0))):
        for k in range(count):
            x = (k - (count - 1) / 2) * 1.12 + (0.0 if row % 2 == 0 else 0.05)
            shade = jitter(rng, mix_colour(HAY, HAY_DARK, rng.uniform(0, 0.4)), 0.05)
            m.box((x, y, 0), bale, shade, yaw=rng.uniform(-0.04, 0.04))
            # Twine bands round each bale.
            for bx in (-0.25, 0.25):
                m.box((x + bx, y, 0), (0.03, bale[1] + 0.01, bale[2] + 0.01), HAY_DARK)
    return m


def lathe(m, profile, colour, sides, back=False):
    """A band of a surface turned about Z: profile is (radius, z) from one edge to the other, colour(angle)."""
    base = len(m.positions)
    rings = []
    for q, z in profile:
        ring = []
        for k in range(1 if q == 0 else sides):
            a = 2 * math.pi * k / sides
            ring.append(m._vertex((q * math.cos(a), q * math.sin(a), z), [(0, 1.0)], colour(a)))
        rings.append(ring)
    faces = []
    for one, two in zip(rings, rings[1:]):
        for k in range(sides):
            a, b = one[k % len(one)], one[(k + 1) % len(one)]
            c, d = two[k % len(two)], two[(k + 1) % len(two)]
            faces += [tri for tri in ((a, c, b), (b, c, d)) if len(set(tri)) == 3]
    m._faces(faces, base, [(0, 0, 1.0 if back else -1.0)])


def coin(rng):
    """Upright gold coin, 0.48 m across (a hand's reach in the saddle, not a shield), its faces along Z:
    a domed boss in a dark groove, a field sloping down to a raised rim, a milled dark edge. The sun's
    glint runs over it as a spot and an arc, never lighting the whole face at once."""
    m = Mesh()
    r = 0.24
    boss = 0.12
    sphere = boss / math.sin(math.radians(30))  # the boss meets the groove at 30 degrees
    top = 0.045 + sphere - math.sqrt(sphere ** 2 - boss ** 2)

    def dome(q):
        return top - sphere + math.sqrt(sphere ** 2 - q ** 2)

    bright, field, dark = (1.0, 0.86, 0.3), mix_colour(GOLD, GOLD_DARK, 0.3), GOLD_DARK
    for sign in (1, -1):
        # Sixteen sides: a coin is a hand across, a few dozen pixels on screen at most; the edge keeps more
        # for its milling.
        def band(profile, colour, sides=16):
            lathe(m, [(q, sign * z) for q, z in profile], colour, sides, back=sign < 0)
        band([(boss * k / 2, dome(boss * k / 2)) for k in range(3)], lambda a: bright)
        band([(boss, 0.045), (boss, 0.038), (boss + 0.015, 0.038), (boss + 0.015, 0.042)], lambda a: dark)
        band([(boss + 0.015, 0.042), (0.2, 0.028)], lambda a: field)
        band([(0.2, 0.028), (0.205, 0.046), (r - 0.005, 0.046), (r, 0.04)],
             lambda a: mix_colour(dark, (0.55, 0.35, 0.03), 0.5 + 0.5 * math.sin(10 * a)))
    lathe(m, [(r, 0.04), (r, -0.04)], lambda a: mix_colour(dark, (0.55, 0.35, 0.03), 0.5 + 0.5 * math.sin(16 * a)),
          32)
    return m


def arch(rng, colour, flag, width=7.0, height=4.2, banner=None):
    m = Mesh()
    half = width / 2
    for side in (-1, 1):
        m.tube([(side * half, 0, 0), (side * half, height, 0)], [(0.2, 0.2), (0.16, 0.16)], lambda i: [(0, 1.0)],
               lambda i, a, p: colour, sides=10, up=(0, 0, 1))
        # A pennant at the top of each post.
        m.box((side * half + side * 0.35, height + 0.35, 0), (0.3, 0.2, 0.02), flag)
        m.tube([(side * half, height, 0), (side * half, height + 0.7, 0)], [(0.04, 0.04), (0.03, 0.03)],
               lambda i: [(0, 1.0)], lambda i, a, p: WHITE, sides=6, up=(0, 0, 1))
    if banner == "chequer":
        cells = 14
        for k in range(cells):
            for row in range(2):
                x = -half + (k + 0.5) * width / cells
                m.box((x, height - 0.2 - row * 0.4, 0), (width / cells / 2, 0.2, 0.08),
                      BLACK if (k + row) % 2 == 0 else WHITE)
    else:
        m.box((0, height - 0.25, 0), (half, 0.25, 0.1), colour)
    return m


def start_gate(rng):
    # Tall: the riding camera (3 m up) passes under its banner with room, never through it.
    return arch(rng, (0.9, 0.9, 0.9), (0.15, 0.6, 0.25), height=6.2)


def checkpoint(rng):
    return arch(rng, BLUE, (1.0, 0.85, 0.2), height=3.8)


def finish_gate(rng):
    return arch(rng, WHITE, RED, height=4.6, banner="chequer")


def bush(rng):
    m = Mesh()
    green = (0.22, 0.45, 0.16)
    for cx, cz, r in ((0, 0, 0.6), (0.5, 0.2, 0.45), (-0.45, -0.1, 0.5)):
        pts = [(cx, -0.25, cz), (cx, r * 0.5, cz), (cx, r, cz), (cx, r * 1.5, cz), (cx, r * 1.7, cz)]
        m.tube(pts, [(r * 0.6, r * 0.6), (r, r), (r * 1.05, r * 1.05), (r * 0.7, r * 0.7), (0.05, 0.05)],
               lambda i: [(0, 1.0)], lambda i, a, p: jitter(rng, green, 0.15), sides=9, up=(0, 0, 1),
               caps=OPEN)
    return m


PROPS = {
    "Pine": pine, "Oak": oak, "Rock": rock, "Bush": bush, "Fence": fence, "Hurdle": hurdle, "HayBlock": hay_block,
    "Coin": coin, "StartGate": start_gate, "CheckpointArch": checkpoint, "FinishGate": finish_gate,
}


# Far versions, drawn for copies that look small on the screen (a tree down the course, a coin ahead):
# the same outline and colours in a fraction of the triangles, so the switch does not show.
def pine_far(rng):
    m = Mesh()
    m.tube([(0, -0.3, 0), (0, 1.4, 0)], [(0.18, 0.18), (0.12, 0.12)], lambda i: [(0, 1.0)],
           lambda i, a, p: BARK, sides=4, up=(0, 0, 1), caps=OPEN)
    greens = [(0.12, 0.36, 0.16), (0.15, 0.42, 0.18), (0.19, 0.48, 0.2)]
    for k, (y, r, h) in enumerate(((1.2, 1.5, 2.2), (2.4, 1.15, 1.9), (3.5, 0.8, 1.7))):
        m.tube([(0, y, 0), (0, y + h, 0)], [(r, r), (0.02, 0.02)], lambda i: [(0, 1.0)],
               lambda i, a, p, k=k: mix_colour(greens[k], (0.05, 0.2, 0.08), 0.2 if i == 0 else 0.0),
               sides=6, up=(0, 0, 1), caps=(True, False))
    return m


def oak_far(rng):
    m = Mesh()
    m.tube([(0, -0.3, 0), (0.1, 2.6, 0)], [(0.26, 0.26), (0.14, 0.14)], lambda i: [(0, 1.0)],
           lambda i, a, p: BARK, sides=4, up=(0, 0, 1), caps=OPEN)
    leaf = (0.28, 0.52, 0.18)
    for cx, cy, cz, r in ((0, 3.4, 0, 1.5), (0.9, 3.0, 0.4, 1.0), (-0.8, 3.1, -0.3, 1.1), (0.2, 4.2, 0.1, 1.0)):
        ring = [(cx, cy - r, cz), (cx, cy - r * 0.45, cz), (cx, cy + r * 0.45, cz), (cx, cy + r, cz)]
        radii = [(0.05, 0.05), (r * 0.92, r * 0.92), (r * 0.92, r * 0.92), (0.05, 0.05)]
        m.tube(ring, radii, lambda i: [(0, 1.0)],
               lambda i, a, p: mix_colour(leaf, (0.12, 0.3, 0.08), 0.5 - 0.16 * i), sides=6, up=(0, 0, 1),
               caps=OPEN)
    return m


def bush_far(rng):
    m = Mesh()
    green = (0.22, 0.45, 0.16)
    for cx, cz, r in ((0, 0, 0.6), (0.5, 0.2, 0.45), (-0.45, -0.1, 0.5)):
        pts = [(cx, -0.25, cz), (cx, r, cz), (cx, r * 1.7, cz)]
        m.tube(pts, [(r * 0.6, r * 0.6), (r * 1.05, r * 1.05), (0.05, 0.05)], lambda i: [(0, 1.0)],
               lambda i, a, p: green, sides=5, up=(0, 0, 1), caps=OPEN)
    return m


def coin_far(rng):
    """The coin in twelve sides as it looks from a few metres on: the boss and the gold falling off
    to the dark rim keep their shape and colours; the groove, the field's slope, the rim's lip and
    the milling are too fine to see there."""
    m = Mesh()
    r = 0.24
    bright, field, dark = (1.0, 0.86, 0.3), mix_colour(GOLD, GOLD_DARK, 0.3), GOLD_DARK
    rim = mix_colour(dark, (0.55, 0.35, 0.03), 0.5)
    for sign in (1, -1):
        def band(profile, colour):
            lathe(m, [(q, sign * z) for q, z in profile], colour, 12, back=sign < 0)
        band([(0, 0.075), (0.12, 0.045)], lambda a: bright)
        # One band from the boss to the rim, its colour running from the field's to the rim's.
        outer = len(m.positions) + 12
        band([(0.12, 0.045), (r, 0.044)], lambda a: field)
        for v in range(outer, len(m.positions)):
            m.colours[v] = rim
    lathe(m, [(r, 0.04), (r, -0.04)], lambda a: dark, 12)
    return m


def rock_far(rng):
    """Six sides in four rings, bumped like the near rock (the same draws), so the outline holds."""
    m = Mesh()
    grey = (0.52, 0.5, 0.47)
    near = random.Random("gallop-prop-Rock")  # the near rock draws its bumps first
    bumps = [near.uniform(0.85, 1.15) for _ in range(12)]
    pts = [(0, -0.3, 0), (0, 0.3, 0), (0, 0.62, 0), (0, 0.8, 0)]
    radii = [(0.6, 0.5), (0.85, 0.7), (0.58, 0.5), (0.1, 0.1)]
    m.tube(pts, radii, lambda i: [(0, 1.0)],
           lambda i, a, p: mix_colour(grey, (0.35, 0.36, 0.3), 0.3 if i == 0 else 0.0), sides=6, up=(0, 0, 1),
           caps=OPEN)
    bump(m, bumps)
    return m


def fence_far(rng):
    """A section as a fence down the course shows it: the post at its start (the one at its end is the
    next section's) without top, and the rails' long faces."""
    m = Mesh()
    m.box((-1.5, 0.6, 0), (0.08, 0.6, 0.08), WOOD_DARK, hidden=((1, -1), (1, 1)))
    for y in (0.55, 1.0):
        m.box((0, y, 0), (1.55, 0.06, 0.04), WOOD, hidden=((0, -1), (0, 1), (1, -1), (1, 1)))
    return m


FAR = {"Pine": pine_far, "Oak": oak_far, "Bush": bush_far, "Coin": coin_far, "Rock": rock_far,
       "Fence": fence_far}


def main():
    os.makedirs(OUT, exist_ok=True)
    pieces = list(PROPS.items()) + [(name + ".far", make) for name, make in FAR.items()]
    for name, make in pieces:
        rng = random.Random(f"gallop-prop-{name}")
        m = make(rng)
        w = Writer()
        doc = {"asset": {"version": "2.0", "generator": "Gallop scripts/make_props.py"}, "scene": 0,
               "scenes": [{"name": name, "nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
               "meshes": [{"name": name, "primitives": [primitive(w, m, skinned=False)]}]}
        path = os.path.join(OUT, name + ".glb")
        save_glb(path, doc, w)
        print(f"assets/models/{name}.glb  {len(m.positions):5} vertices {len(m.indices) // 3:5} triangles "
              f"{os.path.getsize(path) / 1024:6.1f} KiB")


if __name__ == "__main__":
    main()
