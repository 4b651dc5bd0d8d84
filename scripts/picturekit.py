"""Shared pieces of our picture generators: signed distance functions (negative inside, in pixels),
an RGBA picture painted from them with one pixel of antialiasing at the edge, and a PNG writer.

Used by make_ui_skin.py and make_ad_creatives.py; Python's standard library only.
"""

import math
import struct
import zlib

# ---------------------------------------------------------------------------------------------
# Distance functions


def box(px, py, cx, cy, hw, hh, r=0.0):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by):
    """The distance to the segment from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def capsule(px, py, ax, ay, bx, by, r):
    return segment(px, py, ax, ay, bx, by) - r


def ring_arc(px, py, cx, cy, r, width, a0, a1):
    """A stroke along a circle from angle a0 to a1 (radians, counter-clockwise on screen: y down)."""
    a = math.atan2(-(py - cy), px - cx)
    span = (a1 - a0) % (2 * math.pi)
    rel = (a - a0) % (2 * math.pi)
    if rel <= span:
        return abs(math.hypot(px - cx, py - cy) - r) - width / 2
    ends = [(cx + r * math.cos(t), cy - r * math.sin(t)) for t in (a0, a1)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends) - width / 2


def polygon(px, py, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, segment(px, py, ax, ay, bx, by))
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / ((by - ay) or 1e-9):
            inside = not inside
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(a, b):
    return max(a, -b)


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


# ---------------------------------------------------------------------------------------------
# Pictures


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, fn):
        """Every pixel from fn(x, y) -> rgba (opaque backgrounds)."""
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = list(fn(x + 0.5, y + 0.5))

    def paint(self, sdf, colour, bounds=None, soft=0.0):
        """Paints colour (rgba 0..1, or fn(x, y) -> rgba) over the shape, looking only inside bounds
        (x0, y0, x1, y1), the whole picture when none; soft > 0 blurs the edge over that many pixels."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        pad = 2 + soft
        x0, y0 = max(0, int(x0 - pad)), max(0, int(y0 - pad))
        x1, y1 = min(self.w, int(math.ceil(x1 + pad))), min(self.h, int(math.ceil(y1 + pad)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                c = max(0.0, min(1.0, 0.5 - d / soft)) if soft else coverage(d)
                if c > 0:
                    self.over(x, y, colour(x + 0.5, y + 0.5) if callable(colour) else colour, c)

    def shade(self, sdf, fn):
        """Paints with a colour that depends on the pixel: fn(x, y) -> rgba."""
        self.paint(sdf, fn)

    def over(self, x, y, colour, cover):
        r, g, b, a = colour
        a *= cover
        dst = self.px[y * self.w + x]
        out_a = a + dst[3] * (1 - a)
        if out_a <= 0:
            return
        for i, v in enumerate((r, g, b)):
            dst[i] = (v * a + dst[i] * dst[3] * (1 - a)) / out_a
        dst[3] = out_a

    def save(self, path):
        """Writes the picture to path as an 8-bit RGBA PNG."""
        rows = []
        for y in range(self.h):
            row = bytearray(b"\0")
            for x in range(self.w):
                row += bytes(max(0, min(255, round(v * 255))) for v in self.px[y * self.w + x])
            rows.append(bytes(row))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)
