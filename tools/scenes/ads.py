"""The advertising objects: the persistent ad tree every scene carries (the placement controller,
the network wrapper, the rewarded offer and reward panels, the consent question), the settings
panel's consent switch, the main menu's "Rate us" control and the ad test scene."""
from scenelib import Obj, Call
from ui import PALETTE, canvas, panel, label, button, dialog, rect, stretch, loading_screen, on_back

PACKAGE_NAME = "com.kerbside.game"
WEB_PAGE = "https://kerbside-game.example/"  # what "Rate us" opens on a desktop and in a browser
INTERSTITIAL_IDS = ["kerbside-test/interstitial", "kerbside-test/interstitial-video"]


def _pin(obj, pivot):
    obj.components[0].set(pivot=list(pivot))
    return obj


def ads_tree(consent=True):
    """The first copy survives scene loads; later copies remove themselves. The front end's copies
    carry the consent question, asked on a first run before the network starts; a run started
    straight in a level (a developer's shortcut) has none, and consent is then taken as given
    unless the player has answered before."""
    root = Obj("Ads")
    manager = root.comp("AdsManager")
    root.comp("MobAdsNetwork", PackageName=PACKAGE_NAME, WebPage=WEB_PAGE, InterstitialIds=INTERSTITIAL_IDS)

    ui = canvas("AdsCanvas", sort=40, parent=root)
    popup, pbox = dialog(ui, "UnlockLevelPopup", "SKIP THIS LEVEL?", PALETTE["info"], (640, 400))
    pbox.components[-1].set(color="#16202C")  # opaque over the failure dialog
    label(pbox, "Text", "Watch a short video and this level counts as passed: the next level opens.",
          "top", (0, -90), (520, 110), font=26).components[0].set(pivot=[0.5, 1])
    _pin(button(pbox, "Watch", "WATCH VIDEO", [Call(manager, "RewardedVideo")], "bottom-right", (-30, 30),
                (260, 66), PALETTE["ok"])[0], (1, 0))
    _pin(button(pbox, "NoThanks", "NO, THANKS", [Call(manager, "RewardedVideoCancel")], "bottom-left", (30, 30),
                (230, 66), PALETTE["panel_light"])[0], (0, 0))
    reward, rbox = dialog(ui, "YourRewardIsHere", "LEVEL UNLOCKED!", PALETTE["ok"], (640, 400))
    rbox.components[-1].set(color="#16202C")
    label(rbox, "Text", "Thanks for watching. The next level is open.", "top", (0, -100), (480, 80),
          font=26).components[0].set(pivot=[0.5, 1])
    _pin(button(rbox, "Claim", "NEXT LEVEL", [Call(manager, "Claim")], "bottom-right", (-30, 30), (280, 70),
                PALETTE["ok"])[0], (1, 0))
    _pin(button(rbox, "Menu", "MENU", [Call(manager, "ClaimToMenu")], "bottom-left", (30, 30), (230, 70),
                PALETTE["accent"])[0], (0, 0))
    manager.set(UnlockLevelPopup=popup, YourRewardIsHere=reward)

    if consent:
        consent_panel(root)
    return root


def consent_panel(root):
    consent_ui = canvas("ConsentCanvas", sort=60, parent=root)
    consent = consent_ui.comp("ConcentAndPolicy")
    ask, abox = dialog(consent_ui, "ConsentPanel", "ADS AND YOUR DATA", PALETTE["accent"], (820, 420))
    label(abox, "Text", "Kerbside is free to play thanks to ads. May our ad partners use an identifier of this "
          "device to show you ads that suit you? If not, you will see ads that are not personalised. You can "
          "change your answer at any time in Settings.", "top", (0, -86), (740, 170), font=24,
          align="UpperLeft").components[0].set(pivot=[0.5, 1])
    abox.components[-1].set(color="#16202C")  # opaque: it may come up over another notice
    _pin(button(abox, "Accept", "YES, PERSONALISED", [Call(consent, "Accept")], "bottom-right", (-30, 30), (340, 66),
                PALETTE["ok"], font=24)[0], (1, 0))
    _pin(button(abox, "Decline", "NO, THANKS", [Call(consent, "Decline")], "bottom-left", (30, 30), (230, 66),
                PALETTE["danger"])[0], (0, 0))
    _pin(button(abox, "LearnMore", "LEARN MORE", [Call(consent, "ShowPrivacy")], "bottom", (-10, 110), (220, 50),
                PALETTE["panel_light"], font=22)[0], (0.5, 0))
    privacy, vbox = dialog(consent_ui, "AdsPrivacyPanel", "ABOUT ADS", PALETTE["info"], (760, 400))
    label(vbox, "Text", "Personalised ads use an advertising identifier of this device and what you do in apps "
          "to choose ads. Ads that are not personalised depend only on what you are doing now. Kerbside itself "
          "keeps nothing but your progress and settings, on this device.", "top", (0, -86), (680, 190), font=22,
          align="UpperLeft").components[0].set(pivot=[0.5, 1])
    _pin(button(vbox, "OK", "OK", [Call(consent, "PrivacyOkay")], "bottom", (0, 30), (200, 60), PALETTE["ok"])[0],
         (0.5, 0))
    ask.active = False
    privacy.active = False
    consent.set(consentPanel=ask, privacyPanel=privacy)


def consent_setting(box, pos):
    """The settings panel's switch for personalised ads."""
    label(box, "AdsLabel", "PERSONALISED ADS", "center", (-110, pos[1]), (280, 40), font=22, bold=True,
          align="MiddleLeft")
    # On: a green tick in the box and "ON"; off: an empty outlined box and "OFF".
    sw = Obj("AdsConsentToggle", parent=box)
    rect(sw, "center", (150, pos[1]), (44, 44))
    sw.comp("Image", color=PALETTE["muted"])
    inside = Obj("Inside", parent=sw)
    stretch(inside, 3, 3, 3, 3)
    inside.comp("Image", color=PALETTE["panel"], raycastTarget=False)
    tick = Obj("Tick", parent=sw)
    stretch(tick, 2, 2, 2, 2)
    tick.comp("Image", color="#FFFFFF", sprite="icon_tick", raycastTarget=False)
    setting = sw.comp("AdConsentSetting")
    toggle = sw.comp("Toggle", isOn=True, graphic=tick, onValueChanged=[Call(setting, "SetConsent")])
    setting.set(toggle=toggle)
    state = label(box, "AdsState", "ON", "center", (215, pos[1]), (70, 40), font=22, bold=True, align="MiddleLeft")
    sw.comp("ToggleStateText", toggle=toggle, text=state.components[-1])
    return sw


def rate_us_button(parent, anchor, pos, size):
    holder = Obj("RateUs", parent=parent)
    link = holder.comp("RateUsButton")
    b, _ = button(holder, "Button", "RATE US", [Call(link, "RateUs")], anchor, pos, size, PALETTE["panel_light"],
                  font=24)
    stretch(holder)
    return holder, b


def ads_test_scene():
    cam = Obj("Camera", pos=[0, 0, -10])
    cam.comp("Camera", clearFlags="SolidColor", clearColor="#1B2A3C")
    ui = canvas("AdsTestCanvas")
    label(ui, "Title", "AD TEST SCREEN", "top", (0, -90), (700, 70), font=44, bold=True,
          color=PALETTE["accent"]).components[0].set(pivot=[0.5, 1])
    ctrl_obj = Obj("AdsTest")
    ctrl = ctrl_obj.comp("AdsCallingScript")
    ctrl_obj.comp("RewardedVideo", activeScene="MainMenu")
    ctrl_obj.comp("NewBehaviourScript")
    col = Obj("Buttons", parent=ui)
    rect(col, "center", (-200, -30), (380, 420))
    for i, (name, text, op) in enumerate((("Initialize", "INITIALISE", "InitializeAds"),
                                          ("Interstitial", "INTERSTITIAL", "ShowIntersitial"),
                                          ("ShowBanner", "SHOW BANNER", "ShowBanner"),
                                          ("HideBanner", "HIDE BANNER", "HideBanner"),
                                          ("Rewarded", "REWARDED", "ShowRewardedAd"))):
        _pin(button(col, name, text, [Call(ctrl, op)], "top", (0, -i * 84), (360, 70), PALETTE["info"])[0], (0.5, 1))
    counts = panel(ui, "Counters", "center", (230, -30), (360, 220), PALETTE["panel"])
    label(counts, "SuccessLabel", "SUCCESS", "top-left", (24, -30), (180, 50), font=26, align="MiddleLeft",
          bold=True).components[0].set(pivot=[0, 1])
    success = label(counts, "SuccessCount", "0", "top-right", (-24, -30), (120, 50), font=34, align="MiddleRight",
                    bold=True, color=PALETTE["ok"])
    success.components[0].set(pivot=[1, 1])
    label(counts, "FailLabel", "FAILS", "top-left", (24, -120), (180, 50), font=26, align="MiddleLeft",
          bold=True).components[0].set(pivot=[0, 1])
    fails = label(counts, "FailCount", "0", "top-right", (-24, -120), (120, 50), font=34, align="MiddleRight",
                  bold=True, color=PALETTE["danger"])
    fails.components[0].set(pivot=[1, 1])
    cap, cap_state = ads_test_cap(ui)
    ctrl.set(successCount=success.components[-1], failCOunt=fails.components[-1], capText=cap, capStateText=cap_state)
    ads_test_portrait(col, counts)
    loader = ads_test_back(ui)
    return [cam, ui, ctrl_obj, ads_tree(consent=False), loader]


def ads_test_cap(ui):
    """The network's interstitial cap as it is set up, and what it would do now."""
    box_ = panel(ui, "Cap", "bottom", (0, 10), (1100, 76), PALETTE["panel"], fit=True)
    box_.components[0].set(pivot=[0.5, 0])
    cap = label(box_, "Rule", "", "top", (0, -6), (1080, 34), font=20, bold=True)
    cap.components[0].set(pivot=[0.5, 1])
    state = label(box_, "Now", "", "bottom", (0, 6), (1080, 30), font=20, color=PALETTE["muted"])
    state.components[0].set(pivot=[0.5, 0])
    return cap.components[-1], state.components[-1]


def ads_test_portrait(col, counts):
    """On a phone held upright the buttons stand above the counters instead of beside them."""
    col.components[0].set(portrait=True, portraitAnchor=[0.5, 0.5], portraitPivot=[0.5, 0.5],
                          portraitPosition=[0, 230])
    counts.components[0].set(portrait=True, portraitAnchor=[0.5, 0.5], portraitPivot=[0.5, 0.5],
                             portraitPosition=[0, -220])


def ads_test_back(ui):
    """Back (and the back key) to the main menu."""
    loader_obj = Obj("Loading")
    screen, bar = loading_screen(ui)
    loader = loader_obj.comp("SceneLoader", loadingScreen=screen, progressBar=bar)
    back = [Call(loader, "LoadLevel", "MainMenu")]
    button(ui, "Back", "BACK", back, "top-left", (24, -24), (160, 60), PALETTE["accent"])[0] \
        .components[0].set(pivot=[0, 1])
    on_back(ui, back)
    return loader_obj
