"""Spell list rows to try the spell list editor on: a healer's list whose name holds "Heal", entries that
keep hit-point limits, and an entry whose spell is not in spells_new (hidden by the editor, kept by its save)."""


def add(emit, demo):
    spell_ids = [sid for sid, _n in demo.spells]
    heals = [sid for sid, name in demo.spells if "heal" in name.lower()][:4] or spell_ids[:4]
    list_id = max(lid for lid, _n, _c in demo.SPELL_LISTS) + 1
    next_entry = len(demo.entry_rows) + 1
    emit("npc_spells", ["id", "name", "parent_list", "attack_proc", "proc_chance"],
         [(list_id, "Temple Heal Priests", 1, -1, 3)])
    rows = []
    for k, sid in enumerate(heals):
        # min_hp / max_hp: cast only while the caster's health is within these percentages
        rows.append((next_entry + k, list_id, sid, 2, 1 + 10 * k, 60, 20, -1, k, None, 10 * k, 80 + k))
    unknown_spell = max(spell_ids) + 1000
    rows.append((next_entry + len(heals), list_id, unknown_spell, 8, 1, 65, 30, -1, 0, 0, 0, 0))
    emit("npc_spells_entries", ["id", "npc_spells_id", "spellid", "type", "minlevel", "maxlevel", "manacost",
                                "recast_delay", "priority", "resist_adjust", "min_hp", "max_hp"], rows)
