#!/usr/bin/env python3
"""Writes a session file that clicks interface objects of a scene by their paths, for --replay
(screenshots of screens a few clicks deep, and scenario tests).

    tools/replay_clicks.py OUT.jsonl --scene-file assets/scenes/MainMenu.json --start MainMenu \
        --size 1280x720 --wait 60 --tail 90 MenuCanvas/MenuButtons/Store MenuCanvas/StorePanel/Next

Each click is a press and a release two frames later, `--wait` frames after the one before;
the session ends `--tail` frames after the last. Positions follow the canvas layout (reference
1280 x 720, matched half way between width and height, anchors from the bottom-left).
"""
import argparse
import json
import math


def canvas_scale(w, h, ref=(1280, 720), match=0.5):
    bw, bh = math.log2(w / ref[0]), math.log2(h / ref[1])
    return 2 ** (bw + (bh - bw) * match)


def find(objs, names):
    for o in objs:
        if o.get("name") == names[0]:
            if len(names) == 1:
                return [o]
            rest = find(o.get("children", []), names[1:])
            if rest:
                return [o] + rest
    return None


def rect_of(chain, w, h):
    """Centre of the last object of the chain, in screen pixels from the top-left."""
    s = canvas_scale(w, h)
    lo, hi = (0.0, 0.0), (w / s, h / s)
    for o in chain:
        r = next((c for c in o.get("components", []) if c["type"] == "UiRect"), None)
        if r is None:
            continue
        if o is chain[0] and any(c["type"] == "Canvas" for c in o.get("components", [])):
            continue
        amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", [0.5, 0.5])
        piv, pos, size = r.get("pivot", [0.5, 0.5]), r.get("anchoredPosition", [0, 0]), r.get("sizeDelta", [100, 100])
        pw, ph = hi[0] - lo[0], hi[1] - lo[1]
        a0 = (lo[0] + pw * amin[0], lo[1] + ph * amin[1])
        a1 = (lo[0] + pw * amax[0], lo[1] + ph * amax[1])
        sz = (a1[0] - a0[0] + size[0], a1[1] - a0[1] + size[1])
        pivot_pt = (a0[0] + (a1[0] - a0[0]) * piv[0] + pos[0], a0[1] + (a1[1] - a0[1]) * piv[1] + pos[1])
        lo = (pivot_pt[0] - sz[0] * piv[0], pivot_pt[1] - sz[1] * piv[1])
        hi = (lo[0] + sz[0], lo[1] + sz[1])
    cx, cy = (lo[0] + hi[0]) / 2 * s, (lo[1] + hi[1]) / 2 * s
    return round(cx), round(h - cy)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--scene-file", required=True)
    ap.add_argument("--start", required=True)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--wait", type=int, default=60)
    ap.add_argument("--first", type=int, default=30)
    ap.add_argument("--tail", type=int, default=90)
    ap.add_argument("clicks", nargs="*")
    a = ap.parse_intermixed_args()
    w, h = (int(v) for v in a.size.split("x"))
    scene = json.load(open(a.scene_file))["objects"]
    lines = [{"format": "kerbside-session", "version": 1, "scene": a.start, "level": 0, "autoplay": False},
             {"frame": 0, "kind": "screen", "width": w, "height": h}]
    frame = a.first
    for path in a.clicks:
        chain = find(scene, path.split("/"))
        if not chain:
            raise SystemExit("no object " + path)
        x, y = rect_of(chain, w, h)
        # Recorded pointer positions are in the window's units, which a replay takes as the
        # default 1280 x 720 window whatever the drawing size.
        x, y = round(x * 1280 / w), round(y * 720 / h)
        for down, f in ((True, frame), (False, frame + 2)):
            lines.append({"frame": f, "kind": "pointer", "x": x, "y": y, "button": 0, "down": down})
        frame += a.wait
    total = frame - a.wait + a.tail if a.clicks else a.tail
    with open(a.out, "w") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")
        f.write(json.dumps({"frameLengths": [1 / 60] * total}) + "\n")


if __name__ == "__main__":
    main()
