"""NPCs at ids 1000 to 1004, so the new-NPC maker's and the copier's default range (1000-99000) starts taken
and its first free id is 1005."""

from sqlgen import NPC_COLUMNS, npc_row


def add(emit, demo):
    rows = []
    for n, (name, level, race, cls) in enumerate([("Training_Dummy", 1, 1, 1), ("Arena_Master", 30, 2, 1),
                                                 ("Wandering_Sage", 20, 3, 12), ("Gate_Warden", 40, 1, 3),
                                                 ("Old_Peddler", 15, 1, 41)]):
        rows.append(npc_row(demo.rng, 1000 + n, name, "Test", level, race, cls,
                            merchant_id=1000 if cls == 41 else 0))
    emit("npc_types", NPC_COLUMNS, [[r[c] for c in NPC_COLUMNS] for r in rows])
