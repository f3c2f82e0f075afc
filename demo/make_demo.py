#!/usr/bin/env python3
"""Prints the demo game database as SQL, to load after tests/db/schema.sql:
    python3 demo/make_demo.py | mariadb DBNAME
The data is made up and the same on every run. Item, spell and race names come from resources/."""
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sqlgen import NPC_COLUMNS, inserts, npc_row  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
rng = random.Random(1999)
out = []


def emit(table, columns, rows):
    out.extend(inserts(table, columns, rows))


def read_items(path):
    """Item reader for the resource files: comma or line end ends an item; quotes may hold commas."""
    items = []
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            cur, quoted, i = "", False, 0
            fields = []
            while i < len(line):
                ch = line[i]
                if ch == '"':
                    quoted = not quoted
                elif ch == "," and not quoted:
                    fields.append(cur.strip())
                    cur = ""
                else:
                    cur += ch
                i += 1
            fields.append(cur.strip())
            items.extend(fields)
    return items


# ------------------------------------------------------------------ reference data
keys = read_items(os.path.join(RES, "keys.txt"))
race_ids = {keys[1 + 2 * k + 1]: int(keys[1 + 2 * k]) for k in range(635)}

spells = []
with open(os.path.join(RES, "spells.txt"), encoding="latin-1") as f:
    for line in f:
        parts = line.rstrip("\r\n").split("^")
        spells.append((int(parts[0]), parts[1]))
spell_by_name = {n: i for i, n in spells}

drops = read_items(os.path.join(RES, "special_drops.txt"))
drop_groups, pos = [], 0
for _ in range(12):
    caption, count = drops[pos], int(drops[pos + 1])
    names = [drops[pos + 2 + 2 * k] for k in range(count)]
    drop_groups.append((caption, names))
    pos += 2 + 2 * count

# ------------------------------------------------------------------ zones
ZONES = [  # zoneidnumber, short name, long name, level range, creatures
    (2, "qeynos2", "North Qeynos", (1, 12), ["Rat", "Bat", "Snake", "Qeynos Citizen"]),
    (21, "kithicor", "Kithicor Forest", (10, 35), ["Wolf", "Bear", "Skeleton", "Zombie", "Ghoul", "Spider"]),
    (37, "oasis", "Oasis of Marr", (12, 30), ["Sand Giant", "Scorpion", "Lizard Man", "Shark", "Orc", "Vulture"]),
    (54, "gfaydark", "Greater Faydark", (1, 15), ["Orc", "Wisp", "Fairy", "Brownie", "Bat", "Spider"]),
    (68, "butcher", "Butcherblock Mountains", (4, 25), ["Goblin", "Aviak", "Wolf", "Kobold", "Bear", "Griffin"]),
]
EXTRA_ZONES = [(9, "freportw", "West Freeport"), (24, "erudnext", "Erudin"), (25, "nektulos", "Nektulos Forest"),
               (36, "befallen", "Befallen"), (40, "neriaka", "Neriak Foreign Quarter")]
zone_rows = []
for zid, short, long_name, _lv, _c in ZONES:
    zone_rows.append((short, long_name, zid, 0, rng.uniform(-200, 200), rng.uniform(-200, 200), 5.0))
for zid, short, long_name in EXTRA_ZONES:
    zone_rows.append((short, long_name, zid, 0, 0.0, 0.0, 0.0))
emit("zone", ["short_name", "long_name", "zoneidnumber", "version", "safe_x", "safe_y", "safe_z"], zone_rows)

# ------------------------------------------------------------------ items
CLASSES_ALL = 65535
RACES_ALL = 65535
items = []  # dict rows
item_ids = {}


def add_item(name, **kw):
    iid = 1001 + len(items)
    row = {"id": iid, "Name": name, "classes": CLASSES_ALL, "races": RACES_ALL, "slots": 0, "deity": 0,
           "itemtype": 11, "itemclass": 0, "magic": 0, "nodrop": 1, "loregroup": 0, "weight": 10,
           "size": 2, "price": 10, "idfile": "IT63", "icon": 500 + len(items) % 300}
    row.update(kw)
    items.append(row)
    item_ids[name] = iid
    return iid


ARMOUR_SLOTS = {"Cap": 4, "Coif": 4, "Helm": 4, "Sleeves": 128, "Vambraces": 128, "Shirt": 131072,
                "Tunic": 131072, "Breastplate": 131072, "Gloves": 4096, "Gauntlets": 4096, "Pants": 262144,
                "Leggings": 262144, "Greaves": 262144, "Boots": 524288, "Wristband": 1536, "Bracer": 1536,
                "Cape": 256, "Belt": 1048576, "Mask": 8}
MATERIAL_AC = {"Cloth": 1, "Leather": 3, "Chain": 5, "Plate": 8, "Bronze": 6, "Rusty": 0, "Banded": 7,
               "Silk": 2, "Scale": 6}
WEAPONS = {"Dagger": (2, 4, 20), "Short Sword": (0, 5, 24), "Long Sword": (0, 8, 30), "Mace": (3, 7, 32),
           "Axe": (0, 8, 32), "Spear": (2, 9, 36), "Two Handed Sword": (1, 14, 45), "Halberd": (4, 15, 48),
           "Scythe": (1, 13, 44), "Morning Star": (3, 10, 38), "Warhammer": (4, 16, 50), "Staff": (4, 9, 40),
           "Bow": (5, 7, 40), "Throwing Knife": (7, 3, 20)}


def armour(material, piece):
    slot = ARMOUR_SLOTS.get(piece, 131072)
    ac = MATERIAL_AC.get(material, 4) * (2 if slot == 131072 else 1)
    return add_item("%s %s" % (material, piece), itemtype=10, slots=slot, ac=ac,
                    weight=5 + ac * 3, price=ac * 40 + 5, material=1, nodrop=1)


def weapon(material, kind):
    itype, dmg, delay = WEAPONS[kind]
    bonus = {"Rusty": -2, "Bronze": 0, "Iron": 1, "Steel": 3, "Fine Steel": 4, "Mithril": 6}.get(material, 0)
    return add_item("%s %s" % (material, kind), itemtype=itype, slots=24576, damage=max(1, dmg + bonus),
                    delay=delay, weight=40 + dmg * 5, price=100 + dmg * 50, idfile="IT%d" % (1 + len(items) % 200),
                    reclevel=0)


# the quick-link groups name items that must exist; group order decides the first ids (1001 = Cloth Cap)
for caption, names in drop_groups:
    for n in names:
        if n in item_ids:
            continue
        first = n.split(" ")[0]
        rest = n[len(first) + 1:]
        if caption.endswith("Weapons") and rest in WEAPONS:
            weapon(first, rest)
        elif caption.endswith("Items") or caption.endswith("Armor"):
            armour(first, rest)
        elif caption == "Gems":
            add_item(n, itemtype=11, weight=1, size=0, price=rng.choice((50, 100, 500, 2000, 10000)))
        elif caption == "Potions":
            add_item(n, itemtype=21, weight=2, size=1, price=80, maxcharges=1,
                     clickeffect=spell_by_name.get("Minor Healing", 200), clicklevel=1)
        elif caption == "Jewelry":
            slot = 98304 if "Ring" in n else 18 if "Earring" in n else 32 if "Necklace" in n else 1536 if "Bracelet" in n else 4
            add_item(n, itemtype=29, slots=slot, magic=1, aint=rng.randint(0, 5), awis=rng.randint(0, 5),
                     hp=rng.choice((0, 10, 25)), mana=rng.choice((0, 10, 25)), price=500, weight=1, size=0)
        elif caption == "Food and Drink":
            add_item(n, itemtype=15 if any(w in n for w in ("Flask", "Milk", "Ale")) else 14, weight=3, price=4,
                     stacksize=20)
        elif caption == "Bags":
            add_item(n, itemclass=1, itemtype=11, bagsize=rng.randint(1, 4), bagslots=rng.choice((4, 6, 8, 10)),
                     bagwr=rng.choice((0, 25, 50)), bagtype=rng.choice((0, 5, 9)), weight=10, size=3, price=250)
        elif caption == "Scrolls":
            spell = spell_by_name.get(n.split(": ", 1)[1], 1)
            add_item(n, itemtype=20, scrolleffect=spell, scrolllevel=1, weight=1, size=1, price=30)
        else:
            add_item(n)

for material in ("Iron", "Steel", "Fine Steel", "Mithril"):
    for kind in WEAPONS:
        weapon(material, kind)
for material in ("Banded", "Silk", "Scale", "Bronze"):
    for piece in ("Helm", "Sleeves", "Tunic", "Gloves", "Leggings", "Boots", "Bracer", "Cape", "Belt"):
        armour(material, piece)
add_item("Round Shield", itemtype=8, slots=16384, ac=6, weight=60, price=400)
add_item("Kite Shield", itemtype=8, slots=16384, ac=9, weight=80, price=900)
add_item("Tower Shield", itemtype=8, slots=16384, ac=12, weight=120, price=2000)
ADJ = ["Glowing", "Runed", "Ancient", "Shadowed", "Blessed", "Cursed", "Frozen", "Burning", "Jagged", "Gilded"]
NOUN = ["Blade", "Amulet", "Band", "Cloak", "Orb", "Idol", "Mask", "Mantle", "Talisman", "Wand", "Girdle", "Torc"]
for a in ADJ:
    for n in NOUN:
        if rng.random() < 0.7:
            slot = rng.choice((4, 32, 256, 98304, 1048576, 8192, 24576))
            extra = {}
            if rng.random() < 0.3:
                extra = {"worneffect": rng.choice(spells)[0], "wornlevel": rng.randint(0, 50)}
            if rng.random() < 0.2:
                extra.update({"proceffect": rng.choice(spells)[0], "proclevel": rng.randint(1, 60)})
            if rng.random() < 0.15:
                extra.update({"banedmgamt": rng.randint(5, 20), "banedmgbody": rng.choice((3, 4, 21, 26))})
            if rng.random() < 0.1:
                extra.update({"banedmgraceamt": rng.randint(5, 20), "banedmgrace": rng.randint(1, 360)})
            itype = 0 if n == "Blade" else 29
            add_item("%s %s" % (a, n), itemtype=itype, slots=slot, magic=1,
                     nodrop=0 if rng.random() < 0.3 else 1, loregroup=rng.choice((-1, 0, 0, 1)),
                     classes=rng.choice((CLASSES_ALL, 1, 3, 4098, 8192 | 4096 | 2048)),
                     races=rng.choice((RACES_ALL, 1, 255, 4096)), deity=rng.choice((0, 0, 131071, 65537)),
                     ac=rng.randint(0, 15), hp=rng.randint(0, 60), mana=rng.randint(0, 60),
                     astr=rng.randint(0, 12), asta=rng.randint(0, 12), aagi=rng.randint(0, 12),
                     adex=rng.randint(0, 12), aint=rng.randint(0, 60), awis=rng.randint(0, 60),
                     acha=rng.randint(0, 12), mr=rng.randint(0, 10), fr=rng.randint(0, 10), cr=rng.randint(0, 10),
                     dr=rng.randint(0, 10), pr=rng.randint(0, 10), haste=rng.choice((0, 0, 21, 36)),
                     damage=rng.randint(8, 20) if itype == 0 else 0, delay=28 if itype == 0 else 0,
                     elemdmgtype=rng.choice((0, 2, 3)) if itype == 0 else 0,
                     elemdmgamt=rng.randint(2, 9) if itype == 0 else 0, reqlevel=rng.choice((0, 0, 30, 45)),
                     reclevel=rng.choice((0, 20, 35)), augslot1type=rng.choice((0, 7)), weight=rng.randint(1, 40),
                     size=rng.randint(0, 3), price=rng.randint(1000, 90000), **extra)
item_cols = sorted({c for r in items for c in r}, key=lambda c: (c != "id", c != "Name", c))
emit("items", item_cols, [[r.get(c, -1 if c.endswith("effect") else 0) for c in item_cols] for r in items])
armour_weapon_ids = [r["id"] for r in items if r["itemtype"] in (0, 1, 2, 3, 4, 8, 10)]
all_item_ids = [r["id"] for r in items]

# ------------------------------------------------------------------ spells and spell lists
emit("spells_new", ["id", "name", "mana", "cast_time", "range"],
     [(i, n, 10 + (i * 13) % 300, 1500 + (i % 10) * 250, 100 + (i % 5) * 50) for i, n in spells])
SPELL_LISTS = [(1, "Cleric", 2), (2, "Wizard", 12), (3, "Necromancer", 11), (4, "Shaman", 10),
               (5, "Druid", 6), (6, "Magician", 13), (7, "Enchanter", 14), (8, "Shadow Knight", 5),
               (9, "Paladin", 3), (10, "Ranger", 4), (11, "Beastlord", 15), (12, "Goblin Shaman", 10)]
list_rows, entry_rows = [], []
for lid, name, _cls in SPELL_LISTS:
    list_rows.append((lid, "%s Spells" % name, 0, -1, 3) + (-1, 0, -1, 0) + (0,) * 12)
    for sid in rng.sample([s for s, _n in spells], rng.randint(4, 10)):
        lo = rng.randint(1, 50)
        entry_rows.append((len(entry_rows) + 1, lid, sid, rng.choice((1, 2, 4, 8, 16, 32, 128, 256)), lo,
                           min(255, lo + rng.randint(5, 40)), rng.choice((-1, 10, 40)), rng.choice((-1, 12000)),
                           rng.randint(0, 5), None if rng.random() < 0.3 else rng.choice((0, -50, 20)), 0, 0))
spell_list_cols = ["id", "name", "parent_list", "attack_proc", "proc_chance", "range_proc", "rproc_chance",
                   "defensive_proc", "dproc_chance", "fail_recast", "engaged_no_sp_recast_min",
                   "engaged_no_sp_recast_max", "engaged_b_self_chance", "engaged_b_other_chance", "engaged_d_chance",
                   "pursue_no_sp_recast_min", "pursue_no_sp_recast_max", "pursue_d_chance", "idle_no_sp_recast_min",
                   "idle_no_sp_recast_max", "idle_b_chance"]
emit("npc_spells", spell_list_cols, list_rows)
emit("npc_spells_entries", ["id", "npc_spells_id", "spellid", "type", "minlevel", "maxlevel", "manacost",
                            "recast_delay", "priority", "resist_adjust", "min_hp", "max_hp"], entry_rows)
spell_list_for_class = {cls: lid for lid, _n, cls in SPELL_LISTS}

# ------------------------------------------------------------------ loot
lootdrops, lootdrop_entries, loottables, loottable_entries = [], [], [], []


def make_lootdrop(tag, pool):
    did = len(lootdrops) + 1
    lootdrops.append((did, "%s_drop_%d" % (tag, did)))
    picked = rng.sample(pool, min(len(pool), rng.randint(2, 6)))
    for iid in picked:
        lootdrop_entries.append((did, iid, 1, 1 if rng.random() < 0.4 else 0, float(rng.choice((5, 10, 12.5, 25, 50))),
                                 0.0, 0, 0, 1, 0, 0))
    return did


def make_loottable(name):
    tid = len(loottables) + 1
    loottables.append((tid, name, rng.randint(0, 50), rng.randint(60, 900), 0))
    for _ in range(rng.randint(1, 3)):
        did = make_lootdrop(name.split("_")[0], all_item_ids if rng.random() < 0.3 else armour_weapon_ids)
        loottable_entries.append((tid, did, 1, rng.choice((0, 1, 2)), rng.choice((0, 1)),
                                  float(rng.choice((100, 100, 75, 50, 25)))))
    return tid


# ------------------------------------------------------------------ NPCs, merchants, spawns, grids
NAME_A = ["Al", "Bel", "Cor", "Dar", "El", "Fen", "Gar", "Hal", "Is", "Jor", "Kel", "Lor", "Mar", "Nor", "Os",
          "Per", "Quin", "Ros", "Sil", "Tor", "Ul", "Var", "Wen", "Yor", "Zan"]
NAME_B = ["ador", "aric", "anna", "ek", "eth", "ia", "in", "ira", "on", "or", "os", "ren", "ric", "tha", "wyn"]
LAST = ["Ironfist", "Brightwater", "Stonehand", "Swiftfoot", "Ashgrove", "Blackmoor", "Thornwood", "Goldleaf",
        "Deepdelver", "Stormcaller", "Nightbloom", "Redmane"]
CASTER_CLASSES = [2, 6, 10, 11, 12, 13, 14]


def person_name():
    return rng.choice(NAME_A) + rng.choice(NAME_B)


npcs, spawngroups, spawnentries, spawn2, grids, grid_entries, merchant_rows = [], [], [], [], [], [], []
merchant_next = 1
group_names = set()
creature_tables = {}

for zid, short, long_name, (lo, hi), creatures in ZONES:
    base = zid * 1000
    zone_npcs = []
    # creatures: a few level variants of each kind
    n = 0
    for creature in creatures:
        race = race_ids.get(creature, 1)
        for _ in range(rng.randint(7, 11)):
            n += 1
            level = rng.randint(lo, hi)
            article = "an" if creature[0] in "AEIOU" else "a"
            adjective = rng.choice(("", "", "young ", "large ", "diseased ", "elder ", "frenzied "))
            name = ("%s %s%s" % (article if not adjective else ("an" if adjective[0] in "aeiou" else "a"),
                                 adjective, creature.lower())).replace(" ", "_")
            key = (short, creature)
            if key not in creature_tables:
                creature_tables[key] = make_loottable("%s_%s" % (short, creature.lower().replace(" ", "_")))
            lt = 0 if rng.random() < 0.05 else creature_tables[key]
            cls = rng.choice(CASTER_CLASSES) if rng.random() < 0.15 else 1
            bodytype = 3 if creature in ("Skeleton", "Zombie", "Ghoul") else 21 if creature in (
                "Wolf", "Bear", "Rat", "Bat", "Snake", "Scorpion", "Spider", "Shark", "Vulture", "Griffin") else 1
            zone_npcs.append(npc_row(rng, base + n, name, None, level, race, cls, loottable_id=lt,
                                     npc_spells_id=spell_list_for_class.get(cls, 0), bodytype=bodytype))
    # named NPCs, guards, merchants and a banker
    for role in ["named"] * 6 + ["guard"] * 4 + ["merchant"] * 4 + ["banker"]:
        n += 1
        first = person_name()
        race = rng.choice(range(1, 13))
        level = rng.randint(hi, hi + 15) if role in ("named", "guard") else rng.randint(10, 40)
        if role == "merchant":
            cls, name, last = 41, "%s_%s" % (rng.choice(("Merchant", "Trader", "Vendor")), first), rng.choice(LAST)
        elif role == "banker":
            cls, name, last = 40, "Banker_%s" % first, "the Banker"
        elif role == "guard":
            cls, name, last = 1, "Guard_%s" % first, ""
        else:
            cls, name, last = rng.choice([1, 3, 4, 5, 9] + CASTER_CLASSES), first, rng.choice(LAST)
        mid = 0
        if cls == 41:
            mid = merchant_next
            merchant_next += 1
        lt = make_loottable("%s_%s" % (short, name.lower())) if role == "named" else 0
        zone_npcs.append(npc_row(rng, base + n, name, last, level, race, cls, loottable_id=lt, merchant_id=mid,
                                 npc_spells_id=spell_list_for_class.get(cls, 0), gender=rng.choice((0, 1))))
    npcs.extend(zone_npcs)

    # path grids
    zone_grids = []
    for gid in range(1, rng.randint(5, 9)):
        grids.append((gid, zid, rng.choice((0, 1, 2, 3)), rng.choice((0, 1, 2))))
        x, y = rng.uniform(-1500, 1500), rng.uniform(-1500, 1500)
        for num in range(1, rng.randint(4, 9)):
            x += rng.uniform(-150, 150)
            y += rng.uniform(-150, 150)
            grid_entries.append((gid, zid, num, round(x, 2), round(y, 2), round(rng.uniform(-20, 40), 2),
                                 round(rng.uniform(0, 255), 1), rng.choice((0, 0, 10, 30)), 0))
        zone_grids.append(gid)

    # spawn groups: one to three NPCs each, one or two spawn points, a few in version 1
    pool = list(zone_npcs)
    rng.shuffle(pool)
    k = 0
    while pool:
        take = [pool.pop() for _ in range(min(len(pool), rng.choice((1, 1, 2, 3))))]
        k += 1
        gname = "%s_%s_%03d" % (short, take[0]["name"].lower()[:24], k)
        group_names.add(gname)
        sg = 1000 + len(spawngroups) + 1
        spawngroups.append((sg, gname, 0, 0.0, 0.0, 0.0, 0.0, 0.0, rng.choice((45000, 45000, 90000, 0))))
        chances = [100 // len(take)] * len(take)
        chances[0] += 100 - sum(chances)
        for npc, ch in zip(take, chances):
            spawnentries.append((sg, npc["id"], ch))
        versions = [0] + ([1] if rng.random() < 0.15 else [])
        for version in versions:
            for _ in range(rng.choice((1, 1, 2))):
                spawn2.append((len(spawn2) + 1, sg, short, version, round(rng.uniform(-2000, 2000), 2),
                               round(rng.uniform(-2000, 2000), 2), round(rng.uniform(-30, 60), 2),
                               round(rng.uniform(0, 255), 1), rng.choice((360, 640, 1200, 2400)),
                               rng.choice((0, 0, 60)), rng.choice([0, 0, 0] + zone_grids), 0, 0, 1, 1))

# 2051 is the tint tool's sample NPC: a guard wearing tint set 1
for r in npcs:
    if r["id"] == 2051:
        r.update({"armortint_id": 1, "name": "Guard_Helmsworth", "lastname": "", "class": 1, "merchant_id": 0})
emit("npc_types", NPC_COLUMNS, [[r[c] for c in NPC_COLUMNS] for r in npcs])

# merchants: sell lists with consecutive slots; list 1000 for the new-NPC maker's merchants
merchant_ids = [r["merchant_id"] for r in npcs if r["merchant_id"]]
for mid in merchant_ids[:-1] + [1000]:
    for slot, iid in enumerate(rng.sample(all_item_ids, rng.randint(5, 25)), start=1):
        merchant_rows.append((mid, slot, iid))
# the last merchant's own list is left empty: the merchant editor repairs such lists on load
emit("merchantlist", ["merchantid", "slot", "item"], merchant_rows)

# loot table 75 is what new NPCs start with
while len(loottables) < 75:
    make_loottable("common_%d" % (len(loottables) + 1))
emit("loottable", ["id", "name", "mincash", "maxcash", "avgcoin"], loottables)
emit("loottable_entries", ["loottable_id", "lootdrop_id", "multiplier", "droplimit", "mindrop", "probability"],
     loottable_entries)
emit("lootdrop", ["id", "name"], lootdrops)
emit("lootdrop_entries", ["lootdrop_id", "item_id", "item_charges", "equip_item", "chance", "disabled_chance",
                          "trivial_min_level", "trivial_max_level", "multiplier", "npc_min_level", "npc_max_level"],
     lootdrop_entries)

emit("spawngroup", ["id", "name", "spawn_limit", "dist", "max_x", "min_x", "max_y", "min_y", "delay"], spawngroups)
emit("spawnentry", ["spawngroupID", "npcID", "chance"], spawnentries)
emit("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime", "variance",
                "pathgrid", "_condition", "cond_value", "enabled", "animation"], spawn2)
emit("grid", ["id", "zoneid", "type", "type2"], grids)
emit("grid_entries", ["gridid", "zoneid", "number", "x", "y", "z", "heading", "pause", "centerpoint"], grid_entries)

# ------------------------------------------------------------------ tints, settings, accounts
tint_cols = ["id", "tint_set_name"] + ["%s%s" % (c, s) for s in ("1h", "2c", "3a", "4b", "5g", "6l", "7f", "8x", "9x")
                                       for c in ("red", "grn", "blu")]
tints = []
for tid, name, (r, g, b) in [(1, "Qeynos Guard Blue", (30, 60, 200)), (2, "Freeport Militia Red", (190, 20, 20)),
                             (3, "Forest Green", (30, 140, 40)), (4, "Royal Gold", (220, 180, 40))]:
    tints.append([tid, name] + [max(0, min(255, v + rng.randint(-20, 20))) for _ in range(9) for v in (r, g, b)])
emit("npc_types_tint", tint_cols, tints)

emit("variables", ["varname", "value", "information"],
     [("DBVersion", "2024_06_quorvane_demo", "Version of the demo database"),
      ("MOTD", "Welcome to the demo server!", "Message of the day"),
      ("ServerType", "0", "0 normal, 1 PvP")])
emit("rule_values", ["ruleset_id", "rule_name", "rule_value", "notes"],
     [(0, "Character:ExpMultiplier", "0.65", "Experience multiplier"),
      (1, "Character:ExpMultiplier", "0.65", "Experience multiplier"),
      (0, "Character:MaxLevel", "65", None), (0, "Zone:MinOfflineTime", "600", None),
      (0, "NPC:MinorNPCCorpseDecayTime", "450000", None)])

emit("account", ["id", "name", "charname", "status", "lsaccount_id", "time_creation"],
     [(1, "demoadmin", "Avelina", 250, 1, 1700000000), (2, "player_one", "Thorgrim", 0, 2, 1700100000),
      (3, "player_two", "Silwen", 0, 3, 1700200000)])
emit("character_", ["id", "account_id", "name", "level", "class", "race", "zonename", "x", "y", "z"],
     [(1, 1, "Avelina", 60, 2, 5, "qeynos2", 10.0, 20.0, 3.0), (2, 2, "Thorgrim", 24, 1, 8, "butcher", -400.5, 1200.0, 4.0),
      (3, 3, "Silwen", 12, 6, 4, "gfaydark", 300.0, -50.0, 0.0)])
emit("inventory", ["charid", "slotid", "itemid", "charges"],
     [(c, s, rng.choice(all_item_ids), 1) for c in (1, 2, 3) for s in (1, 2, 13, 17, 22, 23)])
emit("faction_values", ["char_id", "faction_id", "current_value"], [(1, 11, 500), (2, 79, -200), (3, 128, 50)])
emit("guilds", ["id", "name", "leader", "motd"], [(1, "Keepers of the Oasis", 1, "Raid at eight")])
emit("guild_ranks", ["guild_id", "rank", "title", "can_hear", "can_speak", "can_invite"],
     [(1, 0, "Member", 1, 1, 0), (1, 1, "Officer", 1, 1, 1), (1, 2, "Leader", 1, 1, 1)])
emit("guild_members", ["char_id", "guild_id", "rank", "public_note"], [(1, 1, 2, "founder"), (3, 1, 0, "")])
emit("guild_relations", ["guild1", "guild2", "relation"], [(1, 1, 0)])
emit("petitions", ["petid", "charname", "accountname", "petitiontext", "zone", "charlevel"],
     [(1, "Thorgrim", "player_one", "Stuck under the world near the gnoll camp", "butcher", 24)])
emit("player_corpses", ["charid", "charname", "zone_id", "x", "y", "z", "time_of_death"],
     [(2, "Thorgrim's corpse", 68, -500.0, 1100.0, 2.0, "2024-05-01 20:15:00")])
emit("player_corpses_backup", ["id", "charid", "charname", "zone_id", "time_of_death"],
     [(1, 2, "Thorgrim's corpse", 68, "2024-05-01 20:15:00")])
emit("sharedbank", ["acctid", "slotid", "itemid", "charges"], [(1, 2500, all_item_ids[5], 1)])
emit("zone_flags", ["charID", "zoneID"], [(1, 37), (1, 68)])

# ------------------------------------------------------------------ rows of each tool folder
# demo/more_<folder>.py adds the rows its windows need to try them: add(emit, demo) with demo the
# namespace above (zones, npcs, items, ...).
for name in sorted(f[:-3] for f in os.listdir(os.path.dirname(os.path.abspath(__file__)))
                   if f.startswith("more_") and f.endswith(".py")):
    __import__(name).add(emit, sys.modules[__name__])

sys.stdout.write("".join(out))
