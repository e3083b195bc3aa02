"""The "Showcase" scene: the game's 2D effects on one screen, played with keys 1 to 6 or a press on
each caption."""
import os

from scenelib import Obj, Call
from ui import PALETTE, canvas, label, button, loading_screen, on_back, rect
import showcase_art

CLIPS = 30
KEYS = ["1  Jump", "2  Power-up", "3  Game over", "4  Laser", "5  Coin", "6  Explosion"]


def clips(family):
    return ["fx_%s_%02d" % (family, i) for i in range(CLIPS)]


def sprite(obj, name, size):
    return obj.comp("SpriteRenderer", sprite=name, size=list(size))


def station(name, x, y, size, first):
    o = Obj(name, pos=[x, y, 0])
    return o, sprite(o, first, size)


# The effects stand on a stage of 780 x 600 reference pixels, 72 to a world unit, which the camera
# fills: the stage (and so the camera's picture) shrinks whole to fit a narrow screen, captions
# and all, instead of being cut off at the sides. Near square, it keeps its captions at about 24
# pixels both on a wide screen and on a tall phone one.
PIXELS_PER_UNIT = 72
STAGE = (780, 600)
CAMERA_Y = 1.8  # the world height at the middle of the stage
COLUMNS = (-3.6, 0.0, 3.6)
ROWS = (0.0, 4.0)
CAPTION_DROP = 1.45  # from an effect's centre down to its caption's


def caption(stage, text, x, y, press):
    """A caption just under the effect at world (x, y); pressing it plays the effect."""
    pos = (x * PIXELS_PER_UNIT, (y - CAMERA_Y - CAPTION_DROP) * PIXELS_PER_UNIT)
    button(stage, "Caption " + text, text, [press], "center", pos, (236, 46), color=PALETTE["dark"], font=26)


def scene(sprites_dir):
    art = showcase_art.write_all(sprites_dir)
    backdrop = Obj("Backdrop Camera", pos=[0, 0, -10])
    backdrop.comp("Camera", cullingMask=0, clearFlags="SolidColor", clearColor="#141C28")
    cam = Obj("Camera", pos=[0, CAMERA_Y, -10])
    view = cam.comp("Camera", orthographic=True, orthographicSize=STAGE[1] / 2 / PIXELS_PER_UNIT, depth=1,
                    clearFlags="SolidColor", clearColor="#141C28")

    (left, middle, right), (low, high) = COLUMNS, ROWS
    ground = Obj("Ground", pos=[0, low - 0.85, 0.5], scale=[20, 0.08, 0.1])
    ground.comp("MeshRenderer", mesh="Box", color="#3A4A60", unlit=True)

    player, player_sr = station("Player", left, low, (1.7, 1.7), art["player"][0])
    sign, sign_sr = station("GameOverSign", middle, low, (3.0, 1.5), art["gameOver"][0])
    power, power_sr = station("PowerUp", left, high, (1.8, 1.8), art["powerUp"][0])
    coin, coin_sr = station("Coin", middle, high, (1.8, 1.8), art["coin"][0])
    # At rest the explosion shows a faint frame of its fireball, and the laser its emitter's
    # beam, so each effect has a picture before it plays.
    boom_rest = Obj("Explosion At Rest", pos=[right, high, 0.2])
    boom_rest.comp("SpriteRenderer", sprite=art["explosion"][4], size=[2.6, 2.6], color="#FFFFFF70")
    boom = Obj("Explosion", pos=[right, high, 0])
    boom_sr = boom.comp("SpriteRenderer", size=[3.0, 3.0])
    spawn = Obj("LaserSpawn", pos=[right, low, 0])
    spawn.comp("SpriteRenderer", sprite=art["laser"], size=[0.45, 1.4], color="#FFFFFFC0")
    shot = Obj("Laser Shot", active=False)
    shot.comp("SpriteRenderer", sprite=art["laser"], size=[0.45, 1.3])

    demo_obj = Obj("Demo")
    source = demo_obj.comp("AudioSource", outputGroup="SFX")
    demo = demo_obj.comp(
        "Demo", audioSource=source,
        jumpSounds=clips("jump"), playerSprites=art["player"], player=player, playerSpriteRenderer=player_sr,
        explosionSounds=clips("explosion"), explosionSprites=art["explosion"], explosionSpriteRenderer=boom_sr,
        coinSounds=clips("coin"), coinSprites=art["coin"], coinSpriteRenderer=coin_sr,
        powerUpSounds=clips("powerup"), powerUpSprites=art["powerUp"], powerUpSpriteRenderer=power_sr,
        gameOverSounds=clips("gameover"), gameOverSprites=art["gameOver"], gameOverSpriteRenderer=sign_sr,
        gameOverGo=sign, laserSounds=clips("laser"), laserTemplate=shot, laserSpawnPosition=spawn)

    ui = canvas("ShowcaseCanvas")
    label(ui, "Title", "EFFECTS SHOWCASE", "top", (0, -30), (660, 50), font=36, bold=True) \
        .components[0].set(pivot=[0.5, 1])
    label(ui, "Keys", "Keys 1 to 6, or press an effect's name", "top", (0, -84), (660, 64), font=22,
          color=PALETTE["accent"]).components[0].set(pivot=[0.5, 1])
    stage = Obj("Stage", parent=ui)
    rect(stage, "center", (0, -20), STAGE, fit=True)
    places = ((left, low), (left, high), (middle, low), (right, low), (middle, high), (right, high))
    for n, (text, (x, y)) in enumerate(zip(KEYS, places), 1):
        caption(stage, text, x, y, Call(demo, "Press", n))
    cam.comp("ViewportFromRect", camera=view, frame=stage)
    loader_obj = Obj("Loading")
    screen, bar = loading_screen(ui)
    loader = loader_obj.comp("SceneLoader", loadingScreen=screen, progressBar=bar)
    back = [Call(loader, "LoadLevel", "MainMenu")]
    button(ui, "BackButton", "BACK", back, "bottom-left", (40, 30), (180, 60), color=PALETTE["info"])
    on_back(ui, back)
    return [backdrop, cam, ground, player, sign, power, coin, boom_rest, boom, spawn, shot, demo_obj, ui,
            loader_obj]
