/*
 * Builds a small spawn database with deliberate gaps and gives tests short ways to drive the spawn
 * editor. find() types an NPC and a zone and clicks FIND, and show_group_10() goes on to select a
 * group, so that a test can start from filled grids. column() reads back what the window lists,
 * while rows() and checksums() read what the tables hold.
 */
#pragma once

#include "Connection.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "ModuleFixture.h"
#include "Spawn_Editor.h"

#include <QCoreApplication>
#include <QEvent>

// Zones "oasis" and "oasis2"; NPC 1234 in groups of both zones; group 12 with two gnolls; group 13 without
// spawn points; group 14 whose only member has no NPC row; spawn point 150 of group 15, which has no group row.
class SpawnFixture : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Static, so a selection made by an earlier test would otherwise still be there.
        Spawn_Editor::selected_spawngroup = 0;
        Spawn_Editor::clock_seed = [] { return 7u; };
        exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('oasis','Oasis of Marr',37),"
             "('oasis2','Oasis Two',38)");
        exec("INSERT INTO npc_types (id, name) VALUES (1234,'a_gnoll'),(1235,'a_gnoll_pup'),(1300,'orc_pawn'),"
             "(21005,'placeholder')");
        exec("INSERT INTO spawngroup (id, name, spawn_limit, dist, max_x, min_x, max_y, min_y, delay, mindelay) VALUES "
             "(10,'oasis_camp',1,2.5,0.1,0,0,0,45000,900),(11,'oasis2_camp',0,0,0,0,0,0,100,15000),"
             "(12,'oasis_two',0,0,0,0,0,0,100,15000),(13,'no_points',0,0,0,0,0,0,100,15000),"
             "(14,'ghost',0,0,0,0,0,0,100,15000)");
        // NPC 1234 is in four groups, so one id exercises several list rows. 9999 is missing from
        // npc_types, and group 15 from spawngroup.
        exec("INSERT INTO spawnentry (spawngroupID, npcID, chance, condition_value_filter, content_flags) VALUES "
             "(10,1234,80,5,'flag'),(10,1300,20,1,NULL),(11,1234,100,1,NULL),(12,1234,50,1,NULL),"
             "(12,1235,50,1,NULL),(13,1234,100,1,NULL),(14,9999,100,1,NULL),(15,1300,100,1,NULL)");
        // The fractions of spawn point 100 tell kinds of rounding apart: -2.5 becomes -3 only when
        // rounded down or away from zero, and 10.75 becomes 10 only when rounded down or toward
        // zero.
        exec("INSERT INTO spawn2 (id, spawngroupID, zone, version, x, y, z, heading, respawntime, variance, pathgrid, "
             "animation, content_flags) VALUES "
             "(100,10,'oasis',0,-2.5,10.75,3,0.5,640,10,2,3,NULL),(101,10,'oasis',1,5,6,7,8,640,0,0,0,'x'),"
             "(110,11,'oasis2',0,1,1,1,1,100,0,0,0,NULL),(120,12,'oasis',0,2,2,2,2,100,0,0,0,NULL),"
             "(140,14,'oasis',0,4,4,4,4,100,0,0,0,NULL),(150,15,'oasis',0,5,5,5,5,100,0,0,0,NULL)");
    }
    void TearDown() override
    {
        forms::unload_all();
        // unload_all() may leave deletions queued; they run here, before clock_seed is reset and
        // the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Spawn_Editor::clock_seed = nullptr;
        ModuleFixture::TearDown();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { testdb::exec(sql, params); }
    static QList<QStringList> rows(const QString& sql) { return testdb::rows(sql); }
    static QString checksums()
    {
        // One name and checksum per table, so a single string comparison shows whether a Save
        // changed one of the three.
        QStringList out;
        for (const auto& r : testdb::rows("CHECKSUM TABLE spawngroup, spawnentry, spawn2"))
            out << r.join(':');
        return out.join('|');
    }
    static QStringList column(const qv::IGrid* g, int col)
    {
        QStringList out;
        // Blank rows stay in the list as "", so its length equals the row count and positions
        // match grid rows less one.
        for (int r = 1; r <= g->RowCount(); ++r)
            out << g->CellText(r, col);
        return out;
    }

    Spawn_Editor* editor() { return forms::get<Spawn_Editor>(); }
    Spawn_Editor* find(const QString& npc, const QString& zone)
    {
        Spawn_Editor* e = editor();
        e->npcname->setText(npc);
        e->zonename->setText(zone);
        emit e->LiteBtnCtrl1->Click();
        return e;
    }
    // FIND by NPC 1234 in oasis, then a press on the row of group 10.
    Spawn_Editor* show_group_10()
    {
        // Zone ALL lists groups 10, 11 and 12 and a blank row for 13, so group 10 is row 1 and the
        // list has four rows.
        Spawn_Editor* e = find("1234", "ALL");
        e->spawngroup_grid->user_press(1, 2);
        return e;
    }
};
