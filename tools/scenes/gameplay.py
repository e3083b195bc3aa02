"""The gameplay scene: the level controller, the HUD and dialogs, the ten levels and their
completion cut scenes."""
from scenelib import Obj, Call, show
from ui import PALETTE, canvas, panel, full, label, button, pad, dialog, rect, stretch, loading_screen, on_back
from visuals import COLORS, beacon, box, trigger, cylinder, marker, mesh, MAP_LAYER
from town import parked_car, cone
from visuals import marking, day_settings
import levels as L
import frontend
import rewards
import actors

OBJECTIVE = ("Walk to the car and get in. Drive it through town to the yellow bay and park it. "
             "Mind the pedestrians, and do not hit anything three times!")


# Every camera but the minimap leaves out the map layer (its markers float above things).
WORLD_MASK = ~(1 << MAP_LAYER)


def camera(parent, name, pos=None, rot=None, fov=60.0, depth=0.0, rect_=None, clear=None, mask=WORLD_MASK, active=True,
           orthographic=False, size=5.0):
    c = Obj(name, pos=pos, rot=rot, parent=parent, active=active)
    fields = {"fieldOfView": fov, "depth": depth, "cullingMask": mask}
    if rect_ is not None:
        fields["viewportRect"] = list(rect_)
    if clear is not None:
        fields["clearFlags"] = "SolidColor"
        fields["clearColor"] = clear
    if orthographic:
        fields["orthographic"] = True
        fields["orthographicSize"] = size
    c.comp("Camera", **fields)
    return c


def car_model(parent, name, pos, yaw, with_physics):
    """The player's chosen car; the driving one reports a stored choice that names no car."""
    import store
    car = Obj(name, pos=pos, rot=[0, yaw, 0], tag="Player" if with_physics else None, parent=parent)
    store.car_body(car, useEquipped=True, reportBadIndex=with_physics)
    marker(car, "Map Marker", [0, 1.5, 0], [2.5, 5], "#FF3B30")
    if not with_physics:
        car.comp("BoxCollider", size=[1.8, 1.2, 4.2])
    return car


def walker_model(obj, shirt):
    legs = Obj("Legs", pos=[0, 0.45, 0], scale=[0.45, 0.45, 0.3], parent=obj)
    mesh(legs, "Box", COLORS["trousers"])
    torso = Obj("Torso", pos=[0, 1.15, 0], scale=[0.55, 0.65, 0.32], parent=obj)
    mesh(torso, "Box", shirt)
    head = Obj("Head", pos=[0, 1.68, 0], scale=[0.32, 0.32, 0.32], parent=obj)
    mesh(head, "Sphere", COLORS["skin"])
    nose = Obj("Face", pos=[0, 1.7, 0.16], scale=[0.1, 0.06, 0.06], parent=obj)
    mesh(nose, "Box", "#8E6E53")


class Scene:
    def __init__(self):
        self.roots = []
        self.gm_obj = Obj("GameManager")
        self.gm = None
        self.level_files = {}  # file name under assets/scenes/levels -> its root objects
        self.cue_obj = Obj("MusicCues")
        self.cues = self.cue_obj.comp("SoundCue", cue="GamePlayMusic", playOnStart=True)

    # ---- interface -------------------------------------------------------------------------
    def build_ui(self):
        gm = self.gm
        ui = canvas("GameCanvas")
        self.ui = ui
        hud = Obj("HUD", parent=ui)
        stretch(hud)
        self.hud = hud
        back_key = hud.comp("LevelBackKey", onPaused=[Call(self.cues, "PlayCue", 4)])
        on_back(hud, [Call(back_key, "PauseIfPlaying")])
        # Time display and low-time alarm.
        time_ui = panel(hud, "TimeUi", "top", (0, -14), (260, 64), PALETTE["panel"], active=False)
        time_ui.components[0].set(pivot=[0.5, 1])
        self.time_text = label(time_ui, "Time", "00:00:00", size=(240, 56), font=38, bold=True)
        alarm = Obj("TimeAlarm", parent=hud, active=False)
        rect(alarm, "top", (0, -84), (280, 40), pivot=(0.5, 1))
        alarm.comp("Image", color=PALETTE["danger"])
        label(alarm, "Hurry", "HURRY UP!", size=(280, 40), font=26, bold=True)
        alarm.comp("AudioSource", clip="alarm", loop=True, playOnAwake=True, volume=0.6, outputGroup="SFX")
        self.alarm = alarm
        # Hits, under the pause button so the timer keeps the top centre to itself: a slot turns red
        # with each hit, and the third hit ends the level. The level controller counts from the
        # second toggle (the first never goes out), so that one is kept but not drawn.
        hits = panel(hud, "Hits", "top-left", (14, -78), (190, 50), PALETTE["panel"])
        hits.components[0].set(pivot=[0, 1])
        label(hits, "Caption", "HITS", "left", (10, 0), (60, 36), font=20, align="MiddleLeft", color=PALETTE["muted"])
        self.hit_toggles = []
        # Before a hit every slot is empty (a plain box); a hit fills its slot red.
        for i in range(3):
            t = Obj("Hit %d" % i, parent=hits, active=i > 0)
            rect(t, "left", (72 + (i - 1) * 36, 0), (28, 28), pivot=(0, 0.5))
            t.comp("Image", color=PALETTE["danger"], raycastTarget=False)  # a light, not a switch
            intact = Obj("Intact", parent=t)
            stretch(intact)
            intact.comp("Image", color=PALETTE["panel_light"], raycastTarget=False)
            self.hit_toggles.append(t.comp("Toggle", isOn=True, graphic=intact))
        last = Obj("Hit out", parent=hits)
        rect(last, "left", (72 + 2 * 36, 0), (28, 28), pivot=(0, 0.5))
        last.comp("Image", color=PALETTE["panel_light"], raycastTarget=False)
        # The keys, shown for the first seconds of play on the first level.
        keys = panel(hud, "KeyboardHint", "top", (0, -150), (440, 140), PALETTE["shade"], active=False)
        # On a phone held upright, under the minimap in the top-right corner rather than beside it.
        keys.components[0].set(pivot=[0.5, 1], portrait=True, portraitAnchor=[0.5, 1], portraitPivot=[0.5, 1],
                               portraitPosition=[0, -262])
        keys.comp("UI_SlideIn", slideType="FromLeft", smooth=0.15)
        label(keys, "Keys", "Arrows or WASD: walk, steer, drive\nSpace: jump / hand brake    Esc: pause\n"
              "Slow near the bay: the view rises\nC: change camera (top view)",
              size=(420, 128), font=19, align="MiddleCenter")
        hud.comp("LevelHint", level=1, seconds=20, hint=keys)
        parking_hint(hud)
        objective_arrow(hud)
        # Pause.
        _, pause_btn = button(hud, "PauseButton", "II", [Call(gm, "Pause"), Call(self.cues, "PlayCue", 4)], "top-left", (14, -14), (90, 56),
                              PALETTE["info"], font=30)
        pause_btn_obj = hud.children[-1]
        pause_btn_obj.components[0].set(pivot=[0, 1])
        # Minimap: the camera draws into the top-right corner; the frame is four thin bars.
        m = Obj("Map", parent=hud)
        stretch(m)
        self.map = m
        # A square panel in the top-right corner, as big on a phone held upright as on a wide
        # screen; the camera's picture is kept on it (ViewportFromRect), framed by four bars.
        frame = Obj("MapFrame", parent=m)
        rect(frame, "top-right", (-14, -14), (200, 200), pivot=(1, 1))  # clear of the timer at 720 across
        cam = camera(m, "MinimapCamera", pos=[0, 60, 0], rot=[90, 0, 0], depth=5, rect_=[0.79, 0.6, 0.195, 0.37],
                     clear="#6FAF5A", orthographic=True, size=28, mask=-1)
        self.minimap = cam.comp("MinimapFollow", targets=[], height=60)
        m.comp("ViewportFromRect", camera=cam.components[0], frame=frame)
        for nm, a0, a1, size in (("Top", (0, 1), (1, 1), (0, 6)), ("Bottom", (0, 0), (1, 0), (0, 6)),
                                  ("Left", (0, 0), (0, 1), (6, 0)), ("Right", (1, 0), (1, 1), (6, 0))):
            bar = Obj("Frame " + nm, parent=frame)
            bar.comp("UiRect", anchorMin=list(a0), anchorMax=list(a1), pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                     sizeDelta=list(size))
            bar.comp("Image", color=PALETTE["dark"])
        label(frame, "MapCaption", "MAP", anchor="bottom", pos=(0, -4), size=(120, 26), font=18,
              color=PALETTE["text"], bold=True).components[0].set(pivot=[0.5, 1])

        # The on-screen controls drive the named virtual axes and buttons through CheckInput, as
        # keys and pads drive the same names.
        def check(obj, name):
            return obj.comp("CheckInput", Name=name)

        def axis_calls(ci):
            return Call(ci, "SetAxisNegativeState"), Call(ci, "SetAxisNeutralState"), Call(ci, "SetAxisPositiveState")

        def button_pad(parent, name, text, vbutton, anchor, pos, color=None, size=(120, 120)):
            p = Obj(name, parent=parent)
            ci = check(p, vbutton)
            rect(p, anchor, pos, size)
            p.comp("Image", color=color or PALETTE["pad"])
            p.comp("PointerEvents", onPointerDown=[Call(ci, "SetDownState")], onPointerUp=[Call(ci, "SetUpState")])
            lab = Obj("Label", parent=p)
            stretch(lab)
            lab.comp("Text", text=text, fontSize=28, color=PALETTE["text"], alignment="MiddleCenter", bold=True)
            return p, ci

        def pedal(parent, name, text, picture, axis_ci, positive, pos, size):
            p = Obj(name, parent=parent)
            rect(p, "bottom-right", pos, size, pivot=(1, 0))
            p.comp("Image", color="#FFFFFF", sprite=picture)
            p.comp("PointerEvents",
                   onPointerDown=[Call(axis_ci, "SetAxisPositiveState" if positive else "SetAxisNegativeState")],
                   onPointerUp=[Call(axis_ci, "SetAxisNeutralState")])
            label(p, "Label", text, "bottom", (0, -22), (size[0] + 40, 24), font=18, bold=True, color=PALETTE["text"])
            return p

        # A control hidden while held leaves its name held: each overlay lets go of its names when
        # it comes up, so the car does not drive off with the finger that walked to it.
        def release_on_show(overlay, axes, buttons):
            overlay.comp("LifecycleEvents", onEnabled=[Call(ci, "SetAxisNeutralState") for ci in axes] +
                         [Call(ci, "SetUpState") for ci in buttons])

        # Walking overlay: a joystick and jump.
        joy = Obj("JoyStick", parent=ui, active=False)
        stretch(joy)
        self.joystick = joy
        base = Obj("Stick", parent=joy)
        rect(base, "bottom-left", (40, 40), (240, 240), pivot=(0, 0))
        base.comp("Image", color="#FFFFFF", sprite="stick_base")
        knob = Obj("Knob", parent=base)
        rect(knob, "center", (0, 0), (104, 104))
        knob.comp("Image", color="#FFFFFF", sprite="stick_knob", raycastTarget=False)
        walk_x, walk_y = check(base, "Horizontal"), check(base, "Vertical")
        (xl, xc, xr), (yd, yc, yu) = axis_calls(walk_x), axis_calls(walk_y)
        base.comp("DragStick", knob=knob, threshold=0.3, onLeft=[xl], onRight=[xr], onHorizontalCentre=[xc],
                  onDown=[yd], onUp=[yu], onVerticalCentre=[yc])
        _, jump_ci = button_pad(joy, "Jump", "JUMP", "Jump", "bottom-right", (-40, 40), PALETTE["info"] + "C0")
        release_on_show(joy, [walk_x, walk_y], [jump_ci])

        # Driving overlay: a steering wheel (drag it round; it springs back), the pedals, the hand
        # brake, the speedometer with its reverse light, and the camera.
        car_hud = Obj("Car_Hud", parent=ui, active=False)
        stretch(car_hud)
        self.car_hud = car_hud
        wheel = Obj("SteeringWheel", parent=car_hud)
        rect(wheel, "bottom-left", (30, 30), (230, 230), pivot=(0, 0))
        wheel.comp("Image", color="#FFFFFF", sprite="wheel")
        steer = check(wheel, "Horizontal")
        # Turned part way, it steers part way: the axis follows the wheel's angle.
        wheel.comp("DragDial", maxAngle=90, threshold=12, returnSpeed=360, onTurn=[Call(steer, "SetAxisValue")])
        wheel.comp("WheelFollowsCar")  # keys and pads turn it too
        pedals = Obj("Pedals", parent=car_hud)
        stretch(pedals)
        drive_axis = check(pedals, "Vertical")
        pedal(pedals, "Throttle", "GAS", "pedal_gas", drive_axis, True, (-30, 44), (100, 160))
        pedal(pedals, "Brake", "BRAKE", "pedal_brake", drive_axis, False, (-160, 44), (110, 120))
        _, hb_ci = button_pad(car_hud, "HandBrake", "HB", "HandBrake", "bottom-right", (-40, 226),
                              PALETTE["danger"] + "C0", size=(90, 70))
        hb_obj = car_hud.children[-1]
        hb_obj.components[1].set(pivot=[1, 0])
        release_on_show(car_hud, [steer, drive_axis], [hb_ci])
        speedo = panel(car_hud, "Speedometer", "bottom-right", (-150, 226), (150, 70), PALETTE["panel"])
        speedo.components[0].set(pivot=[1, 0])
        speed_text = label(speedo, "Speed", "0", "left", (10, 6), (90, 50), font=38, bold=True, align="MiddleRight")
        speed_text.components[0].set(pivot=[0, 0.5])
        label(speedo, "Unit", "km/h", "right", (-8, -14), (50, 24), font=16, color=PALETTE["muted"],
              align="MiddleRight").components[0].set(pivot=[1, 0.5])
        reverse = panel(speedo, "Reverse", "right", (-8, 12), (34, 30), PALETTE["danger"], active=False)
        reverse.components[0].set(pivot=[1, 0.5])
        label(reverse, "R", "R", size=(34, 30), font=22, bold=True)
        self.speedometer = speedo.comp("Speedometer", speedText=next(c for c in speed_text.components if c.type == "Text"),
                                       reverseLight=reverse, cars=[])
        sensor_bars(car_hud)
        cam_btn, self.camera_button = button(car_hud, "CameraButton", "CAM", [], "top-left", (14, -138), (90, 56),
                                             PALETTE["info"], font=24)
        cam_btn.components[0].set(pivot=[0, 1])
        self.camera_button_obj = cam_btn

        # Objective dialog with its picture and typed text.
        obj_dlg, box_ = dialog(ui, "Objective_Dialouge", "YOUR MISSION", PALETTE["info"], (760, 420), active=True)
        self.objective_dialog = obj_dlg
        pic = Obj("Picture", parent=box_)
        rect(pic, "left", (30, 12), (230, 230), pivot=(0, 0.5))  # clear of the button below
        self.objective_image = pic.comp("Image", color="#FFFFFF")
        self.objective_text = label(box_, "Text", "", "left", (310, 10), (420, 240), font=24, align="UpperLeft")
        # A press anywhere on the dialog but its button shows the rest of the text at once.
        skip = self.objective_text.comp("TypingSkip")
        obj_dlg.comp("PointerEvents", onPointerClick=[Call(skip, "SkipToEnd")])
        ok, _ = button(box_, "OK", "LET'S GO", [Call(gm, "OK_Objective")], "bottom", (0, 30), (240, 64), PALETTE["ok"])
        ok.components[0].set(pivot=[0.5, 0])
        obj_dlg.comp("LifecycleEvents", onEnabled=[Call(gm, "StartObjective"), Call(gm, "TypeText")])
        on_back(obj_dlg, [Call(gm, "OK_Objective")])

        # Outcome and pause dialogs.
        self.dialogs = []
        d, b = dialog(ui, "PauseDialog", "PAUSED", PALETTE["info"])
        resume = [Call(gm, "Resume"), Call(self.cues, "PlayCue", 9)]
        button(b, "Resume", "RESUME", resume, "center", (0, 40), (300, 64), PALETTE["ok"])
        on_back(d, resume)
        pause_retry(b, gm)
        button(b, "Menu", "MAIN MENU", [Call(gm, "Menu")], "center", (0, -120), (300, 64), PALETTE["accent"])
        self.dialogs.append(d)
        # After an outcome the back key leaves for the menu, as the dialogs' Menu buttons do.
        d, b = dialog(ui, "LevelCompleteDialog", "LEVEL COMPLETE!", PALETTE["ok"], (560, 480), low=True)
        level_results = b
        button(b, "Next", "NEXT LEVEL", [Call(gm, "Next")], "center", (0, -95), (300, 70), PALETTE["ok"])
        button(b, "Retry", "RETRY", [Call(gm, "Retry")], "bottom-left", (40, 30), (220, 60), PALETTE["info"])
        button(b, "Menu", "MENU", [Call(gm, "Menu")], "bottom-right", (-40, 30), (220, 60), PALETTE["accent"])
        d.comp("LifecycleEvents", onEnabled=[Call(self.cues, "PlayCue", 5)])
        on_back(d, [Call(gm, "Menu")])
        self.dialogs.append(d)
        d, b = dialog(ui, "GameCompleteDialog", "ALL LEVELS DONE!", PALETTE["accent"], (560, 480), low=True)
        self.roots.append(rewards.completion_results([level_results, b], L.LEVELS))
        button(b, "Retry", "PLAY AGAIN", [Call(gm, "Retry")], "center", (0, -95), (300, 70), PALETTE["ok"])
        button(b, "Menu", "MENU", [Call(gm, "Menu")], "bottom", (0, 30), (220, 60), PALETTE["accent"])
        d.comp("LifecycleEvents", onEnabled=[Call(self.cues, "PlayCue", 5)])
        on_back(d, [Call(gm, "Menu")])
        self.dialogs.append(d)
        d, b = dialog(ui, "LevelFailedDialog", "LEVEL FAILED", PALETTE["danger"])
        self.fail_reason = label(b, "Why", "Careful out there. Try again?", "center", (0, 60), (500, 60), font=24)
        button(b, "Retry", "RETRY", [Call(gm, "Retry")], "center", (0, -30), (300, 70), PALETTE["ok"])
        button(b, "Menu", "MENU", [Call(gm, "Menu")], "bottom", (0, 30), (220, 60), PALETTE["accent"])
        d.comp("LifecycleEvents", onEnabled=[Call(self.cues, "PlayCue", 6)])
        on_back(d, [Call(gm, "Menu")])
        self.dialogs.append(d)

        # The parked banner and the fade.
        parked = panel(ui, "ParkedImg", "center", (0, 160), (420, 90), PALETTE["ok"], active=False)
        label(parked, "Text", "PARKED!", size=(400, 80), font=48, bold=True)
        parked.comp("UI_SlideIn", slideType="FromTop", smooth=0.2)
        self.parked = parked
        fade = full(ui, "Fading", "#000000")
        fade.comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)
        self.fade_hook = fade.comp("stateMachineBehavior")
        fade.comp("Animator", states=[{"name": "Fade", "parameter": "IsFade", "duration": 1.0,
                                       "hooks": [self.fade_hook]}])
        fade.comp("AnimatorAlpha", state="Fade")
        self.fading = fade

        # Loading screen of the scene loader.
        loading, bar_image = loading_screen(ui)
        self.loading_screen = loading
        loader = Obj("Loading", parent=None)
        self.loader = loader.comp("SceneLoader", loadingScreen=loading, progressBar=bar_image)
        self.roots.append(loader)
        return ui

    # ---- a level ---------------------------------------------------------------------------
    def build_place(self, lv):
        """The level's place: its ground, streets, walls, buildings, parked cars and light. It is
        switched on by the level (and by its completion cut scene, which plays in the same place)."""
        place = Obj("Place %d" % lv["number"])
        lv["build"](place)
        look = lv["look"]
        rot, color, intensity = look["sun"]
        sun = Obj("Sun", rot=rot, parent=place)
        sun.comp("Light", lightType="Directional", color=color, intensity=intensity)
        # Haze towards the sky in the distance, and darker light bounced up from the ground.
        Obj("Look", parent=place).comp("RenderSettings", ambientColor=look["ambient"], skyColor=look["sky"],
                                       groundColor="#4A4840", fogDensity=0.012, fogStart=25)
        for i, (x, z, yaw, c) in enumerate(lv["parked"]):
            y = lv["bay"]["y"] if lv["bay"]["y"] > 1 and z > 4 else 0.0
            car = parked_car(place, "Parked Car %d" % i, x, z, yaw, c, index=i)
            car.pos[1] += y
        for i, (ox, oz) in enumerate(lv["cones"]):
            cone(place, "Cone %d" % i, ox, oz)
        return self.file_placeholder(place, "Place%d" % lv["number"])

    def file_placeholder(self, container, file_name, show_place=None):
        """The container's children go into a file of their own; the scene keeps an inactive
        placeholder that loads the file the first time it is switched on."""
        self.level_files[file_name] = container.children
        holder = Obj(container.name, active=False)
        for c in container.components:
            holder.components.append(c)
        holder.comp("LevelFile", file="levels/" + file_name)
        if show_place is not None:
            holder.comp("LifecycleEvents", onEnabled=[show(show_place, True)])
        return holder

    def build_level(self, lv, place):
        n = lv["number"]
        root = Obj("Level %d" % n)
        root.comp("LevelBriefing", objective=lv["objective"], line=lv["objective_line"])
        link_obj = Obj("LevelLink")
        link = link_obj.comp("LevelLink")
        missions = Obj("Missions", parent=root)
        missions.comp("MissionController")
        # Mission 0: on foot.
        foot = Obj("OnFoot", parent=missions)
        sx, sz = lv["start"]
        player = Obj("Player", pos=[sx, 0.05, sz], tag="Player", parent=foot)
        player.comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9, 0], slopeLimit=45, stepOffset=0.3)
        glow = Obj("HealFX", active=False, pos=[0, 0, 0], parent=root)
        mesh(glow, "Sphere", "#7CFFB2")
        walk_control = player.comp("Controller", healFX=glow, moveSpeed=5)
        foot_triggers = player.comp("CheckTriggers", walkControl=walk_control)
        player.comp("UsingThirdPerson", onThirdPersonStart=[Call(link, "UsingThirdPerson")])
        actors.player_body(player, COLORS["shirt"])
        import store
        actors.wear_on_head(store.player_items(player))
        Obj("FXPos", pos=[0, 2.1, 0], parent=player)
        marker(player, "Map Marker", [0, 1.5, 0], [2.0, 2.0], "#2E86DE")
        foot_cam = camera(foot, "FootCamera", pos=[sx, 6, sz - 9], depth=0)
        foot_cam.comp("SmoothFollowCamera", target=player, distance=7, height=4.5, heightDamping=2, rotationDamping=3)
        cx, cz, yaw = lv["car"]
        foot_triggers.set(car=car_model(foot, "ParkedCar", [cx, 0.75, cz], yaw, with_physics=False))
        dzx, dzz = lv["drive_zone"]
        entry = Obj("CarEntry", pos=[dzx, 0.16, dzz], rot=[0, yaw, 0], parent=foot)
        ring = Obj("Ring", scale=[1.8, 0.02, 2.6], parent=entry)
        mesh(ring, "Box", COLORS["zone"], unlit=True)
        marker(entry, "Map Marker", [0, 1.0, 0], [2, 3], COLORS["zone"])
        trigger(entry, "DriveTrigger", [0, 1, 0], [1.8, 2, 2.6], "Drive")
        beacon(entry, "Beacon", 2.8, COLORS["zone"])

        # The in-level cut scene between walking and driving, where the level has one.
        if lv["cutscene"]:
            cs = Obj("CutScene", parent=missions, active=False)
            cs.comp("CutSceneDuringLevel")
            rig = Obj("Rig", pos=[cx, 0, cz], parent=cs)
            rig.comp("Spinner", degreesPerSecond=30)
            camera(rig, "CutSceneCamera", pos=[0, 5, -10], rot=[20, 0, 0], depth=2)
            car_model(cs, "WaitingCar", [cx, 0.75, cz], yaw, with_physics=False)
            actors.in_level_cut_scene(cs, lv["car"])
        # The drive.
        drive = Obj("Driving", parent=missions, active=False)
        car = car_model(drive, "Car", [cx, 0.9, cz], yaw, with_physics=True)
        controller = car.comp("CarController", onStarted=[Call(link, "UsingCar")], topSpeed=14)
        car.comp("CheckTriggers")
        hum = car.comp("AudioSource", clip="engine", loop=True, playOnAwake=True, volume=0.15, outputGroup="SFX")
        parking_sensors(car)
        controller.set(engineSound=hum)
        chase = camera(drive, "ChaseCamera", pos=[cx, 5, cz - 10], depth=0)
        follow = chase.comp("CameraFollowScript", target=car, distance=9, height=4, rotationDamping=3, heightDamping=2)
        high = camera(drive, "HighCamera", pos=[cx, 12, cz - 14], depth=0, active=False)
        high.comp("SmoothFollowCamera", target=car, distance=12, height=10, heightDamping=2, rotationDamping=2)
        top_rig = Obj("TopRig", pos=[cx, 0, cz], parent=drive)
        top_rig.comp("UpdatePosition", Anchor=car, AnchorRotation=car, IsYRotate=False)
        top = camera(top_rig, "TopCamera", pos=[0, 22, -6], rot=[72, 0, 0], depth=0, active=False)
        switcher = car.comp("CameraIndexChange", cameras=[chase.components[0], high.components[0], top.components[0]])
        link.set(minimapTargets=[player, car], cameraSwitcher=switcher)

        # The bay: its lines and its volume come from the same numbers as ParkingBay's.
        b = lv["bay"]
        bx, bz, byaw, bw, bl, by = b["x"], b["z"], b["yaw"], b["width"], b["length"], b["y"]
        bay = Obj("Bay", pos=[bx, by, bz], rot=[0, byaw, 0], parent=root)
        bay.comp("ParkingBay", width=bw, length=bl)
        line = 0.15
        end = -1 if b["reversed"] else 1  # the closed end of the bay
        lines = [("Left", -(bw + line) / 2, 0, (line, bl + line)), ("Right", (bw + line) / 2, 0, (line, bl + line)),
                 ("End", 0, end * (bl + line) / 2, (bw + 2 * line, line))]
        if b["parallel"]:  # a space along the kerb is closed at both ends
            lines.append(("Start", 0, -end * (bl + line) / 2, (bw + 2 * line, line)))
        painted = [marking(bay, nm, [px, 0, pz], sxz, COLORS["bay"]) for nm, px, pz, sxz in lines]
        bay_line_feedback(bay, painted)
        # A faint wash of paint inside the lines, so the bay reads from afar.
        marking(bay, "Sign", [0, -0.001, 0], [bw - 0.2, bl - 0.2], COLORS["bay"] + "38")
        marker(bay, "Map Marker", [0, 1.2, 0], [bw, bl], COLORS["bay"])
        trigger(bay, "ParkTrigger", [0, 1, 0], [bw, 2, bl], "Park")
        beacon(bay, "Beacon", 3.0, COLORS["bay"])
        follow.set(parkingBay=bay)  # slow and near, the chase camera rises to show the lines
        if lv["complete"]:
            zx, zz = lv["complete"]
            zone = Obj("CompletionZone", pos=[zx, 0.02, zz], parent=root)
            disc = Obj("Disc", scale=[4, 0.02, 4], parent=zone)
            mesh(disc, "Cylinder", COLORS["complete"], unlit=True)
            marker(zone, "Map Marker", [0, 1.2, 0], [4, 4], COLORS["complete"])
            trigger(zone, "CompleteTrigger", [0, 1, 0], [4, 2, 4], "Complete")
        actors.level_actors(root, lv)

        # Pedestrians walking their loops; some cross the road.
        peds = Obj("Pedestrians", parent=root)
        for i, walker in enumerate(lv["peds"]):
            loop = walker["points"]
            route = Obj("Route %d" % i, parent=peds)
            for j, (px, pz) in enumerate(loop):
                Obj("Point %d" % j, pos=[px, 0.15, pz], parent=route)
            ped = Obj("Pedestrian %d" % i, pos=[loop[0][0], 0.15, loop[0][1]], tag="Human", parent=peds)
            ped.comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.8, center=[0, 0.9, 0])
            ped.comp("WayPoints", wayPointsRoot=route, Stop=1.0 if walker["crossing"] else 0.5, speed=1)
            actors.pedestrian_body(ped, COLORS["ped_shirts"][(n + i) % len(COLORS["ped_shirts"])],
                                   ["#4A3222", "#1B1B1B", "#C89F5D"][(n + i) % 3], index=n + i)
            ped.comp("FallOnDie")
        # Nothing leaves the place: a body that gets out anyway is put back.
        (x0, z0), (x1, z1) = lv["bounds"]
        Obj("PlayArea", parent=root).comp("PlayArea", min=[x0, -5, z0], max=[x1, 30, z1], bodies=[player, car])
        root.add(link_obj)
        # The route the autoplay driver follows: walk points, then drive points ("R": in reverse).
        autoroute = Obj("AutoRoute", parent=root)
        walk = Obj("Walk", parent=autoroute)
        for j, (px, pz) in enumerate(lv["walk"]):
            Obj("W%d" % j, pos=[px, 0, pz], parent=walk)
        dr = Obj("Drive", parent=autoroute)
        for j, (px, pz, how) in enumerate(lv["drive"]):
            if how == "P":  # turned as the car will stand in the space
                Obj("P%d" % j, pos=[px, 0, pz], rot=[0, byaw, 0], parent=dr)
            else:
                Obj(("R%d" if how else "D%d") % j, pos=[px, 0, pz], parent=dr)
        return self.file_placeholder(root, "Level%d" % n, show_place=place), (bx, bz, byaw, by)

    def build_cut_scene(self, n, bay, place):
        bx, bz, byaw, by = bay
        cs = Obj("CutScene %d" % n)
        car_model(cs, "ParkedCar", [bx, 0.75 + by, bz], byaw, with_physics=False)
        rig = Obj("Rig", pos=[bx, by, bz], parent=cs)
        rig.comp("Spinner", degreesPerSecond=25)
        # Circling the parked car 9.5 m out (clear of the buildings), 20 degrees above it, wide
        # enough on a tall phone for the whole car. Aimed below it, so the car stands in the top
        # of the view, above the results panel at the foot of the screen (on a wide screen too).
        circle = camera(rig, "CircleCamera", pos=[0, 4.2, -9.5], rot=[42, 0, 0], fov=60, depth=3)
        circle.comp("FitViewWidth", verticalFov=60, minHorizontalFov=48)
        actors.completion_cut_scene(cs, bay, circle)
        return self.file_placeholder(cs, "CutScene%d" % n, show_place=place)

    def build(self):
        gm_obj = self.gm_obj
        self.gm = gm_obj.comp("gameManager")
        # A phone game pauses when it goes to the background; the player resumes it.
        gm_obj.comp("PauseOnFocusLoss")
        click = gm_obj.comp("AudioSource", clip="click", outputGroup="SFX")
        type_sound = gm_obj.comp("AudioSource", clip="type", volume=0.5, outputGroup="SFX")
        self.build_ui()
        level_parent = Obj("Levels")
        cs_parent = Obj("CompletionCutScenes")
        places = Obj("Places")
        records = []
        for lv in L.LEVELS:
            place = self.build_place(lv)
            places.add(place)
            root, bay = self.build_level(lv, place)
            level_parent.add(root)
            cs_parent.add(self.build_cut_scene(lv["number"], bay, place))
            records.append({"IfLevelConsistTime": lv["timed"], "LevelsTime": lv["time"]})
        relay = self.camera_button_obj.comp("CurrentLevelCamera")
        self.camera_button.set(onClick=[Call(relay, "changeCamera")])
        self.gm.set(
            gamePlayTime=self.time_text.components[-1], Objective=self.objective_image, letterPause=0.04,
            sound=type_sound, objective_text=OBJECTIVE, textComp=next(c for c in self.objective_text.components if c.type == "Text"),
            hud=self.hud, TimeUi=self.hud.children[0], timeAlarm=self.alarm, LevelParent=level_parent,
            OnComplete_CS_Parent=cs_parent, Fading=self.fading, Objective_Dialouge=self.objective_dialog,
            Map=self.map, JoyStick=self.joystick, Car_Hud=self.car_hud, ParkedImg=self.parked, BtnSFX=click,
            Dialogs=self.dialogs, LevelObjectives=["objective_%d" % lv["number"] for lv in L.LEVELS],
            HitIndicator=self.hit_toggles, Loading=self.loader, AllLevelsData=records,
            FailReasonText=self.fail_reason.components[-1])
        objective_line(self.ui, self.gm)
        story = Obj("Story")
        story.comp("StoryOfGame", **{"Level_%d" % lv["number"]: "Level %d: park your car." % lv["number"]
                                     for lv in L.LEVELS})
        return [places, gm_obj, level_parent, cs_parent, self.ui, self.cue_obj, story, frontend.sounds_tree(),
                frontend.ads.ads_tree(consent=False)] + self.roots


# ---- parking aids ---------------------------------------------------------------------------------
def bay_line_feedback(bay, painted):
    """The bay's lines show the driver which side the car is over (BayLines)."""
    bay.comp("BayLines", lines=painted, paint=COLORS["bay"])


def parking_hint(hud):
    """"Straighten up" and the like, for a car stopped in the bay but not inside its lines."""
    box = panel(hud, "ParkingHint", "center", (0, 150), (340, 60), PALETTE["shade"], active=False)
    text = label(box, "Hint", "", size=(320, 52), font=28, bold=True, align="MiddleCenter")
    hud.comp("ParkingHint", panel=box, label=text.components[-1])


# ---- instant retry --------------------------------------------------------------------------------
def pause_retry(box, gm):
    """Retry straight from the pause panel: the level again, from the driver's seat."""
    button(box, "Retry", "RETRY", [Call(gm, "Retry")], "center", (0, -40), (300, 64), PALETTE["info"])


def objective_line(ui, gm):
    """A retried level's objective in one line over play; a tap or a few seconds clear it."""
    banner = panel(ui, "ObjectiveLine", "top", (0, -90), (760, 56), PALETTE["shade"], active=False, fit=True)
    banner.components[0].set(pivot=[0.5, 1])
    text = label(banner, "Text", "", size=(740, 50), font=22, align="MiddleCenter")
    banner.comp("PointerEvents", onPointerClick=[Call(banner, "SetActive", False)])
    gm.set(ObjectiveLine=banner, ObjectiveLineText=text.components[-1])


def parking_sensors(car):
    """Beeps that quicken as the car backs (or creeps) towards something."""
    beeper = car.comp("AudioSource", clip="beep", volume=0.5, outputGroup="SFX")
    car.comp("ParkingSensors", beeper=beeper)


def sensor_bars(car_hud):
    """The sensors' distance, one small bar for each end of the car, at the right-hand edge."""
    parts = {}
    for end, y in (("front", 70), ("rear", -10)):
        p = panel(car_hud, "Sensor " + end.title(), "right", (-16, y), (210, 64), PALETTE["shade"], active=False)
        p.components[0].set(pivot=[1, 0.5])
        track = Obj("Track", parent=p)
        rect(track, "bottom", (0, 8), (190, 16), pivot=(0.5, 0))
        track.comp("Image", color="#00000080", raycastTarget=False)
        fill = Obj("Fill", parent=track)
        stretch(fill)
        image = fill.comp("Image", color="#34B36A", fillMethod="Horizontal", fillAmount=0.0, raycastTarget=False)
        text = label(p, "Distance", end.upper(), "top", (0, -4), (200, 32), font=20, bold=True)
        text.components[0].set(pivot=[0.5, 1])
        parts[end] = (p, image, text.components[-1])
    car_hud.comp("SensorBar", frontPanel=parts["front"][0], rearPanel=parts["rear"][0],
                 frontFill=parts["front"][1], rearFill=parts["rear"][1],
                 frontText=parts["front"][2], rearText=parts["rear"][2])


def objective_arrow(hud):
    """An arrow round the middle of the screen towards the objective, while it is off screen."""
    ring = Obj("ObjectiveArrow", parent=hud)
    stretch(ring)
    pointer = Obj("Arrow", parent=ring, active=False)
    rect(pointer, "center", (0, 0), (56, 56))
    pointer.comp("Image", color="#FFFFFF", sprite="arrow", raycastTarget=False)
    far = label(pointer, "Distance", "", "bottom", (0, -30), (120, 30), font=20, bold=True)
    ring.comp("ObjectiveArrow", arrow=pointer, distanceText=far.components[-1])
