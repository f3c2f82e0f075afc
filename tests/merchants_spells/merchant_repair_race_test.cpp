#include "merchant_fixture.h"

#include "OtherSession.h"

namespace {

class MerchantRepairRace : public MerchantFixture {};

}  // namespace

// The repair at opening finds merchants without a list, then gives each one a list. Another session that gives
// one of them a list meanwhile (its commit landing while the repair waits for that NPC's row) keeps it; the other
// merchants get their lists as before, and no list is made for nobody.
TEST_F(MerchantRepairRace, AListGivenByAnotherSessionMeanwhileIsKept)
{
    list(12, {{1, 5}});
    npc(10, "first", 41, 0);
    npc(11, "second", 41, 0);
    npc(13, "third", 41, 0);
    OtherSession other(OtherSession::change_until_waited({"UPDATE npc_types SET merchant_id = 12 WHERE id = 11"}));
    open();
    other.join();
    EXPECT_TRUE(other.waited);
    EXPECT_EQ(other.failure, "");
    EXPECT_EQ(rows("SELECT id, merchant_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"10", "13"}, {"11", "12"}, {"13", "14"}}));
    EXPECT_EQ(rows("SELECT merchantid, slot, item FROM merchantlist ORDER BY merchantid"),
              (QList<QStringList>{{"12", "1", "5"}, {"13", "1", "1001"}, {"14", "1", "1001"}}));
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();
}

// Another session adds a list under the id the repair would give next, while the repair runs: the repair's lists
// go above it, and the other list stays as made.
TEST_F(MerchantRepairRace, AListIdAnotherSessionTakesMeanwhileGivesWay)
{
    list(12, {{1, 5}});
    npc(10, "first", 41, 0);
    npc(11, "second", 41, 0);
    EXPECT_EQ(OtherSession::change_during({"INSERT INTO merchantlist (merchantid, slot, item) VALUES (13, 1, 7)"},
                                          [&] { open(); }),
              "");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();
    EXPECT_EQ(rows("SELECT id, merchant_id FROM npc_types ORDER BY id"), (QList<QStringList>{{"10", "14"}, {"11", "15"}}));
    EXPECT_EQ(rows("SELECT merchantid, item FROM merchantlist ORDER BY merchantid"),
              (QList<QStringList>{{"12", "5"}, {"13", "7"}, {"14", "1001"}, {"15", "1001"}}));
}
