"""Shared pieces of our model generators: vector helpers, meshes built from tubes and boxes with
smooth normals and vertex colours, and a glTF 2.0 binary writer (skinned or static).

Used by make_horse.py and make_props.py; Python's standard library only.
"""

import json
import math
import struct


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return scale(a, 1.0 / length)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def mix_colour(a, b, t):
    t = max(0.0, min(1.0, t))
    return lerp(a, b, t)


# ---------------------------------------------------------------------------------------------
# Geometry: every part is a tube along a path of centres with an elliptical section per point,
# closed at both ends, with smooth normals from the faces around each vertex.


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.colours, self.joints, self.weights, self.indices = [], [], [], [], [], []

    def tube(self, path, radii, influence, colour, sides=10, up=(0.0, 1.0, 0.0), twist=0.0, caps=(True, True)):
        """path: centres; radii: (across, vertical) per centre; influence(i) -> [(joint, weight)];
        colour(i, angle, position) -> rgb; caps: whether the start and the end are closed."""
        base = len(self.positions)
        m = len(path)
        tangents = []
        for i in range(m):
            a = path[max(0, i - 1)]
            b = path[min(m - 1, i + 1)]
            tangents.append(norm(sub(b, a)))
        # Frames by parallel transport from the given up direction, so sections do not twist.
        n = norm(sub(up, scale(tangents[0], dot(up, tangents[0]))))
        frames = []
        for t in tangents:
            n = norm(sub(n, scale(t, dot(n, t))))
            frames.append((n, norm(cross(t, n))))
        grid = []
        for i in range(m):
            n, side = frames[i]
            rx, ry = radii[i]
            ring = []
            for k in range(sides):
                a = 2 * math.pi * k / sides + twist
                p = add(path[i], add(scale(n, ry * math.cos(a)), scale(side, rx * math.sin(a))))
                ring.append(self._vertex(p, influence(i), colour(i, a, p)))
            grid.append(ring)
        faces = []
        for i in range(m - 1):
            for k in range(sides):
                a, b = grid[i][k], grid[i][(k + 1) % sides]
                c, d = grid[i + 1][k], grid[i + 1][(k + 1) % sides]
                faces += [(a, c, b), (b, c, d)]
        # Caps: a centre point a little beyond each end.
        for end, ring, step, closed in ((0, grid[0], -1, caps[0]), (m - 1, grid[-1], 1, caps[1])):
            if not closed:
                continue
            rx, ry = radii[end]
            tip = add(path[end], scale(tangents[end], step * 0.35 * min(rx, ry)))
            centre = self._vertex(tip, influence(end), colour(end, 0.0, tip))
            for k in range(sides):
                a, b = ring[k], ring[(k + 1) % sides]
                faces.append((centre, b, a) if step < 0 else (centre, a, b))
        self._faces(faces, base, path)

    def box(self, centre, half, colour, influence=lambda i: [(0, 1.0)], yaw=0.0, hidden=()):
        """A box with flat faces: centre, half extents (x, y, z), turned by yaw (radians) about +Y;
        hidden: the faces left out, as (axis, sign) pairs, e.g. (1, -1) for the bottom."""
        cy, sy = math.cos(yaw), math.sin(yaw)

        def place(v):
            return (centre[0] + v[0] * cy + v[2] * sy, centre[1] + v[1], centre[2] - v[0] * sy + v[2] * cy)

        for axis in range(3):
            for sign in (-1, 1):
                if (axis, sign) in hidden:
                    continue
                n = [0.0, 0.0, 0.0]
                n[axis] = sign
                u, v = [(1, 2), (2, 0), (0, 1)][axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign * half[axis]
                    p[u] = du * half[u]
                    p[v] = dv * half[v]
                    corners.append(place(p))
                normal = place(n)
                normal = (normal[0] - centre[0], normal[1] - centre[1], normal[2] - centre[2])
                ids = []
                for c in corners:
                    ids.append(self._vertex(c, influence(0), colour(0, 0.0, c) if callable(colour) else colour))
                    self.normals[-1] = list(normal)
                a, b, c, d = ids
                first = (a, b, c) if sign > 0 else (a, c, b)
                second = (a, c, d) if sign > 0 else (a, d, c)
                self.indices += [*first, *second]

    def _vertex(self, p, influence, colour):
        self.positions.append(p)
        self.normals.append([0.0, 0.0, 0.0])
        self.colours.append(colour)
        joints = [j for j, _ in influence][:4]
        weights = [w for _, w in influence][:4]
        total = sum(weights)
        weights = [w / total for w in weights]
        while len(joints) < 4:
            joints.append(0)
            weights.append(0.0)
        self.joints.append(joints)
        self.weights.append(weights)
        return len(self.positions) - 1

    def _faces(self, faces, base, path):
        # Outward winding: the first side face must point away from the path's centre line.
        a, b, c = faces[0]
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        face_n = cross(sub(pb, pa), sub(pc, pa))
        if dot(face_n, sub(pa, path[0])) < 0:
            faces = [(x, z, y) for x, y, z in faces]
        for x, y, z in faces:
            px, py, pz = self.positions[x], self.positions[y], self.positions[z]
            fn = cross(sub(py, px), sub(pz, px))  # area-weighted
            for v in (x, y, z):
                self.normals[v] = [self.normals[v][i] + fn[i] for i in range(3)]
            self.indices += [x, y, z]


def profile(points, radii, steps):
    """A smooth path through the control points (Catmull-Rom), with radii interpolated alike."""
    out_p, out_r = [], []
    pts = [points[0]] + points + [points[-1]]
    rs = [radii[0]] + radii + [radii[-1]]
    for seg in range(len(points) - 1):
        for s in range(steps):
            t = s / steps
            out_p.append(catmull(pts[seg], pts[seg + 1], pts[seg + 2], pts[seg + 3], t))
            out_r.append(tuple(catmull1(rs[seg][k], rs[seg + 1][k], rs[seg + 2][k], rs[seg + 3][k], t)
                               for k in range(2)))
    out_p.append(points[-1])
    out_r.append(radii[-1])
    return out_p, out_r


def catmull1(p0, p1, p2, p3, t):
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (-p0 + 3 * p1 - 3 * p2 + p3) * t ** 3)


def catmull(p0, p1, p2, p3, t):
    return tuple(catmull1(p0[k], p1[k], p2[k], p3[k], t) for k in range(3))


class Writer:
    def __init__(self):
        self.blob = bytearray()
        self.views, self.accessors = [], []

    def add(self, data, component, kind, count, target=None, minmax=None, normalized=False):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.blob += data
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            acc["min"], acc["max"] = minmax
        self.accessors.append(acc)
        return len(self.accessors) - 1


FLOAT, USHORT, UBYTE, UINT = 5126, 5123, 5121, 5125
ARRAY, ELEMENTS = 34962, 34963



FLOAT, USHORT, UBYTE, UINT = 5126, 5123, 5121, 5125
ARRAY, ELEMENTS = 34962, 34963


def primitive(w, mesh, s=1.0, skinned=True):
    n = len(mesh.positions)
    pos = [scale(p, s) for p in mesh.positions]
    nrm = [norm(tuple(v)) for v in mesh.normals]
    lo = [min(p[k] for p in pos) for k in range(3)]
    hi = [max(p[k] for p in pos) for k in range(3)]
    attrs = {
        "POSITION": w.add(b"".join(struct.pack("<3f", *p) for p in pos), FLOAT, "VEC3", n, ARRAY, (lo, hi)),
        "NORMAL": w.add(b"".join(struct.pack("<3f", *v) for v in nrm), FLOAT, "VEC3", n, ARRAY),
        "COLOR_0": w.add(b"".join(struct.pack("<4B", *(round(c * 255) for c in col), 255) for col in mesh.colours),
                         UBYTE, "VEC4", n, ARRAY, normalized=True),
    }
    if skinned:
        attrs["JOINTS_0"] = w.add(b"".join(struct.pack("<4B", *j) for j in mesh.joints), UBYTE, "VEC4", n, ARRAY)
        attrs["WEIGHTS_0"] = w.add(b"".join(struct.pack("<4f", *wt) for wt in mesh.weights), FLOAT, "VEC4", n, ARRAY)
    component, fmt = (USHORT, "<H") if n < 65536 else (UINT, "<I")
    indices = w.add(b"".join(struct.pack(fmt, i) for i in mesh.indices), component, "SCALAR", len(mesh.indices),
                    ELEMENTS)
    return {"attributes": attrs, "indices": indices, "material": 0}




VERTEX_COLOUR_MATERIAL = {"name": "VertexColour", "pbrMetallicRoughness": {
    "baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0, "roughnessFactor": 0.9}}


def save_glb(path, doc, w):
    """Writes doc (the glTF JSON, without accessors, views and buffers) with w's binary chunk."""
    doc = dict(doc, accessors=w.accessors, bufferViews=w.views, buffers=[{"byteLength": len(w.blob)}])
    doc.setdefault("materials", [VERTEX_COLOUR_MATERIAL])
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    blob = bytes(w.blob)
    while len(blob) % 4:
        blob += b"\0"
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(blob)))
        f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
        f.write(struct.pack("<II", len(blob), 0x004E4942) + blob)


def read_skeleton(path):
    """The joints of a skinned .glb as (name, parent name or None, translation), parents first: what a
    scene writes out as the objects that pose the model."""
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + length])
    nodes = doc["nodes"]
    joints = doc["skins"][0]["joints"]
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    out = []
    for j in joints:
        p = parent.get(j)
        out.append((nodes[j]["name"], nodes[p]["name"] if p in joints else None,
                    tuple(nodes[j].get("translation", (0, 0, 0)))))
    return out
