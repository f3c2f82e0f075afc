"""Rows for trying the NPC tools: a zone (befallen) of NPCs of levels 55 to 75 for the level search's range,
one of them, a_shadow_wyrm, alone at level 72 with hp above 32000 (the stat adjuster leaves it as it is),
and three NPCs of version 1 for the filter's "version" pick."""

from sqlgen import NPC_COLUMNS, npc_row

NPCS = [  # name, level, race, class, version
    ("a_death_knight", 55, 1, 5, 0), ("a_death_knight", 55, 1, 5, 0), ("a_ghoulish_fiend", 58, 70, 1, 0),
    ("a_ghoulish_fiend", 60, 70, 1, 1), ("a_bone_golem", 62, 60, 1, 0), ("a_bone_golem", 62, 60, 1, 0),
    ("Lich_Varanthis", 65, 60, 11, 1), ("a_dread_wraith", 68, 60, 11, 0), ("a_dread_wraith", 70, 60, 11, 1),
    ("a_shadow_wyrm", 72, 49, 1, 0), ("Guardian_of_Bones", 75, 60, 1, 0),
]


def add(emit, demo):
    rows, groups, entries, points = [], [], [], []
    for n, (name, level, race, cls, version) in enumerate(NPCS):
        npc_id = 97001 + n
        r = npc_row(demo.rng, npc_id, name, None, level, race, cls, version=version)
        if name == "a_shadow_wyrm":
            r["hp"] = 45000
        rows.append(r)
        groups.append((97101 + n, "befallen_%s_%03d" % (name.lower()[:24], n + 1), 45000))
        entries.append((97101 + n, npc_id, 100))
        points.append((97201 + n, 97101 + n, "befallen", version, 10.0 * n, -5.0 * n, 2.0, 64.0, 1200))
    emit("npc_types", NPC_COLUMNS, [[r[c] for c in NPC_COLUMNS] for r in rows])
    emit("spawngroup", ["id", "name", "delay"], groups)
    emit("spawnentry", ["spawngroupID", "npcID", "chance"], entries)
    emit("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime"], points)
