#!/usr/bin/env python3
"""Prints where controls of a scene are drawn in a window of the given size, as JSON
{path: [x, y]} in pixels from the top-left, using the layout maths of tools/replay_clicks.py.

    tests/web/layout.py SCENE_FILE WIDTH HEIGHT PATH...
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import replay_clicks  # noqa: E402


def main():
    scene_file, w, h, paths = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    objects = json.load(open(scene_file))["objects"]
    out = {}
    for path in paths:
        chain = replay_clicks.find(objects, path.split("/"))
        if not chain:
            sys.exit("layout.py: no object %s in %s" % (path, scene_file))
        out[path] = list(replay_clicks.rect_of(chain, w, h))
    print(json.dumps(out))


if __name__ == "__main__":
    main()
