#!/usr/bin/env python3
"""Fails when game code (src/ outside platform/ and app/) writes the time scale anywhere but
the level controller's one place (gameManager::followPhase), printing every writer.
Usage: time_scale_writers.py SRC_DIR
"""
import os
import re
import sys

WRITE = re.compile(r"timeScale\s*(=(?!=)|\+=|-=|\*=|/=)")
ALLOWED = {("levelplay/game_manager.cpp", "engine().time().timeScale = phases_.timeScale();")}


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    writers = []
    for root, _, files in os.walk(src):
        rel_root = os.path.relpath(root, src).replace(os.sep, "/")
        if rel_root.split("/")[0] in ("platform", "app"):
            continue
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.normpath(os.path.join(rel_root, name)).replace(os.sep, "/")
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    code = line.split("//")[0]
                    if WRITE.search(code) and (rel, code.strip()) not in ALLOWED:
                        writers.append("%s:%d: %s" % (rel, number, line.strip()))
    for w in writers:
        print("time scale written outside the level's phase: " + w)
    if writers:
        return 1
    print("the time scale of game code follows the level's phase only")
    return 0


if __name__ == "__main__":
    sys.exit(main())
