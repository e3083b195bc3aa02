"""Interface builders: canvases, panels, labels, buttons and on-screen pads in one flat style.

Layout follows the widgets' own convention: anchors and positions with the origin bottom-left and
y up, sizes in the canvas's reference pixels (1280 x 720).
"""
from scenelib import Obj, Call

PALETTE = {
    "panel": "#16202CEB",
    "panel_light": "#223246F2",
    "shade": "#0A0F16B4",
    "accent": "#F5A623",
    "ok": "#34B36A",
    "danger": "#E2493B",
    "info": "#3A86D4",
    "text": "#FFFFFF",
    "muted": "#9AA6B8",
    "dark": "#0D131B",
    "pad": "#FFFFFF40",
}

ANCHORS = {
    "center": (0.5, 0.5), "top": (0.5, 1), "bottom": (0.5, 0), "left": (0, 0.5), "right": (1, 0.5),
    "top-left": (0, 1), "top-right": (1, 1), "bottom-left": (0, 0), "bottom-right": (1, 0),
}


def rect(obj, anchor="center", pos=(0, 0), size=(100, 100), pivot=None, fit=False):
    """fit: shrink the box (and all in it) where the screen is too narrow or low for it."""
    a = ANCHORS[anchor] if isinstance(anchor, str) else anchor
    extra = {"shrinkToFit": True, "fitMargin": 10} if fit else {}
    obj.comp("UiRect", anchorMin=list(a), anchorMax=list(a), pivot=list(pivot or a),
             anchoredPosition=list(pos), sizeDelta=list(size), **extra)
    return obj


def stretch(obj, left=0, right=0, bottom=0, top=0):
    obj.comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
             anchoredPosition=[(left - right) / 2, (bottom - top) / 2],
             sizeDelta=[-(left + right), -(bottom + top)])
    return obj


def canvas(name, sort=0, parent=None, active=True):
    c = Obj(name, parent=parent, active=active)
    # Sized by the shorter side: 720 reference units across a phone held upright, and corner-anchored
    # panels follow the corners of wider screens.
    c.comp("Canvas", referenceResolution=[1280, 720], sortOrder=sort, scaleWithShorterSide=True)
    stretch(c)
    return c


def panel(parent, name, anchor="center", pos=(0, 0), size=(400, 300), color=None, active=True, fit=False):
    p = Obj(name, parent=parent, active=active)
    rect(p, anchor, pos, size, fit=fit)
    p.comp("Image", color=color or PALETTE["panel"])
    return p


def full(parent, name, color, active=True):
    p = Obj(name, parent=parent, active=active)
    stretch(p)
    p.comp("Image", color=color)
    return p


def label(parent, name, text, anchor="center", pos=(0, 0), size=(300, 40), font=26, color=None,
          align="MiddleCenter", bold=False, active=True):
    t = Obj(name, parent=parent, active=active)
    rect(t, anchor, pos, size)
    t.comp("Text", text=text, fontSize=font, color=color or PALETTE["text"], alignment=align, bold=bold)
    return t


def button(parent, name, text, calls, anchor="center", pos=(0, 0), size=(220, 64), color=None,
           font=28, active=True):
    b = Obj(name, parent=parent, active=active)
    rect(b, anchor, pos, size)
    b.comp("Image", color=color or PALETTE["accent"])
    btn = b.comp("Button", interactable=True, onClick=list(calls))
    lab = Obj("Label", parent=b)
    stretch(lab)
    lab.comp("Text", text=text, fontSize=font, color=PALETTE["text"], alignment="MiddleCenter", bold=True)
    return b, btn


def pad(parent, name, text, down, up, anchor, pos, size=(110, 110), color=None):
    """An on-screen control that acts while held: press and release calls."""
    b = Obj(name, parent=parent)
    rect(b, anchor, pos, size)
    b.comp("Image", color=color or PALETTE["pad"])
    b.comp("PointerEvents", onPointerDown=list(down), onPointerUp=list(up))
    lab = Obj("Label", parent=b)
    stretch(lab)
    lab.comp("Text", text=text, fontSize=34, color=PALETTE["text"], alignment="MiddleCenter", bold=True)
    return b


def on_back(obj, calls=()):
    """What the back key does while obj is the topmost shown panel that has an action."""
    obj.comp("BackAction", onBack=list(calls))
    return obj


def dialog(parent, name, title, title_color, size=(560, 380), active=False, low=False):
    """A modal: a shade over the screen and a centred panel with a title bar. low: the panel sits
    at the foot of the screen over a clear shade, leaving the view above it to the scene (the
    completion shot's car)."""
    root = Obj(name, parent=parent, active=active)
    stretch(root)
    root.comp("Image", color="#00000000" if low else PALETTE["shade"])
    box = panel(root, "Panel", "bottom" if low else "center", (0, 12) if low else (0, 0), size, fit=True)
    bar = panel(box, "TitleBar", "top", (0, 0), (size[0], 70), color=title_color)
    label(bar, "Title", title, size=(size[0] - 40, 60), font=34, bold=True)
    return root, box


def loading_screen(parent):
    """The scene loader's screen: returns (screen, bar image) for its loadingScreen/progressBar."""
    loading = full(parent, "LoadingScreen", PALETTE["dark"], active=False)
    on_back(loading)  # nothing to go back to while a scene loads
    label(loading, "Text", "LOADING...", "center", (0, 40), (500, 60), font=40, bold=True)
    bar_bg = panel(loading, "BarBack", "center", (0, -30), (600, 24), PALETTE["panel_light"], fit=True)
    bar = Obj("Bar", parent=bar_bg)
    stretch(bar)
    return loading, bar.comp("Image", color=PALETTE["accent"], fillAmount=0.0, fillMethod="Horizontal")
