"""What playing earns: the rewards table of the gameplay scene, the results on the completion
dialog (time, hits, stars, cash), and the stars on the level-selection tiles and the main menu.

The figures, and why they are these (prices in store.py):
- a first completion pays FirstBase + PerStar per star: 300 for one star, 500 for three;
- a replay pays ReplayCash, plus PerStar for each star beyond the level's best;
- so the cheapest car for sale (the saloon, 1500) takes three levels at three stars or four at
  two, the dearest (the sports car, 4500) the whole series of ten at three stars (5000), or
  sooner with the +1000 rewarded videos of the stores.
"""
from scenelib import Obj
from ui import PALETTE, label, rect

REWARDS = dict(FirstBase=200, PerStar=100, ReplayCash=50, TimeMargin=0.25)

# Levels without a time limit earn the time star by parking within their par time (seconds from
# the objective's OK); levels with a limit by parking with TimeMargin of it still left.
PAR_TIMES = {1: 50.0, 3: 60.0}


def star(parent, name, pos, size, filled):
    s = Obj(name, parent=parent)
    rect(s, "center", pos, (size, size))
    s.comp("Image", color="#FFFFFF", sprite="icon_star" if filled else "icon_star_empty", raycastTarget=False)
    return s


def star_row(parent, name, pos, size, gap):
    """Three empty stars, each with its filled star as child 0 (shown when earned)."""
    row = Obj(name, parent=parent)
    rect(row, "center", pos, (3 * size + 2 * gap, size))
    fills = []
    for k in range(3):
        empty = star(row, "Star %d" % k, ((k - 1) * (size + gap), 0), size, False)
        full = Obj("Full", parent=empty, active=False)
        rect(full, "center", (0, 0), (size, size))
        full.comp("Image", color="#FFFFFF", sprite="icon_star", raycastTarget=False)
        fills.append(full)
    return row, fills


def results_block(box):
    """Stars, time, hits, cash and a line on the pay, in the top of a 480-high dialog's box."""
    _, fills = star_row(box, "Stars", (0, 108), 64, 18)
    time_t = label(box, "Time", "TIME 0:00", "center", (-120, 46), (220, 40), font=28, bold=True)
    hits_t = label(box, "Hits", "HITS 0", "center", (120, 46), (220, 40), font=28, bold=True)
    cash_t = label(box, "Cash", "+ $ 0", "center", (0, 2), (400, 44), font=34, bold=True, color=PALETTE["accent"])
    best_t = label(box, "Best", "", "center", (0, -34), (480, 30), font=20, color=PALETTE["muted"])
    return dict(TimeTexts=[time_t.components[-1]], HitsTexts=[hits_t.components[-1]],
                CashTexts=[cash_t.components[-1]], BestTexts=[best_t.components[-1]], Stars=fills)


def completion_results(boxes, levels):
    """The results in each completion dialog's box (the level's, the series' last) and the rewards
    table; returns the table's object."""
    refs = {k: [] for k in ("TimeTexts", "HitsTexts", "CashTexts", "BestTexts", "Stars")}
    for box in boxes:
        for k, v in results_block(box).items():
            refs[k] += v
    root = Obj("LevelRewards")
    par = [PAR_TIMES.get(lv["number"], 0.0) for lv in levels]
    root.comp("LevelRewards", ParTimes=par, **refs, **REWARDS)
    return root


def tile_stars(tile):
    """Under a level tile's number: its stars."""
    row, _ = star_row(tile, "Stars", (0, -38), 24, 4)
    return row


def stars_total(title, levels_n):
    """The main menu's badge with the stars of the series, under the title; returns the badge."""
    from ui import panel
    badge = panel(title, "StarsTotal", "bottom", (0, -6), (220, 60), PALETTE["panel"])
    badge.components[0].set(pivot=[0.5, 1])
    s = Obj("Icon", parent=badge)
    rect(s, "left", (12, 0), (40, 40), pivot=(0, 0.5))
    s.comp("Image", color="#FFFFFF", sprite="icon_star", raycastTarget=False)
    t = label(badge, "Count", "0 / %d" % (3 * levels_n), "left", (60, 0), (150, 50), font=28, bold=True,
              align="MiddleLeft")
    t.components[0].set(pivot=[0, 0.5])
    badge.comp("LevelStars", TotalText=t.components[-1], Levels=levels_n)
    return badge
