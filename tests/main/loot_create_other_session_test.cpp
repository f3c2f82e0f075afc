/*
 * Lets a second session hold an uncommitted lootdrop row while the editor creates a lootdrop with
 * the same id, then checks the wait, the message and the unchanged tables.
 */
#include "OtherSession.h"
#include "loot_fixture.h"


class LootCreateOtherSession : public LootFixture {
protected:
    static QString checksums()
    {
        QStringList sums;
        for (const QStringList& r : testdb::rows("CHECKSUM TABLE loottable_entries, lootdrop_entries, lootdrop"))
            sums << r.join(':');
        return sums.join(',');
    }
};

// Another session holds the lootdrop id the new lootdrop takes: after the editor's wait the creation stops,
// says so in words, and adds nothing.
TEST_F(LootCreateOtherSession, ALootdropIdHeldByAnotherSessionIsSaidInWords)
{
    select_npc(1);
    // The smallest free id is either 1 or one above a used id. With lootdrops 10 and 11 the
    // candidates are 1, 11 and 12, and 1 is the result.
    const QString free_id = testdb::scalar("SELECT MIN(t.id) FROM (SELECT 1 AS id UNION SELECT id + 1 FROM lootdrop) t "
                                           "WHERE t.id NOT IN (SELECT id FROM lootdrop)");
    const QString before = checksums();
    HeldRows holder({QString("INSERT INTO lootdrop (id, name) VALUES (%1, 'held')").arg(free_id)});
    const qint64 took = holder.ms_while_held([&] { w->NEW_LOOTDROP_ID_MAKE(); });
    EXPECT_EQ(holder.failure(), "");
    // Under 15 s shows that the editor does not sit out the server's default lock wait of 50 s.
    EXPECT_LT(took, 15000);
    EXPECT_EQ(shown(), QStringList{"The new lootdrop could not be made; nothing was added.\nAnother session (another "
                                   "copy of the editor or a script) holds some of the same rows and has not finished "
                                   "its change; try again once that session has finished."});
    EXPECT_EQ(checksums(), before);
}
