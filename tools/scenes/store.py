"""The stores: the car showroom and model selection panels of the main menu, the item store scene
"ItemStore" and the "LevelSelection" scene; and the car and item tables the levels share."""
import json
import math
import os

from scenelib import Obj, Call, show
from ui import PALETTE, canvas, panel, full, label, button, dialog, rect, stretch, loading_screen, on_back
from visuals import mesh

# The cars, in the order of the game's car models (src/cars/car_shapes.cpp): name, ratings
# (engine, speed, stability, 0 to 100) and price.
CARS = [
    ("HATCHBACK", 40, 45, 60, 0),
    ("SALOON", 55, 60, 70, 1500),
    ("PICK-UP", 70, 50, 55, 3000),
    ("SPORTS CAR", 90, 95, 45, 4500),
    ("VAN", 50, 40, 80, 2500),
]

# The character's items: name, price, style, comfort, visibility (the slider values, 0 to 10).
ITEMS = [
    ("CAP", 0, 4, 6, 5),
    ("BEANIE", 800, 5, 9, 3),
    ("COWBOY HAT", 1500, 8, 5, 4),
    ("HARD HAT", 2500, 3, 4, 9),
    ("TOP HAT", 4000, 10, 3, 6),
]

SHOWROOM = (300.0, 0.0, 0.0)  # far from the menu's own backdrop
BAY_STEP = 9.0
CAMERA_PITCH = 9.0
CAMERA_OFFSET = [0, 0.6, 0]


def item_pos(i):
    return [SHOWROOM[0] + i * BAY_STEP, SHOWROOM[1], SHOWROOM[2]]


def model_specs():
    return [dict(EngineRPM=e, Speed=s, Stability=st, Price=p, itemPos=item_pos(i))
            for i, (_, e, s, st, p) in enumerate(CARS)]


def car_body(obj, **fields):
    """The model of a car object; the levels' cars take the player's chosen car."""
    return obj.comp("CarBody", ModelSpecs=[dict(EngineRPM=e, Speed=s, Stability=st, Price=p)
                                           for (_, e, s, st, p) in CARS], **fields)


def showroom():
    """Floor, back wall, a lit turntable per car and the five cars."""
    room = Obj("Showroom", pos=[0, 0, 0])
    x0, x1 = SHOWROOM[0] - 30, SHOWROOM[0] + (len(CARS) - 1) * BAY_STEP + 30
    floor = Obj("Floor", pos=[(x0 + x1) / 2, -0.05, 4], scale=[x1 - x0, 0.1, 40], parent=room)
    mesh(floor, "Box", "#3A4350")
    wall = Obj("Back Wall", pos=[(x0 + x1) / 2, 5, 9], scale=[x1 - x0, 10, 0.4], parent=room)
    mesh(wall, "Box", "#26303C")
    stripe = Obj("Wall Stripe", pos=[(x0 + x1) / 2, 3.2, 8.75], scale=[x1 - x0, 0.25, 0.1], parent=room)
    mesh(stripe, "Box", PALETTE["accent"], unlit=True)
    for i, (name, *_rest) in enumerate(CARS):
        x, y, z = item_pos(i)
        bay = Obj("Bay %d" % i, pos=[x, 0, z], parent=room)
        disc = Obj("Turntable", pos=[0, 0.02, 0], scale=[6.4, 0.04, 6.4], parent=bay)
        mesh(disc, "Cylinder", "#5C6573")
        rim = Obj("Rim", pos=[0, 0.01, 0], scale=[6.8, 0.02, 6.8], parent=bay)
        mesh(rim, "Cylinder", PALETTE["accent"], unlit=True)
        lamp = Obj("Spot", pos=[0, 6, -2], parent=bay)
        # Soft: on top of the sun, a brighter lamp would wash the paint out on roofs and bonnets.
        lamp.comp("Light", lightType="Point", color="#FFF2D8", intensity=0.25, range=10)
        car = Obj("Car %d" % i, pos=[x, 0.1, z], rot=[0, 145, 0], parent=room)
        car_body(car, model=i, standOnOrigin=True)
    return room


def store_camera(name, depth):
    x, y, z = item_pos(0)
    import math
    p = math.radians(CAMERA_PITCH)
    fwd = (0, -math.sin(p), math.cos(p))
    pos = [x - fwd[0] * 15 + CAMERA_OFFSET[0], y - fwd[1] * 15 + CAMERA_OFFSET[1], z - fwd[2] * 15 + CAMERA_OFFSET[2]]
    cam = Obj(name, pos=pos, rot=[CAMERA_PITCH, 0, 0], active=False)
    cam.comp("Camera", clearFlags="SolidColor", clearColor="#1B2330", fieldOfView=24, depth=depth, cullingMask=~2)
    cam.comp("FitViewWidth", verticalFov=24, minHorizontalFov=25)
    return cam


def top_bar(parent, title):
    bar = Obj("TopBar", parent=parent)
    bar.comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0], sizeDelta=[0, 76])
    bar.comp("Image", color=PALETTE["panel"])
    label(bar, "Title", title, "center", (0, 0), (200, 60), font=26, bold=True, color=PALETTE["accent"])
    return bar


def bottom_panel(parent, height):
    p = Obj("BottomPanel", parent=parent)
    p.comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 0],
           sizeDelta=[0, height])
    p.comp("Image", color=PALETTE["panel"])
    inner = Obj("Content", parent=p)
    rect(inner, "center", (0, 0), (620, height))
    return inner


def arrow(parent, name, text, calls, side):
    anchor = "left" if side < 0 else "right"
    b, btn = button(parent, name, text, calls, anchor, (side * -16, 40), (84, 120), PALETTE["panel_light"], font=48)
    b.components[0].set(pivot=[0 if side < 0 else 1, 0.5])
    return b, btn


def cash_box(bar):
    box_ = panel(bar, "Cash", "right", (-14, 0), (180, 54), PALETTE["panel_light"])
    box_.components[0].set(pivot=[1, 0.5])
    # The stores write the whole "$ 4200" into Amount: no sign of its own beside it.
    return label(box_, "Amount", "$ 0", "center", (0, 0), (170, 50), font=28, bold=True)



def buy_dialogs(parent, manager, confirm, refusal):
    """A screen's purchase dialogs, each (title, text): the Yes/No confirmation and the refusal
    with OK, calling the manager's Yes, No and OKButton (also on the back key)."""
    ask, box = dialog(parent, "ConfirmBuy", confirm[0], PALETTE["accent"], (520, 260))
    # The manager names the thing and its price here as the dialog opens.
    ask_text = label(box, "Text", confirm[1], "center", (0, 10), (480, 50), font=24)
    button(box, "Yes", "YES", [Call(manager, "Yes")], "bottom-left", (30, 24), (200, 64), PALETTE["ok"])[0] \
        .components[0].set(pivot=[0, 0])
    button(box, "No", "NO", [Call(manager, "No")], "bottom-right", (-30, 24), (200, 64), PALETTE["danger"])[0] \
        .components[0].set(pivot=[1, 0])
    on_back(ask, [Call(manager, "No")])
    nec, nbox = dialog(parent, "NECMessage", refusal[0], PALETTE["danger"], (520, 260))
    label(nbox, "Text", refusal[1], "center", (0, 10), (460, 50), font=24)
    button(nbox, "OK", "OK", [Call(manager, "OKButton")], "bottom", (0, 24), (200, 64), PALETTE["ok"])[0] \
        .components[0].set(pivot=[0.5, 0])
    on_back(nec, [Call(manager, "OKButton")])
    return ask, nec, ask_text.components[-1]

def no_video_state(parent, video, watch):
    """While no video is ready the button greys and says so; pressing it then explains why."""
    msg, box = dialog(parent, "NoVideo", "NO VIDEO RIGHT NOW", PALETTE["panel_light"], (560, 280))
    label(box, "Text", "No video is ready to play. Videos come over the internet: try again in a moment.",
          "center", (0, 20), (500, 90), font=24)
    close = [show(msg, False)]
    button(box, "OK", "OK", close, "bottom", (0, 24), (200, 64), PALETTE["ok"])[0].components[0].set(pivot=[0.5, 0])
    on_back(msg, close)
    caption = video.children[0].components[-1]
    caption.set(fontSize=20)
    watch.set(face=video.components[1], caption=caption, readyText="+1000 VIDEO", readyColor=PALETTE["panel_light"],
              noVideo=msg)
    return msg


def car_showroom(ui, ctrl, loader, menu_group, fx):
    """The car store panel and the model selection panel, with their cameras and dialogs.
    Returns (world roots, the Store group, the Store button's calls)."""
    cars_n = len(CARS)
    store_cam = store_camera("StoreCamera", 1)
    model_cam = store_camera("ModelCamera", 1)
    room = showroom()

    # ---- car store ----
    sp = Obj("StorePanel", parent=ui, active=False)
    stretch(sp)
    sm = sp.comp("StoreManager")
    bar = top_bar(sp, "SHOWROOM")
    cash_text = cash_box(bar)
    content = bottom_panel(sp, 250)
    name = label(content, "CarName", "", "top-left", (10, -10), (360, 44), font=30, bold=True, align="MiddleLeft")
    name.components[0].set(pivot=[0, 1])
    tag = panel(content, "PriceTag", "top-right", (-10, -10), (200, 44), PALETTE["panel_light"])
    tag.components[0].set(pivot=[1, 1])
    # "$ 1500", or OWNED once the car is the player's.
    price = label(tag, "Price", "$ 0", "center", (0, 0), (190, 40), font=26, bold=True)
    bars = []
    for k, text in enumerate(("ENGINE", "SPEED", "STABILITY")):
        y = -66 - k * 34
        label(content, text, text, "top-left", (10, y), (150, 28), font=20, bold=True, color=PALETTE["muted"],
              align="MiddleLeft").components[0].set(pivot=[0, 1])
        back = panel(content, text + " Bar", "top-left", (170, y - 5), (440, 18), PALETTE["panel_light"])
        back.components[0].set(pivot=[0, 1])
        fill = Obj("Fill", parent=back)
        stretch(fill)
        bars.append(fill.comp("Image", color=PALETTE["ok"], fillAmount=0.0, fillMethod="Horizontal"))
    row = Obj("Buttons", parent=content)
    rect(row, "bottom", (0, 14), (620, 64), pivot=(0.5, 0))
    buy, _ = button(row, "Buy", "BUY", [Call(sm, "Buy")], "left", (0, 0), (190, 64), PALETTE["accent"])
    buy.components[0].set(pivot=[0, 0.5])
    select, _ = button(row, "Select", "SELECT", [Call(sm, "Select")], "left", (0, 0), (190, 64), PALETTE["info"],
                       active=False)
    select.components[0].set(pivot=[0, 0.5])
    selected = panel(row, "Selected", "left", (0, 0), (190, 64), PALETTE["panel_light"], active=False)
    selected.components[0].set(pivot=[0, 0.5])
    label(selected, "Label", "SELECTED", size=(180, 60), font=26, bold=True, color=PALETTE["ok"])
    video, video_btn = button(row, "WatchVideo", "+1000 VIDEO", [Call(sm, "WatchVideo")], "center", (0, 0), (200, 64),
                      PALETTE["panel_light"], font=24)
    # The video itself comes from the ad network; its reward runs the store's adReward.
    watch = video.comp("RewardedVideoButton", onRewarded=[Call(sm, "adReward")])
    video_btn.set(onClick=[Call(sm, "WatchVideo"), Call(watch, "ShowVideo")])
    no_video_state(sp, video, watch)
    play_obj, play = button(row, "Play", "PLAY", [Call(ctrl, "levelsToGamePlay")], "right", (0, 0), (190, 64),
                            PALETTE["ok"], font=32, active=False)
    play_obj.components[0].set(pivot=[1, 0.5])
    prev, _ = arrow(sp, "Previous", "<", [Call(sm, "Previous")], -1)
    nxt, _ = arrow(sp, "Next", ">", [Call(sm, "Next")], 1)

    # Links: back to the menu, to the model selection and to the item store.
    mp = Obj("ModelPanel", parent=ui, active=False)
    stretch(mp)
    close_store = [Call(sm, "BtnSoundControl"), show(sp, False), show(store_cam, False)] + \
        [show(o, True) for o in menu_group] + [show(fx, True)]
    back, _ = button(bar, "Back", "BACK", close_store, "left", (14, 0), (120, 54), PALETTE["accent"], font=24)
    back.components[0].set(pivot=[0, 0.5])
    links = Obj("Links", parent=sp)
    rect(links, "top-right", (-14, -90), (170, 124), pivot=(1, 1))
    m_btn, _ = button(links, "Models", "MODELS", [Call(sm, "BtnSoundControl"), show(sp, False), show(store_cam, False),
                                                 show(mp, True), show(model_cam, True)],
                      "top", (0, 0), (170, 56), PALETTE["info"], font=22)
    m_btn.components[0].set(pivot=[0.5, 1])
    i_btn, _ = button(links, "Items", "ITEMS", [Call(sm, "BtnSoundControl"), Call(loader, "LoadLevel", "ItemStore")],
                      "bottom", (0, 0), (170, 56), PALETTE["info"], font=22)
    i_btn.components[0].set(pivot=[0.5, 0])
    on_back(sp, close_store)

    confirm, nec, confirm_text = buy_dialogs(sp, sm, ("BUY THIS CAR?", "The price comes off your cash."),
                               ("NOT ENOUGH CASH", "Finish levels to earn cash, or watch a +1000 video."))

    sm.set(videoButton=video, buyButton=buy, selectButton=select, selectedButton=selected, NECMessage=nec,
           ConfirmBuy=confirm, nextButton=nxt, previousButton=prev, StoreCamera=store_cam.components[0],
           cameraOffset=CAMERA_OFFSET, ModelSpecs=model_specs(), arrayIndex=0, Items=cars_n,
           PriceText=price.components[-1], totalCashText=cash_text.components[-1], specsSlider=bars, Play=play,
           ModelNames=[c[0] for c in CARS], NameText=name.components[-1], ConfirmText=confirm_text)

    # ---- model selection ----
    js = mp.comp("JetSelection")
    hud = Obj("Hud", parent=mp)
    stretch(hud)
    mbar = top_bar(hud, "MODELS")
    mcontent = bottom_panel(hud, 190)
    mname = label(mcontent, "ModelName", "", "top", (0, -10), (600, 44), font=30, bold=True)
    mname.components[0].set(pivot=[0.5, 1])
    label(mcontent, "Hint", "Models unlock after level 4.", "top", (0, -56), (600, 34), font=22,
          color=PALETTE["muted"]).components[0].set(pivot=[0.5, 1])
    mrow = Obj("Buttons", parent=mcontent)
    rect(mrow, "bottom", (0, 14), (620, 64), pivot=(0.5, 0))
    # One of the three at a time: Unlock for a locked model, Select or SELECTED for the others.
    mbuy, _ = button(mrow, "Unlock", "UNLOCK", [Call(js, "Buy")], "center", (0, 0), (200, 64), PALETTE["accent"])
    msel, _ = button(mrow, "Select", "SELECT", [Call(js, "Select")], "center", (0, 0), (200, 64), PALETTE["info"],
                     active=False)
    mseld = panel(mrow, "Selected", "center", (0, 0), (200, 64), PALETTE["panel_light"], active=False)
    label(mseld, "Label", "SELECTED", size=(190, 60), font=26, bold=True, color=PALETTE["ok"])
    mplay_obj, mplay = button(mrow, "Play", "PLAY", [Call(ctrl, "levelsToGamePlay")], "right", (0, 0), (10, 10),
                              PALETTE["ok"], active=False)
    mprev, _ = arrow(hud, "Previous", "<", [Call(js, "Previous")], -1)
    mnext, _ = arrow(hud, "Next", ">", [Call(js, "Next")], 1)
    to_store = [Call(js, "BtnSoundControl"), show(mp, False), show(model_cam, False), show(sp, True),
                show(store_cam, True)]
    mback, _ = button(mbar, "Back", "BACK", to_store, "left", (14, 0), (120, 54), PALETTE["accent"], font=24)
    mback.components[0].set(pivot=[0, 0.5])
    on_back(mp, to_store)
    mconfirm, mnec, mconfirm_text = buy_dialogs(mp, js, ("UNLOCK THIS MODEL?", "It is yours for finishing level 4."),
                                 ("LOCKED", "Finish level 4 to unlock models."))
    js.set(buyButton=mbuy, selectButton=msel, selectedButton=mseld, NECMessage=mnec, ConfirmBuy=mconfirm,
           nextButton=mnext, previousButton=mprev, hud=hud, StoreCamera=model_cam.components[0],
           cameraOffset=CAMERA_OFFSET, ModelSpecs=[dict(itemPos=item_pos(i)) for i in range(cars_n)],
           arrayIndex=0, Items=cars_n, Play=mplay, ModelNames=[c[0] for c in CARS], NameText=mname.components[-1],
           ConfirmText=mconfirm_text)

    open_store = [Call(ctrl, "buttonClick")] + [show(o, False) for o in menu_group] + \
        [show(fx, False), show(sp, True), show(store_cam, True)]
    return [room, store_cam, model_cam], [sp, mp], open_store


# ---- the character's items -------------------------------------------------------------------

# Each item's model: its hat in assets/models/items/hats.glb, part by part in the part's colour.
# tools/art/items.py owns the parts and their colours and lists them in the folder's manifest.
HAT_MODELS = ["Cap", "Beanie", "Cowboy Hat", "Hard Hat", "Top Hat"]  # in the order of ITEMS


def _hat_parts():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models", "items")
    with open(os.path.join(folder, "manifest.json")) as f:
        manifest = json.load(f)
    parts = []
    for model in HAT_MODELS:
        parts.append((model, [(p["node"][len(model) + 1:], p["color"]) for p in manifest["hats"][model]]))
    return manifest["file"], parts


HAT_FILE, HAT_PARTS = _hat_parts()


def hat(parent, i, name="Hat"):
    """Item i as objects under parent, sized for the humanoid's head with the hat's origin 1.83 m
    up the body."""
    h = Obj(name, parent=parent)
    model, parts = HAT_PARTS[i]
    for part, colour in parts:
        Obj(part, parent=h).comp("MeshRenderer", model="%s#%s %s" % (HAT_FILE, model, part), color=colour)
    return h


HEAD_HEIGHT = 1.83  # where a hat sits on the on-foot character


def player_items(player):
    """The items on the on-foot character: one shown, the one equipped in the item store."""
    root = Obj("Items", pos=[0, HEAD_HEIGHT, 0], parent=player)
    hats = [hat(root, i, "Item %d" % i) for i in range(len(ITEMS))]
    for h in hats:
        h.active = False
    player.comp("PlayerItem", items=hats)
    return root


def item_store_scene():
    import actors
    # The camera circles the character slowly and turns under a drag (pitch kept near level), far
    # enough back and aimed low enough that the tallest hat (the top hat's crown, 2.35 m up) clears
    # the top bar and the feet the item panel, on a wide screen (a view 356 px high between them
    # at 1280x720) and a tall one.
    aim, distance, pitch = 0.75, 9.2, 6.0
    look_at = Obj("Camera Target", pos=[0, aim, 0])
    cam = Obj("Camera", pos=[0, round(aim + distance * math.sin(math.radians(pitch)), 2),
                             round(-distance * math.cos(math.radians(pitch)), 2)], rot=[pitch, 0, 0])
    cam.comp("Camera", clearFlags="SolidColor", clearColor="#1B2330", fieldOfView=34)
    cam.comp("FitViewWidth", verticalFov=34, minHorizontalFov=24)
    cam.comp("RG_RotateAround", target=look_at, distance=distance, xSpeed=250, ySpeed=120, yMinLimit=-2,
             yMaxLimit=35, rotationSpeed=1.5)
    sun = Obj("Sun", rot=[45, -25, 0])
    sun.comp("Light", lightType="Directional", color="#FFFFFF", intensity=1.0)
    room = Obj("Boutique")
    floor = Obj("Floor", pos=[0, -0.05, 2], scale=[30, 0.1, 30], parent=room)
    mesh(floor, "Box", "#3A4350")
    wall = Obj("Back Wall", pos=[0, 4, 4], scale=[30, 8, 0.4], parent=room)
    mesh(wall, "Box", "#26303C")
    plinth = Obj("Plinth", pos=[0, 0.1, 0], scale=[1.6, 0.1, 1.6], parent=room)
    mesh(plinth, "Cylinder", "#8A94A3")
    spot = Obj("Spot", pos=[0, 4, -1.5], parent=room)
    spot.comp("Light", lightType="Point", color="#FFF2D8", intensity=1.4, range=9)
    figure = Obj("Character", pos=[0, 0.2, 0], rot=[0, 180, 0], parent=room)
    actors.humanoid(figure, "#2E86DE")
    head = actors.wear_on_head(Obj("Head Items", pos=[0, HEAD_HEIGHT, 0], parent=figure))
    hats = [hat(head, i, "Item %d" % i) for i in range(len(ITEMS))]
    for h in hats[1:]:
        h.active = False

    ctrl_obj = Obj("ItemStore")
    click = ctrl_obj.comp("AudioSource", clip="click", outputGroup="SFX")
    ps = ctrl_obj.comp("playerStoreManager", BtnClickSound=click)
    ui = canvas("ItemCanvas")
    bar = top_bar(ui, "ITEM STORE")
    cash_text = cash_box(bar)
    back, _ = button(bar, "Back", "BACK", [Call(ps, "BtnController", "Back")], "left", (14, 0), (130, 54),
                     PALETTE["accent"], font=24)
    back.components[0].set(pivot=[0, 0.5])
    content = bottom_panel(ui, 260)
    plates, labels, tags = [], [], []
    for i, (name, price, *_v) in enumerate(ITEMS):
        plate = Obj("Plate %d" % i, parent=content, active=(i == 0))
        rect(plate, "top", (0, -8), (620, 48), pivot=(0.5, 1))
        label(plate, "Name", name, "left", (10, 0), (360, 44), font=30, bold=True, align="MiddleLeft") \
            .components[0].set(pivot=[0, 0.5])
        tag = panel(plate, "PriceTag", "right", (-10, 0), (200, 44), PALETTE["panel_light"], active=(i != 0))
        tag.components[0].set(pivot=[1, 0.5])
        label(tag, "Sign", "$", "left", (12, 0), (26, 40), font=26, bold=True, color=PALETTE["accent"])
        lab = label(tag, "Price", str(price), "left", (38, 0), (150, 40), font=26, bold=True, align="MiddleLeft")
        plates.append(plate)
        labels.append(lab.components[-1])
        tags.append(tag)
    sliders = []
    for k, text in enumerate(("STYLE", "COMFORT", "VISIBILITY")):
        y = -66 - k * 34
        label(content, text, text, "top-left", (10, y), (150, 28), font=20, bold=True, color=PALETTE["muted"],
              align="MiddleLeft").components[0].set(pivot=[0, 1])
        s = panel(content, text + " Slider", "top-left", (170, y - 5), (440, 18), PALETTE["panel_light"])
        s.components[0].set(pivot=[0, 1])
        fill = Obj("Fill", parent=s)
        stretch(fill)
        fill.comp("Image", color=PALETTE["info"])
        sliders.append(s.comp("Slider", minValue=0, maxValue=10, value=0, interactable=False, fillRect=fill))
    row = Obj("Buttons", parent=content)
    rect(row, "bottom", (0, 14), (620, 64), pivot=(0.5, 0))
    buy, _ = button(row, "Buy", "BUY", [Call(ps, "BtnController", "Buy")], "left", (0, 0), (190, 64),
                    PALETTE["accent"], active=False)
    buy.components[0].set(pivot=[0, 0.5])
    equip, _ = button(row, "Equip", "EQUIP", [Call(ps, "BtnController", "Equipe")], "left", (0, 0), (190, 64),
                      PALETTE["info"], active=False)
    equip.components[0].set(pivot=[0, 0.5])
    equipped = panel(row, "Equipped", "left", (0, 0), (190, 64), PALETTE["panel_light"], active=False)
    equipped.components[0].set(pivot=[0, 0.5])
    label(equipped, "Label", "EQUIPPED", size=(180, 60), font=26, bold=True, color=PALETTE["ok"])
    video, video_btn = button(row, "WatchVideo", "+1000 VIDEO", [], "center", (0, 0), (180, 64),
                              PALETTE["panel_light"], font=22)
    # As in the showroom: greyed while no video is ready, and its reward runs the store's adReward
    # (which hides the button for the rest of the visit).
    watch = video.comp("RewardedVideoButton", onRewarded=[Call(ps, "adReward")])
    video_btn.set(onClick=[Call(ps, "BtnSoundControl"), Call(watch, "ShowVideo")])
    no_video_state(ui, video, watch)
    proceed, _ = button(row, "Proceed", "PLAY", [Call(ps, "BtnController", "Proceed")], "right", (0, 0), (190, 64),
                        PALETTE["ok"], font=30)
    proceed.components[0].set(pivot=[1, 0.5])
    prev, _ = arrow(ui, "Previous", "<", [Call(ps, "BtnController", "Previous")], -1)
    nxt, _ = arrow(ui, "Next", ">", [Call(ps, "BtnController", "Next")], 1)
    on_back(ui, [Call(ps, "BtnController", "Back")])

    confirm, cbox = dialog(ui, "ConfirmBuy", "BUY THIS ITEM?", PALETTE["accent"], (520, 260))
    confirm_text = label(cbox, "Text", "The price comes off your cash.", "center", (0, 10), (480, 50), font=24)
    button(cbox, "Yes", "YES", [Call(ps, "YNButton", "Yes")], "bottom-left", (30, 24), (200, 64), PALETTE["ok"])[0] \
        .components[0].set(pivot=[0, 0])
    button(cbox, "No", "NO", [Call(ps, "YNButton", "No")], "bottom-right", (-30, 24), (200, 64),
           PALETTE["danger"])[0].components[0].set(pivot=[1, 0])
    on_back(confirm, [Call(ps, "YNButton", "No")])
    nec, nbox = dialog(ui, "NECMessage", "NOT ENOUGH CASH", PALETTE["danger"], (520, 260))
    label(nbox, "Text", "Finish levels to earn cash, or watch a +1000 video.", "center", (0, 10), (460, 50), font=24)
    button(nbox, "OK", "OK", [Call(ps, "OKButton")], "bottom", (0, 24), (200, 64), PALETTE["ok"])[0] \
        .components[0].set(pivot=[0.5, 0])
    on_back(nec, [Call(ps, "OKButton")])

    ps.set(itemSwipe=hats, ModelSwipe=plates, VideoButton=video, buy_button=buy, select_button=equip,
           selected_button=equipped, NECMessage=nec, ConfirmBuy=confirm, arrayIndex=0,
           FirstProperty=sliders[0], SecondProperty=sliders[1], ThirdProperty=sliders[2],
           FirstValues=[float(v[2]) for v in ITEMS], SecondValues=[float(v[3]) for v in ITEMS],
           ThirdValues=[float(v[4]) for v in ITEMS], ItemPrices=labels, ItemPricesImages=tags,
           next_button=nxt, prev_button=prev, totalCashText=cash_text.components[-1],
           ItemNames=[v[0] for v in ITEMS], ConfirmText=confirm_text.components[-1])
    import frontend
    return [look_at, cam, sun, room, ctrl_obj, ui, frontend.sounds_tree()]


def level_selection_scene():
    """The main menu, opened on its level selection."""
    import frontend
    roots = frontend.main_menu_scene()
    ctrl = next(c for r in roots for c in r.components if c.type == "MainMenuController")
    opener = Obj("OpenLevelSelection")
    opener.comp("OpenOnStart", onOpen=[Call(ctrl, "MainToLS")])
    return roots + [opener]
