#!/usr/bin/env python3
"""Writes the menu scene content/scenes/Menu_Manager.json and its animations
(content/anim/menu_*.json). It uses the game's shared content: the bus model
(content/prefabs/bus.json), its materials Bus1Body, Bus2Body, Bus3Body and Bus1Seats
(content/materials.json), the paint textures bus<B>_paint<K>.png and seats_paint<K>.png
(content/textures) and the clips "menu_music" and "tap" (content/audio).

The scene is laid out for a 1280x720 reference canvas. Run it from anywhere after a change:
  python3 tools/menu_content.py        (the game needs only the files it writes)

Object paths that other code relies on (the autopilot, the scene tests, the README's controls)
are the names given here; keep them when moving things around.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

MENU = "/MenuManager:Menu_Manager"
PROFILE = "/PlayerProfile:NameTransfer"
SETTINGS = "/Canvas/settingPanel:SettingsPanel"

# Palette: (face, edge) pairs for buttons, and panel colours.
GREEN = ("#2ecc71", "#1e8449")
BLUE = ("#3498db", "#1f618d")
RED = ("#e74c3c", "#922b21")
ORANGE = ("#f39c12", "#a04000")
PURPLE = ("#9b59b6", "#5b2c6f")
GREY = ("#95a5a6", "#4d5656")
NAVY = ("#34495e", "#17202a")
WHITE = "#ffffff"
GOLD = "#f1c40f"
DIM = "#050b14c0"
PANEL = "#0f2238f2"
PANEL_EDGE = "#3498db"


# ---------------------------------------------------------------------------------------------
# Building blocks.


def obj(name, components=None, children=None, active=True, transform=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def ui_rect(anchor_min, anchor_max, pivot, size, position):
    """A UiRect, leaving out the values that are its defaults."""
    fields = {}
    for key, value, default in [("anchorMin", anchor_min, [0.5, 0.5]),
                                ("anchorMax", anchor_max, [0.5, 0.5]),
                                ("pivot", pivot, [0.5, 0.5]), ("sizeDelta", size, [100, 100]),
                                ("anchoredPosition", position, [0, 0])]:
        value = [int(v) if float(v).is_integer() else v for v in value]
        if value != default:
            fields[key] = value
    return comp("UiRect", **fields)


def pin(ax, ay, x, y, w, h, px=None, py=None):
    """A rect pinned at the parent's point (ax, ay), its pivot (default: the same point) offset
    by (x, y)."""
    return ui_rect([ax, ay], [ax, ay], [ax if px is None else px, ay if py is None else py],
                   [w, h], [x, y])


def stretch(left=0, bottom=0, right=0, top=0):
    """A rect filling the parent, inset by the given margins."""
    return ui_rect([0, 0], [1, 1], [0.5, 0.5], [-(left + right), -(bottom + top)],
                   [(left - right) / 2, (bottom - top) / 2])


def span(fraction):
    """A bar's fill: the parent's height, from its left edge to `fraction` of its width."""
    return ui_rect([0, 0], [fraction, 1], [0.5, 0.5], [0, 0], [0, 0])


def image(color, raycast=True):
    fields = {"color": color}
    if not raycast:
        fields["raycastTarget"] = False
    return comp("Image", **fields)


def text(value, size, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align,
                raycastTarget=False)


def label(name, rect, value, size, color=WHITE, align="MiddleCenter", active=True):
    return obj(name, [rect, text(value, size, color, align)], active=active)


def box(name, rect, color, children=None, raycast=False, active=True):
    return obj(name, [rect, image(color, raycast)], children, active=active)


def call(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def focus_scope(first=None, modal=True):
    """Keyboard and gamepad focus for a panel: `first` (a control's path) has the focus when
    the panel opens, else its first control; a non-modal scope (a play button shown once a
    choice is made) takes the focus when it appears but leaves navigation to the panel."""
    fields = {}
    if first:
        fields["firstSelected"] = first
    if not modal:
        fields["modal"] = False
    return comp("FocusScope", **fields)


def choose(group, index):
    """Marks option `index` of the ChoiceGroup on the object at `group` as the chosen one."""
    return call(group + ":ChoiceGroup", "Choose", index)


def choice_group(paths):
    return comp("ChoiceGroup", options=paths, chosenColor=rgba(GOLD))


def show(path, on=True):
    return call(path + ":ActiveSwitch", "SetActive", on)


def rgba(color):
    value = [round(int(color[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)]
    return value + [round(int(color[7:9], 16) / 255, 3) if len(color) == 9 else 1]


def button(name, path, rect, caption, colors, on_click, hotkey=None, size=30, active=True,
           interactable=True, children=None, caption_color=WHITE, choice=False, focus=None):
    """A raised button: an edge colour with the face on top, and its caption. `path` is the
    button's own object path. A plain button's state tints its face; a choice (a mode, a level,
    a profile answer) keeps its face and lights its frame gold while it is pressed or chosen
    (ChoiceGroup)."""
    face, edge = colors
    fields = {"onClick": on_click}
    if hotkey:
        fields["hotkey"] = hotkey
    if not interactable:
        fields["interactable"] = False
    if choice:
        fields.update(targetGraphic=path + ":Image", normalColor=rgba(edge),
                      pressedColor=rgba(GOLD), selectedColor=rgba(edge),
                      disabledColor=rgba(edge))
        frame, face_rect = image(WHITE), stretch(6, 10, 6, 6)
    else:
        fields["targetGraphic"] = path + "/Face:Image"
        frame, face_rect = image(edge), stretch(3, 7, 3, 0)
    kids = [
        obj("Face", [face_rect, image(face)]),
        label("Label", stretch(8, 10, 8, 4), caption, size, caption_color),
    ]
    components = [rect, frame, comp("Button", **fields)] + ([focus] if focus else [])
    return obj(name, components, kids + (children or []), active=active)


def dialog(name, rect, children, edge=PANEL_EDGE, active=True, behaviours=()):
    """A framed box: the edge, the body inset by 4, then the content."""
    return obj(name, [rect, image(edge)] + list(behaviours),
               [box("Body", stretch(4, 4, 4, 4), PANEL, raycast=True)] + children, active=active)


def dim():
    return box("Dim", stretch(), DIM, raycast=True)


def back_button(path, action_target, op, arg):
    return button("BackButton", path + "/BackButton", pin(0, 1, 24, -24, 170, 64),
                  "← BACK", GREY, [call(action_target, op, arg)], hotkey="Escape", size=28)


def header(title_text):
    return label("Title", pin(0.5, 1, 0, -30, 700, 70), title_text, 50)


# ---------------------------------------------------------------------------------------------
# Persistent services: the advertising facade with its manager, consent and placeholders (first
# in the file: the menu controller's creation calls the facade) and the analytics start-up.


# Banner units by the game's banner index: 0 the menu's, 1 the gameplay's, 2 the one of panels
# and dialogs. Positions are AdPosition values (0 top, 1 bottom), sizes BannerAdSize values
# (0 the standard 320x50 banner): the menu keeps its bottom strip and the top centre free.
BANNERS = [
    {"ANDROID": "busgame-banner-menu", "_AdPosition": 1, "adSize": 0},
    {"ANDROID": "busgame-banner-gameplay", "_AdPosition": 0, "adSize": 0},
    {"ANDROID": "busgame-banner-dialogs", "_AdPosition": 0, "adSize": 0},
]


def ads_object():
    p = "/Ads/Canvas"
    return obj("Ads", [
        comp("AdsController", TestMode=True, DebugMode=False, _mainAdsManager="/Ads:MainAdsManager",
             **{
                 "_LoadingAdStuff._Timer_Panel": p + "/TimerPanel",
                 "_LoadingAdStuff._BackGround": p + "/TimerPanel/BackGround",
                 "_LoadingAdStuff._CountdownDisplay": p + "/TimerPanel/Box/Countdown:Text",
                 "_LoadingAdStuff._CountdownTime": 5,
                 "BlackBackgroundImage": p + "/BlackBackgroundImage",
             }),
        comp("MainAdsManager", _consentController="/Ads:MobileAdsConsentController",
             _TestMode=True, _BannerAdUnit=BANNERS,
             _InterstitialAdUnit=[{"ANDROID": "busgame-interstitial-loading"}],
             _RewardedAdUnit=[{"ANDROID": "busgame-rewarded"}],
             _RewardedInterstitalAdUnit=[{"ANDROID": "busgame-rewarded-interstitial"}],
             _AppOpenAdUnit={"ANDROID": "busgame-app-open"}),
        comp("MobileAdsConsentController"),
        comp("PartnerRoas"),
        comp("RemoteConfigHandler"),
        comp("AltMediation", remoteConfigHandler="/Ads:RemoteConfigHandler"),
        comp("AttPermissionRequest"),
    ], [
        obj("Canvas", [comp("Canvas", sortOrder=100)], [
            obj("TimerPanel", [stretch()], [
                box("BackGround", stretch(), "#000000d8", raycast=True),
                dialog("Box", pin(0.5, 0.5, 0, 0, 520, 260), [
                    label("Caption", pin(0.5, 1, 0, -28, 480, 44), "Advertisement in", 30,
                          "#d6eaf8"),
                    label("Countdown", pin(0.5, 0.5, 0, -16, 200, 120), "5", 96, GOLD),
                ]),
            ], active=False),
            box("BlackBackgroundImage", stretch(), "#000000", raycast=True, active=False),
        ]),
    ])


def analytics_object():
    return obj("Analytics", [comp("AnalyticsInitializer"), comp("AnalyticsHandler")])


# ---------------------------------------------------------------------------------------------
# The 3D showroom: floor, turntable with the three buses, lights and the camera rig.


def mesh(shape, material, color=None):
    fields = {"mesh": shape, "material": material}
    if color:
        fields["color"] = color
    return comp("MeshRenderer", **fields)


def part(name, shape, material, position, scale, color=None, rotation=None):
    t = {"position": position, "scale": scale}
    if rotation:
        t["rotation"] = rotation
    return obj(name, [mesh(shape, material, color)], transform=t)


def showroom_bus(bus, active):
    """Bus `bus` (1-3) of the game's bus model (prefabs/bus.json) standing on the turntable: its
    paint, and none of its driving parts (body, collider and car controller are off)."""
    overrides = {"Rigidbody.enabled": False, "BoxCollider.enabled": False,
                 "CarController.enabled": False}
    if bus != 1:
        overrides.update({
            "Body:MeshRenderer.material": "Bus%dBody" % bus,
            "Interior/SeatsL:MeshRenderer.material": "Bus%dSeats" % bus,
            "Interior/SeatsR:MeshRenderer.material": "Bus%dSeats" % bus,
            "Interior/DriverSeatBox:MeshRenderer.material": "Bus%dSeats" % bus,
        })
    o = {"prefab": "prefabs/bus.json", "name": "car%d" % bus, "tag": "Untagged",
         "transform": {"position": BUS_SPOT}, "overrides": overrides}
    if not active:
        o["active"] = False
    return o


# Where the shown bus stands on the turntable: the model's middle (z 0.6) over the axis.
BUS_SPOT = [0, 0.15, -0.6]


def showroom():
    floor = part("Floor", "plane", "", [0, 0, 0], [160, 1, 160], color="#1c2833")
    wall = part("BackWall", "box", "", [0, 20, 34], [140, 40, 1], color="#212f3d")
    rim = part("Rim", "cylinder", "", [0, 0.1, 0], [15.2, 0.2, 15.2], color="#b7950b")
    pillars = [part("Pillar%d" % (i + 1), "box", "", [x, 10, 30], [1.6, 20, 1.6], color="#34495e")
               for i, x in enumerate([-30, -15, 15, 30])]
    # The disc is a child of the spinning turntable, so that its flat scale does not squash
    # the buses standing on it.
    turntable = obj("Turntable", [
        comp("Animator", states="anim/menu_turntable.json", defaultState="Spin"),
    ], [
        part("Disc", "cylinder", "", [0, 0, 0], [14, 0.3, 14], color="#566573"),
        showroom_bus(1, True),
        showroom_bus(2, False),
        showroom_bus(3, False),
        obj("Pos___", transform={"position": BUS_SPOT}),
    ], transform={"position": [0, 0.15, 0]})
    lights = obj("Lights", children=[
        obj("Sun", [comp("Light", type="Directional", intensity=0.9, color="#fff4e0")],
            transform={"rotation": [40, -30, 0]}),
        obj("SpotLeft", [comp("Light", type="Point", intensity=1.0, range=16,
                              color="#85c1e9")], transform={"position": [-9, 7, -5]}),
        obj("SpotRight", [comp("Light", type="Point", intensity=1.0, range=16,
                               color="#f8c471")], transform={"position": [9, 7, -5]}),
    ])
    return obj("Showroom", [comp("SceneRenderSettings", ambientLight="#4a5868ff")],
               [floor, rim, turntable, wall] + pillars + [lights])


def camera_rig():
    # The rig frames the turntable; Menu_Manager moves its first child per panel (the
    # showroom shifts the view left, so the bus stands right of the specification card).
    return obj("MenuCamera", children=[
        obj("Camera", [comp("Camera", fieldOfView=45, clearFlags="SolidColor",
                            backgroundColor="#17202a", farClipPlane=300)]),
    ], transform={"position": [0, 5.2, -19.5], "rotation": [9.5, 0, 0]})


# ---------------------------------------------------------------------------------------------
# The canvas and its panels.


def main_menu():
    p = "/Canvas/mainMenuPanel"

    def side(name, y, caption, colors, action, hotkey=None):
        return button(name, p + "/" + name, pin(0, 0.5, 30, y, 270, 66, 0, 0.5), caption,
                      colors, [call(MENU, "MainMenuSelection", action)], hotkey=hotkey, size=26)

    def promo(name, y, caption, colors, op):
        return button(name, p + "/" + name, pin(1, 0.5, -30, y, 270, 84, 1, 0.5), caption,
                      colors, [call(MENU, op)], size=24)

    return obj("mainMenuPanel", [stretch(), comp("ActiveSwitch"), focus_scope(p + "/PlayButton")], [
        label("TitleShadow", pin(0.5, 1, 4, -104, 900, 90), "CITY BUS DRIVER", 72, "#00000090"),
        label("Title", pin(0.5, 1, 0, -100, 900, 90), "CITY BUS DRIVER", 72, GOLD),
        label("Subtitle", pin(0.5, 1, 0, -186, 900, 40),
              "Night city  •  Day city  •  Off-road", 28, "#d6eaf8"),
        button("PlayButton", p + "/PlayButton", pin(0.5, 0, 0, 84, 380, 118), "PLAY", GREEN,
               [call(MENU, "MainMenuSelection", "play")], hotkey="Return", size=56),
        side("SettingsButton", 150, "SETTINGS", BLUE, "setting"),
        side("RateUsButton", 70, "RATE US", BLUE, "rateus"),
        side("MoreGamesButton", -10, "MORE GAMES", BLUE, "more"),
        side("PrivacyButton", -90, "PRIVACY POLICY", BLUE, "policy"),
        side("ExitButton", -170, "EXIT", RED, "exit", hotkey="Escape"),
        label("PromoCaption", pin(1, 0.5, -30, 118, 270, 30, 1, 0.5), "MORE FROM US", 20,
              "#d6eaf8"),
        promo("TruckGameButton", 60, "Cargo Truck\nDriver", ORANGE, "Truck_GameAd"),
        promo("ConstructionGameButton", -40, "Train Track\nBuilder", PURPLE,
              "Construction_GameAd"),
    ])


BUSES = [
    # name, tagline, stats (0..1): speed, acceleration, braking, seats, paints (4 swatches)
    ("CITY STAR", "The town's trusty runabout", [0.55, 0.6, 0.7, 0.5],
     ["#f2c318", "#d93a2b", "#2f7fd1", "#3aa05a"]),
    ("METRO LINER", "Long, fast and comfortable", [0.75, 0.7, 0.75, 0.8],
     ["#f4f4f0", "#e87f1e", "#7a3fb0", "#2b2b2b"]),
    ("MOUNTAIN KING", "Built for dirt and rough roads", [0.85, 0.9, 0.85, 0.65],
     ["#c9d3dc", "#1f4e8c", "#b5122a", "#5fb8b0"]),
]
STAT_NAMES = ["Top speed", "Acceleration", "Braking", "Passengers"]


def spec_card(index):
    """Specification card `index`: one per bus, and a fourth that no bus shows."""
    name = "Card%d" % index
    if index == 3:
        content = [
            label("Name", pin(0.5, 1, 0, -40, 340, 50), "MORE BUSES", 36, GOLD),
            label("Tagline", pin(0.5, 0.5, 0, 0, 320, 160),
                  "New buses are on their way.\nKeep driving to be ready for them!", 24),
        ]
    else:
        bus_name, tagline, stats, _ = BUSES[index]
        content = [
            label("Number", pin(0.5, 1, 0, -20, 330, 26), "BUS %d OF 3" % (index + 1), 20,
                  "#85c1e9"),
            label("Name", pin(0.5, 1, 0, -46, 340, 50), bus_name, 38, GOLD),
            label("Tagline", pin(0.5, 1, 0, -98, 340, 30), tagline, 20),
        ]
        for r, (stat, value) in enumerate(zip(STAT_NAMES, stats)):
            content.append(obj("Stat%d" % (r + 1), [pin(0.5, 1, 0, -150 - r * 52, 330, 46)], [
                label("Name", pin(0, 1, 0, 0, 330, 22), stat, 20, "#d6eaf8", "MiddleLeft"),
                box("Bar", pin(0, 0, 0, 2, 330, 14), "#1b2631", [
                    box("Fill", span(value), GOLD),
                ]),
            ]))
    return dialog(name, stretch(), content, active=(index == 0))


def paint_group(bus, path):
    name = "Bus_%d_TextureButtons" % (bus + 1)
    gp = path + "/" + name
    swatches = []
    for k, color in enumerate(BUSES[bus][3]):
        bname = "Paint%d" % (k + 1)
        x = -129 + k * 86
        swatches.append(button(bname, gp + "/" + bname, pin(0.5, 0, x, 12, 72, 72, 0.5, 0), "",
                               (color, "#17202a"), [call(MENU, "Texture%d_Button" % (k + 1))]))
    return obj(name, [pin(0.5, 0, 0, -10, 380, 124, 0.5, 0), image("#17202ae0", False)], [
        label("Caption", pin(0.5, 1, 0, -4, 380, 30, 0.5, 1), "PAINT", 22, "#d6eaf8"),
    ] + swatches, active=(bus == 0))


def showroom_panel():
    p = "/Canvas/CarSelecitonPanel"
    return obj("CarSelecitonPanel", [stretch(), focus_scope(p + "/SelectButton")], [
        back_button(p, MENU, "truckSelection", "backfromtruck"),
        label("Title", pin(0, 1, 214, -24, 500, 64, 0, 1), "SHOWROOM", 46, GOLD, "MiddleLeft"),
        obj("Specification", [pin(0, 0.5, 30, 10, 380, 400, 0, 0.5)],
            [spec_card(i) for i in range(4)]),
        button("left", p + "/left", pin(0.5, 0.5, -205, 20, 96, 96), "←", NAVY,
               [call(MENU, "CarNumberDecrease")], hotkey="LeftArrow", size=54),
        button("right", p + "/right", pin(0.5, 0.5, 530, 20, 96, 96), "→", NAVY,
               [call(MENU, "CarNumberIncrease")], hotkey="RightArrow", size=54),
        obj("PaintButtons", [pin(0.5, 0, 60, 70, 420, 110, 0.5, 0)],
            [paint_group(b, p + "/PaintButtons") for b in range(3)]),
        box("SelectText", pin(1, 0, -30, 196, 320, 48, 1, 0), "#17202ae0", [
            label("Caption", stretch(), "Ready to drive!", 28, "#82e0aa"),
        ]),
        box("BuyText", pin(1, 0, -30, 258, 320, 44, 1, 0), "#17202ae0", [
            label("Caption", stretch(), "Buy this bus to drive it", 24, "#f5b7b1"),
        ], active=False),
        # The price text carries its own currency sign ("10000$"): the tag adds none.
        obj("PriceTag", [pin(1, 0, -30, 190, 320, 62, 1, 0), image("#17202ae0", False)], [
            label("CarCoins", stretch(10, 0, 10, 0), "", 34, GOLD),
        ], active=False),
        button("SelectButton", p + "/SelectButton", pin(1, 0, -30, 80, 320, 100, 1, 0),
               "SELECT", GREEN, [call(MENU, "truckSelection", "select")], hotkey="Return",
               size=44),
        button("BuyButton", p + "/BuyButton", pin(1, 0, -30, 80, 320, 100, 1, 0), "BUY",
               ORANGE, [call(MENU, "BuyMethod")], hotkey="B", size=44, active=False),
        dialog("PopUpSuccess", pin(0.5, 0.5, 60, 0, 600, 220), [
            label("Title", pin(0.5, 1, 0, -30, 560, 56), "PURCHASE SUCCESSFUL!", 38, "#82e0aa"),
            label("Message", pin(0.5, 0, 0, 30, 560, 90),
                  "The bus is yours.\nPress SELECT to drive it.", 26),
        ], edge="#2ecc71", active=False),
        dialog("PopUpEnough", pin(0.5, 0.5, 60, 0, 600, 220), [
            label("Title", pin(0.5, 1, 0, -30, 560, 56), "NOT ENOUGH COINS", 38, "#f1948a"),
            label("Message", pin(0.5, 0, 0, 30, 560, 90),
                  "Complete levels to earn more coins.", 26),
        ], edge="#e74c3c", active=False),
    ], active=False)


MODES = [
    # action string, card title, what it is, colours
    ("Outdoor", "NIGHT CITY", "Drive the town after dark.\nHead lights on, rain at times.",
     ("#2c3e95", "#151f4f")),
    ("Indoor", "DAY CITY", "Busy streets in daylight.\nTraffic, gates and stops.",
     ("#e67e22", "#873600")),
    ("Extradoor", "OFF-ROAD", "Dirt tracks and rough hills.\nNo traffic, no mercy.",
     ("#27ae60", "#145a32")),
]


def mode_panel():
    p = "/Canvas/ModeSelectionPanel"
    cards = []
    for i, (action, title, blurb, colors) in enumerate(MODES):
        name = action + "Button"
        cards.append(button(name, p + "/" + name, pin(0.5, 0.5, (i - 1) * 350, 20, 320, 340),
                            "", colors, [call(MENU, "Modeselection", action), choose(p, i)],
                            hotkey=str(i + 1), choice=True, children=[
            label("Number", pin(0.5, 1, 0, -18, 60, 40), str(i + 1), 30, "#ffffffb0"),
            label("Name", pin(0.5, 1, 0, -70, 300, 60), title, 42),
            label("Mode", pin(0.5, 1, 0, -126, 300, 30), "MODE %d" % (i + 1), 22, "#ffffffc0"),
            label("Blurb", pin(0.5, 0, 0, 40, 290, 120), blurb, 22),
        ]))
    modes = [p + "/" + action + "Button" for action, _, _, _ in MODES]
    return obj("ModeSelectionPanel", [stretch(), focus_scope(p + "/OutdoorButton"),
                                      choice_group(modes)], [
        dim(),
        back_button(p, MENU, "MainMenuSelection", "backfrommodeselection"),
        header("SELECT MODE"),
    ] + cards + [
        button("Play_Button", p + "/Play_Button", pin(0.5, 0, 0, 72, 340, 104), "PLAY", GREEN,
               [call(MENU, "Mode_PlayButton")], hotkey="Return", size=50, active=False,
               focus=focus_scope(modal=False)),
    ], active=False)


def padlock():
    """A lock mark drawn from rects: a dark veil, the shackle and the body."""
    return obj("Lock", [stretch(), image("#0b0f14a8", False)], [
        box("ShackleL", pin(0.5, 0.5, -17, 16, 8, 34), "#d5d8dc"),
        box("ShackleR", pin(0.5, 0.5, 17, 16, 8, 34), "#d5d8dc"),
        box("ShackleTop", pin(0.5, 0.5, 0, 32, 42, 8), "#d5d8dc"),
        box("LockBody", pin(0.5, 0.5, 0, -8, 58, 44), "#d5d8dc", [
            box("KeyHole", pin(0.5, 0.5, 0, 2, 8, 18), "#2c3e50"),
        ]),
    ])


def level_panel(mode):
    action, title, _, colors = MODES[mode]
    name = "LevelPanel%d" % (mode + 1)
    p = "/Canvas/levelSelectionPanel/" + name
    buttons = []
    for n in range(1, 7):
        col, row = (n - 1) % 3, (n - 1) // 3
        bname = "Level%d" % n
        kids = [label("Caption", pin(0.5, 0, 0, 18, 140, 28), "LEVEL", 20, "#ffffffc0")]
        if n >= 2:
            kids.append(padlock())
        kids.append(box("Done", pin(1, 1, 8, 8, 84, 34, 1, 1), "#27ae60", [
            label("Mark", stretch(), "DONE", 20),
        ], active=False))
        buttons.append(button(bname, p + "/" + bname,
                              pin(0.5, 0.5, (col - 1) * 200, 90 - row * 186, 160, 160),
                              str(n), colors,
                              [call(MENU, "LevelsSelection", bname), choose(p, n - 1)],
                              hotkey=str(n), size=72, interactable=(n == 1),
                              choice=True, children=kids))
    levels = [p + "/Level%d" % n for n in range(1, 7)]
    return obj(name, [stretch(), focus_scope(p + "/Level1", modal=False), choice_group(levels)], [
        label("ModeName", pin(0.5, 1, 0, -104, 700, 40), title + "  •  MODE %d" % (mode + 1), 28,
              "#d6eaf8"),
    ] + buttons, active=False)


def level_panel_arrays():
    """LevelLockImages' arrays. Entry i opens with a stored progress of i + 2: it holds the
    button and lock of level i + 2 and the done mark of level i + 1 (the level completed to
    open it). Level 1 is open from the start; level 6 has no progress value that opens it."""
    fields = {}
    suffixes = ["", "1", "2"]
    for mode in range(3):
        p = "/Canvas/levelSelectionPanel/LevelPanel%d" % (mode + 1)
        s = suffixes[mode]
        fields["LockImage" + s] = [p + "/Level%d/Lock" % (i + 2) for i in range(5)]
        fields["LevelBtns" + s] = [p + "/Level%d" % (i + 2) for i in range(5)]
        fields["DoneImage" + s] = [p + "/Level%d/Done" % (i + 1) for i in range(5)]
    order = ["LockImage", "LevelBtns", "DoneImage"]
    return {k + s: fields[k + s] for s in suffixes for k in order}


def level_selection_panel():
    p = "/Canvas/levelSelectionPanel"
    return obj("levelSelectionPanel", [stretch(), comp("LevelLockImages", **level_panel_arrays()),
                                       focus_scope()],
               [
        dim(),
        back_button(p, MENU, "MainMenuSelection", "backfromlevel"),
        header("SELECT LEVEL"),
    ] + [level_panel(m) for m in range(3)] + [
        button("Lvl_Play", p + "/Lvl_Play", pin(0.5, 0, 0, 60, 340, 90), "PLAY", GREEN,
               [call(MENU, "Level_PlayButton")], hotkey="Return", size=48, active=False,
               focus=focus_scope(modal=False)),
    ], active=False)


def slider(name, path, rect, value, op):
    return obj(name, [rect, image("#1b2631"), comp(
        "Slider", value=value, onValueChanged=[call(MENU, op)],
        fillRect=path + "/Fill", handleRect=path + "/Handle")], [
        box("Fill", span(value), "#2ecc71", raycast=True),
        box("Handle", ui_rect([value, 0.5], [value, 0.5], [0.5, 0.5], [26, 44], [0, 0]), "#ecf0f1",
            raycast=True),
    ])


def settings_panel():
    """The settings: each switch is a row of buttons, and a gold bar under a button marks the
    choice in force (the panel's SettingsPanel shows the bars and moves the sliders to the
    saved levels)."""
    p = "/Canvas/settingPanel"
    d = p + "/Dialog"
    marks = []

    def row(y, caption):
        return label(caption.title() + "Caption", pin(0, 1, 40, y, 220, 52, 0, 1), caption, 26,
                     "#d6eaf8", "MiddleLeft")

    def small(name, x, y, caption, colors, target, op, arg=None, w=150, key=None, value=None):
        """A switch's button; with a key, its bar shows while the saved key holds value."""
        kids = []
        if key:
            kids = [box("Chosen", pin(0.5, 0, 0, 2, w - 16, 7, 0.5, 0), GOLD)]
            marks.append({"key": key, "value": value, "mark": d + "/" + name + "/Chosen"})
        return button(name, d + "/" + name, pin(0, 1, x, y, w, 52, 0, 1), caption, colors,
                      [call(target, op, arg)], size=22, children=kids)

    def on_off(y, caption, prefix, key, on, off):
        """A caption and its ON and OFF buttons; on and off are (target, op, arg)."""
        return [row(y, caption),
                small(prefix + "OnButton", 270, y, "ON", GREEN, *on, w=110, key=key, value=1),
                small(prefix + "OffButton", 390, y, "OFF", RED, *off, w=110, key=key, value=0)]

    rows = [
        row(-76, "CONTROLS"),
        small("SteeringButton", 270, -76, "STEERING", BLUE, MENU, "MainMenuSelection", "Steering",
              w=250, key="control", value=1),
        small("ArrowsButton", 530, -76, "ARROWS", BLUE, MENU, "MainMenuSelection", "Arrows",
              w=250, key="control", value=0),
    ] + on_off(-134, "SOUND", "Sound", "sound", (MENU, "SoundON"), (MENU, "SoundOFF")) + [
        slider("SoundSlider", d + "/SoundSlider", pin(0, 1, 530, -148, 260, 24, 0, 1), 1.0,
               "updateAudioListner"),
    ] + on_off(-192, "MUSIC", "Music", "music", (MENU, "MusicON"), (MENU, "MusicOFF")) + [
        slider("MusicSlider", d + "/MusicSlider", pin(0, 1, 530, -206, 260, 24, 0, 1), 0.1,
               "updatevolume"),
    ] + on_off(-250, "SUBTITLES", "Subtitles", "subtitles", (SETTINGS, "SetSubtitles", 1),
               (SETTINGS, "SetSubtitles", 0)) + [
        row(-308, "SCREEN"),
        small("WindowButton", 270, -308, "WINDOW", BLUE, SETTINGS, "SetFullscreen", 0, w=250,
              key="fullscreen", value=0),
        small("FullscreenButton", 530, -308, "FULLSCREEN", BLUE, SETTINGS, "SetFullscreen", 1,
              w=250, key="fullscreen", value=1),
    ] + on_off(-366, "VSYNC", "Vsync", "vsync", (SETTINGS, "SetVsync", 1),
               (SETTINGS, "SetVsync", 0)) + [
        row(-424, "DETAIL"),
    ]
    for i, (caption, percent) in enumerate((("AUTO", 0), ("50%", 50), ("75%", 75),
                                            ("100%", 100))):
        rows.append(small("Scale%dButton" % percent, 270 + i * 130, -424, caption, BLUE,
                          SETTINGS, "SetRenderScale", percent, w=120, key="renderScale",
                          value=percent))
    rows += [
        label("Hint", pin(0.5, 1, 0, -484, 820, 32),
              "Steering: an on-screen wheel.  Arrows: left and right buttons.  "
              "Detail: the 3D view's resolution.", 20, "#85c1e9"),
        button("BackButton", d + "/BackButton", pin(0.5, 0, 0, 10, 260, 60), "BACK", GREY,
               [call(MENU, "MainMenuSelection", "backfromsetting")], hotkey="Escape",
               size=34),
    ]
    return obj("settingPanel", [stretch(), focus_scope(), comp(
        "SettingsPanel", marks=marks, soundSlider=d + "/SoundSlider:Slider",
        musicSlider=d + "/MusicSlider:Slider", musicLevel=0.1, debugAds=d + "/DebugAds")], [
        dim(),
        dialog("Dialog", pin(0.5, 0.5, 0, 0, 860, 616), [
            label("Title", pin(0.5, 1, 0, -12, 600, 56), "SETTINGS", 44, GOLD),
        ] + rows + [debug_ads(d + "/DebugAds")]),
    ], active=False)


def debug_ads(p):
    """The ad test buttons of debug builds, a column left of the settings (the settings'
    SettingsPanel shows it in debug builds only; here it is hidden). Its banner buttons work the
    dialogs' banner (index 2); its AdEventController announces the rectangle banner while the
    column shows. Listed after the settings, so the keyboard reaches it last (Tab) or by the
    left arrow."""
    ads = p + ":Testingads"
    events = p + ":AdEventController"

    def test_button(name, y, caption, op, arg=None):
        return button(name, p + "/" + name, pin(0.5, 1, 0, y, 148, 56, 0.5, 1), caption, ORANGE,
                      [call(ads, op, arg)], size=19)

    return dialog("DebugAds", pin(0, 0.5, -10, 0, 188, 356, 1, 0.5), [
        label("Title", pin(0.5, 1, 0, -10, 170, 40, 0.5, 1), "DEBUG ADS", 24, GOLD),
        test_button("ShowBannerButton", -56, "BANNER", "ShowBanner", 2),
        test_button("HideBannerButton", -120, "HIDE BANNER", "HideBanner", 2),
        test_button("InterstitialButton", -184, "INTERSTITIAL", "ShowInterStitial"),
        test_button("RewardedButton", -248, "REWARDED", "ShowRewarded"),
        label("Note", pin(0.5, 0, 0, 10, 170, 36, 0.5, 0), "debug builds only", 16, "#85c1e9"),
    ], edge=ORANGE[1], active=False, behaviours=[
        comp("Testingads"),
        comp("AdEventController", onEnable=[call(events, "Show_MrectBanner_BottomLeft")],
             onDisable=[call(events, "Hide_MrectBanner_BottomLeft")]),
    ])


def exit_panel():
    p = "/Canvas/exitPanel/Dialog"
    return obj("exitPanel", [stretch(), focus_scope(p + "/YesButton")], [
        dim(),
        dialog("Dialog", pin(0.5, 0.5, 0, 0, 660, 340), [
            label("Title", pin(0.5, 1, 0, -30, 600, 60), "EXIT GAME?", 48, GOLD),
            label("Message", pin(0.5, 1, 0, -100, 600, 40), "Do you really want to stop driving?",
                  26),
            button("YesButton", p + "/YesButton", pin(0.5, 0, -150, 40, 240, 90), "YES", RED,
                   [call(MENU, "ExitSelection", "yes")], hotkey="Return", size=40),
            button("NoButton", p + "/NoButton", pin(0.5, 0, 150, 40, 240, 90), "NO", GREEN,
                   [call(MENU, "ExitSelection", "no")], hotkey="Escape", size=40),
        ]),
    ], active=False)


def coins_bar():
    # Below the band the top banners cover (50 screen pixels at any anchor).
    return obj("CoinsBar", [pin(1, 1, -24, -100, 250, 64), image("#17202ad8", False)], [
        box("Coin", pin(0, 0.5, 12, 0, 42, 42, 0, 0.5), GOLD, [
            label("Sign", stretch(), "$", 30, "#7d6608"),
        ]),
        label("TotalCoins", stretch(58, 0, 12, 0), "  0", 34, GOLD, "MiddleLeft"),
    ])


# A small line along the bottom while progress can't be saved (empty while saves work).
def save_notice():
    return obj("SaveNotice", [pin(0.5, 0, 0, 8, 1200, 30, 0.5, 0),
                              text("", 20, "#ffb0a0ff", "MiddleCenter"), comp("SaveNotice")])


# Above the bottom banner while a link could not be opened (LinkNotice shows and hides the box).
def link_notice():
    p = "/Canvas/LinkNotice"
    return obj("LinkNotice", [pin(0.5, 0, 0, 58, 1100, 72, 0.5, 0),
                              comp("LinkNotice", box=p + "/Box", text=p + "/Box/Text:Text")], [
        box("Box", stretch(), "#7b241cee", [label("Text", stretch(14, 4, 14, 4), "", 21)],
            active=False),
    ])


def profile_panel():
    p = "/Canvas/Profile_Panel"
    d = p + "/Dialog"

    def choice(name, x, y, caption, colors, op, w, group, index):
        return button(name, d + "/" + name, pin(0, 1, x, y, w, 64, 0, 1), caption, colors,
                      [call(PROFILE, op), choose(d + "/" + group, index)], size=24, choice=True)

    ages = ["AgeUnder18", "Age18Plus"]
    drivers = ["Character1", "Character2", "Character3"]

    return obj("Profile_Panel", [stretch(), comp("ActiveSwitch"), image("#0b1a2e"),
                                 focus_scope(d + "/NameInput")], [
        box("Stripe", pin(0.5, 1, 0, 0, 1280, 8, 0.5, 1), GOLD),
        label("Welcome", pin(0.5, 1, 0, -30, 1000, 60), "WELCOME, DRIVER!", 50, GOLD),
        dialog("Dialog", pin(0.5, 0.5, 0, -40, 900, 540), [
            label("Title", pin(0.5, 1, 0, -20, 820, 50), "Create your driver profile", 34),
            label("NameCaption", pin(0, 1, 40, -92, 200, 64, 0, 1), "NAME", 28, "#d6eaf8",
                  "MiddleLeft"),
            obj("NameInput", [pin(0, 1, 200, -92, 470, 64, 0, 1), image("#ecf0f1"),
                              comp("InputField", characterLimit=16,
                                   textComponent=d + "/NameInput/Text:Text",
                                   placeholder=d + "/NameInput/Placeholder",
                                   onEndEdit=[call(PROFILE, "StorName")])], [
                label("Placeholder", stretch(16, 0, 16, 0), "Type your name...", 28, "#95a5a6",
                      "MiddleLeft"),
                label("Text", stretch(16, 0, 16, 0), "", 30, "#17202a", "MiddleLeft"),
            ]),
            button("OkButton", d + "/OkButton", pin(0, 1, 690, -92, 170, 64, 0, 1), "OK", GREEN,
                   [call(PROFILE, "StorName")], hotkey="Return", size=32),
            label("SavedCaption", pin(0, 1, 200, -160, 150, 34, 0, 1), "Saved as:", 22,
                  "#85c1e9", "MiddleLeft"),
            label("NameDisplay", pin(0, 1, 320, -160, 350, 34, 0, 1), "", 24, GOLD,
                  "MiddleLeft"),
            # The chosen age and driver stay lit (their captions hold the choice groups).
            obj("AgeCaption", [pin(0, 1, 40, -204, 200, 64, 0, 1),
                               text("AGE", 28, "#d6eaf8", "MiddleLeft"),
                               choice_group([d + "/" + a for a in ages])]),
            choice("AgeUnder18", 200, -204, "UNDER 18", BLUE, "Age_", 230, "AgeCaption", 0),
            choice("Age18Plus", 450, -204, "18 OR OLDER", BLUE, "Age_", 230, "AgeCaption", 1),
            obj("CharacterCaption", [pin(0, 1, 40, -282, 200, 64, 0, 1),
                                     text("DRIVER", 28, "#d6eaf8", "MiddleLeft"),
                                     choice_group([d + "/" + c for c in drivers])]),
            choice("Character1", 200, -282, "ALEX", ORANGE, "character_", 200, "CharacterCaption",
                   0),
            choice("Character2", 420, -282, "SAM", PURPLE, "character_", 200, "CharacterCaption",
                   1),
            choice("Character3", 640, -282, "ROBIN", GREEN, "character_", 200, "CharacterCaption",
                   2),
            label("Hint", pin(0.5, 0, 0, 140, 820, 40),
                  "Type your name and press OK, then pick your age and your driver.", 22,
                  "#85c1e9"),
            button("Save_Button", d + "/Save_Button", pin(0.5, 0, 0, 34, 320, 90), "CONTINUE",
                   GREEN, [show(p, False), show("/Canvas/mainMenuPanel")], hotkey="Return",
                   size=38, active=False, focus=focus_scope(modal=False)),
        ]),
    ], active=False)


def loading_panel():
    p = "/Canvas/loadingPanel"
    return obj("loadingPanel", [stretch(), image("#0b1a2e"), focus_scope(),
                                comp("LoadingScreen", progressBar=p + "/ProgressBar:Slider",
                                     loadingTime=3.0)], [
        box("Stripe", pin(0.5, 1, 0, 0, 1280, 8, 0.5, 1), GOLD),
        label("Title", pin(0.5, 0.5, 0, 120, 1000, 90), "CITY BUS DRIVER", 66, GOLD),
        label("Loading", pin(0.5, 0.5, 0, 20, 800, 60), "LOADING...", 40),
        obj("ProgressBar", [pin(0.5, 0, 0, 150, 820, 34), image("#1b2631"),
                            comp("Slider", interactable=False, fillRect=p + "/ProgressBar/Fill")],
            [box("Fill", span(0), GOLD)]),
        label("Tip", pin(0.5, 0, 0, 80, 1100, 44),
              "Tip: stop in the marked bay, then open the door for your passengers.", 24,
              "#d6eaf8"),
    ], active=False)


def black_screen():
    return obj("BlackScreenPanel", [stretch()], [
        obj("Fade", [stretch(), image("#000000", False),
                     comp("Animator", states="anim/menu_black_screen.json")]),
    ], active=False)


def canvas():
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720],
                               matchWidthOrHeight=0.5)], [
        main_menu(),
        showroom_panel(),
        mode_panel(),
        level_selection_panel(),
        # The coins lie under the modal dialogs, which dim and cover what is behind them.
        coins_bar(),
        settings_panel(),
        exit_panel(),
        save_notice(),
        link_notice(),
        profile_panel(),
        loading_panel(),
        black_screen(),
    ])


# ---------------------------------------------------------------------------------------------
# The menu controller and the profile.


def menu_manager():
    c = "/Canvas"
    s = c + "/CarSelecitonPanel"
    return obj("MenuManager", [comp("Menu_Manager", **{
        "mainMenuPanel": c + "/mainMenuPanel",
        "loadingPanel": c + "/loadingPanel",
        "levelSelectionPanel": c + "/levelSelectionPanel",
        "CarSelecitonPanel": s,
        "settingPanel": c + "/settingPanel",
        "exitPanel": c + "/exitPanel",
        "ModeSelectionPanel": c + "/ModeSelectionPanel",
        "Play_Button": c + "/ModeSelectionPanel/Play_Button",
        "Lvl_Play": c + "/levelSelectionPanel/Lvl_Play",
        "Profile_Panel": c + "/Profile_Panel",
        "Music": "/Audio/Music:AudioSource",
        "BtnTapSound": "/Audio/Tap:AudioSource",
        "car1": "/Showroom/Turntable/car1",
        "car2": "/Showroom/Turntable/car2",
        "car3": "/Showroom/Turntable/car3",
        "left": s + "/left",
        "right": s + "/right",
        "Specification": [s + "/Specification/Card%d" % i for i in range(4)],
        "SelectButton": s + "/SelectButton",
        "BuyButton": s + "/BuyButton",
        "PopUpEnough": s + "/PopUpEnough",
        "PopUpSuccess": s + "/PopUpSuccess",
        "CarCoins": s + "/PriceTag/CarCoins:Text",
        "TotalCoins": c + "/CoinsBar/TotalCoins:Text",
        "myCam": "/MenuCamera",
        "Pos___": "/Showroom/Turntable/Pos___",
        "LevelPanel": [c + "/levelSelectionPanel/LevelPanel%d" % (m + 1) for m in range(3)],
        "BusMaterial": ["Bus1Body", "Bus2Body", "Bus3Body"],
        "ChairesMat": ["Bus1Seats"],
        "Buses_Tex": ["bus%d_paint%d.png" % (b, k) for b in range(1, 4) for k in range(1, 5)],
        "Chaires_tex": ["seats_paint%d.png" % k for k in range(1, 5)],
        "Bus_1_TextureButtons": s + "/PaintButtons/Bus_1_TextureButtons",
        "Bus_2_TextureButtons": s + "/PaintButtons/Bus_2_TextureButtons",
        "Bus_3_TextureButtons": s + "/PaintButtons/Bus_3_TextureButtons",
        "BlackScreenPanel": c + "/BlackScreenPanel",
        "BuyText": s + "/BuyText",
        "SelectText": s + "/SelectText",
    })])


def player_profile():
    d = "/Canvas/Profile_Panel/Dialog"
    return obj("PlayerProfile", [comp("NameTransfer", TheName="", InputField=d + "/NameInput",
                                      TextDisplay=d + "/NameDisplay",
                                      Save_Button=d + "/Save_Button")])


def audio():
    return obj("Audio", children=[
        obj("Music", [comp("AudioSource", clip="menu_music", loop=True, volume=0.1)]),
        obj("Tap", [comp("AudioSource", clip="tap", volume=0.8)]),
    ])


def scene():
    return {"scene": "Menu_Manager", "objects": [
        ads_object(),
        analytics_object(),
        obj("EventSystem", [comp("EventSystem")]),
        audio(),
        camera_rig(),
        showroom(),
        canvas(),
        menu_manager(),
        player_profile(),
    ]}


# ---------------------------------------------------------------------------------------------
# Animations.

BLACK_SCREEN = [
    # Going forward: black at once, then the new panel fades in.
    {"name": "Menu_BlackScreen", "duration": 1.0,
     "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.15, 1], [0.9, 0]]}]},
    # Going back: a quicker fade from a softer black.
    {"name": "Menu_BlackScreen_Reverse", "duration": 1.0,
     "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0.85], [0.6, 0]]}]},
]

# One turn in 30 s, starting with the bus's front three-quarters toward the camera.
TURNTABLE = [
    {"name": "Spin", "duration": 30.0, "loop": True,
     "tracks": [{"path": "", "property": "localRotation",
                 "keys": [[0, [0, 215, 0]], [15, [0, 395, 0]], [30, [0, 575, 0]]]}]},
]


def dumps(value, indent=0, width=140):
    """JSON with anything that fits in `width` columns on one line, the rest indented by 2."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2, width).lstrip()
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width).lstrip() for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


if __name__ == "__main__":
    write("scenes/Menu_Manager.json", scene())
    write("anim/menu_black_screen.json", BLACK_SCREEN)
    write("anim/menu_turntable.json", TURNTABLE)
