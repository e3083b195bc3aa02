#!/usr/bin/env python3
"""Takes a screenshot of every screen of the game at the given window sizes, for a look at the
layout (nothing cut off, nothing overlapping) after a change to the interface.

    tools/screen_tour.py OUT_DIR [--sizes 1280x720,720x1560] [--only NAME,...] [--game build/kerbside]

Screens a few clicks deep are reached by sessions of presses on controls named by their paths
(the replay finds each control wherever the window size puts it); levels are played by the game's
own driver. Runs under a virtual display: xvfb-run must be installed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ESCAPE = 27
UP_ARROW = 273
MENU = "MenuCanvas/"
LEVELS = MENU + "LevelSelection/Panel/"
OK = "GameCanvas/Objective_Dialouge/Panel/OK"

# Saved progress for the level-selection shots: five levels done, the sixth open, the rest locked.
SOME_DONE = [("levels_0_%d" % i, 1) for i in range(6)] + [("Level_Done_0_%d" % i, 1) for i in range(5)] + \
    [("Level_Stars_0_%d" % i, s) for i, s in enumerate((3, 2, 1, 3, 2))]
ALL_DONE = [("levels_0_%d" % i, 1) for i in range(10)] + [("Level_Done_0_%d" % i, 1) for i in range(10)]
ACCEPTED = [("ConsentSet", 1), ("Privacy", 1)]


def to_menu(*steps):
    return ["wait:200"] + list(steps)


# name: (session header scene, level, settings, steps[, options]) for replays, or a list of game
# options ("fresh": without the consent and privacy answers of an earlier run).
SHOTS = {
    "splash": ["--scene", "Splash", "--seconds", "1"],
    "consent": ["--scene", "Splash", "--seconds", "1", "fresh"],
    "privacy_notice": ("Splash", 0, [("ConsentSet", 1)], to_menu("wait:30")),
    "main_menu": ("Splash", 0, ACCEPTED, to_menu("wait:30")),
    "mode_selection": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Play")),
    "level_selection": ("Splash", 0, ACCEPTED + SOME_DONE,
                        to_menu(MENU + "MenuButtons/Play", MENU + "ModeSelection/Panel/Career", LEVELS + "Level 3")),
    "level_selection_locked_press": ("Splash", 0, ACCEPTED + SOME_DONE,
                                     to_menu(MENU + "MenuButtons/Play", MENU + "ModeSelection/Panel/Career",
                                             LEVELS + "Level 8")),
    "level_selection_all_done": ("Splash", 0, ACCEPTED + ALL_DONE,
                                 to_menu(MENU + "MenuButtons/Play", MENU + "ModeSelection/Panel/Career",
                                         LEVELS + "Level 10")),
    "settings": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Settings")),
    "settings_ads_off": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Settings",
                                                       "SoundsManager/SoundsCanvas/SettingsPanel/Panel/AdsConsentToggle")),
    "privacy_panel": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Privacy")),
    "exit_dialog": ("Splash", 0, ACCEPTED, to_menu("key:%d" % ESCAPE)),
    "store": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60")),
    "store_buy": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60", MENU + "StorePanel/Next",
                                                  MENU + "StorePanel/BottomPanel/Content/Buttons/Buy")),
    "models": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60",
                                               MENU + "StorePanel/Links/Models", "wait:60")),
    "items": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60",
                                              MENU + "StorePanel/Links/Items", "wait:90")),
    "items_buy": ("Splash", 0, ACCEPTED + [("Cash", 4200)],
                  to_menu(MENU + "MenuButtons/Store", "wait:60", MENU + "StorePanel/Links/Items", "wait:90",
                          "ItemCanvas/Next", "ItemCanvas/BottomPanel/Content/Buttons/Buy")),
    # The tallest item, the top hat, on the character: clear of the top bar.
    "items_top_hat": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60", MENU + "StorePanel/Links/Items",
                                                      "wait:90", "ItemCanvas/Next", "ItemCanvas/Next", "ItemCanvas/Next",
                                                      "ItemCanvas/Next", "wait:30")),
    "store_owned": ("Splash", 0, ACCEPTED + [("Cash", 4200), ("BuyItem_1", 1)],
                    to_menu(MENU + "MenuButtons/Store", "wait:60", MENU + "StorePanel/Next", "wait:60")),
    "loading": ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Play", MENU + "ModeSelection/Panel/Career",
                                                LEVELS + "Level 1", LEVELS + "Next", "tail:2")),
    "showcase": ["--scene", "Showcase", "--seconds", "2"],
    "people": ["--scene", "People", "--seconds", "3"],
    "ads_test": ["--scene", "AdsTest", "--seconds", "2"],
    # Pausing shows an interstitial first: with none to show, the pause dialog.
    "pause": ("GamePlay", 1, ACCEPTED, ["wait:90", OK, "wait:60", "key:%d" % ESCAPE], ["--ads", "nofill"]),
    "walking": ["--level", "1", "--autoplay", "--seconds", "4"],
    "driving": ["--level", "2", "--autoplay", "--seconds", "11"],
    "parking": ["--level", "6", "--autoplay", "--seconds", "31"],
    # The outcome dialogs, without the interstitial that follows them.
    "level_complete": ["--level", "1", "--autoplay", "--seconds", "40", "--ads", "nofill"],
    "game_complete": ["--level", "10", "--autoplay", "--seconds", "75", "--ads", "nofill"],
    # Level 1: a few steps up the street bring the guard patrolling the far sidewalk into view of
    # the player; it turns and runs at them.
    "guard_chase": ("GamePlay", 1, ACCEPTED, ["wait:90", OK, "wait:30", "hold:%d:30" % UP_ARROW, "wait:650"]),
    "level_failed": ("GamePlay", 9, ACCEPTED, ["wait:90", OK, "wait:4440"], ["--ads", "nofill"]),  # 70 s
}
# Each car of the store and of the model selection, reached by pressing Next.
for n in range(2, 6):
    SHOTS["store_car%d" % n] = ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60",
                                                              *[MENU + "StorePanel/Next"] * (n - 1), "wait:90"))
    SHOTS["models_car%d" % n] = ("Splash", 0, ACCEPTED, to_menu(MENU + "MenuButtons/Store", "wait:60",
                                                               MENU + "StorePanel/Links/Models", "wait:60",
                                                               *[MENU + "ModelPanel/Hud/Next"] * (n - 1), "wait:90"))
for n in range(1, 11):
    SHOTS["level%d_objective" % n] = ["--level", str(n), "--seconds", "3"]
    SHOTS["level%d_start" % n] = ["--level", str(n), "--autoplay", "--seconds", "3.5"]


def session(path, scene, level, steps, size):
    w, h = size
    lines = [{"format": "kerbside-session", "version": 2, "scene": scene, "level": level, "autoplay": False},
             {"frame": 0, "kind": "screen", "width": w, "height": h}]
    frame, tail = 30, 45
    for step in steps:
        if step.startswith("wait:"):
            frame += int(step[5:])
        elif step.startswith("tail:"):
            tail = int(step[5:])
        elif step.startswith("hold:"):  # hold:KEY:FRAMES
            key, frames = (int(v) for v in step[5:].split(":"))
            lines.append({"frame": frame, "kind": "key", "key": key, "down": True})
            lines.append({"frame": frame + frames, "kind": "key", "key": key, "down": False})
            frame += frames
        elif step.startswith("key:"):
            for down, f in ((True, frame), (False, frame + 2)):
                lines.append({"frame": f, "kind": "key", "key": int(step[4:]), "down": down})
            frame += 40
        else:  # a press on the control with this path, wherever it is laid out
            lines.append({"frame": frame, "kind": "pointer", "x": 0.5, "y": 0.5, "button": 0, "down": True})
            lines.append({"frame": frame, "kind": "press", "pointer": 0, "control": step, "at": [0.5, 0.5]})
            lines.append({"frame": frame + 2, "kind": "pointer", "x": 0.5, "y": 0.5, "button": 0, "down": False})
            frame += 40
    with open(path, "w") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")
        f.write(json.dumps({"frameLengths": [1 / 60] * (frame + tail)}) + "\n")


def run(game, args, timeout=240):
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1600x24", game] + args
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, text=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--sizes", default="1280x720,720x1560")
    ap.add_argument("--only", default="")
    ap.add_argument("--game", default=os.path.join(HERE, "..", "build", "kerbside"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    only = [n for n in a.only.split(",") if n]
    failed = 0
    for size_text in a.sizes.split(","):
        size = tuple(int(v) for v in size_text.split("x"))
        for name, shot in SHOTS.items():
            if only and name not in only:
                continue
            with tempfile.TemporaryDirectory() as data:
                png = os.path.join(a.out, "%s_%s.png" % (name, size_text))
                args = ["--data-dir", data, "--width", str(size[0]), "--height", str(size[1]), "--screenshot", png]
                if isinstance(shot, tuple):
                    scene, level, settings, steps = shot[:4]
                    args += shot[4] if len(shot) > 4 else []
                    for key, value in settings:
                        run(a.game, ["--data-dir", data, "settings", "set", key, str(value)])
                    replay = os.path.join(data, "tour.jsonl")
                    session(replay, scene, level, steps, size)
                    args += ["--replay", replay]
                else:
                    opts = [o for o in shot if o != "fresh"]
                    if "fresh" not in shot:
                        for key, value in ACCEPTED:
                            run(a.game, ["--data-dir", data, "settings", "set", key, str(value)])
                    args += opts
                r = run(a.game, args)
                ok = r.returncode == 0 and os.path.exists(png)
                failed += not ok
                print(("ok   " if ok else "FAIL ") + png + ("" if ok else "\n" + r.stdout[-2000:]))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
