#!/usr/bin/env python3
"""A software picture of a model of ours, to look at a generator's output without the game:

    scripts/preview_model.py assets/models/Horse0.glb /tmp/horse.png [YAW_RADIANS]

Draws every primitive of the first mesh in its rest pose with its vertex colours and a fixed light,
seen from the side (yaw 1.57, the default) or from any yaw about the vertical axis.
"""
import json, math, struct, sys, zlib

def load(path):
    data = open(path, "rb").read()
    jl = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jl])
    blob = data[20 + jl + 8:]
    def acc(i):
        a = doc["accessors"][i]; v = doc["bufferViews"][a["bufferView"]]
        off = v["byteOffset"]; n = a["count"]
        comps = {"SCALAR": 1, "VEC3": 3, "VEC4": 4, "MAT4": 16}[a["type"]]
        fmt = {5126: "f", 5123: "H", 5121: "B", 5125: "I"}[a["componentType"]]
        size = struct.calcsize(fmt)
        vals = struct.unpack_from("<" + fmt * (n * comps), blob, off)
        return [vals[k * comps:(k + 1) * comps] for k in range(n)]
    tris = []
    for p in doc["meshes"][0]["primitives"]:
        pos = acc(p["attributes"]["POSITION"]); nrm = acc(p["attributes"]["NORMAL"])
        col = acc(p["attributes"]["COLOR_0"]); idx = [i[0] for i in acc(p["indices"])]
        for k in range(0, len(idx), 3):
            tris.append([(pos[i], nrm[i], col[i]) for i in idx[k:k + 3]])
    return tris

def render(tris, W, H, yaw, out):
    cy, sy = math.cos(yaw), math.sin(yaw)
    img = bytearray([200, 220, 240] * W * H); zb = [1e9] * (W * H)
    light = (0.4, 0.8, 0.45); ln = math.sqrt(sum(x * x for x in light)); light = [x / ln for x in light]
    # Fit the model: its height and its width as seen from this side fill the picture.
    pts = [v[0] for t in tris for v in t]
    xs = [p[0] * cy + p[2] * sy for p in pts]
    top = max(p[1] for p in pts); bottom = min(0.0, min(p[1] for p in pts))
    sc = 0.9 * min(H / max(0.1, top - bottom), W / max(0.1, max(xs) - min(xs)))
    mid = (max(xs) + min(xs)) / 2
    def proj(p):
        x = p[0] * cy + p[2] * sy; z = -p[0] * sy + p[2] * cy
        return (W / 2 + (x - mid) * sc, H - 0.05 * H - (p[1] - bottom) * sc, z)
    for t in tris:
        ps = [proj(v[0]) for v in t]
        shade = []
        for v in t:
            n = v[1]; d = max(0.0, n[0] * light[0] + n[1] * light[1] + n[2] * light[2])
            s = 0.35 + 0.65 * (0.5 + 0.5 * d)
            shade.append([c / 255 * s for c in v[2][:3]])
        xs = [p[0] for p in ps]; ys = [p[1] for p in ps]
        x0, x1 = max(0, int(min(xs))), min(W - 1, int(max(xs)) + 1)
        y0, y1 = max(0, int(min(ys))), min(H - 1, int(max(ys)) + 1)
        (ax, ay, az), (bx, by, bz), (cx, cy2, cz) = ps
        den = (by - cy2) * (ax - cx) + (cx - bx) * (ay - cy2)
        if abs(den) < 1e-9: continue
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                w0 = ((by - cy2) * (x - cx) + (cx - bx) * (y - cy2)) / den
                w1 = ((cy2 - ay) * (x - cx) + (ax - cx) * (y - cy2)) / den
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0: continue
                z = w0 * az + w1 * bz + w2 * cz
                k = y * W + x
                if z >= zb[k]: continue
                zb[k] = z
                c = [min(255, int(255 * (w0 * shade[0][i] + w1 * shade[1][i] + w2 * shade[2][i]))) for i in range(3)]
                img[3 * k:3 * k + 3] = bytes(c)
    raw = b"".join(b"\0" + bytes(img[3 * W * y:3 * W * (y + 1)]) for y in range(H))
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    open(out, "wb").write(png)

tris = load(sys.argv[1])
render(tris, 420, 360, float(sys.argv[3]) if len(sys.argv) > 3 else math.pi / 2, sys.argv[2])
