#!/usr/bin/env python3
"""Prints the merchants of the merchant editor benchmark as SQL, to load after bench/make_large_db.py
(whose items 1000..2999 the lists sell):
    python3 bench/make_merchant_db.py | mariadb DBNAME
5,000 class-41 NPCs over 4,000 lists (100 of them without a list), 100,000 merchantlist rows, and 2% of
the lists with gaps in their slots."""
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "demo"))
from sqlgen import NPC_COLUMNS, inserts, npc_row  # noqa: E402

MERCHANTS, LISTS, ROWS_PER_LIST, WITHOUT_LIST, FIRST_ID = 5000, 4000, 25, 100, 900001
rng = random.Random(41)
w = sys.stdout.write

npcs = []
for k in range(MERCHANTS):
    if k < LISTS:
        list_id = k + 1
    elif k < MERCHANTS - WITHOUT_LIST:
        list_id = rng.randint(1, LISTS)
    else:
        list_id = 0
    r = npc_row(rng, FIRST_ID + k, "Merchant_%d" % (k % 3000), "Trader", rng.randint(10, 60), rng.randint(1, 12), 41,
                merchant_id=list_id)
    npcs.append([r[c] for c in NPC_COLUMNS])
for row in inserts("npc_types", NPC_COLUMNS, npcs):
    w(row)

gapped = set(rng.sample(range(1, LISTS + 1), LISTS * 2 // 100))
rows = []
for list_id in range(1, LISTS + 1):
    items = rng.sample(range(1000, 3000), ROWS_PER_LIST)
    slots = sorted(rng.sample(range(1, 2 * ROWS_PER_LIST), ROWS_PER_LIST)) if list_id in gapped else \
        list(range(1, ROWS_PER_LIST + 1))
    rows.extend((list_id, s, i, rng.choice((-100, -100, 0, -50)), rng.choice((100, 100, 50))) for s, i in zip(slots, items))
for row in inserts("merchantlist", ["merchantid", "slot", "item", "faction_required", "probability"], rows):
    w(row)
