#!/usr/bin/env python3
"""Writes the three ridden horses, each with its rider, as skinned glTF 2.0 binaries.

    scripts/make_horse.py              # writes assets/models/Horse0.glb .. Horse2.glb

Each model is one mesh of two primitives (horse, rider) on one skin. The skeleton is built here from
a table of joints in metres (+Y up, +Z forward, the ground at y = 0); every joint is in its rest pose
with no rotation, so a joint's inverse bind matrix is a plain translation and the game can pose the
skeleton by rotating joints about their own origins. The game makes the gaits from the horse's speed,
so the files carry no animation. Colours are vertex colours (COLOR_0) over one white material: the
coat is lighter under the belly and darker along the back, the legs darken towards the hooves, mane and
tail take their own colour, and seeded noise breaks up the flat areas.

Any 3D tool that exports glTF 2.0 can replace these files, as long as the joint names below stay.
Python's standard library only.
"""

import math
import os
import random
import struct

from modelkit import Mesh, Writer, FLOAT, add, mix_colour, norm, primitive, profile, save_glb, scale, sub, lerp

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "models")

# The three horses of horse selection, in selection order. Sizes scale the whole model.
HORSES = [
    dict(name="Chestnut", coat=(0.55, 0.29, 0.13), points=(0.22, 0.12, 0.07), mane=(0.17, 0.10, 0.06),
         socks=False, blaze=True, size=1.0, maneHeight=0.10, rider=(0.12, 0.31, 0.61)),
    dict(name="Snowfall", coat=(0.88, 0.87, 0.84), points=(0.55, 0.54, 0.52), mane=(0.97, 0.96, 0.93),
         socks=False, blaze=False, size=0.92, maneHeight=0.15, rider=(0.75, 0.22, 0.17), dapple=True),
    dict(name="Midnight", coat=(0.10, 0.10, 0.12), points=(0.05, 0.05, 0.06), mane=(0.05, 0.05, 0.06),
         socks=True, blaze=True, size=1.1, maneHeight=0.07, rider=(0.95, 0.77, 0.06)),
]

SKIN = (0.94, 0.76, 0.62)
HELMET = (0.08, 0.08, 0.1)
BREECHES = (0.92, 0.9, 0.85)
BOOTS = (0.07, 0.06, 0.06)
SADDLE = (0.28, 0.15, 0.07)
PAD = (0.9, 0.9, 0.92)
HOOF = (0.16, 0.14, 0.12)
MUZZLE = (0.12, 0.1, 0.09)
WHITE = (0.96, 0.95, 0.92)

# ---------------------------------------------------------------------------------------------
# The skeleton: name, parent, position in the model (metres, rest pose). Legs have three segments
# each: upper (forearm / gaskin), lower (cannon), hoof (pastern and hoof).

JOINTS = [
    ("Root", None, (0.0, 0.0, 0.0)),
    ("Body", "Root", (0.0, 1.22, 0.0)),
    ("Neck", "Body", (0.0, 1.42, 0.62)),
    ("Head", "Neck", (0.0, 1.98, 1.02)),
    ("EarL", "Head", (-0.07, 2.08, 0.98)),
    ("EarR", "Head", (0.07, 2.08, 0.98)),
    ("Tail1", "Body", (0.0, 1.36, -0.80)),
    ("Tail2", "Tail1", (0.0, 1.05, -0.96)),
    ("LegFLUpper", "Body", (-0.17, 0.98, 0.62)),
    ("LegFLLower", "LegFLUpper", (-0.17, 0.54, 0.64)),
    ("LegFLHoof", "LegFLLower", (-0.17, 0.17, 0.64)),
    ("LegFRUpper", "Body", (0.17, 0.98, 0.62)),
    ("LegFRLower", "LegFRUpper", (0.17, 0.54, 0.64)),
    ("LegFRHoof", "LegFRLower", (0.17, 0.17, 0.64)),
    ("LegBLUpper", "Body", (-0.18, 0.98, -0.52)),
    ("LegBLLower", "LegBLUpper", (-0.18, 0.56, -0.72)),
    ("LegBLHoof", "LegBLLower", (-0.18, 0.17, -0.66)),
    ("LegBRUpper", "Body", (0.18, 0.98, -0.52)),
    ("LegBRLower", "LegBRUpper", (0.18, 0.56, -0.72)),
    ("LegBRHoof", "LegBRLower", (0.18, 0.17, -0.66)),
    ("RiderHips", "Body", (0.0, 1.66, 0.08)),
    ("RiderTorso", "RiderHips", (0.0, 1.72, 0.08)),
    ("RiderHead", "RiderTorso", (0.0, 2.22, 0.2)),
    ("RiderArmLUpper", "RiderTorso", (-0.19, 2.14, 0.16)),
    ("RiderArmLLower", "RiderArmLUpper", (-0.22, 1.88, 0.3)),
    ("RiderArmRUpper", "RiderTorso", (0.19, 2.14, 0.16)),
    ("RiderArmRLower", "RiderArmRUpper", (0.22, 1.88, 0.3)),
    ("RiderLegLUpper", "RiderHips", (-0.12, 1.66, 0.06)),
    ("RiderLegLLower", "RiderLegLUpper", (-0.3, 1.5, 0.36)),
    ("RiderLegRUpper", "RiderHips", (0.12, 1.66, 0.06)),
    ("RiderLegRLower", "RiderLegRUpper", (0.3, 1.5, 0.36)),
]
INDEX = {name: i for i, (name, _, _) in enumerate(JOINTS)}
POS = {name: pos for name, _, pos in JOINTS}


def along(path, joints):
    """Influence by nearest stretch: each centre is weighted between the two joints whose
    positions it lies between (joints given in path order)."""
    cum = [0.0]
    for i in range(1, len(path)):
        cum.append(cum[-1] + math.dist(path[i], path[i - 1]))
    anchors = []
    for name in joints:
        p = POS[name]
        best = min(range(len(path)), key=lambda i: math.dist(path[i], p))
        anchors.append((cum[best], INDEX[name]))

    def influence(i):
        d = cum[i]
        if d <= anchors[0][0]:
            return [(anchors[0][1], 1.0)]
        for (d0, j0), (d1, j1) in zip(anchors, anchors[1:]):
            if d <= d1:
                # Mostly the upper joint's, blended over the last part of the stretch.
                t = (d - d0) / max(1e-6, d1 - d0)
                w1 = max(0.0, (t - 0.7) / 0.3) * 0.5
                return [(j0, 1.0 - w1), (j1, w1)]
        return [(anchors[-1][1], 1.0)]

    return influence


def fixed(*pairs):
    infl = [(INDEX[name], w) for name, w in pairs]
    return lambda i: infl


# ---------------------------------------------------------------------------------------------
# The horse


def coat_colour(h, rng):
    def colour(i, a, p):
        c = h["coat"]
        # Lighter under the belly, darker along the back.
        below = max(0.0, -math.cos(a))
        c = mix_colour(c, lerp(c, (1.0, 0.95, 0.88), 0.35), below * 0.6)
        c = mix_colour(c, scale(c, 0.8), max(0.0, math.cos(a)) * 0.5)
        if h.get("dapple") and rng.random() < 0.25:
            c = mix_colour(c, h["points"], 0.35)
        jitter = 1.0 + rng.uniform(-0.05, 0.05)
        return tuple(min(1.0, x * jitter) for x in c)
    return colour


def leg_colour(h, rng, top_y, knee_y):
    def colour(i, a, p):
        y = p[1]
        c = h["coat"]
        if y < knee_y + 0.05:
            c = WHITE if h["socks"] and y < knee_y - 0.12 else h["points"]
        else:
            c = mix_colour(c, h["points"], (top_y - y) / max(0.01, top_y - knee_y) * 0.7)
        if y < 0.09:
            c = HOOF
        jitter = 1.0 + rng.uniform(-0.04, 0.04)
        return tuple(min(1.0, x * jitter) for x in c)
    return colour


def leg(m, h, rng, name, knee_y, path, radii):
    """One leg from inside the body down to the ground: the top ring stays with the body, the rest
    follows the leg's upper, lower and hoof joints."""
    infl = along(path, [f"{name}Upper", f"{name}Lower", f"{name}Hoof"])
    m.tube(path, radii, lambda i: [(INDEX["Body"], 1.0)] if i == 0 else infl(i), leg_colour(h, rng, 1.0, knee_y),
           sides=8, up=(0, 0, 1))


def build_horse(h, rng):
    m = Mesh()
    # Body: chest to quarters, deepest at the girth, with a rounded rump.
    body_pts = [(0, 1.16, 0.86), (0, 1.22, 0.7), (0, 1.2, 0.4), (0, 1.18, 0.0), (0, 1.22, -0.4), (0, 1.26, -0.7),
                (0, 1.2, -0.86)]
    body_r = [(0.14, 0.16), (0.26, 0.3), (0.3, 0.36), (0.3, 0.34), (0.31, 0.33), (0.28, 0.28), (0.12, 0.14)]
    path, radii = profile(body_pts, body_r, 4)
    m.tube(path, radii, fixed(("Body", 1.0)), coat_colour(h, rng), sides=14, up=(0, 1, 0))
    # Neck: from the withers and chest up to the poll, thick at the base.
    neck_pts = [(0, 1.3, 0.55), (0, 1.52, 0.78), (0, 1.76, 0.92), (0, 1.96, 1.02)]
    neck_r = [(0.2, 0.3), (0.15, 0.23), (0.11, 0.16), (0.09, 0.12)]
    path, radii = profile(neck_pts, neck_r, 4)
    m.tube(path, radii, along(path, ["Neck", "Head"]), coat_colour(h, rng), sides=12, up=(0, 0.5, -1))
    # Head: forehead to muzzle, narrowing, the muzzle dark.
    head_pts = [(0, 2.04, 0.98), (0, 1.98, 1.1), (0, 1.84, 1.28), (0, 1.72, 1.42), (0, 1.67, 1.47)]
    head_r = [(0.09, 0.1), (0.1, 0.12), (0.08, 0.1), (0.065, 0.085), (0.05, 0.06)]
    path, radii = profile(head_pts, head_r, 3)

    def head_colour(i, a, p):
        if i >= len(path) - 4:
            return MUZZLE
        if h["blaze"] and abs(a - math.pi * 0.0) < 0.5 and i > 1:
            return WHITE  # a stripe down the face (the section's top, which faces forward here)
        return coat_colour(h, rng)(i, a, p)

    m.tube(path, radii, fixed(("Head", 1.0)), head_colour, sides=10, up=(0, 0.6, 1))
    # Ears.
    for side, joint in ((-1, "EarL"), (1, "EarR")):
        base = POS[joint]
        ear_pts = [base, add(base, (side * 0.015, 0.07, -0.02)), add(base, (side * 0.02, 0.13, -0.04))]
        m.tube(ear_pts, [(0.03, 0.025), (0.025, 0.02), (0.004, 0.004)], fixed((joint, 1.0)),
               lambda i, a, p: h["points"] if i == 2 else h["coat"], sides=6, up=(0, 0, 1))
    # Mane: a crest of hair along the top of the neck, poll to withers.
    crest = [(0, 2.06, 0.98), (0, 1.88, 0.9), (0, 1.68, 0.78), (0, 1.5, 0.6), (0, 1.46, 0.48)]
    mh = h["maneHeight"]
    path, radii = profile(crest, [(0.02, mh * 0.5), (0.03, mh), (0.035, mh), (0.03, mh * 0.8), (0.02, mh * 0.3)], 3)
    m.tube(path, radii, along(path, ["Head", "Neck"]), lambda i, a, p: mix_colour(h["mane"], scale(h["mane"], 0.8),
                                                                                       rng.random()),
           sides=6, up=(0, 1, 0.4))
    # Forelock between the ears.
    m.tube([(0, 2.08, 1.0), (0, 2.0, 1.08), (0, 1.93, 1.12)], [(0.03, 0.02), (0.035, 0.02), (0.01, 0.01)],
           fixed(("Head", 1.0)), lambda i, a, p: h["mane"], sides=6, up=(0, 0, 1))
    # Tail: from the croup, falling in a long tapering switch.
    tail_pts = [(0, 1.38, -0.82), (0, 1.28, -0.95), (0, 1.0, -1.02), (0, 0.7, -1.0), (0, 0.5, -0.98)]
    path, radii = profile(tail_pts, [(0.05, 0.05), (0.07, 0.07), (0.09, 0.08), (0.08, 0.07), (0.02, 0.02)], 3)
    m.tube(path, radii, along(path, ["Tail1", "Tail2"]), lambda i, a, p: mix_colour(h["mane"], scale(h["mane"], 0.85),
                                                                                        rng.random()),
           sides=8, up=(0, 0, -1))
    # Legs: forelegs straight with a knee; hind legs with the hock pointing back.
    for side, x in (("L", -1), ("R", 1)):
        fx, hx = x * 0.17, x * 0.18
        leg(m, h, rng, f"LegF{side}", 0.54,
            [(fx, 1.18, 0.6), (fx, 0.98, 0.62), (fx, 0.76, 0.63), (fx, 0.54, 0.64), (fx, 0.34, 0.64),
             (fx, 0.17, 0.64), (fx, 0.08, 0.67), (fx, 0.01, 0.68)],
            [(0.1, 0.14), (0.085, 0.11), (0.06, 0.075), (0.055, 0.06), (0.04, 0.05), (0.045, 0.05), (0.055, 0.06),
             (0.065, 0.07)])
        leg(m, h, rng, f"LegB{side}", 0.56,
            [(hx, 1.24, -0.5), (hx, 0.98, -0.52), (hx, 0.78, -0.62), (hx, 0.56, -0.72), (hx, 0.36, -0.69),
             (hx, 0.17, -0.66), (hx, 0.08, -0.63), (hx, 0.01, -0.62)],
            [(0.13, 0.2), (0.1, 0.13), (0.065, 0.085), (0.055, 0.075), (0.04, 0.05), (0.045, 0.05), (0.055, 0.06),
             (0.065, 0.07)])
    # Saddle and pad on the back, behind the withers.
    m.tube([(0, 1.5, 0.32), (0, 1.56, 0.15), (0, 1.57, -0.05), (0, 1.55, -0.2)],
           [(0.3, 0.05), (0.33, 0.06), (0.33, 0.06), (0.28, 0.05)], fixed(("Body", 1.0)), lambda i, a, p: PAD,
           sides=10)
    m.tube([(0, 1.55, 0.26), (0, 1.6, 0.12), (0, 1.58, -0.02), (0, 1.62, -0.14)],
           [(0.22, 0.05), (0.24, 0.05), (0.24, 0.05), (0.2, 0.06)], fixed(("Body", 1.0)), lambda i, a, p: SADDLE,
           sides=10)
    return m


def build_rider(h, rng):
    m = Mesh()
    jacket = h["rider"]
    # Torso: seat to shoulders, leaning a little forward.
    m.tube([(0, 1.64, 0.06), (0, 1.8, 0.09), (0, 2.0, 0.14), (0, 2.16, 0.18)],
           [(0.15, 0.11), (0.16, 0.11), (0.18, 0.12), (0.14, 0.1)], along([(0, 1.64, 0.06), (0, 1.8, 0.09),
                                                                          (0, 2.0, 0.14), (0, 2.16, 0.18)],
                                                                         ["RiderHips", "RiderTorso"]),
           lambda i, a, p: BREECHES if i == 0 else jacket, sides=10, up=(0, 0, 1))
    # Head and helmet.
    m.tube([(0, 2.17, 0.2), (0, 2.24, 0.21), (0, 2.33, 0.22), (0, 2.4, 0.22)],
           [(0.05, 0.05), (0.1, 0.1), (0.1, 0.1), (0.03, 0.03)], fixed(("RiderHead", 1.0)),
           lambda i, a, p: SKIN if p[1] < 2.31 and p[2] > 0.19 else HELMET, sides=10, up=(0, 0, 1))
    # Arms forward to the reins.
    for side, x in (("L", -1), ("R", 1)):
        arm = [(x * 0.19, 2.14, 0.16), (x * 0.22, 1.88, 0.3), (x * 0.12, 1.76, 0.56), (x * 0.1, 1.75, 0.6)]
        m.tube(arm, [(0.05, 0.05), (0.045, 0.045), (0.035, 0.035), (0.03, 0.03)],
               along(arm, [f"RiderArm{side}Upper", f"RiderArm{side}Lower"]),
               lambda i, a, p: SKIN if i == 3 else jacket, sides=8, up=(0, 0, 1))
        leg = [(x * 0.12, 1.66, 0.06), (x * 0.3, 1.5, 0.36), (x * 0.33, 1.22, 0.3), (x * 0.32, 1.06, 0.3),
               (x * 0.32, 1.04, 0.4)]
        m.tube(leg, [(0.075, 0.075), (0.06, 0.06), (0.05, 0.05), (0.045, 0.04), (0.03, 0.03)],
               along(leg, [f"RiderLeg{side}Upper", f"RiderLeg{side}Lower"]),
               lambda i, a, p: BREECHES if i < 2 else BOOTS, sides=8, up=(0, 0, 1))
    return m


def write_glb(path, h, horse, rider):
    s = h["size"]
    w = Writer()
    prims = [primitive(w, horse, s), primitive(w, rider, s)]
    ibm = b"".join(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0] * s, -p[1] * s, -p[2] * s, 1)
                   for _, _, p in JOINTS)
    ibm_acc = w.add(ibm, FLOAT, "MAT4", len(JOINTS))
    nodes = []
    for name, parent, p in JOINTS:
        origin = POS[parent] if parent else (0.0, 0.0, 0.0)
        node = {"name": name, "translation": [round(v * s, 6) for v in sub(p, origin)]}
        children = [INDEX[c] for c, par, _ in JOINTS if par == name]
        if children:
            node["children"] = children
        nodes.append(node)
    model = len(nodes)
    nodes.append({"name": h["name"], "mesh": 0, "skin": 0})
    withers = 1.55 * s
    length = (0.86 + 0.86) * s
    doc = {
        "asset": {"version": "2.0", "generator": "Gallop scripts/make_horse.py"},
        "scene": 0,
        "scenes": [{"name": h["name"], "nodes": [INDEX["Root"], model]}],
        "nodes": nodes,
        "meshes": [{"name": h["name"], "primitives": prims}],
        "skins": [{"name": h["name"], "joints": list(range(len(JOINTS))), "inverseBindMatrices": ibm_acc,
                   "skeleton": INDEX["Root"]}],
        "extras": {"horse": h["name"], "withersHeight": round(withers, 3), "bodyLength": round(length, 3),
                   "primitives": ["horse", "rider"]},
    }
    save_glb(path, doc, w)
    return len(horse.positions) + len(rider.positions), (len(horse.indices) + len(rider.indices)) // 3


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, h in enumerate(HORSES):
        rng = random.Random(f"gallop-horse-{h['name']}")
        horse = build_horse(h, rng)
        rider = build_rider(h, rng)
        path = os.path.join(OUT, f"Horse{i}.glb")
        verts, tris = write_glb(path, h, horse, rider)
        print(f"assets/models/Horse{i}.glb  {h['name']:9} {verts:5} vertices {tris:5} triangles "
              f"{os.path.getsize(path) / 1024:6.1f} KiB")


if __name__ == "__main__":
    main()
