#!/usr/bin/env python3
"""Writes chapters two to four: their level scenes from the design table
tools/level-design.txt, the foes, hazards and dressing those use, and each chapter's map
in both forms, drawn on the first chapter's path with the chapter's own ground, dressing
and sky.

    tools/make-chapters.py            # rewrite content/ from the table
    tools/make-chapters.py --check    # exit 1 if content/ differs from what the table gives

The table is the design; the JSON it gives is committed content like any other scene, so
a designer may also touch up a scene by hand (and then leave it out of the table).
"""

import json
import math
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
TABLE = ROOT / "tools" / "level-design.txt"

# Each chapter's world: the ground, the dressing that stands around the arena, and the look of
# the sky from its first level to its last.
CHAPTERS = {
    2: {
        "ground": "SnowGround",
        "back": ["SnowyPine", "SnowyPine", "GlacierRock", "IceCrystals", "SnowRock"],
        "side": ["SnowyPine", "GlacierRock", "IceCrystals"],
        "front": ["IceCrystals", "GlacierRock"],
        "sky": [
            {"skyTop": "#6E9CD6", "skyHorizon": "#EEF4FA", "ambientSky": "#9AA8BD", "ambientGround": "#6A6F78", "fogColor": "#EEF4FA", "sun": "#FFF4E6"},
            {"skyTop": "#2E3F73", "skyHorizon": "#B9C9E6", "ambientSky": "#7E8CAB", "ambientGround": "#4C5260", "fogColor": "#C9D6EC", "sun": "#D8E4FF"},
        ],
    },
    3: {
        "ground": "EmberGround",
        "back": ["EmberRock", "CharredTree", "EmberRock", "Torch", "SkullPike"],
        "side": ["EmberRock", "CharredTree", "Torch"],
        "front": ["Torch", "EmberRock"],
        "sky": [
            {"skyTop": "#3A1E2A", "skyHorizon": "#D86A3A", "ambientSky": "#8A5A4A", "ambientGround": "#4A2A22", "fogColor": "#B8553A", "sun": "#FFB27A"},
            {"skyTop": "#1A0E16", "skyHorizon": "#9E3A22", "ambientSky": "#6E3C34", "ambientGround": "#3A1E1A", "fogColor": "#7E2C1E", "sun": "#FF8A5A"},
        ],
    },
    4: {
        "ground": "KeepGround",
        "back": ["KeepPalisade", "RuneStone", "Torch", "KeepPalisade", "SkullPike"],
        "side": ["RuneStone", "Torch", "KeepPalisade"],
        "front": ["Torch", "RuneStone"],
        "sky": [
            {"skyTop": "#2A2450", "skyHorizon": "#C98AA8", "ambientSky": "#7A6A94", "ambientGround": "#3E3446", "fogColor": "#A87A9A", "sun": "#FFD6B0"},
            {"skyTop": "#0E0A1E", "skyHorizon": "#5E3A6E", "ambientSky": "#54486E", "ambientGround": "#2A2232", "fogColor": "#4A3058", "sun": "#E8A0FF"},
        ],
    },
}

# How each chapter's map differs from the first chapter's: ground and hill, the dressing
# along the path, the castle's roof and flag, and the sky.
MAPS = {
    2: {"name": "Frost Peaks", "Grass": "SnowField", "MapHill": "GlacierIce", "MapRoof": "IceBlue", "MapFlag": "FrostCloth",
        "MapTree": "MapTreeFrost", "MapBush": "MapBushFrost", "MapRock": "MapRockFrost",
        "sky": ["#5E8CCF", "#E6EEF7", "#8D9AB2", "#5C6270", "#E6EEF7"]},
    3: {"name": "Ember Caves", "Grass": "Ash", "MapHill": "Basalt", "MapRoof": "LavaGlow", "MapFlag": "AshCloth",
        "MapTree": "MapTreeEmber", "MapBush": "MapBushEmber", "MapRock": "MapRockEmber",
        "sky": ["#3A1E2A", "#D07048", "#8A5A4A", "#4A2A22", "#B8603E"]},
    4: {"name": "Dragon Keep", "Grass": "Flagstone", "MapHill": "KeepFloor", "MapRoof": "RuneGlow", "MapFlag": "KeepCloth",
        "MapTree": "MapTreeKeep", "MapBush": "MapBushKeep", "MapRock": "MapRockKeep",
        "sky": ["#2A2450", "#C98AA8", "#7A6A94", "#3E3446", "#A87A9A"]},
}

# Foes, hazards and dressing made from the existing templates: their materials swapped
# for new looks and some values changed.
VARIANTS = {
    # Frost Peaks
    "FrostGoblin": ("Goblin", {"GoblinSkin": "FrostSkin", "GoblinCloth": "FrostCloth"}, {"EnemyController": {"speed": 3.4}}),
    "IceWraith": ("Skeleton", {"Bone": "IceBone", "BoneDark": "IceBoneDark"}, {"EnemyController": {"speed": 2.6}}),
    "Yeti": ("OrcBrute", {"OrcSkin": "YetiFur", "OrcArmor": "YetiHide", "OrcTusk": "Horn"}, {"EnemyController": {"health": 4, "speed": 1.4}}),
    "IceMine": ("TrapBomb", {"BombBody": "IceShell", "TrapRed": "IceGlow"}, {}),
    "FrostKeg": ("ExplosiveCrate", {"CrateRed": "CrateFrost", "HazardYellow": "HazardIce"}, {"ExplosiveCrate": {"radius": 4.5}}),
    "GlacierRock": ("SnowRock", {"IceRock": "GlacierIce"}, {}),
    # Ember Caves
    "EmberImp": ("Goblin", {"GoblinSkin": "EmberSkin", "GoblinCloth": "AshCloth"}, {"EnemyController": {"speed": 4.2}}),
    "CinderSkeleton": ("Skeleton", {"Bone": "CharBone", "BoneDark": "CharBoneDark", "Eye": "EyeGlow"}, {"EnemyController": {"speed": 2.4}}),
    "MagmaBrute": ("OrcBrute", {"OrcSkin": "MagmaSkin", "OrcArmor": "BasaltArmor"}, {"EnemyController": {"health": 5, "speed": 1.5}}),
    "EmberMine": ("TrapBomb", {"BombBody": "BasaltShell", "TrapRed": "LavaGlow"}, {}),
    "LavaKeg": ("ExplosiveCrate", {"CrateRed": "CrateMagma"}, {"ExplosiveCrate": {"radius": 6, "power": 180}}),
    "FuseBomb": ("TimedBomb", {"BombBody": "BasaltShell"}, {}),
    "EmberGround": ("CanyonGround", {"CanyonSand": "Ash", "CanyonFloor": "Basalt"}, {}),
    "EmberRock": ("CanyonRock", {"CanyonStone": "Basalt", "CanyonStoneDark": "LavaGlow"}, {}),
    "CharredTree": ("DeadTree", {"DeadWood": "Charcoal"}, {}),
    # Dragon Keep
    "KoboldGuard": ("Goblin", {"GoblinSkin": "DrakeScale", "GoblinCloth": "KeepCloth"}, {"EnemyController": {"health": 2, "speed": 3.0}}),
    "DrakeKnight": ("Skeleton", {"Bone": "BlackBone", "BoneDark": "KeepCloth"}, {"EnemyController": {"health": 3, "speed": 2.0}}),
    "Dragonspawn": ("OrcBrute", {"OrcSkin": "DragonScale", "OrcArmor": "DarkSteel", "OrcTusk": "Horn"}, {"EnemyController": {"health": 6, "speed": 1.7}}),
    "RuneMine": ("TrapBomb", {"BombBody": "RuneShell", "TrapRed": "RuneGlow"}, {}),
    "DragonKeg": ("ExplosiveCrate", {"CrateRed": "CrateDragon"}, {"ExplosiveCrate": {"radius": 5.5, "power": 170}}),
    "DrakeBomb": ("TimedBomb", {"BombBody": "RuneShell"}, {}),
    "KeepGround": ("CampGround", {"CampGrass": "Flagstone", "CampMud": "KeepFloor"}, {}),
    "RuneStone": ("Rock", {"Stone": "RuneShell", "RockDark": "RuneGlow"}, {}),
    "KeepPalisade": ("Palisade", {"DeadWood": "KeepTimber"}, {}),
    # the maps' dressing
    "MapTreeFrost": ("MapTree", {"Leaves": "FrostLeaves"}, {}),
    "MapBushFrost": ("MapBush", {"MapBush": "Snow"}, {}),
    "MapRockFrost": ("MapRock", {"Stone": "GlacierIce"}, {}),
    "MapTreeEmber": ("MapTree", {"Leaves": "EmberLeaves", "Wood": "Charcoal"}, {}),
    "MapBushEmber": ("MapBush", {"MapBush": "LavaGlow"}, {}),
    "MapRockEmber": ("MapRock", {"Stone": "Basalt"}, {}),
    "MapTreeKeep": ("MapTree", {"Leaves": "KeepLeaves", "Wood": "KeepTimber"}, {}),
    "MapBushKeep": ("MapBush", {"MapBush": "DrakeScale"}, {}),
    "MapRockKeep": ("MapRock", {"Stone": "RuneShell"}, {}),
}

MATERIALS = {
    "FrostSkin": {"baseColor": "#9FC7D9"}, "FrostCloth": {"baseColor": "#3E5C8A"},
    "IceBone": {"baseColor": "#CFE8F4"}, "IceBoneDark": {"baseColor": "#7FA6BD"},
    "YetiFur": {"baseColor": "#E6EEF2"}, "YetiHide": {"baseColor": "#7C8FA3"},
    "IceShell": {"baseColor": "#5D8FB8"}, "IceGlow": {"baseColor": "#9FE3FF", "emissive": "#2A6A8A"},
    "CrateFrost": {"baseColor": "#4A7FB5"}, "HazardIce": {"baseColor": "#DDF3FF"},
    "GlacierIce": {"baseColor": "#8FC3E0"},
    "EmberSkin": {"baseColor": "#C8502E"}, "AshCloth": {"baseColor": "#3A3434"},
    "CharBone": {"baseColor": "#6E625C"}, "CharBoneDark": {"baseColor": "#3E3430"},
    "MagmaSkin": {"baseColor": "#8A2E1E", "emissive": "#3A0C00"}, "BasaltArmor": {"baseColor": "#2E2A2C"},
    "BasaltShell": {"baseColor": "#34302E"}, "LavaGlow": {"baseColor": "#FF7A2A", "emissive": "#8A2A00"},
    "CrateMagma": {"baseColor": "#6E2416"}, "Ash": {"baseColor": "#5A4E4A"}, "Basalt": {"baseColor": "#3E3836"},
    "DrakeScale": {"baseColor": "#4E8A4A"}, "KeepCloth": {"baseColor": "#6A2E5E"},
    "BlackBone": {"baseColor": "#4A4650"}, "DragonScale": {"baseColor": "#2E6A3E"},
    "RuneShell": {"baseColor": "#5A5670"}, "RuneGlow": {"baseColor": "#C49AFF", "emissive": "#4A2A8A"},
    "CrateDragon": {"baseColor": "#5A2E6A"}, "Flagstone": {"baseColor": "#6E6A72"}, "KeepFloor": {"baseColor": "#8A8290"},
    "KeepTimber": {"baseColor": "#4A3A36"},
    "FrostLeaves": {"baseColor": "#DCEAF2"}, "EmberLeaves": {"baseColor": "#8A3A1E"}, "KeepLeaves": {"baseColor": "#3E5A4A"},
}

HAZARDS = {"TrapBomb", "TimedBomb", "ExplosiveCrate", "IceMine", "FrostKeg", "EmberMine", "LavaKeg", "FuseBomb", "RuneMine", "DragonKeg", "DrakeBomb"}
PROPS = {"Barrel", "Vase", "WoodenCrate", "TreasureChest"}
KINDS = ["axe", "hammer", "sword", "frostAxe", "fireAxe", "shield", "meleeWeapon"]


# ---- the design table ---------------------------------------------------------------

def parse_table(text):
    """One level a line: number | title | foes | hazards | props | arsenal | stars | message."""
    levels = {}
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        cells = [c.strip() for c in line.split("|")]
        if len(cells) != 8:
            sys.exit(f"{TABLE}:{number}: expected 8 cells, got {len(cells)}")
        level = int(cells[0])
        if level in levels:
            sys.exit(f"{TABLE}:{number}: level {level} is designed twice")
        levels[level] = {
            "level": level,
            "title": cells[1],
            "foes": [parse_placed(t, number) for t in split_list(cells[2])],
            "hazards": [parse_placed(t, number) for t in split_list(cells[3])],
            "props": [parse_placed(t, number) for t in split_list(cells[4])],
            "arsenal": parse_arsenal(cells[5], number),
            "stars": [int(n) for n in cells[6].split()],
            "message": cells[7],
        }
    return levels


def split_list(cell):
    return [t.strip() for t in cell.split(";") if t.strip() and t.strip() != "-"]


def parse_placed(token, line):
    """Kind x z, then options: hp N, run SPEED, circle RADIUS SPEED, scale F, timer S, as NAME."""
    words = token.split()
    if len(words) < 3:
        sys.exit(f"{TABLE}:{line}: \"{token}\" needs a kind and a position")
    placed = {"kind": words[0], "x": float(words[1]), "z": float(words[2])}
    rest = words[3:]
    while rest:
        key = rest.pop(0)
        if key in ("hp", "timer"):
            placed[key] = int(rest.pop(0))
        elif key in ("run", "scale", "turn"):
            placed[key] = float(rest.pop(0))
        elif key == "circle":
            placed["circle"] = (float(rest.pop(0)), float(rest.pop(0)))
        elif key == "as":
            placed["name"] = rest.pop(0)
        else:
            sys.exit(f"{TABLE}:{line}: unknown option \"{key}\" in \"{token}\"")
    return placed


def parse_arsenal(cell, line):
    words = cell.split()
    stock = {}
    for kind, count in zip(words[::2], words[1::2]):
        if kind not in KINDS:
            sys.exit(f"{TABLE}:{line}: unknown weapon kind \"{kind}\"")
        stock[kind] = int(count)
    return stock


def recipe(design):
    """What a level is made of, positions and numbers aside: the kinds of its foes, hazards and weapons."""
    foes = sorted({(f["kind"], f.get("hp", 0), "run" in f, "circle" in f) for f in design["foes"]})
    hazards = sorted({h["kind"] for h in design["hazards"]})
    return (tuple(foes), tuple(hazards), tuple(sorted(design["arsenal"])))


# ---- writing JSON the way the content is written ------------------------------------

def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dump(value, indent=0, width=150):
    """Objects and lists on one line where they fit, else one member a line."""
    one = compact(value)
    pad = " " * indent
    if len(one) + indent <= width or not isinstance(value, (dict, list)):
        return one
    if isinstance(value, list):
        inner = [pad + "  " + dump(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(inner) + "\n" + pad + "]"
    inner = [pad + "  " + json.dumps(k) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(inner) + "\n" + pad + "}"


def r2(v):
    return round(v, 2)


# ---- variants -----------------------------------------------------------------------

def remap(node, materials, fields):
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k == "material" and v in materials:
                out[k] = materials[v]
            else:
                out[k] = remap(v, materials, fields)
        if "type" in out and out["type"] in fields:
            out.update(fields[out["type"]])
        return out
    if isinstance(node, list):
        return [remap(v, materials, fields) for v in node]
    return node


def variant_texts():
    texts = {}
    for name, (base, materials, fields) in VARIANTS.items():
        original = json.loads((CONTENT / "templates" / f"{base}.json").read_text())
        made = remap(original, materials, fields)
        made["name"] = name
        texts[CONTENT / "templates" / f"{name}.json"] = dump(made) + "\n"
    return texts


def materials_text():
    path = CONTENT / "materials.json"
    text = path.read_text()
    known = json.loads(text)
    missing = [n for n in MATERIALS if n not in known]
    if not missing:
        return text
    body = text.rstrip()
    assert body.endswith("}")
    body = body[:-1].rstrip()
    lines = [f'  "{n}": {compact(MATERIALS[n])}' for n in missing]
    return body + ",\n" + ",\n".join(lines) + "\n}\n"


# ---- level scenes -------------------------------------------------------------------

def chapter_of(level):
    return (level - 1) // 25 + 1


def blend(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def environment(level):
    world = CHAPTERS[chapter_of(level)]
    t = ((level - 1) % 25) / 24
    a, b = world["sky"]
    sky = {k: blend(a[k], b[k], t) for k in a}
    env = {"type": "Environment", "skyTop": sky["skyTop"], "skyHorizon": sky["skyHorizon"], "skyBottom": sky["skyHorizon"],
           "ambientSky": sky["ambientSky"], "ambientGround": sky["ambientGround"], "fogColor": sky["fogColor"],
           "fogStart": 20 - round(6 * t), "fogEnd": 52 - round(10 * t)}
    return [{"name": "Environment", "components": [env]},
            {"name": "Sun", "components": [{"type": "DirectionalLight", "color": sky["sun"], "intensity": r2(0.9 - 0.2 * t)}]}]


def dressing(level):
    """The chapter's dressing around the arena, laid out afresh for each level."""
    world = CHAPTERS[chapter_of(level)]
    rng = random.Random(level * 7919)
    placed = []
    spots = [(x, 18.0 + rng.uniform(0.0, 3.5)) for x in (-6.8, -4.4, -1.9, 0.6, 3.0, 5.4, 7.2)]
    spots += [(-6.3 + rng.uniform(-0.4, 0.4), rng.uniform(11.0, 15.0)), (6.3 + rng.uniform(-0.4, 0.4), rng.uniform(11.0, 15.0))]
    for i, (x, z) in enumerate(spots):
        kinds = world["back"] if i < 7 else world["side"]
        placed.append((rng.choice(kinds), x + rng.uniform(-0.5, 0.5), z, rng.choice(range(0, 360, 30)), rng.uniform(0.85, 1.2)))
    for x in (-2.5, 2.5):
        placed.append((rng.choice(world["front"]), x + rng.uniform(-0.15, 0.15), rng.uniform(1.2, 1.9), rng.choice(range(0, 360, 30)),
                       rng.uniform(0.7, 0.76)))
    out = []
    for kind, x, z, turn, scale in placed:
        item = {"template": kind, "position": [r2(x), 0, r2(z)]}
        if turn:
            item["rotation"] = [0, turn, 0]
        item["scale"] = [r2(scale)] * 3
        out.append(item)
    return out


def foe_objects(foe, index):
    name = foe.get("name", f"{foe['kind']}{index:02d}")
    controller = {"type": "EnemyController"}
    if "hp" in foe:
        controller["health"] = foe["hp"]
    objects = []
    if "run" in foe:
        controller.update({"patrolling": True, "runsToPlayer": True, "speed": foe["run"]})
    if "circle" in foe:
        radius, speed = foe["circle"]
        stops = []
        for i in range(8):
            a = math.pi * 2 * i / 8
            stop = f"{name}Stop{i + 1}"
            objects.append({"name": stop, "position": [r2(foe["x"] + radius * math.cos(a)), 0, r2(foe["z"] + radius * math.sin(a))]})
            stops.append(stop)
        controller.update({"patrolling": True, "speed": speed, "waypoints": stops})
    x, z = foe["x"], foe["z"]
    if "circle" in foe:
        x += foe["circle"][0]
    item = {"template": foe["kind"], "name": name, "position": [r2(x), 0, r2(z)], "rotation": [0, 180, 0]}
    if "scale" in foe:
        item["scale"] = [foe["scale"]] * 3
    if len(controller) > 1:
        item["components"] = [controller]
    objects.append(item)
    return objects


def hazard_object(hazard, index):
    item = {"template": hazard["kind"], "name": hazard.get("name", f"{hazard['kind']}{index:02d}"),
            "position": [r2(hazard["x"]), 0, r2(hazard["z"])]}
    if "turn" in hazard:
        item["rotation"] = [0, hazard["turn"], 0]
    if "timer" in hazard:
        item["components"] = [{"type": "BombController", "bombTimer": hazard["timer"]}]
    return item


def prop_object(prop, index):
    name = "Chest" if prop["kind"] == "TreasureChest" else prop.get("name", f"{prop['kind']}{index:02d}")
    item = {"template": prop["kind"], "name": name, "position": [r2(prop["x"]), 0, r2(prop["z"])]}
    item["rotation"] = [0, prop.get("turn", 15 * (index % 5) - 30), 0]
    return item


def level_scene(design):
    level = design["level"]
    world = CHAPTERS[chapter_of(level)]
    objects = [{"template": world["ground"], "name": "Ground"}]
    for i, foe in enumerate(design["foes"], 1):
        objects += foe_objects(foe, i)
    objects += [hazard_object(h, i) for i, h in enumerate(design["hazards"], 1)]
    objects += [prop_object(p, i) for i, p in enumerate(design["props"], 1)]
    objects += dressing(level)
    manager = {"type": "GameManager", "twoStars": design["stars"][0], "threeStars": design["stars"][1]}
    if any(p["kind"] == "TreasureChest" for p in design["props"]):
        manager.update({"spawnDecider": 2, "chestObject": "Chest"})
    stock = {"type": "PlayerWeapons"}
    stock.update(design["arsenal"])
    objects.append({"name": "GameManager", "components": [manager, stock]})
    panel = [{"name": "Message", "components": [{"type": "Text", "text": design["message"]}]}]
    if design["title"]:
        panel.insert(0, {"name": "Ribbon", "children": [{"name": "Title", "components": [{"type": "Text", "text": design["title"]}]}]})
    objects.append({"name": "Canvas", "children": [{"name": "DialogBox", "children": [{"name": "Panel", "children": panel}]}]})
    objects += environment(level)
    body = ",\n".join("    " + dump(o, 4) for o in objects)
    return '{\n  "include": "LevelBase",\n  "objects": [\n' + body + "\n  ]\n}\n"


def level_texts(levels):
    return {CONTENT / "scenes" / f"Level{n:03d}.json": level_scene(d) for n, d in sorted(levels.items())}


# ---- chapter maps -------------------------------------------------------------------

def map_text(text, chapter):
    """The first chapter's map (either form) for `chapter`: its levels, names and looks."""
    looks = MAPS[chapter]
    offset = 25 * (chapter - 1)
    text = re.sub(r'"Level(\d{3})"', lambda m: f'"Level{int(m.group(1)) + offset:03d}"', text)
    text = re.sub(r'"level": (\d+)', lambda m: f'"level": {int(m.group(1)) + offset}', text)
    text = re.sub(r'"operation": "StartLevel", "argument": (\d+)',
                  lambda m: f'"operation": "StartLevel", "argument": {int(m.group(1)) + offset}', text)
    text = re.sub(r'"text": "(\d+)"', lambda m: f'"text": "{int(m.group(1)) + offset}"', text)
    text = text.replace('"Chapter 1"', f'"Chapter {chapter}"')
    text = text.replace('"Green Meadows"', f'"{looks["name"]}"')
    text = text.replace('"Levels-Chapter-01', f'"Levels-Chapter-{chapter:02d}')
    text = text.replace('"chapter01": true', f'"chapter{chapter:02d}": true')
    for old in ("Grass", "MapHill", "MapRoof", "MapFlag"):
        text = text.replace(f'"material": "{old}"', f'"material": "{looks[old]}"')
    for old in ("MapTree", "MapBush", "MapRock"):
        text = text.replace(f'"template": "{old}"', f'"template": "{looks[old]}"')
    top, horizon, ambient, ground, fog = looks["sky"]
    text = re.sub(r'"skyTop": "#\w+", "skyHorizon": "#\w+", "skyBottom": "#\w+", "ambientSky": "#\w+", "ambientGround": "#\w+", "fog": true, "fogColor": "#\w+"',
                  f'"skyTop": "{top}", "skyHorizon": "{horizon}", "skyBottom": "{horizon}", "ambientSky": "{ambient}", '
                  f'"ambientGround": "{ground}", "fog": true, "fogColor": "{fog}"', text)
    return text


def map_texts():
    texts = {}
    for form in ("", "-List"):
        first = (CONTENT / "scenes" / f"Levels-Chapter-01{form}.json").read_text()
        for chapter in MAPS:
            texts[CONTENT / "scenes" / f"Levels-Chapter-{chapter:02d}{form}.json"] = map_text(first, chapter)
    return texts


BOMBS = {"TrapBomb", "TimedBomb", "IceMine", "EmberMine", "FuseBomb", "RuneMine", "DrakeBomb"}
CLEARANCE = 1.35  # what the bot keeps between a flight and a bomb, and a little more


def blocked_foes(design):
    """Foes that cannot be hit in a straight line without passing by a bomb."""
    out = []
    for foe in design["foes"]:
        fx, fz = foe["x"] + foe.get("circle", (0, 0))[0], foe["z"]
        for bomb in (h for h in design["hazards"] if h["kind"] in BOMBS):
            bx, bz = bomb["x"], bomb["z"]
            length2 = fx * fx + fz * fz
            t = max(0.0, min(1.0, (bx * fx + bz * fz) / length2))
            gap = math.hypot(bx - fx * t, bz - fz * t)
            if gap < CLEARANCE and t < 1.0:
                out.append(f"{foe.get('name', foe['kind'])} at {fx} {fz} (bomb at {bx} {bz}, {gap:.2f} off the line)")
    return out


KEGS = {"ExplosiveCrate": 5, "FrostKeg": 4.5, "LavaKeg": 6, "DragonKeg": 5.5}


def bombs_in_blasts(design):
    """Bombs within a keg's blast: the keg would end the level for the player."""
    out = []
    for keg in (h for h in design["hazards"] if h["kind"] in KEGS):
        for bomb in (h for h in design["hazards"] if h["kind"] in BOMBS):
            if math.hypot(keg["x"] - bomb["x"], keg["z"] - bomb["z"]) < KEGS[keg["kind"]] + 0.6:
                out.append(f"{keg['kind']} at {keg['x']} {keg['z']} reaches the bomb at {bomb['x']} {bomb['z']}")
    return out


def check_recipes(levels):
    seen = {}
    for n, design in sorted(levels.items()):
        key = recipe(design)
        if key in seen:
            sys.exit(f"{TABLE}: levels {seen[key]} and {n} share one recipe")
        seen[key] = n


def main():
    levels = parse_table(TABLE.read_text())
    check_recipes(levels)
    for n, design in sorted(levels.items()):
        for line in blocked_foes(design):
            print(f"level {n}: a throw at {line}")
        for line in bombs_in_blasts(design):
            print(f"level {n}: the {line}")
    texts = {}
    texts.update(variant_texts())
    texts[CONTENT / "materials.json"] = materials_text()
    texts.update(level_texts(levels))
    texts.update(map_texts())
    if "--check" in sys.argv:
        stale = [p for p, t in texts.items() if not p.exists() or p.read_text() != t]
        for p in stale:
            print(f"{p.relative_to(ROOT)} differs from the design table")
        sys.exit(1 if stale else 0)
    for path, text in texts.items():
        if not path.exists() or path.read_text() != text:
            path.write_text(text)
    print(f"{len(levels)} levels, {len(VARIANTS)} templates, {2 * len(MAPS)} maps")


if __name__ == "__main__":
    main()
