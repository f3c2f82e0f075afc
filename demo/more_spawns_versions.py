"""Rows for trying the zone version tool: zone mmca with versions 0 and 1, a version-1 group without a spawngroup
row and one without members, and an NPC and a group shared by both versions."""
import random

from sqlgen import NPC_COLUMNS, npc_row


def add(emit, demo):
    rng = random.Random(19)
    emit("zone", ["short_name", "long_name", "zoneidnumber", "version"],
         [("mmca", "Mines of Gloomingdeep (adventure)", 717, 0)])
    names = ["a_mine_guard", "a_kobold_miner", "a_cave_rat", "a_rat_king", "a_slave_driver", "a_shared_warden"]
    npcs = [npc_row(rng, 96001 + i, n, None, 5 + i, 54, 1, version=0 if i < 3 else 1) for i, n in enumerate(names)]
    emit("npc_types", NPC_COLUMNS, [[r[c] for c in NPC_COLUMNS] for r in npcs])
    emit("spawngroup", ["id", "name", "delay"],
         [(96101, "mmca_v0_guards", 45000), (96102, "mmca_v0_rats", 45000), (96103, "mmca_shared", 45000),
          (96104, "mmca_v1_king", 45000), (96105, "mmca_v1_no_members", 45000)])
    emit("spawnentry", ["spawngroupID", "npcID", "chance"],
         [(96101, 96001, 100), (96102, 96002, 50), (96102, 96003, 50), (96103, 96006, 100),
          (96104, 96004, 60), (96104, 96006, 40), (96106, 96005, 100)])  # 96106 has no spawngroup row
    points = [(96101, 0, 10.5, 20.25), (96102, 0, -30.75, 4.5), (96103, 0, 0.5, 0.5),
              (96103, 1, 0.5, 0.5), (96104, 1, 55.25, -12.5), (96105, 1, 5, 5), (96106, 1, 7.75, 7.75)]
    emit("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime"],
         [(96201 + i, g, "mmca", v, x, y, 1.25, 64.5, 640) for i, (g, v, x, y) in enumerate(points)])
