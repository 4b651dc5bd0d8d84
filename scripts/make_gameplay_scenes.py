#!/usr/bin/env python3
"""Writes the gameplay scene and the eight level templates.

The courses are laid out here as numbers (a centre line, coins, checkpoints, hazards) and written as
ordinary scene files, so a course can be changed by editing one table and running this again:

    scripts/make_gameplay_scenes.py            # writes assets/scenes/GamePlay.scene.json,
                                               # assets/templates/Level0.json .. Level7.json and
                                               # assets/meshes/terrain/Level0.mesh.json .. Level7
    scripts/make_gameplay_scenes.py --check    # writes nothing; fails if a terrain on disk is not
                                               # what its level's seed makes
"""

import json
import math
import os
import random
import sys

from modelkit import read_skeleton

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------------------------
# Drawing data. Primitive meshes are unit sized: a box 1 x 1 x 1, a sphere and a cylinder 1 across
# and 1 high, a plane 1 x 1 lying flat; a transform's scale gives the real size.

def mesh(kind, color, texture=None, offset=None, scale=None, gloss=None, shadows=True):
    material = {"color": color}
    if texture:
        material["texture"] = texture
    if scale is not None:
        material["textureScale"] = scale
    if offset is not None:
        material["textureOffset"] = offset
    if gloss is not None:
        material["gloss"] = gloss
    fields = {"mesh": kind, "material": material}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def model(name):
    """A generated glTF model of assets/models/ (scripts/make_props.py, make_horse.py), in its own colours."""
    return mesh(f"models/{name}.glb", "#ffffff")


def collider(size, center=(0, 0, 0)):
    return {"type": "Collider", "fields": {"isTrigger": True, "size": list(size), "center": list(center)}}


def r3(v):
    return [round(float(x), 3) for x in v]


class Objects:
    """Collects the object list of one file, with unique ids."""

    def __init__(self, prefix=""):
        self.items = []
        self.ids = set()
        self.prefix = prefix

    def add(self, oid, name=None, parent=None, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1),
            components=(), active=True, tag=None):
        oid = self.prefix + oid
        assert oid not in self.ids, oid
        self.ids.add(oid)
        entry = {"id": oid, "name": name or oid}
        if parent:
            entry["parent"] = parent if parent.startswith(self.prefix) else self.prefix + parent
        if not active:
            entry["active"] = False
        if tag:
            entry["tag"] = tag
        transform = {}
        if tuple(pos) != (0, 0, 0):
            transform["position"] = r3(pos)
        if tuple(rot) != (0, 0, 0):
            transform["rotation"] = r3(rot)
        if tuple(scale) != (1, 1, 1):
            transform["scale"] = r3(scale)
        if transform:
            entry["transform"] = transform
        if components:
            entry["components"] = list(components)
        self.items.append(entry)
        return oid


# ---------------------------------------------------------------------------------------------
# Colours

GRASS = "#4f8a3a"
TRACK = "#b08a5a"
COIN = "#ffd23f"
CHECKPOINT = "#2e86de"
FINISH = "#f5f5f5"
START = "#ffffff"
POST = "#6b4f2a"


# ---------------------------------------------------------------------------------------------
# Courses. A course is a centre line of (x, z) points; coins, checkpoints and hazards sit at a
# distance along it, with a sideways offset (positive: to the rider's right).
#
# Hazards: "hurdle" lies across the whole track, low, to be jumped; "block" stands on one side,
# tall, to be steered round on the other.

TRACK_WIDTH = 7.0


LEVELS = [
    # reward, turns (length of straight, turn in degrees after it), coin rows, hazards
    dict(reward=50, legs=[(60, 0), (60, 0)], coins=[(10, 0, 5), (78, 0, 5)],
         checkpoints=[25, 45], hazards=[(60, "block", -1), (100, "block", 1)]),
    dict(reward=75, legs=[(50, 20), (50, -20), (40, 0)], coins=[(15, 0, 5), (60, 1.5, 4), (105, -1.5, 4)],
         checkpoints=[35, 90], hazards=[(55, "hurdle", 0), (115, "block", 1)]),
    dict(reward=100, legs=[(50, 30), (60, -30), (50, 0)], coins=[(15, 0, 4), (60, -1.5, 4), (120, 1.5, 5)],
         checkpoints=[40, 110], hazards=[(70, "hurdle", 0), (140, "block", -1)]),
    dict(reward=125, legs=[(40, 35), (60, -45), (60, 20), (40, 0)], coins=[(15, 0, 4), (55, 1.5, 4), (110, -1.5, 4), (165, 0, 4)],
         checkpoints=[45, 125], hazards=[(80, "block", 1), (150, "hurdle", 0), (185, "block", -1)]),
    dict(reward=150, legs=[(50, -40), (60, 40), (60, -30), (50, 0)], coins=[(15, 0, 4), (60, -1.5, 5), (130, 1.5, 4), (190, 0, 4)],
         checkpoints=[50, 140], hazards=[(90, "hurdle", 0), (160, "hurdle", 0), (205, "block", 1)]),
    dict(reward=175, legs=[(40, 45), (50, -45), (60, 45), (50, -45), (40, 0)], coins=[(15, 0, 4), (60, 1.5, 4), (120, -1.5, 4), (180, 1.5, 4), (220, 0, 4)],
         checkpoints=[60, 170], hazards=[(95, "block", -1), (150, "hurdle", 0), (200, "block", 1), (230, "hurdle", 0)]),
    dict(reward=200, legs=[(50, 50), (60, -60), (60, 50), (60, -40), (50, 0)], coins=[(15, 0, 4), (70, -1.5, 4), (130, 1.5, 4), (190, -1.5, 4), (245, 0, 4)],
         checkpoints=[65, 185], hazards=[(100, "hurdle", 0), (155, "block", 1), (215, "hurdle", 0), (260, "block", -1)]),
    dict(reward=250, legs=[(50, 60), (60, -60), (60, 60), (60, -60), (60, 30), (40, 0)], coins=[(15, 0, 4), (75, 1.5, 4), (135, -1.5, 4), (195, 1.5, 4), (255, -1.5, 4), (300, 0, 4)],
         checkpoints=[70, 210], hazards=[(105, "block", -1), (165, "hurdle", 0), (225, "block", 1), (280, "hurdle", 0), (315, "hurdle", 0)]),
]

COIN_SPACING = 3.0
START_Z = 4.0  # the start line lies a little ahead of where the horse stands

# A hazard switches the rider's collider off for 4 seconds (PlayerBehaviour) and puts it back at the
# last checkpoint: a sprint from there must not reach the finish before the collider is back on, so
# the last checkpoint lies at least this far before the finish, in a straight line (a rider may cut
# across the grass). HorseController's gallopSpeed is the top speed.
SPRINT_SPEED = 12.0
LAST_CHECKPOINT_CLEARANCE = SPRINT_SPEED * 4 + 20
# Past the finish the track runs on this far to a fence; the course's bounds (CourseBounds) end
# there and lie this far either side of the centre line. A rider beyond them is put back.
RUN_OUT = 40
COURSE_HALF_WIDTH = 20.0


def centre_line(legs):
    """Points every metre along the course: (x, z, heading in degrees)."""
    points = []
    x, z, heading = 0.0, START_Z, 0.0
    for length, turn in legs:
        # A straight, then a turn spread over 15 metres so the track bends smoothly.
        for _ in range(int(length)):
            points.append((x, z, heading))
            rad = math.radians(heading)
            x += math.sin(rad)
            z += math.cos(rad)
        if turn:
            steps = 15
            for _ in range(steps):
                points.append((x, z, heading))
                heading += turn / steps
                rad = math.radians(heading)
                x += math.sin(rad)
                z += math.cos(rad)
    points.append((x, z, heading))
    return points


def at(points, distance, side=0.0):
    i = max(0, min(len(points) - 1, int(round(distance))))
    x, z, heading = points[i]
    rad = math.radians(heading)
    # The rider's right is the heading turned by 90 degrees.
    return (x + side * math.cos(rad), z - side * math.sin(rad), heading)


# ---------------------------------------------------------------------------------------------
# Terrain: a grid of heights round each course, from the level's seed. Flat (at the track's level)
# within the course's band and a margin past it, so riding and colliders stay on y = 0; gentle
# relief beyond, rising into hills towards the horizon, where the fog takes them.

TERRAIN_CELL = 16.0
TERRAIN_REACH = 420.0      # metres of land round the course's box
TERRAIN_FLAT = COURSE_HALF_WIDTH + 1.5 * TERRAIN_CELL  # every triangle touching the band is flat


def terrain_seed(index):
    return 7919 * (index + 1)


def lattice(seed, i, j):
    h = (i * 374761393 + j * 668265263 + seed * 2246822519) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0


def value_noise(seed, x, z):
    i, j = math.floor(x), math.floor(z)
    fx, fz = x - i, z - j
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = lattice(seed, i, j) + (lattice(seed, i + 1, j) - lattice(seed, i, j)) * fx
    b = lattice(seed, i, j + 1) + (lattice(seed, i + 1, j + 1) - lattice(seed, i, j + 1)) * fx
    return a + (b - a) * fz


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def distance_to_line(x, z, line):
    best = float("inf")
    for (ax, az), (bx, bz) in zip(line, line[1:]):
        dx, dz = bx - ax, bz - az
        t = ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz or 1)
        t = min(1.0, max(0.0, t))
        best = min(best, math.hypot(x - ax - t * dx, z - az - t * dz))
    return best


def make_terrain(seed, line):
    """The heightfield mesh document for a course whose centre line is `line` [(x, z), ...]."""
    xs, zs = [p[0] for p in line], [p[1] for p in line]
    x0 = math.floor((min(xs) - TERRAIN_REACH) / TERRAIN_CELL) * TERRAIN_CELL
    z0 = math.floor((min(zs) - TERRAIN_REACH) / TERRAIN_CELL) * TERRAIN_CELL
    columns = int(math.ceil((max(xs) + TERRAIN_REACH - x0) / TERRAIN_CELL)) + 1
    rows = int(math.ceil((max(zs) + TERRAIN_REACH - z0) / TERRAIN_CELL)) + 1
    heights = []
    for j in range(rows):
        for i in range(columns):
            x, z = x0 + i * TERRAIN_CELL, z0 + j * TERRAIN_CELL
            d = distance_to_line(x, z, line)
            if d <= TERRAIN_FLAT:
                heights.append(0)
                continue
            # Knolls a few metres high near the course, long hills far off.
            near = 3.5 * (value_noise(seed, x / 45, z / 45) * 0.7 + value_noise(seed + 1, x / 18, z / 18) * 0.3)
            far = 38 * value_noise(seed + 2, x / 140, z / 140) ** 1.5
            h = smoothstep(TERRAIN_FLAT, TERRAIN_FLAT + 50, d) * near + smoothstep(90, 380, d) * far
            heights.append(round(h, 1))
    return {"heightfield": {"origin": [x0, z0], "cell": TERRAIN_CELL, "columns": columns, "rows": rows,
                            "uvMetres": 6, "heights": heights}, "seed": seed}


TERRAINS = {}  # asset path -> heightfield document, filled by make_level
MESHES = {}  # asset path -> mesh document (the tracks), filled by make_level
GROUND_Y = -0.05  # the terrain lies this far under the track's surface


def terrain_height(terrain, x, z):
    """The terrain's surface at (x, z), as the renderer draws it: each cell split into the triangles
    (0,0) (0,1) (1,0) and (1,0) (0,1) (1,1), the ground object's offset included."""
    f = terrain["heightfield"]
    cell, columns, rows = f["cell"], f["columns"], f["rows"]
    u, v = (x - f["origin"][0]) / cell, (z - f["origin"][1]) / cell
    i, j = min(max(int(math.floor(u)), 0), columns - 2), min(max(int(math.floor(v)), 0), rows - 2)
    fx, fz = min(max(u - i, 0.0), 1.0), min(max(v - j, 0.0), 1.0)
    h = f["heights"]
    h00, h10, h01, h11 = h[j * columns + i], h[j * columns + i + 1], h[(j + 1) * columns + i], h[(j + 1) * columns + i + 1]
    if fx + fz <= 1:
        y = h00 + fx * (h10 - h00) + fz * (h01 - h00)
    else:
        y = h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11)
    return y + GROUND_Y


def offset_line(line, side):
    """The line `side` metres to the rider's right of `line` [(x, z), ...], mitred at each joint: a
    corner's point lies on the bisector of its two segments, so both segments keep their distance."""
    out = []
    for k, (x, z) in enumerate(line):
        normals = []
        for a, b in ((k - 1, k), (k, k + 1)):
            if 0 <= a and b < len(line):
                dx, dz = line[b][0] - line[a][0], line[b][1] - line[a][1]
                length = math.hypot(dx, dz) or 1.0
                normals.append((dz / length, -dx / length))  # the right of the heading
        nx, nz = sum(n[0] for n in normals), sum(n[1] for n in normals)
        length = math.hypot(nx, nz) or 1.0
        nx, nz = nx / length, nz / length
        mitre = 1 / max(0.5, nx * normals[0][0] + nz * normals[0][1])
        out.append((x + side * mitre * nx, z + side * mitre * nz))
    return out


def track_strip(line):
    """The track's surface as one mesh: a strip along `line` whose every cross-section is a pair of
    vertices shared by the quads either side, mitred at the joints, so the bends run on unbroken.
    The dirt texture runs across the track once and along it every seven metres."""
    half = TRACK_WIDTH / 2
    left, right = offset_line(line, -half), offset_line(line, half)
    positions, uvs, indices = [], [], []
    along = 0.0
    for k in range(len(line)):
        if k:
            along += math.hypot(line[k][0] - line[k - 1][0], line[k][1] - line[k - 1][1])
        for u, (x, z) in ((0, left[k]), (1, right[k])):
            positions += [round(x, 3), TRACK_TOP, round(z, 3)]
            uvs += [u, round(along / 7, 4)]
        if k:
            a, b, c, d = 2 * k - 2, 2 * k - 1, 2 * k, 2 * k + 1  # left, right of the last; left, right
            indices += [a, c, b, b, c, d]
    return {"positions": positions, "normals": [0, 1, 0] * (len(positions) // 3), "uvs": uvs, "indices": indices}


TRACK_TOP = 0.02  # the track's surface, just over the terrain


# Course pieces: the arches and the hurdle's poles span the track; the hay block fills the block.
ARCH_HALF = 3.5  # the arch models' posts stand this far either side of their middle
ARCH_SCALE = (TRACK_WIDTH / 2 + 0.4) / ARCH_HALF
# The start gate stands wider, its posts well out on the grass: the riding camera passes through it
# right after the start, and its posts should slide out of the view's sides, not fill them.
START_GATE_SCALE = (TRACK_WIDTH / 2 + 2.5) / ARCH_HALF
HURDLE_SCALE = (TRACK_WIDTH + 0.2) / 6.2
HAY_BLOCK_BOUNDS = ((-1.68, -0.01, -0.52), (1.74, 2.41, 0.52))  # HayBlock.glb's box, metres

# Scenery beside the course, outside its bounds so it never stands in a rider's way: fences a little
# past the bounds where the course runs straight, trees, bushes and rocks scattered further out.
# Each level has its own seed, so a level is always dressed the same.
SCENERY_CLEARANCE = COURSE_HALF_WIDTH + 1.5
FENCE_OFFSET = COURSE_HALF_WIDTH + 1.0
SCENERY = [("Pine", 0.35), ("Oak", 0.25), ("Bush", 0.25), ("Rock", 0.15)]


# How far each piece reaches out at its foot (metres at scale 1), and how deep its foot goes under
# its origin (make_props.py): it stands at the highest ground under that reach, so no edge of it sinks
# into a slope, and its foot reaches down to the lowest.
FOOTPRINT = {"Pine": (0.2, 0.3), "Oak": (0.3, 0.3), "Bush": (1.0, 0.25), "Rock": (1.0, 0.27)}


def ground_under(terrain, x, z, reach):
    """The highest and lowest terrain within `reach` of (x, z)."""
    heights = [terrain_height(terrain, x, z)]
    for r in (reach / 2, reach):
        for k in range(12):
            a = k * math.pi / 6
            heights.append(terrain_height(terrain, x + r * math.cos(a), z + r * math.sin(a)))
    return max(heights), min(heights)


def fence_runs(line, side, clearance):
    """The fence's line `side` metres beside the centre line, as runs of points: inside a bend tighter
    than the fence's distance the offset line folds back on itself, and the fold (whatever lies nearer
    the course than `clearance`) is cut out, the runs either side of it joined where they meet."""
    near = [(x, z) for x, z in line[::2]]
    runs, run = [], []
    for x, z in offset_line(line, side):
        if min((x - px) ** 2 + (z - pz) ** 2 for px, pz in near) >= clearance * clearance:
            run.append((x, z))
        elif run:
            runs.append(run)
            run = []
    if run:
        runs.append(run)
    joined = [runs[0]] if runs else []
    for r in runs[1:]:
        if math.dist(joined[-1][-1], r[0]) < 8:
            joined[-1] += r  # the two sides of a folded bend: one fence round its corner
        else:
            joined.append(r)
    return joined


def fence_sections(run, length=3.0):
    """(middle, heading, length) of the sections laid end to end along a run, each a chord of it."""
    out = []
    start, travelled = run[0], 0.0
    for a, b in zip(run, run[1:]):
        travelled += math.dist(a, b)
        if travelled >= length or b is run[-1]:
            chord = math.dist(start, b)
            if chord >= 1.0:
                heading = math.degrees(math.atan2(b[0] - start[0], b[1] - start[1]))
                out.append((((start[0] + b[0]) / 2, (start[1] + b[1]) / 2), heading, chord))
            start, travelled = b, 0.0
    return out


def scenery(o, root, index, line, ground, terrain):
    rng = random.Random(f"gallop-scenery-{index}")
    group = o.add("scenery", name="Scenery", parent=root)
    cx, cz, span = ground

    def clear(x, z, margin):
        return all((x - px) ** 2 + (z - pz) ** 2 >= margin * margin for px, pz, _ in line[::2]) and \
            abs(x - cx) < span / 2 - 2 and abs(z - cz) < span / 2 - 2

    n = 0
    # Fences along both sides, following the course's line through the bends: 3 m sections end to
    # end (the last of a run shorter), each along its chord of the line.
    centre = [(x, z) for x, z, _ in line]
    for sign in (-1, 1):
        for run in fence_runs(centre, sign * FENCE_OFFSET, FENCE_OFFSET - 0.6):
            for (fx, fz), heading, chord in fence_sections(run):
                if not clear(fx, fz, FENCE_OFFSET - 1.0):
                    continue
                high, _ = ground_under(terrain, fx, fz, chord / 2)
                o.add(f"fence{n}", name="Fence", parent=group, pos=(fx, high, fz), rot=(0, heading + 90, 0),
                      scale=(round(chord / 3.0, 3), 1, 1), components=[model("Fence")])
                n += 1
    # Trees, bushes and rocks, a few every ten metres on each side, each on the ground under it.
    names, weights = [s[0] for s in SCENERY], [s[1] for s in SCENERY]
    for k in range(0, len(line), 10):
        x, z, heading = line[k]
        rad = math.radians(heading)
        for sign in (-1, 1):
            for _ in range(2):
                side = sign * rng.uniform(SCENERY_CLEARANCE + 2, SCENERY_CLEARANCE + 30)
                along = rng.uniform(-5, 5)
                px = x + side * math.cos(rad) + along * math.sin(rad)
                pz = z - side * math.sin(rad) + along * math.cos(rad)
                kind = rng.choices(names, weights)[0]
                size = rng.uniform(0.8, 1.3)
                turn = rng.uniform(0, 360)
                if not clear(px, pz, SCENERY_CLEARANCE + 2):
                    continue
                reach, foot = FOOTPRINT[kind]
                high, low = ground_under(terrain, px, pz, reach * size)
                assert high - low <= foot * size, f"level {index}: a {kind} at ({px:.0f}, {pz:.0f}) on too steep a slope"
                o.add(f"scenery{n}", name=kind, parent=group, pos=(px, high, pz), rot=(0, turn, 0),
                      scale=(size, size, size), components=[model(kind)])
                n += 1


def make_level(index, course):
    o = Objects()
    root = o.add("level", name=f"Level{index}")
    points = centre_line(course["legs"])
    length = len(points) - 1

    # The centre line runs on past the finish for the run-out, straight on.
    fx, fz, fh = points[-1]
    run_out = [(fx + k * math.sin(math.radians(fh)), fz + k * math.cos(math.radians(fh)), fh)
               for k in range(1, RUN_OUT + 1)]
    xs = [p[0] for p in points + run_out]
    zs = [p[1] for p in points + run_out]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    span = max(max(xs) - min(xs), max(zs) - min(zs)) + 80  # the square scenery stands in
    # The band the course's bounds keep the rider in, as the terrain sees it.
    line = [(0.0, START_Z - 19, 0.0)] + points[::10] + [points[-1]] + run_out[9::10]
    terrain = f"meshes/terrain/Level{index}.mesh.json"
    TERRAINS[terrain] = make_terrain(terrain_seed(index), [(x, z) for x, z, _ in line])
    o.add("ground", name="Ground", parent=root, pos=(0, GROUND_Y, 0),
          components=[mesh(terrain, GRASS, texture="textures/grass.png", shadows=False)])

    # The track: one strip from the back of the run-up through every bend to the end of the run-out
    # (its own mesh, track_strip). The parts mark its middle every ten metres for the autopilot.
    whole = [(0.0, START_Z - 19 + k) for k in range(19)] + [(x, z) for x, z, _ in points] + \
        [(x, z) for x, z, _ in run_out]
    surface = f"meshes/track/Level{index}.mesh.json"
    MESHES[surface] = track_strip(whole)
    track = o.add("track", name="Track", parent=root)
    o.add("trackSurface", name="Surface", parent=track, components=[
        mesh(surface, TRACK, texture="textures/track.png", shadows=False)])
    for k, start in enumerate(range(0, length, 10)):
        end = min(start + 10, length)
        a, b = points[start], points[end]
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        o.add(f"track{k}", name=f"TrackPart{k}", parent=track, pos=(mx, 0.0, mz), rot=(0, heading, 0))
    o.add("runup", name="RunUp", parent=track, pos=(0, 0.0, START_Z - 9))
    # The run-out past the finish, where a finished horse comes to a stop, closed by a fence.
    ex, ez, _ = run_out[-1]
    o.add("runout", name="RunOut", parent=track, pos=((fx + ex) / 2, 0.0, (fz + ez) / 2), rot=(0, fh, 0))
    fence = o.add("endFence", name="EndFence", parent=root, pos=(ex, 0, ez), rot=(0, fh, 0))
    for k, height in enumerate((0.5, 1.0)):
        o.add(f"endFenceRail{k}", name=f"Rail{k}", parent=fence, pos=(0, height, 0),
              scale=(TRACK_WIDTH + 6, 0.15, 0.15), components=[mesh("box", POST)])
    for k in range(5):
        o.add(f"endFencePost{k}", name=f"Post{k}", parent=fence, pos=((k - 2) * (TRACK_WIDTH + 6) / 4, 0.6, 0),
              scale=(0.25, 1.2, 0.25), components=[mesh("box", POST)])

    # Start line: a white stripe with a wide trigger.
    o.add("start", name="Start", parent=root, tag="Start", pos=(0, 0, START_Z),
          components=[collider((TRACK_WIDTH + 4, 3, 1), (0, 1.5, 0))])
    o.add("startStripe", name="StartStripe", parent="start", pos=(0, 0.03, 0), scale=(TRACK_WIDTH, 0.02, 0.6),
          components=[mesh("box", START, shadows=False)])
    o.add("startGate", name="StartGate", parent="start", scale=(START_GATE_SCALE, 1, 1),
          components=[model("StartGate")])

    # Coins: rows of upright yellow discs at riding height.
    coins = o.add("coins", name="Coins", parent=root)
    n = 0
    for start, side, count in course["coins"]:
        for k in range(count):
            x, z, heading = at(points, start + k * COIN_SPACING, side)
            # Unscaled and untilted, so the spinning model under it keeps its shape (a turning child of a
            # squashed parent shears into a spindle).
            cid = o.add(f"coin{n}", name="Coin", parent=coins, tag="Coin", pos=(x, 1.2, z), rot=(0, heading, 0),
                        components=[collider((1.05, 1.05, 0.8))])
            o.add(f"coin{n}Model", name="Model", parent=cid, components=[mesh("models/Coin.glb", "#ffffff", gloss=0.5),
                              {"type": "Spin", "fields": {"degreesPerSecond": 150}}])
            n += 1
    assert n >= 10, f"level {index} has {n} coins"

    # Checkpoints: blue arches across the track; the arch's own place is the respawn point.
    finish_x, finish_z, _ = points[length]
    last_x, last_z, _ = at(points, course["checkpoints"][-1])
    clearance = math.hypot(finish_x - last_x, finish_z - last_z)
    assert clearance >= LAST_CHECKPOINT_CLEARANCE, f"level {index}: last checkpoint {clearance:.0f} m from the finish"
    for k, distance in enumerate(course["checkpoints"]):
        x, z, heading = at(points, distance)
        cp = o.add(f"checkpoint{k}", name=f"CheckPoint{k}", parent=root, tag="CheckPoint", pos=(x, 0, z),
                   rot=(0, heading, 0), components=[collider((TRACK_WIDTH + 2, 4, 1.0), (0, 2, 0))])
        half = TRACK_WIDTH / 2 + 0.4
        o.add(f"checkpoint{k}Arch", name="Arch", parent=cp, scale=(half / ARCH_HALF, 1, 1),
              components=[model("CheckpointArch")])
        # Beside the arch (which goes when the rider passes), a flag that runs up its pole then.
        rad = math.radians(heading)
        fx_, fz_ = x + (half + 1.2) * math.cos(rad), z - (half + 1.2) * math.sin(rad)
        flag = o.add(f"checkpoint{k}Flag", name=f"CheckPointFlag{k}", parent=root, pos=(fx_, 0, fz_),
                     rot=(0, heading, 0), components=[{"type": "CheckpointFlag", "fields": {
                         "checkPoint": f"@checkpoint{k}", "cloth": f"@checkpoint{k}FlagCloth",
                         "loweredHeight": 1.2, "raisedHeight": 3.5}}])
        o.add(f"checkpoint{k}FlagPole", name="Pole", parent=flag, pos=(0, 1.9, 0), scale=(0.08, 3.8, 0.08),
              components=[mesh("cylinder", "#dddddd")])
        o.add(f"checkpoint{k}FlagCloth", name="Cloth", parent=flag, pos=(0.45, 1.2, 0), scale=(0.9, 0.55, 0.05),
              components=[mesh("box", "#8a8f96")])

    # Hazards.
    for k, (distance, kind, side) in enumerate(course["hazards"]):
        if kind == "hurdle":
            x, z, heading = at(points, distance)
            h = o.add(f"hazard{k}", name=f"Hurdle{k}", parent=root, tag="FailTrigger", pos=(x, 0, z),
                      rot=(0, heading, 0), components=[collider((TRACK_WIDTH + 2, 0.8, 0.4), (0, 0.4, 0))])
            o.add(f"hazard{k}Model", name="Model", parent=h, scale=(HURDLE_SCALE, 1, 1),
                  components=[model("Hurdle")])
        else:
            width = TRACK_WIDTH / 2 + 0.3
            x, z, heading = at(points, distance, side * (TRACK_WIDTH / 2 - width / 2 + 0.3))
            b = o.add(f"hazard{k}", name=f"Block{k}", parent=root, tag="FailTrigger", pos=(x, 1.25, z),
                      rot=(0, heading, 0), scale=(width, 2.5, 1.2), components=[collider((1, 1, 1))])
            # The hay fills the block's unit box, which the collider is.
            lo, hi = HAY_BLOCK_BOUNDS
            o.add(f"hazard{k}Model", name="Model", parent=b, pos=(0, -0.5, 0),
                  scale=tuple(1 / (hi[a] - lo[a]) for a in range(3)), components=[model("HayBlock")])

    # Finish: a white gate with a dark banner. The trigger under it is its own object, because the
    # rider switches the trigger off when it crosses, and the gate should stay standing.
    x, z, heading = at(points, length)
    gate = o.add("finishGate", name="FinishGate", parent=root, pos=(x, 0, z), rot=(0, heading, 0))
    o.add("finish", name="Finish", parent=gate, tag="Finish",
          components=[collider((TRACK_WIDTH + 2, 4, 1.0), (0, 2, 0))])
    o.add("finishArch", name="Arch", parent=gate, scale=(ARCH_SCALE, 1, 1), components=[model("FinishGate")])
    o.add("finishStripe", name="FinishStripe", parent=gate, pos=(0, 0.03, 0), scale=(TRACK_WIDTH, 0.02, 0.8),
          components=[mesh("box", FINISH, shadows=False)])

    scenery(o, root, index, [(0.0, START_Z - 19 + k, 0.0) for k in range(19)] + points + run_out, (cx, cz, span),
            TERRAINS[terrain])

    # Where the level may be ridden: from the back of the run-up to the fence, a band either side of
    # the centre line, one point every ten metres (and at the bends' ends, so the band follows them).
    o.items[0]["components"] = [{"type": "CourseBounds", "fields": {
        "path": [r3((x, 0, z)) for x, z, _ in line], "halfWidth": COURSE_HALF_WIDTH,
        "trackHalfWidth": TRACK_WIDTH / 2 + 0.5, "startPoint": "@start"}}]
    return {"template": f"Level{index}", "objects": o.items}, length


# ---------------------------------------------------------------------------------------------
# Horses: three riders built of primitive parts, told apart by coat, size and mane.

HORSES = [
    dict(name="Chestnut", coat="#8b4a22", mane="#2b1a10", size=1.0, maneHeight=0.8, rider="#1f4e9c"),
    dict(name="Snowfall", coat="#e8e4da", mane="#b9b4a8", size=0.9, maneHeight=1.1, rider="#c0392b"),
    dict(name="Midnight", coat="#1d1d22", mane="#c8102e", size=1.15, maneHeight=0.5, rider="#f1c40f"),
]


def avatar(i, h):
    # The model's joints are the parts, posed by the gait model joint by joint; the rig's own names
    # for the legs, neck and tail are those joints.
    return {"name": h["name"], "model": f"Horse{i}", "body": "Body", "neck": "Neck",
            "legs": ["LegFLUpper", "LegFRUpper", "LegBLUpper", "LegBRUpper"], "tail": "Tail1",
            "states": ["Idle", "Walk", "Trot", "Canter", "Gallop", "Jump", "Neigh", "Stumble"],
            "stride": round(1.6 * h["size"], 3)}


def skeleton(o, prefix, i, parent):
    """The model's joints as objects under its renderer, so the animator turns them and the mesh follows."""
    ids = {}
    for name, up, pos in read_skeleton(os.path.join(ROOT, "assets", "models", f"Horse{i}.glb")):
        ids[name] = o.add(f"{prefix}{name}", name=name, parent=ids[up] if up else parent, pos=pos)
    return ids


def make_horse(o, i, h, parent):
    s = h["size"]
    hid = o.add(f"horse{i}", name=f"Horse{i}", parent=parent, active=False, components=[
        {"type": "PlayerBehaviour", "fields": {"horseNum": i, "particles": "@finishEffects",
                                               "mainCamera": "@mainCamera",
                                               "coinCollectParticle": "@coinEffect"}},
        collider((0.9 * s, 1.1 * s, 2.2 * s), (0, 1.1 * s, 0)), model(f"Horse{i}")])
    skeleton(o, f"horse{i}", i, hid)
    return hid


# ---------------------------------------------------------------------------------------------
# The HUD. Layout units are those of a 1920 x 1080 canvas.

def rect(amin, amax, omin=(0, 0), omax=(0, 0)):
    return {"type": "UIRect", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                         "offsetMin": list(omin), "offsetMax": list(omax)}}


def text(t, size=48, color="#ffffff", align=None, bold=False):
    f = {"text": t, "fontSize": size, "color": color}
    if align is not None:
        f["alignment"] = align  # 0 left, 1 centre, 2 right
    if bold:
        f["bold"] = True
    return {"type": "Text", "fields": f}


def image(color, **kw):
    return {"type": "Image", "fields": {"color": color, **kw}}


# The UI skin (scripts/make_ui_skin.py): nine-slice pictures tinted by the colour, their borders from
# skin.json; white icons tinted likewise.
SKIN = json.load(open(os.path.join(ROOT, "assets", "ui", "skin.json")))


def sliced(color, picture, scale=1.0, **kw):
    if picture == "round_button":  # square boxes only: stretched whole, it stays a circle
        return image(color, sprite="round_button.png", **kw)
    return image(color, sprite=picture + ".png", sliceBorder=SKIN["nineSlice"][picture]["border"], sliceScale=scale,
                 **kw)


def icon(name, color="#ffffff"):
    return image(color, sprite=(name if name in ("coin", "heart", "star") else "icon_" + name) + ".png")


def ease_in(slide=40):
    # a panel fades up and rises into place when it opens
    return {"type": "PanelTransition", "fields": {"seconds": 0.2, "slide": slide}}


def button(target, call, color="#2d6cdf", picture="button"):
    pressed = {"pressedSprite": "button_pressed.png"} if picture == "button" else {}
    return [sliced(color, picture),
            {"type": "Button", "fields": {"onClick": [{"target": target, "call": call}], **pressed}}]


def sprite_image(sprite, color="#ffffff"):
    return {"type": "Image", "fields": {"color": color, "sprite": sprite}}


def upright(place, portrait_place):
    # `place` on a landscape screen, `portrait_place` (another rect) when the screen is taller than wide
    f, p = place["fields"], portrait_place["fields"]
    f.update({"portrait": True, "portraitAnchorMin": p["anchorMin"], "portraitAnchorMax": p["anchorMax"],
              "portraitOffsetMin": p["offsetMin"], "portraitOffsetMax": p["offsetMax"]})
    return place


def centred(cx, cy, w, h):
    return rect((cx, cy), (cx, cy), (-w / 2, -h / 2), (w / 2, h / 2))


def offset(ax, ay, dx, dy, w, h):
    # w x h box centred (dx, dy) layout units from the anchor point (ax, ay): a fixed distance from an
    # edge or from the middle, so neighbours never meet however wide or tall the window is
    return rect((ax, ay), (ax, ay), (dx - w / 2, dy - h / 2), (dx + w / 2, dy + h / 2))


def hud_button(o, oid, name, parent, cx, cy, label, call, color="#2d6cdf", w=360, h=110, place=None, glyph=None,
               size=44):
    # A skinned button, its label bold; an icon at its left end, or alone on a round button (no label).
    round_ = not label
    b = o.add(oid, name=name, parent=parent,
              components=[place or centred(cx, cy, w, h)] +
              button("@hud", "UIController." + call, color, "round_button" if round_ else "button"))
    if label:
        # beside an icon, the label is centred in the room right of it, a third of the button's height
        # clear of the icon (tests/menus/ButtonLabelTest.cpp measures them)
        label_place = rect((0, 0), (1, 1), (h * 1.06 if glyph else 0, 0), (-h * 0.15 if glyph else 0, 0))
        o.add(oid + "Label", name="Label", parent=b, components=[label_place, text(label, size, bold=True)])
    if glyph:
        side = h * 0.56
        place_icon = rect((0.22, 0.22), (0.78, 0.78)) if round_ else offset(0, 0.5, h * 0.2 + side / 2, 0, side, side)
        o.add(oid + "Icon", name="Icon", parent=b, components=[place_icon, icon(glyph)])
    return b


def panel(o, oid, title, color, w, h, dy=0):
    """A dialog over the level: the screen dimmed, an opaque card of w x h in the middle. The title and
    the buttons stay direct children of the panel (scripts click them by panel/name); `place(fx, fy,
    cw, ch)` puts one at a fraction of the card; `dy` lifts the card off the middle."""
    p = o.add(oid, parent="canvas", active=False, components=[
        rect((0, 0), (1, 1)), {"type": "Image", "fields": {"color": "#000000a0", "raycastTarget": True}}, ease_in()])
    o.add(oid + "Card", name="Card", parent=p, components=[offset(0.5, 0.5, 0, dy, w, h), sliced(color, "panel", 0.8)])

    def place(fx, fy, cw, ch):
        return offset(0.5, 0.5, (fx - 0.5) * w, dy + (fy - 0.5) * h, cw, ch)
    o.add(oid + "Title", name="Title", parent=p, components=[place(0.5, 0.86, w - 60, 140), text(title, 88, bold=True)])
    return p, place


def make_scene():
    o = Objects()
    o.add("gamePlayController", name="GamePlayController", components=[
        {"type": "GamePlayController", "fields": {
            "isDebug": False, "currentLevelToSpawn": 0,
            "levels": [{"levelTemplate": f"Level{i}", "levelReward": LEVELS[i]["reward"]} for i in range(len(LEVELS))],
            "horses": [f"@horse{i}" for i in range(len(HORSES))]}}])

    o.add("light", name="DirectionalLight", rot=(50, -30, 0), components=[
        {"type": "DirectionalLight", "fields": {"color": "#fff4e0", "intensity": 1.0, "ambient": "#5a6070"}}])

    # The player: one moving root with the horse controller; the three horses ride inside it and
    # the level controller keeps only the one that crosses the start line.
    player = o.add("player", name="Player", pos=(0, 0, -6), components=[
        {"type": "Rigidbody"},
        {"type": "HorseInput"},
        {"type": "HorseController"},
        {"type": "Animator", "fields": {"avatar": avatar(0, HORSES[0])}},
        {"type": "HoofDust", "fields": {"dust": "@hoofDust/Particles", "minSpeed": 3, "puffPerSpeed": 0.25}},
        {"type": "SprintHorseManual", "fields": {
            "keyCode": "Sprint",
            "onDown": [{"target": "@player", "call": "HorseController.StartSprint"}],
            "onUp": [{"target": "@player", "call": "HorseController.StopSprint"}]}}])
    for i, h in enumerate(HORSES):
        make_horse(o, i, h, player)
    o.add("characterSelector", name="CharacterSelector", components=[
        {"type": "CharacterSelector", "fields": {
            "charaxterDatas": [{"characterAvatar": avatar(i, h), "characterObj": f"@horse{i}"}
                               for i, h in enumerate(HORSES)],
            "animator": "@player"}}])

    # Close enough behind that horse and rider fill over a quarter of a landscape screen's height, low
    # in the picture with the course ahead above them. Upright, the view keeps the width it has at
    # 0.9 (taller than that it widens less than it would at 16:9), and the camera comes nearer so the
    # horse stays large (FollowCamera's framing). The haze thickens from 60 m and hides all past 280 m,
    # where the renderer stops drawing: the far hills fade out, the course ahead stays clear.
    o.add("mainCamera", name="mainCamera", tag="MainCamera", pos=(0, 4, -14), rot=(12, 0, 0), components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "fitAspect": 0.9, "nearClip": 0.1, "farClip": 600,
                                      "fogStart": 60, "fogEnd": 280}},
        {"type": "FollowCamera", "fields": {"target": "@player", "distance": 4.6, "height": 3.0,
                                            "lookHeight": 1.8, "smoothing": 6, "turnSmoothing": 4,
                                            "heightSmoothing": 2, "cutDistance": 6, "fadeOut": 0.15,
                                            "fadeIn": 0.45, "portraitFraming": 0.8}}])

    # Finish effects: confetti blocks and an orbiting camera round the horse.
    # They ride inside the player, so they show wherever the horse stops.
    fx = o.add("finishEffects", name="finishEffects", parent=player, active=False)
    o.add("finishCamera", name="FinishCamera", parent=fx, tag="MainCamera", pos=(0, 4, 9), components=[
        {"type": "Camera", "fields": {"fieldOfView": 55, "nearClip": 0.1, "farClip": 600, "depth": 1}},
        {"type": "camorbit", "fields": {"target": "@player", "speedMod": 0.9}}])
    confetti = ["#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93"]
    for k in range(10):
        angle = k * 36
        o.add(f"confetti{k}", name=f"Confetti{k}", parent=fx,
              pos=(3 * math.cos(math.radians(angle)), 5 + (k % 3), 3 * math.sin(math.radians(angle))),
              rot=(angle, angle * 2, 0), scale=(0.3, 0.05, 0.3),
              components=[mesh("box", confetti[k % len(confetti)]), {"type": "AutoDeactive"}])
    o.add("confettiBurst", name="ConfettiBurst", parent=fx, pos=(0, 3, 0), components=[
        {"type": "Particles", "fields": {"colors": confetti, "poolSize": 48, "burstOnEnable": 48, "lifetime": 3,
                                         "speed": 8, "spread": 0.7, "gravity": 4, "size": 0.22}}])
    # Dust the hooves kick up (HoofDust on the player emits it), loose in the world.
    o.add("hoofDust", name="hoofDust", components=[
        {"type": "Particles", "fields": {"colors": ["#c9a877", "#b8956a", "#d8bf94"], "poolSize": 40,
                                         "lifetime": 0.7, "speed": 1.6, "spread": 0.8, "gravity": 2,
                                         "size": 0.2}}])
    o.add("coinEffect", name="coinEffect", active=False, components=[
        {"type": "Autohide", "fields": {"t": 1}},
        {"type": "EventTriggereer", "fields": {"useDelay": False}}])
    # Each coin's sparkle (RideFeedback emits it) rides with the horse, so it bursts where it was taken.
    o.add("coinBurst", name="coinBurst", parent=player, pos=(0, 1.6, 0.8), components=[
        {"type": "Particles", "fields": {"colors": [COIN, "#fff3b0"], "poolSize": 24, "lifetime": 0.6,
                                         "speed": 4, "spread": 0.9, "gravity": 8, "size": 0.12}}])

    # Sounds.
    audio = o.add("audio", name="AudioManager", components=[
        {"type": "AudioManager", "fields": {"coinCollect": "@coinSfx", "bgAudio": "@music",
                                            "clickAudio": "@clickSfx"}}])
    o.items[-1]["components"].append({"type": "GameSounds", "fields": {
        "checkpoint": "@checkpointSfx", "hit": "@hitSfx", "fail": "@failSfx", "complete": "@completeSfx"}})
    o.add("music", name="Music", parent=audio, components=[
        {"type": "AudioSource", "fields": {"clip": "music_ride.ogg", "loop": True, "playOnAwake": True,
                                           "volume": 0.6, "music": True}}])
    o.add("coinSfx", name="CoinSound", parent=audio, components=[
        {"type": "AudioSource", "fields": {"clip": "coin.wav", "volume": 0.8}}])
    # The pause panel's own buttons click while the game's sounds are held.
    o.add("clickSfx", name="ClickSound", parent=audio, components=[
        {"type": "AudioSource", "fields": {"clip": "click.wav", "ignorePause": True}}])
    for sid, name, clip in [("checkpointSfx", "CheckpointSound", "checkpoint.wav"), ("hitSfx", "HitSound", "hit.wav"),
                            ("failSfx", "FailSound", "fail.ogg"), ("completeSfx", "CompleteSound", "complete.ogg")]:
        o.add(sid, name=name, parent=audio, components=[{"type": "AudioSource", "fields": {"clip": clip}}])
    # The horse's own sounds ride with the player and sound from where it is.
    horse_sounds = {}
    for sid, name, clip, loop, volume in [
            ("walkSfx", "HoovesWalk", "hooves_walk.wav", True, 0.7), ("trotSfx", "HoovesTrot", "hooves_trot.wav", True, 0.75),
            ("canterSfx", "HoovesCanter", "hooves_canter.wav", True, 0.8),
            ("gallopSfx", "HoovesGallop", "hooves_gallop.wav", True, 0.85),
            ("jumpSfx", "JumpSound", "jump.wav", False, 0.8), ("landSfx", "LandSound", "land.wav", False, 0.9),
            ("neighSfx", "NeighSound", "neigh.ogg", False, 1.0)]:
        o.add(sid, name=name, parent=player, components=[{"type": "AudioSource", "fields": {
            "clip": clip, "loop": loop, "volume": volume, "spatial": True}}])
        horse_sounds[sid[:-3]] = "@" + sid
    player_item = next(item for item in o.items if item["id"] == player)
    player_item["components"].append({"type": "HorseSounds", "fields": horse_sounds})

    # HUD.
    o.add("canvas", name="Canvas", components=[{"type": "Canvas"}, {"type": "InterFaceController"}])
    # Full-screen veils under the HUD: black across a respawn's camera cut, red at a hazard hit.
    o.add("screenFade", name="screenFade", parent="canvas", components=[rect((0, 0), (1, 1)), image("#00000000")])
    o.add("hitFlash", name="hitFlash", parent="canvas", components=[
        rect((0, 0), (1, 1)), image("#d7263d00"), {"type": "ScreenFlash", "fields": {"peak": 0.55, "seconds": 0.5}}])
    o.add("rideFeedback", name="RideFeedback", parent="canvas", components=[
        {"type": "RideFeedback", "fields": {"coinPulse": "@coinTxt/UIPulse", "hitFlash": "@hitFlash/ScreenFlash",
                                            "fade": "@screenFade/Image", "camera": "@mainCamera/FollowCamera",
                                            "coinBurst": "@coinBurst/Particles", "coinBurstCount": 10}}])
    o.add("hud", name="HUD", parent="canvas", components=[
        rect((0, 0), (1, 1)),
        {"type": "UIController", "fields": {
            "timeTxt": "@timeTxt", "coinTxt": "@coinTxt", "totalCoinCollectedTxt": "@totalCoinCollectedTxt",
            "levelRewardTxt": "@levelRewardTxt", "totalRewardTxt": "@totalRewardTxt",
            "playerHealthCountTxt": "@playerHealthCountTxt", "pausePanel": "@pausePanel",
            "completePanel": "@completePanel", "failPanel": "@failPanel", "loadingWindow": "@loadingWindow",
            "positionSavedDlg": "@positionSavedDlg", "playerControls": "@playerControls",
            "wallet": "@cointxt", "doubleRewardButton": "@doubleButton", "skipLevelButton": "@skipButton"}}])
    top = o.add("topBar", name="TopBar", parent="canvas", components=[
        rect((0, 1), (1, 1), (0, -120), (0, 0)), image("#00000060"), {"type": "AdjustAnchor"}])
    # Upright, the bar is too narrow for the clock between the counters: it hangs just below the bar.
    o.add("timeTxt", parent=top, components=[upright(centred(0.5, 0.5, 400, 100), offset(0.5, 0, 0, -50, 400, 80)),
                                             text("00 : 00", 64)])
    # Counters sit a fixed distance from the bar's ends, each number just right of its icon.
    o.add("coinIcon", name="CoinIcon", parent=top, components=[offset(0, 0.5, 75, 0, 76, 76), icon("coin")])
    o.add("coinTxt", parent=top, components=[offset(0, 0.5, 205, 0, 130, 100), text("0", 60, COIN, 0, bold=True),
                                             {"type": "UIPulse", "fields": {"amount": 0.35, "seconds": 0.25}}])
    # Three hearts; a lost one dims with a pop. The count beside them is the health text.
    hearts = o.add("healthIcons", name="healthIcons", parent=top, components=[
        offset(1, 0.5, -420, 0, 240, 80),
        {"type": "HealthIcons", "fields": {"icons": [f"@healthIcon{k}" for k in range(3)], "lostAlpha": 0.25}}])
    for k in range(3):
        o.add(f"healthIcon{k}", name=f"HealthIcon{k}", parent=hearts, components=[
            offset(0, 0.5, 40 + 80 * k, 0, 64, 64), sprite_image("heart.png", "#ffffff"),
            {"type": "UIPulse", "fields": {"amount": 0.6, "seconds": 0.35}}])
    o.add("playerHealthCountTxt", parent=top, components=[offset(1, 0.5, -200, 0, 160, 100), text("3", 60, "#ffb3b8", 0, bold=True)])
    # Esc and a controller's Start ("Pause") press Pause, and Resume while paused.
    pause_key = {"type": "ButtonShortcut", "fields": {"key": "Pause"}}
    hud_button(o, "pauseButton", "PauseButton", top, 0.95, 0.5, None, "OnClickPauseButton", "#2d6cdf", 104, 104,
               place=offset(1, 0.5, -85, 0, 104, 104), glyph="pause")
    o.items[-2]["components"].append(pause_key)
    # The course from start to finish under the top bar: the rider's marker, the checkpoints' flags.
    bar = o.add("courseProgress", name="courseProgress", parent="canvas", components=[
        upright(offset(0.5, 1, 0, -160, 900, 20), offset(0.5, 1, 0, -250, 900, 20)), image("#00000080"),
        {"type": "CourseProgress", "fields": {
            "player": "@player", "fill": "@progressFill/Image", "rider": "@progressRider/UIRect",
            "checkpointMarkers": [f"@checkpointMarker{k}" for k in range(4)], "passedColor": "#4cd964"}}])
    o.add("progressFill", name="progressFill", parent=bar, components=[
        rect((0, 0), (1, 1)), {"type": "Image", "fields": {"color": "#f2c14e", "filled": True, "fillAmount": 0}}])
    o.add("progressStart", name="StartMark", parent=bar, components=[offset(0, 0.5, 0, 0, 8, 44), image("#ffffff")])
    o.add("progressFinish", name="FinishFlag", parent=bar, components=[
        offset(1, 0.5, 0, 22, 48, 48), sprite_image("icon_flag.png", "#ffffff")])
    for k in range(4):
        o.add(f"checkpointMarker{k}", name=f"CheckpointMarker{k}", parent=bar, active=False, components=[
            offset(0, 0.5, 0, 20, 40, 40), sprite_image("icon_flag.png", CHECKPOINT),
            {"type": "UIPulse", "fields": {"amount": 0.6, "seconds": 0.35}}])
    o.add("progressRider", name="progressRider", parent=bar, components=[
        offset(0, 0.5, 0, 0, 34, 34), sprite_image("round_button.png", "#ffffff")])

    # The keyboard and gamepad controls, shown the first time a level is ridden.
    hint = o.add("controlsHint", name="controlsHint", parent="canvas", active=False, components=[
        upright(offset(0.5, 0, 0, 210, 1500, 130), offset(0.5, 0, 0, 260, 1040, 220)), image("#000000b0"),
        {"type": "Autohide", "fields": {"t": 8}}])
    # Each control's words are held together (no-break spaces), so a narrow screen breaks the line
    # between controls, never inside one ("Shift" above "sprint").
    def controls(*entries):
        return "   ".join(entry.replace(" ", "\u00a0") for entry in entries)
    o.add("controlsHintKeys", name="Keys", parent=hint, components=[
        rect((0, 0.5), (1, 1)),
        text("Keys: " + controls("arrows / WASD ride and steer", "Space jump", "Shift sprint", "Esc pause"), 34)])
    o.add("controlsHintPad", name="Gamepad", parent=hint, components=[
        rect((0, 0), (1, 0.5)),
        text("Gamepad: " + controls("left stick rides and steers", "A jump", "B sprint", "Start pause"), 34)])

    o.add("positionSavedDlg", parent="canvas", active=False, components=[
        centred(0.5, 0.72, 700, 110), sliced("#2e86decc", "button"), text("Position saved", 56, bold=True),
        {"type": "Autohide", "fields": {"t": 2}}])

    # On-screen controls: steering, pace, jump and sprint keys of the input layer.
    # Online, the banner's strip takes the bottom of the screen and the safe area lifts the keys above
    # it (a tenth of the screen: at least the strip's 100 units on landscape screens); offline no
    # banner comes and the keys sit at the bottom. They show only while touch is in use
    # (TouchControls), which also shows the controls hint once.
    pc = o.add("playerControls", parent="canvas", components=[rect((0, 0), (1, 0.45)),
        {"type": "SafeAreaRect", "fields": {"rect": {"x": 0, "y": 0.1, "width": 1, "height": 0.55}}},
        {"type": "TouchControls", "fields": {"hint": "@controlsHint", "hintPref": "ControlsHintShown"}}])

    # Keys a fixed distance from the lower corners of the controls' area, on a dark glass that keeps
    # the white labels readable over track, grass and sky.
    def key(oid, name, right, col, row, label, on, size=180, gap=20, color="#00000066"):
        step = size + gap
        dx = 40 + size / 2 + col * step
        b = o.add(oid, name=name, parent=pc, components=[
            offset(1 if right else 0, 0, -dx if right else dx, 30 + size / 2 + row * step, size, size),
            sliced(color, "round_button"), {"type": "OnScreenButton", "fields": on}])
        o.add(oid + "Label", name="Label", parent=b, components=[rect((0, 0), (1, 1)), text(label, 40 if len(label) > 3 else 48, bold=True)])

    key("leftKey", "LeftButton", False, 0, 0, "<", {"axis": "Horizontal", "axisValue": -1})
    key("rightKey", "RightButton", False, 1, 0, ">", {"axis": "Horizontal", "axisValue": 1})
    key("gasKey", "GasButton", True, 0, 1, "GO", {"axis": "Vertical", "axisValue": 1})
    key("brakeKey", "BrakeButton", True, 0, 0, "STOP", {"axis": "Vertical", "axisValue": -1})
    key("jumpKey", "JumpButton", True, 1, 0, "JUMP", {"button": "Jump"})
    key("sprintKey", "SprintButton", True, 1, 1, "RUN", {"button": "Sprint"})

    pause, at = panel(o, "pausePanel", "Paused", "#1b2a3a", 720, 660)
    hud_button(o, "resumeButton", "ResumeButton", pause, 0, 0, "Resume", "OnClickResumeButton", "#2a9d8f",
               place=at(0.5, 0.58, 400, 110), glyph="play")
    o.items[-3]["components"].append(dict(pause_key))
    hud_button(o, "pauseRestart", "RestartButton", pause, 0, 0, "Restart", "OnClickRestartButton",
               place=at(0.5, 0.38, 400, 110), glyph="restart")
    hud_button(o, "pauseHome", "HomeButton", pause, 0, 0, "Home", "OnClickHomeButton", "#6c757d",
               place=at(0.5, 0.18, 400, 110), glyph="home")

    # Short enough that, a little above the middle, the card and the stars on its top edge fit between
    # the top bar and the ad note at the bottom centre ("Loading ad...", up to 190 units from the
    # bottom) on the flattest screen a phone has (20:9, 966 units high).
    cw, ch, lift = 1000, 560, 12
    done, at = panel(o, "completePanel", "Level complete!", "#0b3d20", cw, ch, lift)

    def row(y):  # a fraction of the card for `y` units above its middle
        return 0.5 + y / ch
    o.items[-1]["components"] = [at(0.5, row(192), cw - 60, 100), text("Level complete!", 76, bold=True)]
    for k, (oid, label) in enumerate([("totalCoinCollectedTxt", "Coins"), ("levelRewardTxt", "Reward"),
                                       ("totalRewardTxt", "Total")]):
        y = row(112 - k * 54)
        o.add(oid + "Caption", name=label + "Caption", parent=done,
              components=[at(0.36, y, 360, 54), text(label, 46, "#d8f3dc")])
        o.add(oid, parent=done, components=[at(0.64, y, 300, 54), text("0", 50, COIN, bold=True)])
    # Stars over the card's top edge: outlines, and the earned ones popping in after the count.
    for k in range(3):
        o.add(f"starSlot{k}", name=f"StarSlot{k}", parent=done, components=[
            at(0.38 + 0.12 * k, 1.0, 110, 110), sprite_image("icon_star_outline.png", "#ffffff90")])
    for k in range(3):
        o.add(f"star{k}", name=f"Star{k}", parent=done, active=False, components=[
            at(0.38 + 0.12 * k, 1.0, 110, 110), sprite_image("star.png", "#ffffff"),
            {"type": "UIPulse", "fields": {"amount": 0.5, "seconds": 0.3}}])
    o.items[[e["id"] for e in o.items].index("completePanel")]["components"].append(
        {"type": "CompleteCountUp", "fields": {
            "texts": ["@totalCoinCollectedTxt/Text", "@levelRewardTxt/Text", "@totalRewardTxt/Text"],
            "stars": [f"@star{k}" for k in range(3)], "seconds": 0.8, "starInterval": 0.25}})
    o.add("balanceCaption", name="BalanceCaption", parent=done,
          components=[at(0.4, row(-48), 400, 50), text("Your coins", 36, "#d8f3dc")])
    o.add("cointxt", name="Cointxt", parent=done, components=[
        at(0.62, row(-48), 200, 50), text("0", 36, "#d8f3dc"), {"type": "CoinUpdate", "fields": {"coinText": "@cointxt"}}])
    hud_button(o, "nextButton", "NextButton", done, 0, 0, "Next", "OnClickNextButton", "#2a9d8f",
               place=at(0.72, row(-128), 400, 96), glyph="next", h=96)
    hud_button(o, "doubleButton", "DoubleRewardButton", done, 0, 0, "x2 Reward", "OnClickDoubleRewardButton",
               "#c8873a", place=at(0.28, row(-128), 400, 96), glyph="video", h=96, size=40)
    hud_button(o, "doneRestart", "RestartButton", done, 0, 0, "Restart", "OnClickRestartButton", "#2d6cdf",
               place=at(0.64, row(-222), 320, 80), glyph="restart", h=80, size=38)
    hud_button(o, "doneHome", "HomeButton", done, 0, 0, "Home", "OnClickHomeButton", "#6c757d",
               place=at(0.34, row(-222), 280, 80), glyph="home", h=80, size=38)

    fail, at = panel(o, "failPanel", "You fell!", "#3d0b0b", 720, 660)
    hud_button(o, "failRestart", "RestartButton", fail, 0, 0, "Restart", "OnClickRestartButton",
               place=at(0.5, 0.58, 400, 110), glyph="restart")
    hud_button(o, "skipButton", "SkipLevelButton", fail, 0, 0, "Skip level", "OnClickSkipLevelButton",
               "#c8873a", place=at(0.5, 0.38, 400, 110), glyph="video")
    hud_button(o, "failHome", "HomeButton", fail, 0, 0, "Home", "OnClickHomeButton", "#6c757d",
               place=at(0.5, 0.18, 400, 110), glyph="home")

    # Closed to the pointer: a second tap on Next must not reach the panel beneath.
    loading = o.add("loadingWindow", parent="canvas", active=False, components=[
        rect((0, 0), (1, 1)), {"type": "Image", "fields": {"color": "#000000f0", "raycastTarget": True}}])
    o.add("loadingTxt", name="LoadingTxt", parent=loading, components=[centred(0.5, 0.5, 800, 140),
                                                                        text("Loading...", 80)])
    # Fills over the 3 seconds the longest wait (Next) covers before the scene switch.
    o.add("loadingBar", name="loadingBar", parent=loading, components=[
        centred(0.5, 0.36, 700, 24),
        {"type": "Image", "fields": {"color": "#f2c14e", "filled": True, "fillAmount": 0}},
        {"type": "LoadingProgressBar", "fields": {"expectedSeconds": 3}}])
    return {"scene": "GamePlay", "objects": o.items}


def write_checker(path, size=64, cells=8):
    """A black and white checker PNG for the finish banner."""
    import struct
    import zlib
    rows = b""
    for y in range(size):
        rows += b"\0" + bytes(255 if ((x * cells // size) + (y * cells // size)) % 2 else 20
                              for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def check_terrains():
    stale = []
    for path, terrain in list(TERRAINS.items()) + list(MESHES.items()):
        try:
            with open(os.path.join(ROOT, "assets", path)) as f:
                same = json.load(f) == json.loads(json.dumps(terrain))
        except OSError:
            same = False
        if not same:
            stale.append(path)
    for path in stale:
        print(f"{path}: not what its seed makes; run scripts/make_gameplay_scenes.py", file=sys.stderr)
    return 1 if stale else 0


def main():
    lengths = []
    docs = []
    for i, course in enumerate(LEVELS):
        doc, length = make_level(i, course)
        lengths.append(length)
        docs.append(doc)
    if "--check" in sys.argv[1:]:
        return check_terrains()
    for i, doc in enumerate(docs):
        write(os.path.join(ROOT, "assets", "templates", f"Level{i}.json"), doc)
    assert lengths == sorted(lengths), lengths
    for path, terrain in list(TERRAINS.items()) + list(MESHES.items()):
        os.makedirs(os.path.dirname(os.path.join(ROOT, "assets", path)), exist_ok=True)
        with open(os.path.join(ROOT, "assets", path), "w") as f:
            json.dump(terrain, f, separators=(",", ":"))
            f.write("\n")
    write(os.path.join(ROOT, "assets", "scenes", "GamePlay.scene.json"), make_scene())
    write_checker(os.path.join(ROOT, "assets", "textures", "checker.png"))
    print("course lengths (m, start line to finish along the centre line):", lengths)


if __name__ == "__main__":
    sys.exit(main())
