// The loot table's name (the name tag and the NPC's name) goes into loottable.name, latin1 as in game databases.
#include "loot_fixture.h"

#include "Lenient.h"
#include "SharedDb.h"

namespace {

class LootName : public LootFixture {};

// A character latin1 lacks is refused before anything is written (a lenient server would store "?"), naming the
// column and the character; a name latin1 holds (Windows-1252 as the server converts it) is stored as it is.
TEST_F(LootName, ANameWithACharacterItsColumnLacksIsRefusedOnALenientServer)
{
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const auto loot_state = [] {
        QList<QStringList> all = testdb::rows("SELECT * FROM loottable ORDER BY id");
        all << testdb::rows("SELECT * FROM loottable_entries ORDER BY loottable_id, lootdrop_id")
            << testdb::rows("SELECT * FROM lootdrop_entries ORDER BY lootdrop_id, item_id")
            << testdb::rows("SELECT id, loottable_id FROM npc_types ORDER BY id");
        return all;
    };
    select_npc(1);
    const QList<QStringList> before = loot_state();
    Module1::loottable_name_tag = QStringLiteral("Łódź");
    shown().clear();
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("The loottable name: \"name\" cannot hold \"Łódź_a_skeleton\": its "
                                                  "character set latin1 has no \"Ł\" (U+0141). Nothing was saved.")});
    EXPECT_EQ(loot_state(), before);

    Module1::loottable_name_tag = QStringLiteral("Zoë’s €");
    shown().clear();
    emit w->LiteBtnCtrl3->Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(testdb::scalar("SELECT name FROM loottable WHERE id=40"), QStringLiteral("Zoë’s €_a_skeleton"));
}

}  // namespace
