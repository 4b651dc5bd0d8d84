#!/usr/bin/env python3
"""Writes the menu scenes, assets/scenes/MainMenu.scene.json and assets/scenes/Consent.scene.json.

Every panel of the menu is laid out here on the Canvas's 1920 x 1080 reference resolution, so the
layout can be changed in one place and written again:

    scripts/make_menu_scene.py

Objects that components refer to are named after the field, buttons after what they do (see
docs/SCENES.md). The three horses match the gameplay scene's horses 0 to 2 (make_gameplay_scenes.py).
"""

import json
import math
import os
import random
import sys

from modelkit import read_skeleton

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def rect(x, y, w, h, ax=None):
    # centred box of w x h at anchor point (x, y), fractions of the parent
    return {"type": "UIRect", "fields": {"anchorMin": [x, y], "anchorMax": [x, y],
            "offsetMin": [-w / 2, -h / 2], "offsetMax": [w / 2, h / 2]}}

def at(ax, ay, dx, dy, w, h):
    # w x h box centred (dx, dy) layout units away from the anchor point (ax, ay): kept clear of the
    # screen's edges and of its neighbours however wide or tall the window is
    return {"type": "UIRect", "fields": {"anchorMin": [ax, ay], "anchorMax": [ax, ay],
            "offsetMin": [dx - w / 2, dy - h / 2], "offsetMax": [dx + w / 2, dy + h / 2]}}

def upright(place, portrait_place):
    # `place` on a landscape screen, `portrait_place` (another UIRect) when the screen is taller than wide
    f, p = place["fields"], portrait_place["fields"]
    f.update({"portrait": True, "portraitAnchorMin": p["anchorMin"], "portraitAnchorMax": p["anchorMax"],
              "portraitOffsetMin": p.get("offsetMin", [0, 0]), "portraitOffsetMax": p.get("offsetMax", [0, 0])})
    return place

def full(margin=0):
    return {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [margin, margin], "offsetMax": [-margin, -margin]}}

def img(color, **kw):
    f = {"color": color}; f.update(kw)
    return {"type": "Image", "fields": f}

# The UI skin (scripts/make_ui_skin.py): nine-slice pictures tinted by the colour, their borders from
# skin.json; white icons tinted likewise.
SKIN = json.load(open(os.path.join(ROOT, "assets", "ui", "skin.json")))

# The button picture's face stops this many of its pixels short of its left and right edges
# (make_ui_skin.py, button_body's pad); at a slice scale of 1 they are layout units.
BUTTON_FACE_INSET = 6

def sliced(color, picture, scale=1.0, **kw):
    return img(color, sprite=picture + ".png", sliceBorder=SKIN["nineSlice"][picture]["border"], sliceScale=scale, **kw)

def panel_img(color, **kw):
    return sliced(color, "panel", 0.8, **kw)

def icon(name, color="#ffffff"):
    return img(color, sprite=("icon_" + name if name not in ("coin", "heart", "star") else name) + ".png")

def ease_in(slide=40):
    # a panel fades up and rises into place when it opens
    return {"type": "PanelTransition", "fields": {"seconds": 0.2, "slide": slide}}

def text(t, size=40, color="#ffffff", align=None, bold=False):
    f = {"text": t, "fontSize": size, "color": color}
    if align is not None: f["alignment"] = align
    if bold: f["bold"] = True
    return {"type": "Text", "fields": f}

def calls(*cs):
    return [{"target": "@" + t, "call": c, **({"arg": a} if a is not None else {})} for (t, c, a) in cs]

def button(*cs, interactable=None, pressed="button_pressed.png"):
    # Every button clicks first (each scene has its "click" source), then does its work.
    f = {"onClick": calls(("click", "AudioSource.Play", None), *cs)}
    if pressed: f["pressedSprite"] = pressed
    return {"type": "Button", "fields": f}

class Scene:
    def __init__(self, name):
        self.name = name; self.objects = []
    def add(self, id, parent=None, name=None, active=None, comps=None, tag=None, transform=None):
        o = {"id": id, "name": name or id}
        if parent: o["parent"] = parent
        if active is not None: o["active"] = active
        if tag: o["tag"] = tag
        if transform: o["transform"] = transform
        if comps: o["components"] = comps
        self.objects.append(o); return id
    def dump(self, path):
        lines = ['{ "scene": %s,' % json.dumps(self.name), '  "objects": [']
        body = []
        for o in self.objects:
            comps = o.pop("components", None)
            head = json.dumps(o)[:-1]
            if comps:
                cs = ",\n".join("        " + json.dumps(c) for c in comps)
                body.append("    " + head + ',\n      "components": [\n' + cs + " ] }")
            else:
                body.append("    " + head + " }")
        lines.append(",\n".join(body))
        lines.append("  ] }")
        open(path, "w").write("\n".join(lines) + "\n")

BTN = "#c8873a"; BTN2 = "#6b4a2b"; PANEL = "#10201acc"; MODAL = "#142a20"; DIM = "#000000b8"; OPAQUE = "#10201a"; BG = "#1f3b2d"; WHITE = "#ffffff"
GOLD = "#f2c14e"

def icon_and_label(s, id, h, label, size, glyph):
    # An icon at a button's left end and its label centred in the room right of it, a third of the
    # button's height clear of the icon (tests/menus/ButtonLabelTest.cpp measures them).
    side = h * 0.56
    s.add(id + "Icon", id, name="Icon", comps=[at(0, 0.5, h * 0.2 + side / 2, 0, side, side), icon(glyph)])
    s.add(id + "Label", id, name="Label", comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "offsetMin": [h * 0.2 + side + h * 0.3, 0], "offsetMax": [-h * 0.15, 0]}}, text(label, size, bold=True)])

def btn(s, id, parent, label, x, y, w, h, *cs, name=None, color=BTN, size=44, place=None, glyph=None):
    # A skinned button: its label bold, beside its icon when it has one.
    s.add(id, parent, name=name, comps=[place or rect(x, y, w, h), sliced(color, "button"), button(*cs)] +
          ([] if glyph else [text(label, size, bold=True)]))
    if glyph:
        icon_and_label(s, id, h, label, size, glyph)
    return id

def round_btn(s, id, parent, glyph, place, *cs, name=None, color=BTN):
    # an icon-only round button
    s.add(id, parent, name=name, comps=[place, img(color, sprite="round_button.png"), button(*cs, pressed=None)])
    s.add(id + "Icon", id, name="Icon", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.22, 0.22], "anchorMax": [0.78, 0.78]}}, icon(glyph)])
    return id

def back_key(s):
    # Esc and a controller's Start ("Pause") press the Back button just made, when a tap could.
    last = next(o for o in reversed(s.objects) if any(c["type"] == "Button" for c in o.get("components", [])))
    last["components"].append({"type": "ButtonShortcut", "fields": {"key": "Pause"}})

def modal(s, id, w, h, comps, active=False):
    # A dialog over the menu: the whole screen dimmed (and closed to the pointer), an opaque card in
    # the middle. The dialog's controls stay direct children, placed from the card's centre, so their
    # paths are the dialog's own.
    s.add(id, "canvas", active=active, comps=[full(), img(DIM, raycastTarget=True), ease_in()] + comps)
    s.add(id + "Card", id, name="card", comps=[at(0.5, 0.5, 0, 0, w, h), panel_img(MODAL)])
    return lambda fx, fy, cw, ch: at(0.5, 0.5, (fx - 0.5) * w, (fy - 0.5) * h, cw, ch)

# The banner's strip along the bottom of the screen (bannerSafeArea, in the Consent scene) and the gap
# every screen keeps above it for its own controls.
BANNER_HEIGHT = 100
BOTTOM = BANNER_HEIGHT + 30

def corner(right, w, h, margin=50):
    # bottom-left or bottom-right button, a fixed margin from the side and clear of the banner's strip
    dx = -(margin + w / 2) if right else margin + w / 2
    return at(1 if right else 0, 0, dx, BOTTOM + h / 2, w, h)

def loading_overlay(s, id, name, parent, caption):
    # Opaque: both overlays come up together, and only the top one may show.
    s.add(id, parent, name=name, active=False, comps=[full(), img("#0b1510", raycastTarget=True)])
    s.add(id + "Logo", id, name="logo", comps=[rect(0.5, 0.66, 620, 168), img(WHITE, sprite="logo.png")])
    s.add(id + "Txt", id, name="loadingTxt", comps=[rect(0.5, 0.5, 900, 120), text(caption, 64, GOLD, bold=True)])
    # The bar fills over the 5 seconds the loading screen covers before the scene switch.
    s.add(id + "Bar", id, name="loadingBar", comps=[rect(0.5, 0.38, 700, 24), img(GOLD, filled=True, fillAmount=0),
                                                    {"type": "LoadingProgressBar", "fields": {"expectedSeconds": 5}}])
def sounds(s, music=None):
    # The button click, and the scene's music loop when it has one (assets/sounds, docs/SOUNDS.md).
    s.add("sounds", name="Sounds")
    s.add("click", "sounds", name="ClickSound", comps=[{"type": "AudioSource", "fields": {"clip": "click.wav", "ignorePause": True}}])
    if music:
        s.add("music", "sounds", name="Music", comps=[{"type": "AudioSource", "fields": {
            "clip": music, "loop": True, "playOnAwake": True, "volume": 0.6, "music": True}}])

s = Scene("MainMenu")
s.add("canvas", name="Canvas", comps=[{"type": "Canvas"}])
sounds(s, "music_menu.ogg")

# --- main menu
s.add("menuPanel", "canvas", comps=[full(),
    {"type": "QWV_MainMenu", "fields": {"menuPanel": "@menuPanel", "horseSelectionPanel": "@horseSelection",
        "settingPanel": "@settingPanel", "exitPanel": "@exitPanel", "developerPageUrl": "$settings.developerPageUrl"}},
    {"type": "SocialSharing", "fields": {"platform": "$settings.rateUsPlatform", "appleRateUsId": "$settings.appleRateUsId",
        "instagramUrl": "$settings.instagramPageUrl", "youTubeUrl": "$settings.youtubePageUrl",
        "faceBookUrl": "$settings.facebookPageUrl", "moreGameUrl": "$settings.moreGamesUrl",
        "googleStoreUrl": "$settings.storePrefix", "appleStoreUrl": "$settings.appleStorePrefix"}}])
COL = 80 + 260  # the menu column's centre, from the left edge
# Upright, the title and the balance hang a fixed height over the horse on its stand (its back is at
# about this fraction of the screen's height, however tall), not from the top: on a tall phone the
# sky above them grows, not the gap between them and the horse; the buttons sit under the horse.
HORIZON = 0.57
s.add("menuTitle", "menuPanel", name="titleTxt", comps=[upright(at(0, 0.86, COL, 0, 620, 168), at(0.5, HORIZON, 0, 440, 620, 168)), img(WHITE, sprite="logo.png")])
M = "QWV_MainMenu."; SS = "SocialSharing."
# The player's coin balance under the title.
s.add("menuCoinsIcon", "menuPanel", name="coinsIcon", comps=[upright(at(0, 0.745, COL - 70, 0, 64, 64), at(0.5, HORIZON, -70, 300, 64, 64)), icon("coin")])
s.add("menuCoins", "menuPanel", name="coinsTxt", comps=[upright(at(0, 0.745, COL + 64, 0, 160, 60), at(0.5, HORIZON, 64, 300, 160, 60)), text("0", 48, GOLD, 0, bold=True),
    {"type": "CoinUpdate", "fields": {"coinText": "@menuCoins"}}])
btn(s, "menuPlay", "menuPanel", "Play", 0.22, 0.64, 520, 130, ("menuPanel", M + "OnClickPlayButton", None), name="PlayButton", size=64, place=upright(at(0, 0.64, COL, 0, 520, 130), at(0.5, 0, 0, 700, 520, 130)), glyph="play")
btn(s, "menuSettings", "menuPanel", "Settings", 0.22, 0.5, 520, 100, ("menuPanel", M + "OnClickSettingsButton", None), name="SettingsButton", place=upright(at(0, 0.5, COL, 0, 520, 100), at(0.5, 0, 0, 565, 520, 100)), glyph="settings")
btn(s, "menuMore", "menuPanel", "More Games", 0.22, 0.39, 520, 100, ("moreGamesPanel", "PanelSwitch.Show", None), name="MoreGamesButton", place=upright(at(0, 0.39, COL, 0, 520, 100), at(0.5, 0, 0, 445, 520, 100)), glyph="more_games")
btn(s, "menuExit", "menuPanel", "Exit", 0.22, 0.28, 520, 100, ("menuPanel", M + "OnClickExitButton", None), name="ExitButton", color=BTN2, place=upright(at(0, 0.28, COL, 0, 520, 100), at(0.5, 0, 0, 325, 520, 100)), glyph="close")
round_btn(s, "menuRate", "menuPanel", "star_outline", at(1, 0, -(40 + 480 + 20 + 140 + 60), BOTTOM + 60, 120, 120), ("menuPanel", SS + "RateUS", None), name="RateButton")
round_btn(s, "menuShare", "menuPanel", "share", at(1, 0, -(40 + 480 + 20 + 60), BOTTOM + 60, 120, 120), ("menuPanel", SS + "ShareAapp", None), name="ShareButton")
btn(s, "menuInsta", "menuPanel", "Instagram", 0.8, 0.08, 220, 90, ("menuPanel", SS + "OnClickInsta", None), name="InstagramButton", color=BTN2, size=32, place=at(1, 0, -(40 + 110 + 240), BOTTOM + 45, 220, 90))
btn(s, "menuFb", "menuPanel", "Facebook", 0.92, 0.08, 220, 90, ("menuPanel", SS + "OnClickFB", None), name="FacebookButton", color=BTN2, size=32, place=at(1, 0, -(40 + 110), BOTTOM + 45, 220, 90))
btn(s, "menuYt", "menuPanel", "YouTube", 0.92, 0.18, 220, 90, ("menuPanel", SS + "OnClickYoutube", None), name="YouTubeButton", color=BTN2, size=32, place=at(1, 0, -(40 + 110), BOTTOM + 45 + 110, 220, 90))

# --- settings
place = modal(s, "settingPanel", 1000, 760, [{"type": "Settings", "fields": {"soundSlider": "@soundSlider",
    "musicLabel": "@settingsMusicLabel", "soundLabel": "@settingsSoundLabel", "savedNote": "@savedNote"}}, {"type": "PanelSwitch"}])
s.add("settingsTitle", "settingPanel", name="titleTxt", comps=[place(0.5, 0.88, 800, 110), text("Settings", 72, GOLD, bold=True)])
s.add("volumeLabel", "settingPanel", name="volumeTxt", comps=[place(0.5, 0.71, 800, 70), text("Sound volume", 44)])
s.add("volumeIcon", "settingPanel", name="volumeIcon", comps=[at(0.5, 0.5, -440, (0.6 - 0.5) * 760, 56, 56), icon("sound")])
s.add("soundSlider", "settingPanel", comps=[place(0.5, 0.6, 760, 48),
    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1,
        "onValueChanged": calls(("settingPanel", "Settings.ChangeVolume", None))}}])
btn(s, "settingsMusic", "settingPanel", "Music: On", 0.3, 0.41, 340, 90, ("settingPanel", "Settings.ToggleMusic", None), name="MusicButton", size=36, place=place(0.27, 0.41, 400, 90), glyph="music")
btn(s, "settingsSound", "settingPanel", "Sound: On", 0.7, 0.41, 340, 90, ("settingPanel", "Settings.ToggleSound", None), name="SoundButton", size=36, place=place(0.73, 0.41, 400, 90), glyph="sound")
btn(s, "settingsSave", "settingPanel", "Save", 0.7, 0.18, 340, 100, ("settingPanel", "Settings.SaveSettings", None), name="SaveButton", place=place(0.7, 0.16, 340, 100), glyph="check")
btn(s, "settingsBack", "settingPanel", "Back", 0.3, 0.18, 340, 100, ("settingPanel", "PanelSwitch.Hide", None), name="BackButton", color=BTN2, place=place(0.3, 0.16, 340, 100), glyph="back")
back_key(s)
# Each Save says so for two seconds, between the slider and the buttons.
s.add("savedNote", "settingPanel", name="savedNote", active=False, comps=[place(0.5, 0.29, 420, 64), sliced("#2a9d8f", "button"),
    {"type": "Autohide", "fields": {"t": 2}}, ease_in(0)])
s.add("savedNoteIcon", "savedNote", name="Icon", comps=[at(0, 0.5, 44, 0, 40, 40), icon("check")])
s.add("savedNoteTxt", "savedNote", name="savedTxt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.14, 0], "anchorMax": [0.98, 1]}}, text("Settings saved", 32, bold=True)])

# --- more games: one card in the middle of the screen, the house video centred on it under the title
# and the developer page's button below. The video plays while the panel is up and stops when it
# closes; its own panel (HouseVideo.json, on the house ads' canvas of the same layout units) is placed
# from the screen's centre by the same numbers (written into it by house_video_placement below): a bar on top with the game's
# name and the close button beside it, clear of the picture, and the 16:9 picture under the bar.
# Landscape and portrait, in layout units from the screen's centre: the card (its size and the height
# of its centre), the centres of the rows on it and the video's panel (bar and picture, its top edge).
MORE_GAMES = {
    "landscape": dict(card=(1000, 800), cardY=60, title=(0, 385), info=(0, 310), video=(688, 387), videoTop=275,
                      page=(-170, -270), back=(250, -270)),
    "portrait": dict(card=(1000, 1180), cardY=65, title=(0, 565), info=(0, 470), video=(920, 518), videoTop=415,
                     page=(0, -273), back=(0, -403)),
}
MORE_GAMES_BAR = 96  # the video's top bar; the close button is a square of this size at its right end,
                     # no smaller a target than the card's own buttons

def more_games(row, w, h):
    l, p = MORE_GAMES["landscape"][row], MORE_GAMES["portrait"][row]
    return upright(at(0.5, 0.5, l[0], l[1], w, h), at(0.5, 0.5, p[0], p[1], w, h))

s.add("moreGamesPanel", "canvas", active=False, comps=[full(), img(DIM, raycastTarget=True), ease_in(), {"type": "PanelSwitch"},
    {"type": "ShowCrossPromoVideoEnable", "fields": {"showVideo": True}},
    {"type": "ShowCrossPromoVideoDisable", "fields": {"showVideo": False}}])
L, P = MORE_GAMES["landscape"], MORE_GAMES["portrait"]
s.add("moreGamesCard", "moreGamesPanel", name="card", comps=[upright(at(0.5, 0.5, 0, L["cardY"], *L["card"]), at(0.5, 0.5, 0, P["cardY"], *P["card"])), panel_img(MODAL)])
s.add("moreGamesTitle", "moreGamesPanel", name="titleTxt", comps=[more_games("title", 900, 90), text("More Games", 60, GOLD, bold=True)])
s.add("moreGamesTxt", "moreGamesPanel", name="infoTxt", comps=[more_games("info", 900, 50), text("More rides from the makers of Gallop.", 32)])
btn(s, "moreGamesPage", "moreGamesPanel", "All our games", 0.3, 0.43, 460, 90, ("menuPanel", M + "OnClickMoreGamesButton", None), name="DeveloperPageButton", size=38, place=more_games("page", 460, 90), glyph="more_games")
btn(s, "moreGamesBack", "moreGamesPanel", "Back", 0.3, 0.3, 300, 90, ("moreGamesPanel", "PanelSwitch.Hide", None), name="BackButton", color=BTN2, size=38, place=more_games("back", 300, 90), glyph="back")
back_key(s)

# --- exit
place = modal(s, "exitPanel", 900, 480, [{"type": "PanelSwitch"}, {"type": "ExitGame"}])
s.add("exitTxt", "exitPanel", comps=[place(0.5, 0.68, 800, 140), text("Leave Gallop?", 64, GOLD, bold=True)])
btn(s, "exitBack", "exitPanel", "Stay", 0.3, 0.25, 320, 110, ("exitPanel", "PanelSwitch.Hide", None), name="BackButton", place=place(0.3, 0.25, 320, 110), glyph="back")
back_key(s)
btn(s, "exitQuit", "exitPanel", "Quit", 0.7, 0.25, 320, 110, ("exitPanel", "ExitGame.Quit", None), name="QuitButton", color=BTN2, place=place(0.7, 0.25, 320, 110), glyph="close")

# --- horse selection
# Horse i here is horse i of the gameplay scene: same name, coat and build.
horses = [
    ("Chestnut", "A steady chestnut who turns on a coin and stops on a line. Good on every course.",
     dict(Speed=0.65, SpeedLow=0.55, handling=0.9, handlinglow=0.8, Brakes=0.85, BrakesLow=0.7, Nitro=0.5, NitroLow=0.4, Fuel=0.75, FuelLow=0.6),
     dict(coat="#8b4a22", mane="#2b1a10", size=1.0, maneHeight=0.8, rider="#1f4e9c")),
    ("Snowfall", "A light grey mare, quick off the line and nimble over the hazards, tiring sooner.",
     dict(Speed=0.8, SpeedLow=0.7, handling=0.75, handlinglow=0.6, Brakes=0.6, BrakesLow=0.5, Nitro=0.85, NitroLow=0.7, Fuel=0.5, FuelLow=0.4),
     dict(coat="#e8e4da", mane="#b9b4a8", size=0.9, maneHeight=1.1, rider="#c0392b")),
    ("Midnight", "A big black stallion built for the long straights. Fast and tireless, wide in the turns.",
     dict(Speed=0.95, SpeedLow=0.85, handling=0.45, handlinglow=0.35, Brakes=0.5, BrakesLow=0.4, Nitro=0.7, NitroLow=0.55, Fuel=0.95, FuelLow=0.85),
     dict(coat="#1d1d22", mane="#c8102e", size=1.15, maneHeight=0.5, rider="#f1c40f")),
]
players = []
for name, desc, stats, look in horses:
    info = {"PlayerInfoDescription": desc}; info.update(stats)
    players.append({"PlayerName": name, "PlayerObject": "@horse" + name, "PlayerInfo": info})

bars = ["Speed", "SpeedLow", "Handling", "HandlingLow", "Brakes", "BrakesLow", "Nitro", "NitroLow", "Fuel", "FuelLow"]
# The bars keep their code names; the player reads them as a horse's qualities.
HORSE_WORDS = {"Speed": "Speed", "Handling": "Agility", "Brakes": "Control", "Nitro": "Sprint", "Fuel": "Stamina"}
PS = "QWV_PlayerSelection."
fields = {"EnablePlayerInfo": True, "Players": players, "PlayerName": "@PlayerName",
          "PlayerInfoObject": "@PlayerInfoObject", "PlayerInfoText": "@PlayerInfoText",
          "NextPlayer": "@NextButton", "PreviousPlayer": "@PreviousButton", "BackToMenuButton": "@horseBack",
          "menuPanel": "@menuPanel", "horseSelection": "@horseSelection", "modeSelectionPanel": "@modeSelectionPanel"}
for b in bars: fields[b] = "@" + b
s.add("horseSelection", "canvas", active=False, comps=[full(), {"type": "QWV_PlayerSelection", "fields": fields}, ease_in()])
# A dark band behind the title, the name and the arrows keeps them readable against the bright sky.
s.add("horseHeader", "horseSelection", name="header", comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0.73], "anchorMax": [1, 1], "offsetMin": [-60, 0], "offsetMax": [60, 60]}}, panel_img("#10201aaa")])
s.add("horseTitle", "horseSelection", name="titleTxt", comps=[rect(0.5, 0.92, 900, 110), text("Choose your horse", 64, GOLD, bold=True)])
# The arrows flank the horse's name, in a band of their own above the description and the stats, so
# they stay clear of both panels at any window shape.
s.add("PlayerName", "horseSelection", comps=[rect(0.5, 0.8, 560, 110), text("", 80, bold=True)])
# Both panels keep a fixed width from their edge, so they neither meet on a portrait screen nor
# squeeze their labels.
def side_panel(right, y0, y1, w=500, margin=30):
    x = [-(margin + w), -margin] if right else [margin, margin + w]
    return {"type": "UIRect", "fields": {"anchorMin": [1 if right else 0, y0], "anchorMax": [1 if right else 0, y1],
                                         "offsetMin": [x[0], 0], "offsetMax": [x[1], 0]}}
s.add("PlayerInfoObject", "horseSelection", comps=[upright(side_panel(False, 0.46, 0.72), {"fields": {"anchorMin": [0, 0.335], "anchorMax": [1, 0.455], "offsetMin": [30, 0], "offsetMax": [-30, 0]}}), panel_img(PANEL)])
s.add("PlayerInfoText", "PlayerInfoObject", comps=[full(34), text("", 30, align=0)])
s.add("statsBlock", "horseSelection", name="stats", comps=[upright(side_panel(True, 0.28, 0.72), {"fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [30, BOTTOM + 140], "offsetMax": [-30, BOTTOM + 140 + 340]}}), panel_img(PANEL)])
labels = HORSE_WORDS
row = 0
for stat in ["Speed", "Handling", "Brakes", "Nitro", "Fuel"]:
    y = 0.88 - row * 0.19
    s.add(stat + "Label", "statsBlock", name=stat + "Txt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.05, y - 0.07], "anchorMax": [0.4, y + 0.05]}}, text(labels[stat], 32, align=0, bold=True)])
    s.add(stat, "statsBlock", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.42, y - 0.02], "anchorMax": [0.92, y + 0.04]}}, img(GOLD, filled=True, fillAmount=0)])
    s.add(stat + "Low", "statsBlock", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.42, y - 0.06], "anchorMax": [0.92, y - 0.03]}}, img("#c8873a", filled=True, fillAmount=0)])
    row += 1
s.add("PreviousContainer", "horseSelection", active=False, comps=[at(0.5, 0.8, -370, 0, 140, 140)])
round_btn(s, "PreviousButton", "PreviousContainer", "back", rect(0.5, 0.5, 130, 130), name="PreviousButton")
s.add("NextContainer", "horseSelection", comps=[at(0.5, 0.8, 370, 0, 140, 140)])
round_btn(s, "NextButton", "NextContainer", "forward", rect(0.5, 0.5, 130, 130), name="NextButton")
btn(s, "horsePlay", "horseSelection", "Play", 0.82, 0.12, 360, 120, ("horseSelection", PS + "OnClickPlayButton", None), name="PlayButton", size=60, place=corner(True, 360, 120), glyph="play")
btn(s, "horseBack", "horseSelection", "Back", 0.12, 0.12, 300, 110, ("horseSelection", PS + "OnClickBackButton", None), name="BackButton", color=BTN2, place=corner(False, 300, 110), glyph="back")
back_key(s)

# --- mode selection
s.add("modeSelectionPanel", "canvas", active=False, comps=[full(), img(OPAQUE, raycastTarget=True), ease_in(),
    {"type": "ModeSelection", "fields": {"modeSelectionPanel": "@modeSelectionPanel", "horseSelectionPanel": "@horseSelection",
                                          "levelSelectionPanel": "@levelSelectionPanel"}}])
s.add("modeTitle", "modeSelectionPanel", name="titleTxt", comps=[rect(0.5, 0.88, 900, 110), text("Choose a mode", 64, GOLD, bold=True)])
s.add("modeCard", "modeSelectionPanel", name="careerMode", comps=[rect(0.5, 0.55, 700, 380), panel_img("#2d5a44")])
s.add("modeCardTxt", "modeCard", name="titleTxt", comps=[rect(0.5, 0.7, 600, 100), text("Career", 64, bold=True)])
s.add("modeCardInfo", "modeCard", name="infoTxt", comps=[rect(0.5, 0.35, 620, 160), text("Ride the courses one after the other. Each finish opens the next.", 32)])
btn(s, "modePlay", "modeSelectionPanel", "Play", 0.82, 0.12, 360, 120, ("modeSelectionPanel", "ModeSelection.OnClickPlayButton", None), name="PlayButton", size=60, place=corner(True, 360, 120), glyph="play")
btn(s, "modeBack", "modeSelectionPanel", "Back", 0.12, 0.12, 300, 110, ("modeSelectionPanel", "ModeSelection.OnClickBackButton", None), name="BackButton", color=BTN2, place=corner(False, 300, 110), glyph="back")
back_key(s)

# --- level selection
levels = []
LS = "QWV_LevelSelection."
s.add("levelSelectionPanel", "canvas", active=False, comps=[full(), img(OPAQUE, raycastTarget=True), ease_in(),
    {"type": "QWV_LevelSelection", "fields": {"Levels": [{"LevelButton": "@Level%02d" % (i + 1)} for i in range(8)],
        "Cointxt": "@Cointxt", "LoadingScreens": "@LoadingScreens", "modeSelectionPanel": "@modeSelectionPanel",
        "levelSelectionPanel": "@levelSelectionPanel", "loadingPanel": "@loadingPanel"}}])
s.add("levelTitle", "levelSelectionPanel", name="titleTxt", comps=[rect(0.5, 0.9, 900, 100), text("Choose a level", 64, GOLD, bold=True)])
s.add("coinIcon", "levelSelectionPanel", name="coinIcon", comps=[at(1, 0.9, -(50 + 200 + 20 + 35), -100, 76, 76), icon("coin")])
s.add("Cointxt", "levelSelectionPanel", comps=[at(1, 0.9, -(50 + 100), -100, 200, 80), text("0", 52, GOLD, align=0, bold=True)])
# A rewarded video for coins; the balance beside it follows the save record every frame.
s.add("freeCoins", "levelSelectionPanel", name="FreeCoinsButton", comps=[at(0, 0.9, 50 + 190, -100, 380, 90), sliced(BTN, "button"),
    button(("freeCoins", "RewardedVideo.ShowVideoAd", None)),
    {"type": "RewardedVideo", "fields": {"onVideoComplete": calls(("freeCoins", "CoinUpdate.GiveCoins", 50))}},
    {"type": "CoinUpdate", "fields": {"coinText": "@Cointxt"}}])
icon_and_label(s, "freeCoins", 90, "+50 coins", 36, "video")
for i in range(8):
    col, r = i % 4, i // 4
    # a grid of fixed spacing round the centre: four columns fit a portrait screen too
    dx = (col - 1.5) * 260; y = 0.62 - r * 0.28
    lid = "Level%02d" % (i + 1)
    s.add(lid, "levelSelectionPanel", comps=[at(0.5, y, dx, 0, 240, 200), sliced("#2d5a44", "button"), button((("levelSelectionPanel", LS + "OnClickLevelButton", i)))])
    s.add(lid + "Number", lid, name="numberTxt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0.4], "anchorMax": [1, 0.95]}}, text("00", 72, bold=True)])
    s.add(lid + "Lock", lid, name="lockMarker", comps=[full(), sliced("#00000077", "button")])
    s.add(lid + "LockIcon", lid + "Lock", name="lockIcon", comps=[at(0.5, 0, 0, 58, 48, 48), icon("lock", "#e0e0e0")])
    s.add(lid + "LockTxt", lid + "Lock", name="lockTxt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0.06], "anchorMax": [1, 0.2]}}, text("LOCKED", 22, "#e0e0e0", bold=True)])
    # the selected level's bar, just under the button and as wide as its face
    s.add(lid + "Selected", lid, name="selectionMarker", active=False, comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
        "offsetMin": [BUTTON_FACE_INSET, -14], "offsetMax": [-BUTTON_FACE_INSET, -2]}}, img(GOLD)])
btn(s, "levelPlay", "levelSelectionPanel", "Play", 0.82, 0.1, 360, 120,
    ("levelSelectionPanel", LS + "OnClickPlayButton", None), ("levelSelectionPanel", LS + "OnClickPlay", None), name="PlayButton", size=60, place=corner(True, 360, 120), glyph="play")
btn(s, "levelBack", "levelSelectionPanel", "Back", 0.12, 0.1, 300, 110, ("levelSelectionPanel", LS + "OnClickBackButton", None), name="BackButton", color=BTN2, place=corner(False, 300, 110), glyph="back")
back_key(s)

loading_overlay(s, "loadingPanel", "loadingPanel", "canvas", "Get ready...")
loading_overlay(s, "LoadingScreens", "LoadingScreens", "canvas", "Loading...")

# --- the display stand, circled by the camera
def mesh(kind, color, texture=None, texture_scale=None):
    material = {"color": color}
    if texture:
        material["texture"] = texture
    if texture_scale:
        material["textureScale"] = list(texture_scale)
    return {"type": "MeshRenderer", "fields": {"mesh": kind, "material": material}}

def model(name):
    # A generated piece of assets/models/ (scripts/make_props.py), in its own colours.
    return mesh(f"models/{name}.glb", "#ffffff")

def tf(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": [round(v, 3) for v in pos], "rotation": [round(v, 3) for v in rot],
            "scale": [round(v, 3) for v in scale]}

def horse_model(i, name, look):
    # The generated model of horse i (scripts/make_horse.py), its joints as objects so it can be posed.
    hid = s.add("horse" + name, "stand", name=name + "Model", active=(i == 0), transform=tf((0, 0.3, 0), (0, 150, 0)),
                comps=[{"type": "MeshRenderer", "fields": {"mesh": f"models/Horse{i}.glb", "material": {"color": "#ffffff"}}}])
    ids = {}
    for joint, up, pos in read_skeleton(os.path.join(ROOT, "assets", "models", f"Horse{i}.glb")):
        ids[joint] = s.add(hid + joint, ids[up] if up else hid, name=joint, transform=tf(pos))

def backdrop(seed="gallop-menu-backdrop"):
    # A little of the riding world round the stand, as a title screen shows it: grass and a stretch of
    # track, a hurdle and a hay block beside it, a fence, trees, bushes and rocks, hills in the fog.
    # Nothing stands nearer than 12 m, outside the camera's circle round the stand, so no piece ever
    # comes between the camera and the horse.
    rng = random.Random(seed)
    world = s.add("backdrop", name="Backdrop")
    # Ground and track are meshes of many small cells (menu_ground, menu_track), not one big quad: the
    # fog is worked out at the corners of each cell.
    s.add("ground", "backdrop", name="Ground", transform=tf((0, -0.05, 0)),
          comps=[mesh(GROUND_MESH, "#6f9a4a", texture="textures/grass.png")])
    s.add("track", "backdrop", name="Track", transform=tf((14, 0, 0), (0, 8, 0)),
          comps=[mesh(TRACK_MESH, "#b08a5a", texture="textures/track.png")])
    s.add("hurdle", "backdrop", name="Hurdle", transform=tf((14.5, 0.02, 12), (0, 8, 0), (1.3, 1, 1)), comps=[model("Hurdle")])
    s.add("hayBlock", "backdrop", name="HayBlock", transform=tf((13, 0.02, -13), (0, 8, 0)), comps=[model("HayBlock")])
    n = 0
    for k in range(-12, 13):  # the fence along the far side of the track
        z = k * 3.0
        s.add(f"fence{n}", "backdrop", name="Fence", transform=tf((19.5 + z * math.tan(math.radians(8)), 0, z), (0, 98, 0)),
              comps=[model("Fence")])
        n += 1
    kinds = [("Pine", 0.4), ("Oak", 0.3), ("Bush", 0.2), ("Rock", 0.1)]
    for k in range(70):
        angle = rng.uniform(0, 2 * math.pi)
        radius = rng.uniform(12, 60)  # on the flat, short of the hills
        x, z = radius * math.cos(angle), radius * math.sin(angle)
        if 7 < x < 24:  # the track and its fence stay clear
            continue
        kind = rng.choices([k_ for k_, _ in kinds], [w for _, w in kinds])[0]
        size = rng.uniform(0.8, 1.4)
        s.add(f"scenery{k}", "backdrop", name=kind, transform=tf((x, 0, z), (0, rng.uniform(0, 360), 0), (size, size, size)),
              comps=[model(kind)])
    return world


GROUND_MESH = "meshes/menu/Ground.mesh.json"
TRACK_MESH = "meshes/menu/Track.mesh.json"


def menu_ground():
    # A heightfield 400 m square in 8 m cells: flat round the stand, hills rising far out into the fog.
    cell, n = 8.0, 51
    origin = -cell * (n - 1) / 2
    heights = []
    for j in range(n):
        for i in range(n):
            x, z = origin + i * cell, origin + j * cell
            d = math.hypot(x, z)
            rise = min(max((d - 60) / 80, 0), 1)
            rise = rise * rise * (3 - 2 * rise)
            wave = 0.5 + 0.25 * math.sin(x / 37 + 1.3) + 0.25 * math.sin(z / 29 + 0.4 * math.cos(x / 51))
            heights.append(round(rise * 22 * wave, 1))
    return {"heightfield": {"origin": [origin, origin], "cell": cell, "columns": n, "rows": n, "uvMetres": 6,
                            "heights": heights}}


def menu_track(half=4.0, length=300.0, step=5.0):
    # The stretch of track beside the stand: a strip along Z, a pair of corners every 5 m.
    positions, uvs, indices = [], [], []
    rows = int(length / step) + 1
    for k in range(rows):
        z = -length / 2 + k * step
        positions += [-half, 0.02, z, half, 0.02, z]
        uvs += [0, round(z / 7, 4), 1, round(z / 7, 4)]
        if k:
            a, b, c, d = 2 * k - 2, 2 * k - 1, 2 * k, 2 * k + 1
            indices += [a, c, b, b, c, d]
    return {"positions": positions, "normals": [0, 1, 0] * rows * 2, "uvs": uvs, "indices": indices}


backdrop()
s.add("stand", name="HorseStand", transform=tf((0, 0, 0)))
s.add("standBase", "stand", name="StandBase", transform=tf((0, 0.15, 0), scale=(3.4, 0.3, 3.4)), comps=[mesh("cylinder", "#d9c9a3")])
for i, (name, desc, stats, look) in enumerate(horses):
    horse_model(i, name, look)
s.add("light", name="DirectionalLight", transform=tf(rot=(50, -30, 0)),
      comps=[{"type": "DirectionalLight", "fields": {"color": "#fff4e0", "intensity": 1.0}}])
s.add("mainCamera", name="MainCamera", tag="MainCamera", transform=tf((0, 2.6, -7.5)),
      comps=[{"type": "Camera", "fields": {"fieldOfView": 45, "fogStart": 40, "fogEnd": 190, "farClip": 400}},
             {"type": "camorbit", "fields": {"target": "@standTarget", "speedMod": 0.9}}])
s.add("standTarget", "stand", name="lookAt", transform=tf((0, 1.4, 0)))



# --- the first scene: the consent gate, its loading screen, and the ad objects kept across scenes
c = Scene("Consent")
c.add("canvas", name="Canvas", comps=[{"type": "Canvas"}])
sounds(c)
c.add("title", "canvas", name="titleTxt", comps=[at(0.5, 0.7, 0, 0, 640, 174), img(WHITE, sprite="logo.png")])
# A card of fixed size, so the buttons' labels fit on a narrow screen as on a wide one.
c.add("consentPanel", "canvas", name="ConsentPanel", active=False, comps=[at(0.5, 0.34, 0, 0, 1000, 500), panel_img("#10201aee"), ease_in(0)])
c.add("consentTxt", "consentPanel", name="consentTxt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.06, 0.42], "anchorMax": [0.94, 0.94]}},
    text("Gallop uses your device's advertising identifier to show ads and keeps your progress on this device. "
         "Tap Accept to agree to our privacy policy.", 36)])
c.add("acceptButton", "consentPanel", name="AcceptButton", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.55, 0.1], "anchorMax": [0.92, 0.32]}},
    sliced(BTN, "button"), button(("consentManager", "ConsentManager.AcceptPrivacyBtn", None)), text("Accept", 48, bold=True)])
c.add("policyButton", "consentPanel", name="PolicyButton", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.08, 0.1], "anchorMax": [0.45, 0.32]}},
    sliced(BTN2, "button"), button(("consentManager", "ConsentManager.OpenPolicyBtn", None)), text("Privacy policy", 36, bold=True)])
c.add("loadingScreen", "canvas", name="loadingScreen", active=False, comps=[full(), img("#0b1510f2", raycastTarget=True)])
c.add("loadingScreenTxt", "loadingScreen", name="loadingTxt", comps=[{"type": "UIRect", "fields": {"anchorMin": [0.2, 0.45], "anchorMax": [0.8, 0.55]}},
    text("Loading...", 64, GOLD)])
c.add("consentManager", name="ConsentManager", comps=[{"type": "ConsentManager", "fields": {
    "autoLoadNextScene": False, "NextScene": "MainMenu", "ConsentPanel": "@consentPanel", "loadingScreen": "@loadingScreen",
    "PrivacyUrl": "$settings.privacyPolicyUrl", "delayTime": "$settings.consentDelaySeconds"}}])
c.add("gameRemoteServer", name="GameRemoteServer", comps=[{"type": "GameRemoteServer", "fields": {
    "mainJsonFileUrl": "$settings.mainJsonFileUrl", "mainData": "$file:config/gameMeta.json",
    "adsController": "@adsController", "crossAdsController": "@crossAdsController"}}])
c.add("adsController", "gameRemoteServer", name="AdsController", active=False, comps=[{"type": "Canvas", "fields": {"sortOrder": 20}},
    {"type": "AdsController", "fields": {"bannerSafeArea": "@bannerSafeArea", "interstitialLoadingScreen": "@interstitialLoadingScreen",
                                         "autoPauseGame": True}}])
# The room the banner takes, a strip of fixed height (the house banner, HouseBanner.json, is as tall);
# the screens keep their controls above it (BOTTOM). Nothing of its own is drawn: the banner is.
c.add("bannerSafeArea", "adsController", name="bannerSafeArea", active=False,
      comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [0, 0], "offsetMax": [0, BANNER_HEIGHT]}}])
# While an interstitial comes up: a small note at the bottom, between the screens' corner buttons, not
# a veil over the screen. When no ad comes (none filled, no house ad on offer) it goes at the next
# frame; it never stays more than 3 s over the panel that asked for the ad.
c.add("interstitialLoadingScreen", "adsController", name="interstitialLoadingScreen", active=False,
      comps=[at(0.5, 0, 0, BOTTOM + 30, 220, 56), img("#000000c0"), {"type": "LoadingScreenAutohide", "fields": {"seconds": 3}}])
c.add("loadingTxt", "interstitialLoadingScreen", name="loadingTxt", comps=[full(), text("Loading ad...", 26)])
# Decides once, at start-up, whether the screens make room for ads (only when the device is online);
# adSpaceUI is a backdrop under the banner's strip, and the safe-area panel of each ad canvas (the
# room for the banner, the house ads) follows that decision.
c.add("adSafeAreaManager", name="AdSafeAreaManager", comps=[{"type": "Canvas", "fields": {"sortOrder": 5}},
    {"type": "AdSafeAreaManager", "fields": {"adSpaceUI": "@adSpaceUI"}}])
c.add("adSpaceUI", "adSafeAreaManager", name="adSpaceUI", active=False,
      comps=[{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [0, 0], "offsetMax": [0, BANNER_HEIGHT]}},
             img("#0b1510b0")])
c.add("crossAdsController", "gameRemoteServer", name="QuarrowAds", active=False, comps=[{"type": "Canvas", "fields": {"sortOrder": 10}},
    {"type": "QuarrowAds", "fields": {"dontDestroyOnLoad": True, "bannerType": 1, "bannerTemplate": "HouseBanner",
                                      "interstitialTemplate": "HouseInterstitial", "videoTemplate": "HouseVideo"}}])

def house_video_placement(path):
    # The house video's panel over the More Games card: its bar and picture where MORE_GAMES puts them.
    with open(path) as f:
        template = json.load(f)
    def placed(shape):
        m = MORE_GAMES[shape]
        w, h = m["video"][0], m["video"][1] + MORE_GAMES_BAR
        return at(0.5, 0.5, 0, m["videoTop"] - h / 2, w, h)
    bar = MORE_GAMES_BAR
    rects = {
        "ad": upright(placed("landscape"), placed("portrait")),
        "videoTexture": {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, -bar]}},
        "gameNameText": {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "offsetMin": [16, -bar], "offsetMax": [-bar - 8, 0]}},
        "closeButton": {"type": "UIRect", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-bar, -bar], "offsetMax": [0, 0]}},
    }
    sizes = {"gameNameText": 28, "closeLabel": 44}  # the X large enough to find with a thumb
    for o in template["objects"]:
        for c in o["components"]:
            if c["type"] == "Text" and o["id"] in sizes:
                c["fields"]["fontSize"] = sizes[o["id"]]
        if o["id"] in rects:
            o["components"] = [rects[o["id"]] if c["type"] == "UIRect" else c for c in o["components"]]
    with open(path, "w") as f:
        json.dump(template, f, indent=2)
        f.write("\n")

def main():
    for path, document in ((GROUND_MESH, menu_ground()), (TRACK_MESH, menu_track())):
        os.makedirs(os.path.dirname(os.path.join(ROOT, "assets", path)), exist_ok=True)
        with open(os.path.join(ROOT, "assets", path), "w") as f:
            json.dump(document, f, separators=(",", ":"))
            f.write("\n")
    s.dump(os.path.join(ROOT, "assets", "scenes", "MainMenu.scene.json"))
    c.dump(os.path.join(ROOT, "assets", "scenes", "Consent.scene.json"))
    house_video_placement(os.path.join(ROOT, "assets", "templates", "HouseVideo.json"))


if __name__ == "__main__":
    sys.exit(main())
