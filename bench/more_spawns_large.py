#!/usr/bin/env python3
"""Prints SQL that gives some spawn groups of the large benchmark database several members and spawn points:
every fifth group (ids 1, 6, 11, ...) gets two more members (NPCs of the same zone) and two more spawn points."""
import random
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 70000
ZONES = 10
rng = random.Random(18)
members, points = [], []
next_point = count + 1
for k in range(1, count + 1, 5):
    short_k = k % ZONES
    for extra in (k + ZONES, k + 2 * ZONES):  # NPCs of the same zone
        if extra <= count:
            members.append("(%d,%d,%d)" % (k, 1000 + extra, 25))
    for _ in range(2):
        points.append("(%d,%d,(SELECT zone FROM spawn2 s WHERE s.id=%d),0,%.2f,%.2f,%.2f,%.1f,640)" % (
            next_point, k, k, rng.uniform(-3000, 3000), rng.uniform(-3000, 3000), rng.uniform(-50, 80),
            rng.uniform(0, 255)))
        next_point += 1
for i in range(0, len(members), 1000):
    sys.stdout.write("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES %s;\n" % ",".join(members[i:i + 1000]))
sys.stdout.write("CREATE TEMPORARY TABLE bench_points (id int, spawngroupID int, zone varchar(32), version int, "
                 "x float, y float, z float, heading float, respawntime int);\n")
for i in range(0, len(points), 1000):
    sys.stdout.write("INSERT INTO bench_points VALUES %s;\n" % ",".join(points[i:i + 1000]))
sys.stdout.write("INSERT INTO spawn2 (id, spawngroupID, zone, version, x, y, z, heading, respawntime) "
                 "SELECT * FROM bench_points;\n")
