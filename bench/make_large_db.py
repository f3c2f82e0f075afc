#!/usr/bin/env python3
"""Prints a large game database for the benchmarks as SQL, to load after tests/db/schema.sql:
    python3 bench/make_large_db.py [NPC_COUNT] | mariadb DBNAME
70,000 NPCs by default, every grid column filled, spread over ten zones through spawn groups
and spawn points, with loot tables and items so the loot panel has something to show, and spells with NPC spell lists."""
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "demo"))
from sqlgen import NPC_COLUMNS, inserts, npc_row  # noqa: E402

count = int(sys.argv[1]) if len(sys.argv) > 1 else 70000
rng = random.Random(7)
w = sys.stdout.write

ZONES = [(2, "qeynos2"), (9, "freportw"), (21, "kithicor"), (24, "erudnext"), (25, "nektulos"),
         (36, "befallen"), (37, "oasis"), (40, "neriaka"), (54, "gfaydark"), (68, "butcher")]
for row in inserts("zone", ["short_name", "long_name", "zoneidnumber"],
                   [(s, s.capitalize(), z) for z, s in ZONES]):
    w(row)

ITEMS = 2000
for row in inserts("items", ["id", "Name", "itemtype", "slots", "ac", "damage", "delay", "hp", "mana", "price"],
                   [(1000 + i, "%s %s" % (rng.choice(("Cloth", "Rusty", "Iron", "Steel", "Runed", "Ancient")),
                                          rng.choice(("Cap", "Dagger", "Sword", "Ring", "Boots", "Cloak", "Shield"))),
                     rng.choice((0, 2, 3, 8, 10, 29)), rng.choice((4, 8192, 131072)), rng.randint(0, 20),
                     rng.randint(0, 20), rng.randint(0, 40), rng.randint(0, 50), rng.randint(0, 50),
                     rng.randint(1, 5000)) for i in range(ITEMS)]):
    w(row)

LOOT = 5000
for row in inserts("loottable", ["id", "name", "mincash", "maxcash"],
                   [(i, "large_loot_%d" % i, rng.randint(0, 50), rng.randint(60, 900)) for i in range(1, LOOT + 1)]):
    w(row)
for row in inserts("lootdrop", ["id", "name"], [(i, "large_drop_%d" % i) for i in range(1, LOOT + 1)]):
    w(row)
for row in inserts("loottable_entries", ["loottable_id", "lootdrop_id", "probability"],
                   [(i, i, 100.0) for i in range(1, LOOT + 1)]):
    w(row)
entries = []
for d in range(1, LOOT + 1):
    for iid in rng.sample(range(1000, 1000 + ITEMS), 4):
        entries.append((d, iid, 1, 0, float(rng.choice((5, 10, 25)))))
for row in inserts("lootdrop_entries", ["lootdrop_id", "item_id", "item_charges", "equip_item", "chance"], entries):
    w(row)

SYL_A = ["a", "ka", "lo", "mir", "tor", "vel", "gra", "shi", "dun", "el", "ro", "zan", "bri", "ul", "fen", "qua"]
SYL_B = ["ren", "dil", "mak", "tha", "gor", "wyn", "sul", "dor", "ix", "ane", "ber", "oth", "ium", "ald"]
CREATURES = ["rat", "wolf", "bear", "skeleton", "orc_pawn", "goblin", "gnoll", "spider", "wisp", "zombie",
             "sand_giant", "scorpion", "lizard_man", "griffin", "kobold", "aviak", "beetle", "bat", "snake", "ghoul"]
ADJ = ["", "young_", "large_", "elder_", "diseased_", "frenzied_", "dark_", "giant_", "feral_", "ancient_"]

def flush(npc_rows, groups, members, points):
    """Writes the NPCs made so far with their spawn group, member and spawn point."""
    tables = (("npc_types", NPC_COLUMNS, npc_rows), ("spawngroup", ["id", "name"], groups),
              ("spawnentry", ["spawngroupID", "npcID", "chance"], members),
              ("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime"], points))
    for table, columns, rows in tables:
        for row in inserts(table, columns, rows):
            w(row)


npc_rows, groups, members, points = [], [], [], []
for k in range(1, count + 1):
    npc_id = 1000 + k
    level = rng.randint(1, 70)
    if rng.random() < 0.2:
        name = (rng.choice(SYL_A) + rng.choice(SYL_B) + rng.choice(SYL_B)).capitalize()
        lastname = rng.choice(("", "the Wise", "Ironhand", "of the Deep", "Stormborn"))
        cls = rng.randint(1, 16)
    else:
        name = "a_" + rng.choice(ADJ) + rng.choice(CREATURES)
        lastname = None
        cls = 1
    r = npc_row(rng, npc_id, name, lastname, level, rng.randint(1, 360), cls,
                loottable_id=rng.randint(1, LOOT) if rng.random() < 0.9 else 0,
                merchant_id=0, npc_spells_id=0, version=0 if rng.random() < 0.95 else 1)
    npc_rows.append([r[c] for c in NPC_COLUMNS])
    zid, short = ZONES[k % len(ZONES)]
    groups.append((k, "%s_%s_%d" % (short, name.lower()[:20], k)))
    members.append((k, npc_id, 100))
    points.append((k, k, short, 0, round(rng.uniform(-3000, 3000), 2), round(rng.uniform(-3000, 3000), 2),
                   round(rng.uniform(-50, 80), 2), round(rng.uniform(0, 255), 1), 640))
    if len(npc_rows) >= 5000:
        flush(npc_rows, groups, members, points)
        npc_rows, groups, members, points = [], [], [], []
flush(npc_rows, groups, members, points)

# Spells and NPC spell lists: 40,000 spells, 5,000 lists of 20 entries each.
SPELLS, LISTS, PER_LIST = 40000, 5000, 20
SPELL_WORDS = ["Heal", "Fire", "Frost", "Root", "Snare", "Ward", "Bolt", "Storm", "Shield", "Blessing", "Curse",
               "Strike", "Light", "Shadow", "Spirit", "Venom"]
for row in inserts("spells_new", ["id", "name", "mana"],
                   [(i, "%s %s %d" % (rng.choice(SPELL_WORDS), rng.choice(SPELL_WORDS).lower(), i), rng.randint(5, 500))
                    for i in range(1, SPELLS + 1)]):
    w(row)
for row in inserts("npc_spells", ["id", "name", "parent_list", "attack_proc", "proc_chance"],
                   [(i, "%s list %d" % (rng.choice(SPELL_WORDS), i), 0, -1, 3) for i in range(1, LISTS + 1)]):
    w(row)
spell_entries = []
for lid in range(1, LISTS + 1):
    for sid in rng.sample(range(1, SPELLS + 1), PER_LIST):
        spell_entries.append((len(spell_entries) + 1, lid, sid, rng.choice((1, 2, 4, 8, 256)), rng.randint(1, 50),
                              rng.randint(51, 70), rng.randint(-1, 200), -1, rng.randint(0, 5), None))
for row in inserts("npc_spells_entries", ["id", "npc_spells_id", "spellid", "type", "minlevel", "maxlevel",
                                          "manacost", "recast_delay", "priority", "resist_adjust"], spell_entries):
    w(row)
w("INSERT INTO variables (varname, value, information) VALUES ('DBVersion', 'large_benchmark', 'database version');\n")
