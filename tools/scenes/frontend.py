"""The splash and main-menu scenes, and the sound controller's persistent tree that every scene
carries (the first copy survives scene loads; later copies remove themselves)."""
from scenelib import Obj, Call, show
from ui import PALETTE, canvas, panel, full, label, button, dialog, rect, stretch, loading_screen, on_back
from visuals import COLORS, mesh
import ads
import gameplay
import town
import visuals
import store
import rewards

PRIVACY_URL = "https://kerbside-game.example/privacy-policy.html"

# One line per level on the level-selection screen: the place and what it asks of the driver.
HINTS = [
    "A kerbside street: an easy first park at the kerb.",
    "The supermarket car park, against the clock.",
    "The harbour at dusk: a short scene, then the quay.",
    "Up the ramp to the top deck of a multi-storey.",
    "Reverse down a narrow old lane into a garage.",
    "Night: reverse into a space between parked cars.",
    "A tight loading bay between the vans.",
    "Off the promenade into the beach car park.",
    "Downtown: right at the junction, people crossing.",
    "The underground garage: reverse into a tight bay.",
]


def sounds_tree():
    root = Obj("SoundsManager")
    sources = {}
    for name, clip, loop, group in (
            ("MainMenuSounds", "coin", False, "SFX"), ("MainMenuMusic", "music_menu", True, "Music"),
            ("GamePlayMusic", "music_gameplay", True, "Music"), ("LevelSelectionMusic", "music_level", True, "Music"),
            ("StoreMusic", "music_menu", True, "Music"), ("ButtonSound", "click", False, "SFX"),
            ("Pause_DS", "alarm", False, "SFX"), ("LevelComplete_DS", "win", False, "SFX"),
            ("LevelFail_DS", "fail", False, "SFX"), ("PickupSound", "coin", False, "SFX")):
        o = Obj(name, parent=root)
        sources[name] = o.comp("AudioSource", clip=clip, loop=loop, playOnAwake=False, outputGroup=group,
                               volume=0.6 if group == "Music" else 1.0)
    ui = canvas("SoundsCanvas", sort=30, parent=root)
    dlg, box_ = dialog(ui, "SettingsPanel", "SETTINGS", PALETTE["info"], (560, 600))
    sm = root.comp("SoundsManager")
    sliders = {}
    for i, (name, text, op) in enumerate((("SoundsSlider", "SOUND", "SetSoundsLevel"),
                                          ("MusicSlider", "MUSIC", "SetMusicLevel"))):
        y = 140 - i * 80
        label(box_, name + "Label", text, "center", (-180, y), (140, 40), font=26, bold=True, align="MiddleLeft")
        s = Obj(name, parent=box_)
        rect(s, "center", (60, y), (320, 30))
        sliders[name] = s.comp("Slider", minValue=-80, maxValue=0, value=0,
                                onValueChanged=[Call(sm, op)])
    # Drawing quality: shadows, anti-aliasing, how far the town is drawn.
    choice_row(box_, "Quality", "QUALITY", -10, box_.comp("QualityChooser"), "SetQuality",
               (("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")), 104, 112, 18)
    # The 3D view's resolution: chosen by the frame rate, or fixed by the player.
    choice_row(box_, "Scale", "SCALE", -75, box_.comp("ScaleChooser"), "SetScale",
               (("Auto", "AUTO"), ("Half", "50%"), ("ThreeQuarters", "75%"), ("Full", "100%")), 78, 84, 16,
               key="RenderScale")
    ads.consent_setting(box_, (0, -145))
    ok, _ = button(box_, "OK", "OK", [Call(sm, "SettingsPanelOk")], "bottom", (0, 20), (200, 60), PALETTE["ok"])
    on_back(dlg, [Call(sm, "SettingsPanelOk")])
    sm.set(Settings=dlg, SoundsSlider=sliders["SoundsSlider"], MusicSlider=sliders["MusicSlider"],
           Audio_Mixer="Master", **sources)
    return root


def choice_row(box_, name, caption, y, chooser, op, choices, width, spacing, font, key=None):
    """A settings row: its caption, then one button per choice; the chosen one is marked."""
    label(box_, name + "Label", caption, "center", (-180, y), (140, 40), font=26, bold=True, align="MiddleLeft")
    marks = box_.comp("QualityMarks", chosenColor=PALETTE["accent"], otherColor=PALETTE["panel_light"],
                      Names=[text for _, text in choices])
    if key:
        marks.set(key=key)
    faces, captions = [], []
    first = -72 + width // 2  # the first button's left edge stays beside the caption
    for i, (button_name, text) in enumerate(choices):
        b, _ = button(box_, name + button_name, text, [Call(chooser, op, i), Call(marks, "Show", i)], "center",
                      (first + i * spacing, y), (width, 50), PALETTE["panel_light"], font=font)
        faces.append(b.components[1])
        captions.append(b.children[0].components[-1])
    marks.set(Buttons=faces, Labels=captions)


def sound_cue(parent, name, cue, on_start=False):
    o = Obj(name, parent=parent) if parent is not None else Obj(name)
    return o.comp("SoundCue", cue=cue, playOnStart=on_start)


def splash_scene():
    cam = Obj("Camera", pos=[0, 0, -10])
    cam.comp("Camera", clearFlags="SolidColor", clearColor="#0D131B")
    ui = canvas("SplashCanvas")
    full(ui, "Background", "#0D131B")
    # The logo (tools/icons/make_icons.py draws it, and the web build's icons from the same art):
    # a car parked in its bay under a parking sign.
    logo = Obj("Logo", parent=ui)
    rect(logo, "center", (0, 195), (180, 180))
    logo.comp("Image", sprite="logo", color="#FFFFFF", raycastTarget=False)
    stripe = panel(ui, "Stripe", "center", (0, 10), (1400, 150), PALETTE["accent"])
    label(stripe, "Title", "KERBSIDE", size=(900, 130), font=96, bold=True, color="#0D131B")
    label(ui, "Tagline", "walk it. drive it. park it.", "center", (0, -90), (800, 40), font=30,
          color=PALETTE["muted"])
    text = label(ui, "Loading", "", "bottom", (0, 70), (500, 120), font=28, align="UpperCenter", bold=True)
    ctrl = Obj("Splash")
    type_sound = ctrl.comp("AudioSource", clip="type", volume=0.6, outputGroup="SFX")
    ctrl.comp("Splash", textComp=text.components[-1], sound=type_sound, SceneTime=3.0, letterPause=0.08)
    return [cam, ui, ctrl, sounds_tree(), ads.ads_tree()]


def menu_backdrop():
    """The decorative effects of the menu: the player's car turning on a showroom disc."""
    fx = Obj("Effects")
    disc = Obj("Disc", pos=[0, -0.05, 0], scale=[9, 0.05, 9], parent=fx)
    mesh(disc, "Cylinder", "#2A3A4E")
    rig = Obj("Turntable", parent=fx)
    rig.comp("Spinner", degreesPerSecond=20)
    gameplay.car_model(rig, "ShowCar", [0, 0.75, 0], 30, with_physics=False)
    for i, (x, z, c) in enumerate(((-5, 3, "#F5A623"), (5, 2, "#3A86D4"), (-4, -4, "#34B36A"), (4.5, -3.5, "#E2493B"))):
        cone = Obj("Prop %d" % i, pos=[x, 0.4, z], scale=[0.5, 0.4, 0.5], parent=fx)
        mesh(cone, "Cylinder", c)
    return fx


def main_menu_scene():
    cam = Obj("Camera", pos=[0, 3.2, -8.5], rot=[14, 0, 0])
    cam.comp("Camera", clearFlags="Skybox", fieldOfView=50, cullingMask=gameplay.WORLD_MASK)
    cam.comp("FitViewWidth", verticalFov=50, minHorizontalFov=55)  # the whole car on a tall phone too
    sun = Obj("Sun", rot=[50, -30, 0])
    sun.comp("Light", lightType="Directional", color="#FFFFFF", intensity=1.0)
    fx = menu_backdrop()
    ctrl_obj = Obj("MainMenuController")
    click = ctrl_obj.comp("AudioSource", clip="click", outputGroup="SFX")
    ctrl = ctrl_obj.comp("MainMenuController", PrivacyPolicyUrl=PRIVACY_URL, btnSound=click)
    loader_obj = Obj("Loading")
    ui = canvas("MenuCanvas")

    # Main menu panel.
    title = label(ui, "Title", "KERBSIDE", "top", (0, -40), (700, 110), font=84, bold=True, color=PALETTE["accent"])
    title.components[0].set(pivot=[0.5, 1])
    rewards.stars_total(title, 10)
    col = Obj("MenuButtons", parent=ui)
    rect(col, "left", (60, -20), (360, 420), pivot=(0, 0.5))
    # On a phone held upright: under the car, above the corner buttons.
    col.components[-1].set(portrait=True, portraitAnchor=[0.5, 0], portraitPivot=[0.5, 0], portraitPosition=[0, 100])
    mode_panel = Obj("ModeSelection", parent=ui, active=False)
    stretch(mode_panel)
    hint = label(ui, "BackHint", "Esc: back", "bottom-right", (-20, 16), (200, 30), font=18, color=PALETTE["muted"],
                 align="MiddleRight")
    rate_us, _ = ads.rate_us_button(ui, "bottom-left", (20, 16), (200, 56))
    loader = loader_obj.comp("SceneLoader")
    extras, _ = button(ui, "Extras", "EFFECTS", [Call(ctrl, "buttonClick"), Call(loader, "LoadLevel", "Showcase")],
                       "bottom-left", (240, 16), (200, 56), PALETTE["panel_light"], font=24)
    extras.components[0].set(pivot=[0, 0])
    store_roots, store_group, open_store = store.car_showroom(ui, ctrl, loader, [col, title, hint, rate_us, extras],
                                                              fx)
    play, _ = button(col, "Play", "PLAY", [Call(ctrl, "buttonClick"), show(mode_panel, True), show(col, False)],
                     "top", (0, 0), (340, 80), PALETTE["ok"], font=34)
    play.components[0].set(pivot=[0.5, 1])
    settings_btn = Obj("SettingsOpener")
    opener = settings_btn.comp("SoundsSettingsButton")
    col.add(settings_btn)
    for i, (name, text, calls, color) in enumerate((
            ("Settings", "SETTINGS", [Call(ctrl, "buttonClick"), Call(opener, "Open")], PALETTE["info"]),
            ("Store", "STORE", open_store, PALETTE["info"]),
            ("Privacy", "PRIVACY", [Call(ctrl, "mainToPrivacyNext")], PALETTE["panel_light"]))):
        b, _ = button(col, name, text, calls, "top", (0, -100 - i * 95), (340, 76), color)
        b.components[0].set(pivot=[0.5, 1])

    # Mode selection: career leads to the level selection.
    box_ = panel(mode_panel, "Panel", "center", (0, -40), (560, 330), fit=True)
    label(box_, "Title", "CHOOSE A MODE", "top", (0, -20), (500, 60), font=34, bold=True).components[0].set(pivot=[0.5, 1])
    levels_panel = Obj("LevelSelection", parent=ui, active=False)
    stretch(levels_panel)
    # The level selection fills the screen: the menu's title and corner buttons step aside for it.
    beside_levels = [title, rate_us, extras]
    button(box_, "Career", "CAREER: 10 LEVELS", [Call(ctrl, "buttonClick"), show(levels_panel, True),
                                                  show(mode_panel, False), show(fx, False)]
           + [show(o, False) for o in beside_levels], "center", (0, 10), (420, 80), PALETTE["ok"])
    mode_back = [Call(ctrl, "buttonClick"), show(mode_panel, False), show(col, True), show(fx, True)]
    button(box_, "Back", "BACK", mode_back, "bottom", (0, 30), (220, 60), PALETTE["accent"])[0] \
        .components[0].set(pivot=[0.5, 0])
    on_back(mode_panel, mode_back)

    # Level selection.
    lbox = panel(levels_panel, "Panel", "center", (0, -30), (900, 520), fit=True)
    label(lbox, "Title", "SELECT A LEVEL", "top", (0, -16), (600, 60), font=36, bold=True).components[0].set(pivot=[0.5, 1])
    lm_obj = Obj("LevelManager", parent=lbox)
    stretch(lm_obj)
    lm = lm_obj.comp("levelManager1", LevelsHint=HINTS)
    buttons, locks, ticks, star_rows = [], [], [], []
    for i in range(10):
        r, c = divmod(i, 5)
        b = Obj("Level %d" % (i + 1), parent=lbox)
        rect(b, "top-left", (90 + c * 150, -90 - r * 128), (120, 110), pivot=(0, 1))
        b.comp("Image", color=PALETTE["info"])
        btn = b.comp("Button", interactable=True,
                     onClick=[Call(lm, "levelSetting", i + 1), Call(lm, "LevelsHintSettings")])
        glow = Obj("Highlight", parent=b)
        stretch(glow, -6, -6, -6, -6)
        glow.comp("Image", color=PALETTE["accent"], raycastTarget=False)
        glow.comp("CanvasGroup", alpha=0.0, blocksRaycasts=False)
        anim = glow.comp("Animator", states=[])
        anim.set(enabled=False)
        glow.comp("HighlightPulse")
        lab = Obj("Number", parent=b)
        stretch(lab)
        lab.comp("Text", text=str(i + 1), fontSize=44, color=PALETTE["text"], alignment="MiddleCenter", bold=True)
        tick = Obj("Done", parent=b, active=False)
        rect(tick, "top-right", (8, 8), (40, 40), pivot=(1, 1))
        tick.comp("Image", color="#FFFFFF", sprite="icon_tick", raycastTarget=False)
        # Over a locked level: the lock, which takes the press and says what opens the level.
        lock = Obj("Lock", parent=b, active=False)
        stretch(lock)
        lock.comp("Image", color=PALETTE["shade"])
        lock.comp("Button", interactable=True, onClick=[Call(lm, "LockedLevel", i + 1)])
        pad_lock = Obj("Padlock", parent=lock)
        rect(pad_lock, "top-right", (8, 8), (40, 40), pivot=(1, 1))
        pad_lock.comp("Image", color="#FFFFFF", sprite="icon_lock", raycastTarget=False)
        star_rows.append(rewards.tile_stars(b))
        buttons.append(btn)
        locks.append(lock)
        ticks.append(tick)
    hint_text = label(lbox, "Hint", "Choose a level.", "bottom-left", (40, 110), (820, 60), font=24,
                      align="MiddleLeft")
    nb = Obj("Next", parent=lbox)
    rect(nb, "bottom-right", (-40, 30), (260, 80), pivot=(1, 0))
    nb.comp("Image", color=PALETTE["ok"])
    next_btn = nb.comp("Button", interactable=False, onClick=[Call(lm, "Next")])
    nb.comp("CanvasGroup", alpha=1.0)
    nb.comp("flasher", speed=1.5).set(enabled=False)
    nl = Obj("Label", parent=nb)
    stretch(nl)
    nl.comp("Text", text="NEXT", fontSize=34, color=PALETTE["text"], alignment="MiddleCenter", bold=True)
    levels_back = [Call(ctrl, "LevelsToModeBack")] + [show(o, True) for o in beside_levels]
    back, _ = button(lbox, "Back", "BACK", levels_back, "bottom-left", (40, 30), (200, 70), PALETTE["accent"])
    back.components[0].set(pivot=[0, 0])
    on_back(levels_panel, levels_back)
    lm.set(levelButton=buttons, LockMarks=locks, DoneMarks=ticks, NextBtn=next_btn,
           LevelHintTxt=hint_text.components[-1], Loading=loader)
    lm_obj.comp("LevelStars", Rows=star_rows, Levels=10)

    # Privacy notice.
    privacy, pbox = dialog(ui, "PrivacyPanel", "YOUR PRIVACY", PALETTE["info"], (760, 400), active=False)
    label(pbox, "Text", "Kerbside keeps your progress and settings on this device. Advertising partners may use "
          "an identifier of this device to show ads. Please read our privacy policy and accept it to play.",
          "top", (0, -90), (680, 180), font=24, align="UpperLeft").components[0].set(pivot=[0.5, 1])
    button(pbox, "Accept", "ACCEPT", [Call(ctrl, "PolicyAccept")], "bottom-right", (-30, 30), (200, 64),
           PALETTE["ok"])[0].components[0].set(pivot=[1, 0])
    button(pbox, "Decline", "DECLINE", [Call(ctrl, "PolicyDecline")], "bottom", (0, 30), (200, 64),
           PALETTE["danger"])[0].components[0].set(pivot=[0.5, 0])
    button(pbox, "Back", "BACK", [Call(ctrl, "PrivacyToMainBack")], "bottom-left", (30, 30), (200, 64),
           PALETTE["panel_light"])[0].components[0].set(pivot=[0, 0])
    on_back(privacy, [Call(ctrl, "PrivacyToMainBack")])
    button(pbox, "Read", "READ THE POLICY", [Call(ctrl, "OpenPrivacyUrl")], "center", (0, -40), (320, 60),
           PALETTE["info"])

    # Exit confirmation on the back key.
    exitp, ebox = dialog(ui, "ExitPanel", "QUIT KERBSIDE?", PALETTE["danger"], (520, 300), active=False)
    label(ebox, "Text", "The game closes. Your levels, stars, cash and purchases are saved on this device.",
          "center", (0, 20), (470, 80), font=22)
    button(ebox, "Yes", "YES", [Call(ctrl, "ExitYes")], "bottom-left", (40, 40), (200, 70), PALETTE["danger"])[0] \
        .components[0].set(pivot=[0, 0])
    button(ebox, "No", "NO", [Call(ctrl, "ExitNo")], "bottom-right", (-40, 40), (200, 70), PALETTE["ok"])[0] \
        .components[0].set(pivot=[1, 0])
    on_back(exitp, [Call(ctrl, "ExitNo")])

    # Loading screen.
    loading, bar_image = loading_screen(ui)
    loader.set(loadingScreen=loading, progressBar=bar_image)

    ctrl.set(ExitPanel=exitp, PrivacyPanel=privacy, Effects=fx, MainMenu=[col, title],
             Store=store_group, levelsSelection=[levels_panel], ModeSelection=[mode_panel], Loading=loader)
    cue = Obj("MenuMusic")
    cue.comp("SoundCue", cue="MainMenu", playOnStart=True)
    # The turntable stands in the first level's street, which fills the view behind the menu
    # (and goes with the effects where they are hidden).
    gameplay.L.LEVELS[0]["build"](Obj("Backdrop", parent=fx))
    return [cam, sun, visuals.day_settings(), fx, ctrl_obj, loader_obj, ui, cue, sounds_tree(),
            ads.ads_tree()] + store_roots
