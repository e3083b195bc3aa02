"""Writes the game's generated scene files and pictures into assets/, then bakes the levels'
navigation meshes again when the bake tool is built (build/kerbside_nav_bake).

    python3 tools/scenes/make_scenes.py
    python3 tools/scenes/make_scenes.py --check
        writes them into a temporary folder instead and fails, naming each file, unless every
        one equals the committed file byte for byte (./test runs this)
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ASSETS = os.path.join(HERE, "..", "..", "assets")

from scenelib import write_scene  # noqa: E402
import ads  # noqa: E402
import frontend  # noqa: E402
import gameplay  # noqa: E402
import levels  # noqa: E402
import people_scene  # noqa: E402
import pictures  # noqa: E402
import showcase  # noqa: E402
import store  # noqa: E402
import textures  # noqa: E402


def generate(out):
    """Writes every generated file under `out` (laid out as assets/ is)."""
    os.makedirs(os.path.join(out, "sprites"), exist_ok=True)
    for lv in levels.LEVELS:
        pictures.objective_picture(lv, os.path.join(out, "sprites", "objective_%d.png" % lv["number"]))
    pictures.interface_pictures(os.path.join(out, "sprites"))
    textures.write_all(os.path.join(out, "textures"))
    scenes = os.path.join(out, "scenes")
    os.makedirs(scenes, exist_ok=True)
    play = gameplay.Scene()
    write_scene(os.path.join(scenes, "GamePlay.json"), play.build())
    # Each level's content, place and completion cut scene: loaded only when that level starts.
    level_dir = os.path.join(scenes, "levels")
    os.makedirs(level_dir, exist_ok=True)
    for name, roots in play.level_files.items():
        write_scene(os.path.join(level_dir, name + ".json"), roots)
    write_scene(os.path.join(scenes, "Splash.json"), frontend.splash_scene())
    write_scene(os.path.join(scenes, "MainMenu.json"), frontend.main_menu_scene())
    write_scene(os.path.join(scenes, "AdsTest.json"), ads.ads_test_scene())
    write_scene(os.path.join(scenes, "ItemStore.json"), store.item_store_scene())
    write_scene(os.path.join(scenes, "LevelSelection.json"), store.level_selection_scene())
    write_scene(os.path.join(scenes, "Showcase.json"), showcase.scene(os.path.join(out, "sprites")))
    write_scene(os.path.join(scenes, "People.json"), people_scene.scene())
    return scenes


def check():
    """0 when a fresh generation equals the committed files; else 1, naming each that differs."""
    with tempfile.TemporaryDirectory(prefix="kerbside-scenes-") as out:
        generate(out)
        differ = []
        written = 0
        for folder, _, files in os.walk(out):
            for name in files:
                fresh = os.path.join(folder, name)
                rel = os.path.relpath(fresh, out)
                committed = os.path.join(ASSETS, rel)
                written += 1
                if not os.path.exists(committed):
                    differ.append(rel + " (not committed)")
                elif not filecmp.cmp(fresh, committed, shallow=False):
                    differ.append(rel)
    if differ:
        print("make_scenes: %d of %d generated files differ from assets/ (run "
              "python3 tools/scenes/make_scenes.py and commit the result):" % (len(differ), written))
        for rel in sorted(differ):
            print("  " + rel)
        return 1
    print("make_scenes: all %d generated files equal the committed ones" % written)
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit("usage: make_scenes.py [--check]")
    scenes = generate(ASSETS)
    print("scenes written")
    bake = os.path.join(HERE, "..", "..", "build", "kerbside_nav_bake")
    if os.path.exists(bake):
        subprocess.run([bake, os.path.normpath(scenes)], check=True)
    else:
        print("navigation not baked: build kerbside_nav_bake and run it (levels build their mesh at load)")


if __name__ == "__main__":
    main()
