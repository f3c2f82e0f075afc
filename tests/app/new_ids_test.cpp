// Every action that makes a row under a new id, on a database whose rows still point at an id whose own row was
// deleted: the new row never takes that id, and nothing that pointed there becomes its own.
#include "ButtonEx.h"
#include "Copy_NPC.h"
#include "Edit_NPC.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MainWindowFixture.h"
#include "OtherSession.h"
#include "Spawn_Editor.h"
#include "Spell_Lists.h"
#include "Wiring.h"

#include <QAction>
#include <functional>

namespace {

class NewIds : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        wire_all(*w);
        testdb::exec("INSERT INTO items (id, Name) VALUES (1001, 'rusty dagger'), (1002, 'cloth cap')");
        testdb::exec("INSERT INTO npc_types (id, name, loottable_id, class) VALUES (501, 'a_skeleton', 40, 1)");
        testdb::exec("INSERT INTO loottable (id, name) VALUES (40, 'old')");
        testdb::exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('oasis', 'Oasis', 37)");
        // The main grid lists NPC 501, selected, with its loot panel.
        w->npc_txt->setText("a_skeleton");
        w->zone_text->setText("ALL");
        w->search_Click();
        w->NPCGRID->user_press(1, 2);
        Module1::current_loottable_id = 40;
        w->load_loottable_grids();
    }

    static qint64 number(const QString& sql) { return testdb::scalar(sql).toLongLong(); }
};

struct Case {
    const char* kind;
    const char* dangling;  // a row left pointing at `pointed`, whose own row is missing
    qint64 pointed;        // the id a search of the kind's own table alone gives
    std::function<qint64(NPC_EDIT*)> make;  // the user's action; the new row's id
    const char* inherited;  // the rows under the new id (every ? is it) that the action did not make: 0
};

qint64 stored(const char* sql) { return testdb::scalar(sql).toLongLong(); }

qint64 new_loottable(NPC_EDIT* w)
{
    w->Create_New_Loottable_id->trigger();
    return stored("SELECT loottable_id FROM npc_types WHERE id=501");
}

qint64 new_lootdrop(NPC_EDIT* w)
{
    w->Create_New_Loot_id->trigger();
    return Module1::current_lootdrop_id;
}

qint64 new_merchant(NPC_EDIT* w)
{
    w->merchant_createx->trigger();
    return stored("SELECT merchant_id FROM npc_types WHERE id=501");
}

qint64 new_spell_list(NPC_EDIT*)
{
    Spell_Lists* e = forms::get<Spell_Lists>();
    emit e->newlist->Click();
    return e->master_list->CellValue(1, 1).toLongLong();
}

qint64 new_spawn_group(NPC_EDIT*)
{
    Spawn_Editor* e = forms::get<Spawn_Editor>();
    e->npcname->setText("501");
    e->zonename->setText("oasis");
    emit e->New_Spawngroup_id->Click();
    return Spawn_Editor::selected_spawngroup;
}

qint64 npc_copy(NPC_EDIT*)
{
    Copy_NPC* c = forms::get<Copy_NPC>();
    c->copy_num->setText("1");
    c->r1->setText("1000-1999");
    emit c->GO->Click();
    return stored("SELECT MAX(id) FROM npc_types");
}

qint64 next_unused_npc(NPC_EDIT*)
{
    Module1::new_npc_id_start = 1000;
    Module1::new_npc_id_end = 1999;
    Edit_NPC* e = forms::get<Edit_NPC>();
    e->npcid->setText("");
    emit e->find_unused_id->Click();
    return e->npcid->text().toLongLong();
}

const char* const kLoottableInherited = "SELECT (SELECT COUNT(*) FROM loottable_entries WHERE loottable_id=?) - 1 + "
                                        "(SELECT COUNT(*) FROM npc_types WHERE loottable_id=? AND id<>501)";
const char* const kLootdropInherited = "SELECT (SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=? AND item_id<>1001) + "
                                       "(SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id=? AND loottable_id<>40)";
const char* const kSpellListInherited = "SELECT (SELECT COUNT(*) FROM npc_spells_entries WHERE npc_spells_id=?) - 1 + "
                                        "(SELECT COUNT(*) FROM npc_types WHERE npc_spells_id=?) + "
                                        "(SELECT COUNT(*) FROM npc_spells WHERE parent_list=?)";
const char* const kSpawnGroupInherited = "SELECT (SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=?) + "
                                         "(SELECT COUNT(*) FROM spawn2 WHERE spawngroupID=?) - 2";
const char* const kNpcInherited = "SELECT COUNT(*) FROM spawnentry WHERE npcID=?";

const Case kCases[] = {
    {"loot table", "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (1, 77)", 1, new_loottable,
     kLoottableInherited},
    {"loot table", "INSERT INTO npc_types (id, name, loottable_id) VALUES (600, 'a_forgotten_wanderer', 1)", 1,
     new_loottable, kLoottableInherited},
    {"lootdrop", "INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (1, 1002)", 1, new_lootdrop,
     kLootdropInherited},
    {"lootdrop", "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (41, 1)", 1, new_lootdrop,
     kLootdropInherited},
    {"merchant list", "INSERT INTO npc_types (id, name, class, merchant_id) VALUES (600, 'a_merchant', 41, 1)", 1,
     new_merchant, "SELECT (SELECT COUNT(*) FROM npc_types WHERE merchant_id=? AND id<>501) + "
                   "(SELECT COUNT(*) FROM merchantlist WHERE merchantid=?) - 1"},
    {"spell list", "INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) VALUES (50, 1, 9)", 1, new_spell_list,
     kSpellListInherited},
    {"spell list", "INSERT INTO npc_types (id, name, npc_spells_id) VALUES (600, 'a_caster', 1)", 1, new_spell_list,
     kSpellListInherited},
    {"spell list", "INSERT INTO npc_spells (id, name, parent_list) VALUES (7, 'child', 1)", 1, new_spell_list,
     kSpellListInherited},
    {"spawn group", "INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (1000, 600, 100)", 1000,
     new_spawn_group, kSpawnGroupInherited},
    {"spawn group", "INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (9, 1000, 'oasis')", 1000, new_spawn_group,
     kSpawnGroupInherited},
    {"NPC copy", "INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (5, 1000, 100)", 1000, npc_copy,
     kNpcInherited},
    {"NPC maker's next unused id", "INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (5, 1000, 100)", 1000,
     next_unused_npc, kNpcInherited},
};

TEST_F(NewIds, ANewRowNeverTakesAnIdThatRowsStillPointAt)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.dangling);
        TearDown();
        SetUp();
        testdb::exec(c.dangling);
        const qint64 id = c.make(w);
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        // The first id where nothing points: the next one here.
        EXPECT_EQ(id, c.pointed + 1);
        const QString inherited = c.inherited;
        EXPECT_EQ(testdb::scalar(inherited, QVariantList(inherited.count('?'), id)), "0");
    }
}

// Another session makes a row under the id the action picks, while the action runs (its insert waits for the
// other session's row, which then commits): the action takes the next free id, and the other row stays as made.
TEST_F(NewIds, AnIdAnotherSessionTakesMeanwhileGivesWayToTheNextFreeOne)
{
    const struct {
        const char* kind;
        const char* theirs;  // the other session's row, under the id the action picks
        qint64 id;           // that id
        std::function<qint64(NPC_EDIT*)> make;
        const char* mine;  // rows of the action under that id, with ? for it: none
    } cases[] = {
        {"loot table", "INSERT INTO loottable (id, name) VALUES (1, 'theirs')", 1, new_loottable,
         "SELECT COUNT(*) FROM loottable_entries WHERE loottable_id=?"},
        {"lootdrop", "INSERT INTO lootdrop (id, name) VALUES (1, 'theirs')", 1, new_lootdrop,
         "SELECT (SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id=?) + "
         "(SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=?)"},
        {"merchant list", "INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 1, 1002)", 1, new_merchant,
         "SELECT COUNT(*) FROM merchantlist WHERE merchantid=? AND item<>1002"},
        {"spell list", "INSERT INTO npc_spells (id, name) VALUES (1, 'theirs')", 1, new_spell_list,
         "SELECT COUNT(*) FROM npc_spells_entries WHERE npc_spells_id=?"},
        {"spawn group", "INSERT INTO spawngroup (id, name) VALUES (1000, 'theirs')", 1000, new_spawn_group,
         "SELECT (SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=?) + "
         "(SELECT COUNT(*) FROM spawn2 WHERE spawngroupID=?)"},
        {"NPC copy", "INSERT INTO npc_types (id, name) VALUES (1000, 'theirs')", 1000, npc_copy,
         "SELECT COUNT(*) FROM npc_types WHERE id=? AND name<>'theirs'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        qint64 made = 0;
        EXPECT_EQ(OtherSession::change_during({c.theirs}, [&] { made = c.make(w); }), "");
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        EXPECT_EQ(made, c.id + 1);
        const QString mine = c.mine;
        EXPECT_EQ(testdb::scalar(mine, QVariantList(mine.count('?'), c.id)), "0");
    }
}

// A new spell list or spawn group whose later row is refused leaves none of its rows, also on tables that keep
// no transactions (where a rollback leaves the rows written before).
TEST_F(NewIds, ARefusedLaterRowLeavesNothingOfTheNewRowsOnEitherEngine)
{
    const struct {
        const char* kind;
        QStringList tables;  // the tables the action writes, first to last
        std::function<qint64(NPC_EDIT*)> make;
    } cases[] = {
        {"spell list", {"npc_spells", "npc_spells_entries"}, new_spell_list},
        {"spawn group", {"spawngroup", "spawnentry", "spawn2"}, new_spawn_group},
    };
    for (const auto& c : cases) {
        for (const char* engine : {"InnoDB", "MyISAM"}) {
            SCOPED_TRACE(std::string(c.kind) + " on " + engine);
            TearDown();
            SetUp();
            for (const QString& t : c.tables)
                testdb::exec(QStringLiteral("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
            // The last table refuses a row that names no value for a new column.
            testdb::exec("ALTER TABLE " + c.tables.last() + " ADD COLUMN must_set INT NOT NULL");
            c.make(w);
            testdb::exec("ALTER TABLE " + c.tables.last() + " DROP COLUMN must_set");
            for (const QString& t : c.tables)
                testdb::exec(QStringLiteral("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
            ASSERT_EQ(shown().size(), 1);
            EXPECT_TRUE(shown()[0].contains("must_set")) << shown()[0].toStdString();
            for (const QString& t : c.tables)
                EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM " + t), "0") << t.toStdString();
        }
    }
}

}  // namespace
