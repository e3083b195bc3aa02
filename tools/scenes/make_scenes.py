"""Writes the game's generated scene files and pictures into assets/, then bakes the levels'
navigation meshes again when the bake tool is built (build/kerbside_nav_bake).

    python3 tools/scenes/make_scenes.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ASSETS = os.path.join(HERE, "..", "..", "assets")

from scenelib import write_scene  # noqa: E402
import ads  # noqa: E402
import frontend  # noqa: E402
import gameplay  # noqa: E402
import levels  # noqa: E402
import pictures  # noqa: E402
import showcase  # noqa: E402
import store  # noqa: E402
import textures  # noqa: E402


def main():
    os.makedirs(os.path.join(ASSETS, "sprites"), exist_ok=True)
    for lv in levels.LEVELS:
        pictures.objective_picture(lv, os.path.join(ASSETS, "sprites", "objective_%d.png" % lv["number"]))
    pictures.interface_pictures(os.path.join(ASSETS, "sprites"))
    textures.write_all(os.path.join(ASSETS, "textures"))
    scenes = os.path.join(ASSETS, "scenes")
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
    write_scene(os.path.join(scenes, "Showcase.json"), showcase.scene(os.path.join(ASSETS, "sprites")))
    print("scenes written")
    bake = os.path.join(HERE, "..", "..", "build", "kerbside_nav_bake")
    if os.path.exists(bake):
        subprocess.run([bake, os.path.normpath(scenes)], check=True)
    else:
        print("navigation not baked: build kerbside_nav_bake and run it (levels build their mesh at load)")


if __name__ == "__main__":
    main()
