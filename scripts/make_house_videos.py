#!/usr/bin/env python3
"""Makes the house videos of the sample remote content: one short promo for each game it promotes.

    scripts/make_house_videos.py                    # writes assets/remote/<game>/video.mp4
    scripts/make_house_videos.py --only sky-islands # just this one
    scripts/make_house_videos.py --out /tmp/v       # somewhere else

Each promo is 12 s at 640 x 360, 25 frames a second: a scene of its game that moves the whole time
(parallax dunes and a bouncing buggy, islands bobbing among drifting clouds, a ship carrying ever more
containers past a crane), the game's name sliding in, its tagline, and an end card asking to play.
Under it plays a jingle of its own, a melody over a bass and a beat, in one key.

Nothing is drawn or recorded by hand: the picture is ffmpeg's lavfi sources and filters (gradients,
per-pixel `geq` for the dunes and waves, boxes, DejaVu glyphs and text), the sound is `aevalsrc`
expressions written out below. The script only writes the filter graph; ffmpeg (scripts/deps.sh)
renders and encodes it: H.264 (libx264, or MPEG-4 part 2 where ffmpeg has no x264) and mono AAC,
about 150 KB a video.
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "remote")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
W, H, FPS, SECONDS = 640, 360, 25, 12
RATE = 44100

# ---------------------------------------------------------------------------------------------
# Picture pieces: each returns filter text applied to the running stream.


def text(words, x, y, size, colour, bold=True, alpha="1", shadow=True, enable=None):
    """drawtext; x, y and alpha are ffmpeg expressions of t (w, h: the frame; tw, th: the text)."""
    words = words.replace("\\", "\\\\").replace(":", "\\:").replace("'", "\\'")
    opts = [
        f"fontfile={BOLD if bold else FONT}",
        f"text='{words}'",
        f"fontsize='{size}'",
        f"fontcolor={colour}",
        f"x='{x}'",
        f"y='{y}'",
        f"alpha='{alpha}'",
    ]
    if shadow:
        opts += ["shadowcolor=black@0.45", "shadowx=3", "shadowy=3"]
    if enable:
        opts.append(f"enable='{enable}'")
    return "drawtext=" + ":".join(opts)


def box(x, y, w, h, colour, enable=None):
    opts = [f"x='{x}'", f"y='{y}'", f"w='{w}'", f"h='{h}'", f"color={colour}", "t=fill"]
    if enable:
        opts.append(f"enable='{enable}'")
    return "drawbox=" + ":".join(opts)


def sprite(label, w, h, boxes, glyphs, x, y):
    """A picture of its own laid over the scene at x, y (expressions of t: ffmpeg moves an overlay
    frame by frame, and keeps a drawbox where it started). On a clear w x h canvas, per pixel:
    boxes (x, y, w, h, colour[, from t]), the later over the earlier; then glyph parts (drawtext)."""
    def channel(shift):
        expr = "0"
        for b in boxes:
            bx, by, bw, bh, colour = b[:5]
            inside = f"between(X,{bx},{bx + bw - 1})*between(Y,{by},{by + bh - 1})"
            if len(b) > 5:
                inside += f"*gte(T,{b[5]})"
            value = 255 if shift is None else (int(colour, 16) >> shift) & 255
            expr = f"if({inside},{value},{expr})"
        return expr
    canvas = (f"color=c=black:s={w}x{h}:r={FPS}:d={SECONDS},format=rgba,"
              f"geq=r='{channel(16)}':g='{channel(8)}':b='{channel(0)}':a='{channel(None)}'")
    return {"label": label, "source": ",".join([canvas] + glyphs), "x": x, "y": y}


def fade_in(start, length=0.5):
    """An alpha expression: 0 before start, up to 1 over length seconds."""
    return f"clip((t-{start})/{length},0,1)"


def slide_x(final, start, length=0.6, offset=-700):
    """Eases in from offset pixels left of final, from start over length seconds."""
    p = f"clip((t-{start})/{length},0,1)"
    return f"{final}+({offset})*(1-{p})*(1-{p})*(1-{p})"


def title_and_card(name, tagline, colour, card):
    """The name slides in at 0.4 s, the tagline fades in at 1.6 s (clear of the top strip, where the
    game lays its own line over the video); both leave at 8.5 s for the end card: the name again,
    big, and a PLAY FREE button whose label pulses."""
    during = "lt(t,8.5)"
    after = "gte(t,8.5)"
    return [
        text(name, slide_x("(w-tw)/2", 0.4), "44", 48, colour, enable=during),
        text(tagline, "(w-tw)/2", "102", 22, "white", alpha=fade_in(1.6), enable=during),
        box(0, 0, W, H, f"{card}@0.82", enable=after),
        text(name, "(w-tw)/2", "92", 52, colour, alpha=fade_in(8.5, 0.4), enable=after),
        text(tagline, "(w-tw)/2", "158", 22, "white", alpha=fade_in(8.8, 0.4), enable=after),
        box(210, 200, 220, 52, "0xf4b400", enable="gte(t,9.2)"),
        text("PLAY FREE", "(w-tw)/2", "226-th/2-2", "30+2*sin(2*PI*1.6*t)", "0x3a2400", shadow=False,
             alpha=fade_in(9.2, 0.3), enable="gte(t,9.2)"),
    ]


# ---------------------------------------------------------------------------------------------
# The three scenes: lavfi inputs (label, source) and the chain drawn over the background.


def desert():
    # Two dune bands as wide strips (two frames wide, repeating every 320 or 640 px), scrolled at
    # different speeds; the buggy bounces over the near one, dust puffing behind it.
    far = ("color=c=0xd9904a:s=1280x150:r={fps}:d={d},format=rgba,"
           "geq=r='217':g='144':b='74':a='255*gt(Y,60+22*sin(2*PI*X/640)+10*sin(2*PI*X/320+1))'")
    near = ("color=c=0xf0b66a:s=1280x130:r={fps}:d={d},format=rgba,"
            "geq=r='240-8*sin(2*PI*X/160)':g='182':b='106':a='255*gt(Y,40+18*sin(2*PI*X/640+2)+6*sin(2*PI*X/160))'")
    inputs = [("far", far), ("near", near)]
    graph = [
        "[sky][far]overlay=x='-mod(t*30,640)':y=190[s1]",
        "[s1][near]overlay=x='-mod(t*140,640)':y=232[s2]",
    ]
    bounce = "3*abs(sin(2*PI*2.2*t))"
    bx = "230+40*sin(2*PI*t/6)"
    chain = [
        text("\u25cf", "470", "70+4*t", 150, "0xfff1b8", bold=False, shadow=False),  # the sun, setting
    ]
    for i in range(5):  # dust behind the buggy, each puff rising and thinning
        phase = f"mod(t*2.5+{i}/5,1)"
        chain.append(text("\u25cf", f"{bx}-20-90*{phase}", f"262-22*{phase}-{bounce}", f"24+30*{phase}",
                          "0xf7dcb0", bold=False, shadow=False, alpha=f"0.8*(1-{phase})"))
    buggy = sprite("buggy", 124, 66, [
        (0, 18, 110, 26, "0xc0392b"),   # body
        (30, 0, 50, 20, "0x2c3e50"),    # cabin
        (92, 10, 22, 10, "0xc0392b"),   # nose
    ], [
        text("\u25cf", "-4", "20", 44, "0x222222", bold=False, shadow=False),
        text("\u25cf", "74", "20", 44, "0x222222", bold=False, shadow=False),
    ], bx, f"232-{bounce}")
    card = title_and_card("DESERT RALLY", "Outrun the sandstorm", "0xffd166", "0x5a2a0c")
    return {"sky": ("0xe9733f", "0xfbd38d"), "inputs": inputs, "graph": graph, "under": chain,
            "sprites": [buggy], "chain": card}


def sky():
    inputs = []
    graph = []
    chain = []
    # Clouds in three layers, the nearer ones bigger, whiter and faster; each wraps round.
    for layer, (size, speed, alpha, y) in enumerate([(60, 12, 0.55, 150), (90, 24, 0.75, 40), (130, 45, 0.9, 230)]):
        for k in range(3):
            start = k * 260 + layer * 90
            chain.append(text("\u2601", f"mod({start}-t*{speed}+200,{W}+260)-200", f"{y}+{k * 17 % 40}",
                              size, "white", bold=False, shadow=False, alpha=str(alpha)))
    # Three floating islands bobbing out of step: a grass top over an earth wedge, a house on one.
    sprites = []
    for i, (x, y, scale) in enumerate([(90, 190, 1.0), (300, 120, 1.4), (500, 210, 0.9)]):
        wdt, top = int(120 * scale), 70
        boxes = [(0, top, wdt, int(18 * scale), "0x4caf50")]
        glyphs = [text("\u25bc", f"{wdt}/2-tw/2", f"{top}+{int(18 * scale) - 4}-0.2*th", int(110 * scale), "0x8d5a3b",
                       bold=False, shadow=False)]
        if i == 1:
            boxes += [(40, top - 34, 40, 34, "0xfdf6e3"), (55, top - 18, 12, 18, "0x6d4c41")]
            glyphs.append(text("\u25b2", "60-tw/2", f"{top}-34-th*0.8", 52, "0xd35400", bold=False, shadow=False))
        sprites.append(sprite(f"island{i}", wdt, int(170 * scale), boxes, glyphs, x,
                              f"{y - top}+8*sin(2*PI*t/3+{i * 2.1})"))
    # A bird crossing now and then.
    chain.append(text("\u2605", "mod(t*90,900)-100", "70+12*sin(2*PI*t)", 22, "0xfff59d", bold=False, shadow=False))
    card = title_and_card("SKY ISLANDS", "Build above the clouds", "white", "0x0d3b66")
    return {"sky": ("0x3a86d1", "0xc9ecff"), "inputs": inputs, "graph": graph, "under": chain,
            "sprites": sprites, "chain": card}


def harbour():
    sea = ("color=c=0x1f5f8b:s=1280x120:r={fps}:d={d},format=rgba,"
           "geq=r='31+20*gt(sin(2*PI*(X/80+Y/9)),0.93)':g='95+40*gt(sin(2*PI*(X/80+Y/9)),0.93)':"
           "b='139+50*gt(sin(2*PI*(X/80+Y/9)),0.93)':a='255'")
    inputs = [("sea", sea)]
    graph = ["[sky][sea]overlay=x='-mod(t*25,640)':y=240[s1]"]
    chain = [
        # The quay and the crane on the left.
        box(0, 226, 150, 20, "0x5d6d7e"),
        box(60, 60, 14, 166, "0xf39c12"),
        box(60, 60, 190, 12, "0xf39c12"),
        text("\u2693", "560", "30+6*sin(2*PI*t/2)", 48, "0xecf0f1", bold=False, shadow=False),
    ]
    # Its hook going up and down on its rope.
    hook = sprite("hook", 20, 140, [(8, 0, 3, 140, "0x2c3e50"), (0, 128, 20, 12, "0x2c3e50")], [],
                  192, "-40+40*abs(sin(2*PI*t/4))")
    # The ship sails in from the right and out at the left, loaded with one container after another.
    parts = [(0, 62, 300, 34, "0x8e2b2b"), (250, 20, 44, 42, "0x95a5a6"), (256, 28, 32, 8, "0x34495e")]
    colours = ["0x2e86de", "0xe67e22", "0x27ae60", "0xc0392b", "0xf1c40f", "0x8e44ad"]
    for n in range(12):
        col, row = n % 6, n // 6
        parts.append((12 + col * 38, 42 - row * 20, 36, 18, colours[(n * 5) % 6], f"{0.8 + n * 0.55:.2f}"))
    ship = sprite("ship", 300, 96, parts, [], "700-t*80", "160+3*sin(2*PI*t/2.5)")
    card = title_and_card("HARBOUR TYCOON", "Run the busiest port", "0xffffff", "0x12263a")
    return {"sky": ("0x6fa8dc", "0xeaf2f8"), "inputs": inputs, "graph": graph, "under": chain,
            "sprites": [hook, ship], "chain": card}


# ---------------------------------------------------------------------------------------------
# The jingles: notes as (beat, length in beats, MIDI note), rendered by one aevalsrc expression.


def midi(n):
    return 440 * 2 ** ((n - 69) / 12)


def note_terms(notes, beat, level, decay, harmonic):
    terms = []
    for start, length, n in notes:
        s, e, f = start * beat, (start + length) * beat, midi(n)
        env = f"exp(-(t-{s:.4f})*{decay})*min(1,(t-{s:.4f})*200)*min(1,({e:.4f}-t)*60)"
        tone = f"(sin(2*PI*{f:.3f}*t)+{harmonic}*sin(4*PI*{f:.3f}*t))"
        terms.append(f"between(t,{s:.4f},{e:.4f})*{level}*{env}*{tone}")
    return terms


def jingle(bpm, root, melody, chords):
    """A melody over a bass line of chord roots, a kick on every beat and a hat between; 8 bars of 4
    beats at most, faded out at the end of the video."""
    beat = 60 / bpm
    terms = note_terms(melody, beat, 0.30, 2.5, 0.25)
    bass = [(bar * 4 + b, 1, root - 24 + chords[bar % len(chords)]) for bar in range(8) for b in range(4)]
    terms += note_terms(bass, beat, 0.22, 3.0, 0.5)
    beats = SECONDS / beat
    kick = f"0.35*sin(2*PI*(45+90*exp(-mod(t,{beat:.4f})*35))*mod(t,{beat:.4f}))*exp(-mod(t,{beat:.4f})*9)"
    hat = f"0.06*(2*random(0)-1)*exp(-mod(t+{beat / 2:.4f},{beat:.4f})*70)"
    terms += [f"lt(t,{beats * beat - beat:.3f})*{kick}", f"lt(t,{beats * beat - beat:.3f})*{hat}"]
    return "+".join(terms)


JINGLES = {
    # D minor, driving: the rally.
    "desert-rally": dict(bpm=132, root=62, chords=[0, -2, -4, -5],
                         melody=[(0, 1, 74), (1, 0.5, 72), (1.5, 0.5, 74), (2, 2, 77), (4, 1, 76), (5, 1, 74),
                                 (6, 2, 72), (8, 1, 74), (9, 0.5, 76), (9.5, 0.5, 77), (10, 2, 79), (12, 1, 81),
                                 (13, 1, 79), (14, 2, 77), (16, 1, 74), (17, 1, 77), (18, 2, 81), (20, 4, 86)]),
    # F major, floating: the islands.
    "sky-islands": dict(bpm=96, root=65, chords=[0, 5, -3, 7],
                        melody=[(0, 1.5, 77), (1.5, 0.5, 79), (2, 2, 81), (4, 1.5, 84), (5.5, 0.5, 82),
                                (6, 2, 81), (8, 1.5, 79), (9.5, 0.5, 77), (10, 2, 76), (12, 2, 77),
                                (14, 2, 81), (16, 4, 89)]),
    # G major, bustling: the port.
    "harbour-tycoon": dict(bpm=116, root=67, chords=[0, 5, 7, 0],
                           melody=[(0, 0.5, 79), (0.5, 0.5, 83), (1, 1, 86), (2, 0.5, 84), (2.5, 0.5, 83),
                                   (3, 1, 81), (4, 0.5, 79), (4.5, 0.5, 81), (5, 1, 83), (6, 2, 79),
                                   (8, 0.5, 81), (8.5, 0.5, 83), (9, 1, 84), (10, 1, 86), (11, 1, 88),
                                   (12, 2, 91), (14, 2, 86), (16, 4, 91)]),
}

SCENES = {"desert-rally": desert, "sky-islands": sky, "harbour-tycoon": harbour}


def encoder():
    found = subprocess.run(["ffmpeg", "-hide_banner", "-encoders"], capture_output=True, text=True).stdout
    if "libx264" in found:
        return ["-c:v", "libx264", "-preset", "veryslow", "-tune", "animation", "-crf", "32", "-g", "250"]
    return ["-c:v", "mpeg4", "-q:v", "8"]


def make(game, out):
    scene = SCENES[game]()
    top, bottom = scene["sky"]
    sources = [f"gradients=s={W}x{H}:r={FPS}:d={SECONDS}:c0={top}:c1={bottom}:x0=0:y0=0:x1=0:y1={H}:"
               f"nb_colors=2:speed=0.00001[sky]"]
    for label, source in scene["inputs"]:
        sources.append(source.format(fps=FPS, d=SECONDS) + f"[{label}]")
    graph = list(scene["graph"])
    last = graph[-1].rsplit("[", 1)[1].rstrip("]") if graph else "sky"
    if scene["under"]:
        graph.append(f"[{last}]" + ",".join(scene["under"]) + "[under]")
        last = "under"
    for n, sp in enumerate(scene["sprites"]):
        sources.append(sp["source"] + f"[{sp['label']}]")
        graph.append(f"[{last}][{sp['label']}]overlay=x='{sp['x']}':y='{sp['y']}'[o{n}]")
        last = f"o{n}"
    chain = ",".join(scene["chain"] + ["fade=t=in:st=0:d=0.4", f"fade=t=out:st={SECONDS - 0.5}:d=0.5",
                                       "format=yuv420p"])
    j = JINGLES[game]
    audio = (f"aevalsrc=exprs='{jingle(j['bpm'], j['root'], j['melody'], j['chords'])}':s={RATE}:d={SECONDS},"
             f"afade=t=in:d=0.05,afade=t=out:st={SECONDS - 1.2}:d=1.2,loudnorm=I=-16:TP=-3:LRA=11,alimiter=limit=0.6:level=false,"
             f"aresample={RATE},asetnsamples=n=1024:p=1[a]")
    script = ";\n".join(sources + graph + [f"[{last}]{chain}[v]", audio])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
        graph_file = f.name
    tmp = out + ".tmp.mp4"
    try:
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-filter_complex_script", graph_file,
                        "-map", "[v]", "-map", "[a]", *encoder(), "-c:a", "aac", "-b:a", "40k", "-ac", "1",
                        "-movflags", "+faststart", "-t", str(SECONDS), tmp], check=True)
        os.replace(tmp, out)
    finally:
        os.unlink(graph_file)
        if os.path.exists(tmp):
            os.unlink(tmp)
    print(f"{out}: {os.path.getsize(out) // 1024} KB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="comma-separated games (" + ", ".join(SCENES) + ")")
    parser.add_argument("--out", default=OUT, help="folder of the game folders (default assets/remote)")
    args = parser.parse_args()
    games = args.only.split(",") if args.only else list(SCENES)
    for game in games:
        if game not in SCENES:
            sys.exit(f"no such game: {game}")
        make(game, os.path.join(args.out, game, "video.mp4"))


if __name__ == "__main__":
    main()
