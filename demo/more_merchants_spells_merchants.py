"""Rows for trying the merchant editor: a merchant without a list, a list with slot gaps whose rows carry
values the editor does not show, a merchant in two spawn groups of one zone, two merchants of one name, and
two items of one name."""
import random


def add(emit, demo):
    rng = random.Random(4141)
    zone = "qeynos2"
    npcs = [
        demo.npc_row(rng, 2901, "Merchant_Nolist", "Waits for a list", 20, 1, 41, merchant_id=0),
        demo.npc_row(rng, 2902, "Trader_Gappy", "Has gaps", 22, 2, 41, merchant_id=9001),
        demo.npc_row(rng, 2903, "Vendor_Twice", "In two groups", 24, 3, 41, merchant_id=9002),
        demo.npc_row(rng, 2904, "Merchant_Twin", "The first twin", 25, 4, 41, merchant_id=9003),
        demo.npc_row(rng, 2905, "Merchant_Twin", "The second twin", 25, 4, 41, merchant_id=9004),
    ]
    emit("npc_types", demo.NPC_COLUMNS, [[r[c] for c in demo.NPC_COLUMNS] for r in npcs])

    emit("items", ["id", "Name", "price", "weight", "classes", "races"],
         [(29001, "Traveler's Lantern", 120, 20, 65535, 65535), (29002, "Traveler's Lantern", 95, 15, 65535, 65535)])

    ids = demo.all_item_ids
    emit("merchantlist", ["merchantid", "slot", "item", "faction_required", "probability", "level_required"],
         [(9001, 1, ids[0], -50, 40, 0), (9001, 2, ids[1], 0, 100, 10), (9001, 5, ids[2], -200, 75, 0)])
    emit("merchantlist", ["merchantid", "slot", "item"],
         [(9002, 1, 29001), (9002, 2, 29002), (9003, 1, ids[3]), (9004, 1, ids[4]), (9004, 2, ids[5])])

    groups = [(29001, "qeynos2_vendor_twice_a"), (29002, "qeynos2_vendor_twice_b"), (29003, "qeynos2_merchant_twins")]
    emit("spawngroup", ["id", "name"], groups)
    emit("spawnentry", ["spawngroupID", "npcID", "chance"],
         [(29001, 2903, 100), (29002, 2903, 100), (29003, 2904, 50), (29003, 2905, 50), (29003, 2902, 0)])
    emit("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime"],
         [(290001, 29001, zone, 0, 10.0, 20.0, 3.0, 0.0, 640), (290002, 29002, zone, 0, -40.0, 80.0, 3.0, 128.0, 640),
          (290003, 29003, zone, 0, 100.0, -60.0, 3.0, 64.0, 640)])
