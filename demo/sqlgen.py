"""Small helpers shared by the demo and benchmark database generators: SQL literals,
multi-row INSERTs, and a full npc_types row with plausible values for a level."""

GRID_COLUMNS = (
    "id name lastname level race class bodytype hp gender texture helmtexture size hp_regen_rate "
    "mana_regen_rate loottable_id merchant_id npc_spells_id npc_faction_id mindmg maxdmg special_abilities "
    "aggroradius face runspeed prim_melee_type sec_melee_type MR CR DR FR PR see_invis see_invis_undead AC "
    "npc_aggro spawn_limit attack_speed findable STR STA DEX AGI _INT WIS CHA isbot see_hide "
    "see_improved_hide trackable ATK Accuracy scalerate maxlevel private_corpse unique_spawn_by_name version "
    "qglobal alt_currency_id npc_spells_effects_id adventure_template_id trap_template attack_count "
    "armortint_id armortint_red armortint_green armortint_blue ammo_idfile ranged_type Corrup PhR "
    "attack_delay Avoidance slow_mitigation underwater isquest emoteid spellscale healscale "
    "no_target_hotkey raid_target").split()

# Columns the editor does not show, filled too so rows look like a live server's.
EXTRA_COLUMNS = "mana walkspeed luclin_hairstyle luclin_haircolor luclin_eyecolor light".split()


def lit(v):
    if v is None:
        return "NULL"
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(round(v, 6))
    s = str(v).replace("\\", "\\\\").replace("'", "\\'")
    return "'" + s + "'"


def inserts(table, columns, rows, batch=500):
    """Yields INSERT statements of up to `batch` rows each."""
    head = "INSERT INTO %s (%s) VALUES\n" % (table, ",".join("`%s`" % c for c in columns))
    for start in range(0, len(rows), batch):
        chunk = rows[start:start + batch]
        yield head + ",\n".join("(" + ",".join(lit(v) for v in r) + ")" for r in chunk) + ";\n"


def npc_row(rng, npc_id, name, lastname, level, race, cls, loottable_id=0, merchant_id=0,
            npc_spells_id=0, bodytype=1, gender=None, version=0):
    """All grid columns (and a few more) for one NPC, as a dict of column -> value."""
    caster = cls in (2, 6, 10, 11, 12, 13, 14)
    hp = max(10, int(level * level * (2.2 if caster else 3.0) + rng.randint(0, level * 10 + 10)))
    mindmg = max(1, level // 2)
    maxdmg = max(4, int(level * 2.1 + rng.randint(0, 6)))
    resist = min(250, level + rng.randint(0, 15))
    stat = 75 + level * 2 + rng.randint(-5, 10)
    named = lastname is not None and lastname != ""
    r = {
        "id": npc_id, "name": name, "lastname": lastname, "level": level, "race": race, "class": cls,
        "bodytype": bodytype, "hp": hp,
        "gender": gender if gender is not None else rng.choice((0, 0, 1, 2)),
        "texture": rng.choice((0, 0, 1, 2, 3)), "helmtexture": rng.choice((0, 0, 1)),
        "size": float(rng.choice((0, 5, 6, 6, 7, 8, 12, 20))),
        "hp_regen_rate": max(1, level // 5), "mana_regen_rate": max(1, level // 8) if caster else 0,
        "loottable_id": loottable_id, "merchant_id": merchant_id, "npc_spells_id": npc_spells_id,
        "npc_faction_id": rng.choice((0, 0, 11, 79, 128, 260)),
        "mindmg": mindmg, "maxdmg": maxdmg,
        "special_abilities": rng.choice(("", "", "1,1^21,1", "13,1^14,1", "3,1,20,0,0,0,0,100,0^4,1", None)),
        "aggroradius": rng.choice((55, 70, 70, 90)), "face": rng.randint(0, 7),
        "runspeed": rng.choice((0.7, 1.25, 1.25, 1.3)),
        "prim_melee_type": rng.choice((28, 28, 1, 3, 36)), "sec_melee_type": 28,
        "MR": resist, "CR": resist, "DR": resist, "FR": resist, "PR": resist,
        "see_invis": 1 if level > 40 else 0, "see_invis_undead": 1 if level > 45 else 0,
        "AC": level * 4 + rng.randint(0, 20), "npc_aggro": 1 if level > 10 else 0,
        "spawn_limit": 0, "attack_speed": 0.0, "findable": 1 if named else 0,
        "STR": stat, "STA": stat, "DEX": stat, "AGI": stat, "_INT": stat + (20 if caster else 0),
        "WIS": stat + (20 if caster else 0), "CHA": stat, "isbot": 0,
        "see_hide": 1 if level > 50 else 0, "see_improved_hide": 0, "trackable": 1,
        "ATK": level * 3, "Accuracy": level * 2, "scalerate": 100, "maxlevel": 0,
        "private_corpse": 0, "unique_spawn_by_name": 1 if named else 0, "version": version,
        "qglobal": 1 if named and rng.random() < 0.2 else 0, "alt_currency_id": 0,
        "npc_spells_effects_id": 0, "adventure_template_id": 0,
        "trap_template": None if rng.random() < 0.1 else 0, "attack_count": -1,
        "armortint_id": 0, "armortint_red": 0, "armortint_green": 0, "armortint_blue": 0,
        "ammo_idfile": "IT10", "ranged_type": 7, "Corrup": resist // 2, "PhR": 0,
        "attack_delay": rng.choice((20, 24, 30, 30, 30)), "Avoidance": 0, "slow_mitigation": 0,
        "underwater": 0, "isquest": 1 if named and rng.random() < 0.3 else 0, "emoteid": 0,
        "spellscale": 100.0, "healscale": 100.0, "no_target_hotkey": 0, "raid_target": 1 if level >= 60 else 0,
        "mana": level * 30 if caster else 0, "walkspeed": 0, "luclin_hairstyle": rng.randint(0, 3),
        "luclin_haircolor": rng.randint(0, 5), "luclin_eyecolor": rng.randint(0, 9), "light": 0,
    }
    return r


NPC_COLUMNS = GRID_COLUMNS + EXTRA_COLUMNS
