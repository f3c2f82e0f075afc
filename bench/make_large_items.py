#!/usr/bin/env python3
"""Prints SQL that turns the items table of a loaded database into one like a real game database's:
about 285 columns (the schema's plus filler integer and short text columns), a unique key on id, an index
on Name and no primary key, filled with 100,000 items with names of realistic length:
    python3 bench/make_large_items.py [ITEM_COUNT] | mariadb DBNAME
Names: about 60% hold " of " (a broad search), about 0.3% "Wyrmfang" (a narrow one). Item 1 carries five
effects with spell ids near 32,000 and race bane damage, for timing the stat sheet."""
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "demo"))
from sqlgen import inserts  # noqa: E402

count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
rng = random.Random(11)
w = sys.stdout.write

FILLER_INTS = 150
FILLER_TEXTS = 40
adds = ["ADD COLUMN filler_i%d int(11) NOT NULL DEFAULT %d" % (i, i * 7) for i in range(FILLER_INTS)]
adds += ["ADD COLUMN filler_t%d varchar(32) NOT NULL DEFAULT 'filler text %d'" % (i, i) for i in range(FILLER_TEXTS)]
w("DELETE FROM items;\n")
w("ALTER TABLE items DROP PRIMARY KEY, ADD UNIQUE KEY ID (id), %s;\n" % ", ".join(adds))

MATERIAL = ["Cloth", "Leather", "Rusty", "Bronze", "Iron", "Steel", "Fine Steel", "Mithril", "Runed", "Ancient",
            "Blackened", "Ornate", "Shimmering", "Gleaming", "Crude", "Polished", "Enchanted", "Ebon"]
PIECE = ["Cap", "Dagger", "Short Sword", "Long Sword", "Ring", "Boots", "Cloak", "Shield", "Bracer", "Gauntlets",
         "Breastplate", "Greaves", "Mace", "Warhammer", "Staff", "Bow", "Earring", "Necklace", "Mask", "Belt"]
SUFFIX = ["the Bear", "the Frozen Wastes", "Flames", "the Deep", "Shadows", "the Ancients", "Storms", "Valor",
          "the Serpent", "Midnight", "the Fallen King", "Thorns", "the Hunt", "Embers", "the Moon"]

rows = []
for i in range(1, count + 1):
    name = "%s %s" % (rng.choice(MATERIAL), rng.choice(PIECE))
    if rng.random() < 0.003:
        name = "Wyrmfang " + name
    if rng.random() < 0.6:
        name += " of " + rng.choice(SUFFIX)
    itemtype = rng.choice((0, 1, 2, 3, 8, 10, 11, 20, 29))
    effects = (32000, 32001, 32002, 32003, 32004) if i == 1 else (-1, -1, -1, -1, -1)
    rows.append((i, name[:64], itemtype, 1 if rng.random() < 0.03 else 0, rng.choice((65535, 1, 3, 4098)),
                 rng.choice((65535, 1, 255)), rng.choice((4, 8192, 131072, 24576)), rng.choice((0, 0, 65537)),
                 rng.randint(0, 30), rng.randint(0, 20), rng.randint(0, 40), rng.randint(0, 300), rng.randint(0, 100),
                 rng.randint(0, 10), rng.randint(1, 90000), rng.randint(1, 100)) + effects +
                ((7, 12) if i == 1 else (0, 0)))
cols = ["id", "Name", "itemtype", "itemclass", "classes", "races", "slots", "deity", "ac", "damage", "delay", "hp",
        "mana", "astr", "price", "weight", "proceffect", "clickeffect", "worneffect", "focuseffect", "scrolleffect",
        "banedmgraceamt", "banedmgrace"]
for statement in inserts("items", cols, rows, batch=2000):
    w(statement)
