"""Rows for trying the spawn group editor (the main demo already holds the placeholder NPC 21005): a group without spawn points, spawn points
whose group row is missing, a group with several spawn points at fractional positions, a group used in two zones."""


def add(emit, demo):
    oasis = [r["id"] for r in demo.npcs if r["id"] != 21005][:3]
    groups = [(95001, "oasis_demo_no_points"), (95002, "oasis_demo_fractions"), (95003, "oasis_demo_two_zones")]
    emit("spawngroup", ["id", "name", "delay"], [(g, n, 45000) for g, n in groups])
    emit("spawnentry", ["spawngroupID", "npcID", "chance"],
         [(95001, oasis[0], 100), (95002, oasis[0], 60), (95002, oasis[1], 40), (95003, oasis[2], 100),
          (95004, oasis[1], 100)])
    emit("spawn2", ["id", "spawngroupID", "zone", "version", "x", "y", "z", "heading", "respawntime"],
         [(95101, 95002, "oasis", 0, 10.75, -20.5, 3.25, 127.5, 640),
          (95102, 95002, "oasis", 0, -2.5, 44.125, 0.5, 64.25, 640),
          (95103, 95002, "oasis", 0, 101.3, 12.6, -4.4, 200.1, 1200),
          (95104, 95003, "oasis", 0, 5, 5, 5, 0, 360),
          (95105, 95003, "butcher", 0, 7, 7, 7, 0, 360),
          (95106, 95004, "oasis", 0, 9, 9, 9, 0, 360)])  # group 95004 has no spawngroup row
