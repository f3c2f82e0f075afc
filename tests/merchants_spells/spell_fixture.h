/*
 * Puts the main window, the spell list editor and a known set of rows in place for the tests built
 * on it. A test first inserts rows with add_lists or add_spells, then opens the editor, because
 * the window reads the lists as it opens. The remaining helpers turn grid cells or stored rows
 * into strings, so that what is shown and what is stored can be compared as plain lists.
 */
#pragma once

#include "ALL_NPC_SPELL_LIST.h"
#include "MainWindowFixture.h"
#include "Spell_Lists.h"
#include "TestDb.h"
#include "Wiring.h"
#include "spell_finder.h"

#include "ButtonEx.h"

using testdb::exec;
using testdb::rows;
using testdb::scalar;

// The main window wired with the spell list windows, and a small set of spells, lists and entries:
//   list 1 "Cleric Heals": entries 1 (spell 200, resist NULL, min/max hp 10/90), 2 (spell 202), and 3 with
//                          spell 9999, which has no spells_new row;
//   list 2 with a NULL name and no entries.
class SpellFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The hook is set before the base SetUp, so it is already there while the main window is
        // being set up.
        NPC_EDIT::wire_tools = wire_merchants_spells;
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // Cleared so that the hook does not carry over into a later test's window.
        NPC_EDIT::wire_tools = nullptr;
        MainWindowFixture::TearDown();
    }

    static void add_spells()
    {
        exec("INSERT INTO spells_new (id, name) VALUES (200, 'Minor Healing'), (201, 'Light Healing'), "
             "(202, 'Fireball'), (203, 'Greater HEALING'), (204, 'Root'), (205, 'Heal''s \"Best\" 50%_off'), "
             "(206, 'Snare')");
    }
    static void add_lists()
    {
        // Inserts the spells too, so a test calls this or add_spells, not both.
        add_spells();
        exec("INSERT INTO npc_spells (id, name, parent_list, attack_proc, proc_chance) VALUES "
             "(1, 'Cleric Heals', 0, -1, 3), (2, NULL, 5, 10, 20)");
        exec("INSERT INTO npc_spells_entries (id, npc_spells_id, spellid, type, minlevel, maxlevel, manacost, "
             "recast_delay, priority, resist_adjust, min_hp, max_hp) VALUES "
             "(1, 1, 200, 2, 1, 20, 10, -1, 1, NULL, 10, 90), (2, 1, 202, 1, 5, 60, 25, 3000, 2, -10, 0, 0), "
             "(3, 1, 9999, 8, 1, 65, 5, -1, 0, 0, 7, 8)");
    }

    Spell_Lists* open_editor() { return forms::get<Spell_Lists>(); }

    // The editor with list `id` pressed in master_list (its entries loaded).
    Spell_Lists* editor_on_list(int id)
    {
        Spell_Lists* e = open_editor();
        // Grid rows count from 1. If no row has this id, nothing is pressed and the window comes
        // back without that list's entries.
        for (int row = 1; row <= e->master_list->RowCount(); ++row)
            if (e->master_list->CellValue(row, 1).toInt() == id)
                e->master_list->user_press(row, 2);
        return e;
    }

    static QStringList column(const qv::IGrid* g, int col)
    {
        QStringList out;
        for (int row = 1; row <= g->RowCount(); ++row)
            out << g->CellText(row, col);
        return out;
    }
    static QStringList row_texts(const qv::IGrid* g, int row)
    {
        QStringList out;
        for (int col = 1; col <= g->ColCount(); ++col)
            out << g->CellText(row, col);
        return out;
    }
    static QList<QStringList> entries_of(int list)
    {
        return rows("SELECT id, npc_spells_id, spellid, type, minlevel, maxlevel, manacost, recast_delay, priority, "
                    "resist_adjust, min_hp, max_hp FROM npc_spells_entries WHERE npc_spells_id = ? ORDER BY id",
                    {list});
    }
    static QString checksums()
    {
        QStringList out;
        // One row per table, its name and checksum joined as name:checksum. Equal strings before
        // and after an action mean the contents of both tables are the same.
        for (const QStringList& r : rows("CHECKSUM TABLE npc_spells, npc_spells_entries"))
            out << r.join(':');
        return out.join('|');
    }
};
