/*
 * Drives the spawn group editor's window against a test database and checks what Save, New, Delete
 * and the row buttons write, refuse and say. A test usually lists groups or shows group 10, takes
 * checksums of the tables, edits grid cells, triggers the action, and then compares the messages
 * and the stored rows. Messages pile up in shown(), so a test that acts more than once clears it
 * in between. Two things steer a save: the group list needs a current row, and the static
 * selected_spawngroup names the group that the member and spawn point grids belong to. Tests that
 * switch the tables to MyISAM, where nothing can be rolled back, switch them back to InnoDB at
 * their end.
 */
#include "spawn_fixture.h"

#include "Lenient.h"
#include "LiteBtnCtrl.h"

namespace {

class SpawnSave : public SpawnFixture {
protected:
    static void save(Spawn_Editor* e) { e->save->trigger(); }
    // Multiplying by 1e0 turns each coordinate into a double, so it reads as a plain number such
    // as "7" or "10.75", however many decimals the column itself prints. Ordering by id puts a
    // newly added spawn point after the older ones.
    static QList<QStringList> points_of(int group)
    {
        return rows(QString("SELECT id, zone, x*1e0, y*1e0, z*1e0, heading*1e0, respawntime, animation, content_flags FROM spawn2 "
                            "WHERE spawngroupID=%1 ORDER BY id")
                        .arg(group));
    }
    // Besides the chance, this reads two columns that a save has to leave alone,
    // condition_value_filter and content_flags. Ordering by npcID makes the result independent of
    // the order in which rows were inserted.
    static QList<QStringList> members_of(int group)
    {
        return rows(QString("SELECT npcID, chance, condition_value_filter, content_flags FROM spawnentry "
                            "WHERE spawngroupID=%1 ORDER BY npcID")
                        .arg(group));
    }
};

TEST_F(SpawnSave, UnchangedSaveLeavesEveryRowAsItWas)
{
    // The grid shows coordinates without their decimals, so a save that wrote the cell text back
    // would turn 123.456 into 123 and change the checksum. The values must be stored before the
    // window reads the group.
    exec("UPDATE spawn2 SET x=123.456, heading=-0.1 WHERE id=101");
    const QString before = checksums();
    Spawn_Editor* e = show_group_10();
    save(e);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 10);
}

TEST_F(SpawnSave, SaveCanBeRepeatedAndRemovesWhatItAdded)
{
    Spawn_Editor* e = show_group_10();
    emit e->addrow[0]->Click();
    // An added row copies the last one, here NPC 1300. Without an id of its own the save would be
    // refused for identical NPCs.
    e->spawnentry_grid->user_edit(3, 1, "1235");
    e->spawnentry_grid->user_edit(3, 3, "5");
    emit e->addrow[1]->Click();
    QString after_first;
    // The first save inserts the new member and the new spawn point. The second and third must
    // recognise them as stored: inserting them again would give four spawn points or a checksum
    // other than the one kept after the first save.
    for (int i = 0; i < 3; ++i) {
        shown().clear();
        save(e);
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        EXPECT_EQ(members_of(10).size(), 3) << "save " << i + 1;
        EXPECT_EQ(points_of(10).size(), 3) << "save " << i + 1;
        if (i == 0)
            after_first = checksums();
        EXPECT_EQ(checksums(), after_first) << "save " << i + 1;
    }
    // The editor shows what is stored, the new spawn point with its id.
    EXPECT_EQ(column(e->spawnentry_grid, 1), (QStringList{"1234", "1235", "1300"}));
    const QString new_point = points_of(10)[2][0];
    EXPECT_NE(new_point, "101");

    // Removed again after those saves: the next save deletes them.
    e->spawnentry_grid->setCurRow(2);
    // The saves left the members in NPC id order, so row 2 is the added 1235; likewise row 3 of
    // the spawn points is the added one.
    emit e->removerow[0]->Click();
    e->spawn2_grid->setCurRow(3);
    emit e->removerow[1]->Click();
    save(e);
    EXPECT_EQ(members_of(10), (QList<QStringList>{{"1234", "80", "5", "flag"}, {"1300", "20", "1", "<NULL>"}}));
    EXPECT_EQ(rows("SELECT id FROM spawn2 WHERE spawngroupID=10 ORDER BY id"), (QList<QStringList>{{"100"}, {"101"}}));
}

TEST_F(SpawnSave, UnchangedSaveKeepsTrailingBlanksOfManyRows)
{
    // A blank at the end of a name or zone is easily lost on the way through a grid cell. The rows
    // are changed before the window reads them, so a save that trims what it read would alter the
    // checksum.
    exec("UPDATE spawngroup SET name=CONCAT(name, ' ') WHERE id IN (10, 11, 12)");
    exec("UPDATE spawn2 SET zone='oasis  ' WHERE spawngroupID=10");
    const QString before = checksums();
    Spawn_Editor* e = editor();
    e->sgname->setText("oasis");
    emit e->Command1->clicked();
    ASSERT_EQ(e->spawngroup_grid->RowCount(), 3);
    // Shows the details of group 10 without a press on its row: decode_spawn_data fills the grids
    // for the selected group, and the current row is set separately because Save needs one.
    Spawn_Editor::selected_spawngroup = 10;
    e->decode_spawn_data();
    e->spawngroup_grid->setCurRow(1);
    save(e);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(rows("SELECT CONCAT('[', name, ']') FROM spawngroup WHERE id IN (10, 11, 12) ORDER BY id"),
              (QList<QStringList>{{"[oasis_camp ]"}, {"[oasis2_camp ]"}, {"[oasis_two ]"}}));
    EXPECT_EQ(rows("SELECT DISTINCT CONCAT('[', zone, ']') FROM spawn2 WHERE spawngroupID=10"),
              QList<QStringList>{{"[oasis  ]"}});
}

// A name can be held by a group that is not listed, by a listed one, or by another new name in the
// same save. "oasis2_camp" is refused for group 10 even though row 2 gives it up in that very
// save. A group may change the case of its own name, as "oasis_camp" to "Oasis_Camp".
TEST_F(SpawnSave, GroupNamesAreCheckedAgainstEveryGroupAsTheKeyComparesThem)
{
    // GO lists 10, 11 and 12; 13 ("no_points") and 14 ("ghost") are not listed.
    const struct {
        QList<std::pair<int, const char*>> names;  // row, new name
        const char* refused;                       // empty: saved
    } cases[] = {
        {{{1, "no_points"}}, "group 10 cannot take the name \"no_points\": group 13 has it"},
        {{{3, "renamed"}, {1, "NO_POINTS"}}, "group 10 cannot take the name \"NO_POINTS\": group 13 has it"},
        {{{1, "ghost "}}, "group 10 cannot take the name \"ghost \": group 14 has it"},
        {{{2, "OASIS_CAMP"}}, "group 11 cannot take the name \"OASIS_CAMP\": group 10 has it"},
        {{{1, "x_new"}, {2, "X_New "}}, "Row 1 of the spawn group list: group 10 cannot take the name \"x_new\": group 11 has it"},
        {{{1, "oasis2_camp"}, {2, "other"}}, "group 10 cannot take the name \"oasis2_camp\": group 11 has it"},
        {{{1, "Oasis_Camp"}, {2, "ghost_2"}}, ""},
    };
    // MyISAM cannot roll back, so an unchanged checksum proves that the names are checked before
    // the first write. In the second case, for example, "renamed" for group 12 is free but must
    // not be stored, because "NO_POINTS" in row 1 is refused.
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
    // The case that is saved stands last: it changes the stored names of groups 10 and 11, which
    // the cases before it rely on.
    for (const auto& c : cases) {
        Spawn_Editor* e = editor();
        e->sgname->setText("oasis");
        emit e->Command1->clicked();
        e->spawngroup_grid->setCurRow(1);
        for (const auto& [row, name] : c.names)
            e->spawngroup_grid->user_edit(row, 2, name);
        const QString before = checksums();
        shown().clear();
        save(e);
        if (QString(c.refused).isEmpty()) {
            // No group's details are shown here, so a successful save writes the listed groups and
            // says nothing; "DONE!" is not expected.
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            EXPECT_EQ(rows("SELECT name FROM spawngroup WHERE id IN (10, 11) ORDER BY id"),
                      (QList<QStringList>{{"Oasis_Camp"}, {"ghost_2"}}));
            continue;
        }
        ASSERT_EQ(shown().size(), 1) << c.refused;
        EXPECT_TRUE(shown()[0].contains(c.refused)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].endsWith("Nothing was saved.")) << shown()[0].toStdString();
        EXPECT_EQ(checksums(), before) << c.refused;
    }
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

TEST_F(SpawnSave, GroupListedTwiceMustShowTheSameValues)
{
    Spawn_Editor* e = find("gnoll", "ALL");  // group 12 once for each of its gnolls
    ASSERT_EQ(column(e->spawngroup_grid, 1), (QStringList{"10", "11", "12", "12", ""}));
    e->spawngroup_grid->setCurRow(1);
    const QString before = checksums();
    // Rows 3 and 4 both stand for group 12. With 3 typed in one of them the save cannot tell which
    // limit is meant, so it refuses. Typing the same value into row 3 as well makes the rows
    // agree, and the next save goes through.
    e->spawngroup_grid->user_edit(4, 3, "3");
    save(e);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Rows 3 and 4 of the spawn group list show group 12 with different values"))
        << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
    e->spawngroup_grid->user_edit(3, 3, "3");
    shown().clear();
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=12"), "3");
}

// On a lenient server the limits go as typed, and a new group's placeholder zone is checked as the save checks.
TEST_F(SpawnSave, OnALenientServerLimitsGoAsTypedAndAPlaceholderThatDoesNotFitIsRefused)
{
    use_lenient_session(dir);
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
    Spawn_Editor* e = show_group_10();
    // 127 and 255 are the largest values that spawn_limit and enabled can hold, so both must pass
    // the range check and be stored unchanged.
    e->spawngroup_grid->user_edit(1, 3, "127");
    e->spawn2_grid->user_edit(2, 12, "255");
    save(e);
    // An empty mode is the lenient one. The save must leave the connection's mode as it found it,
    // whatever it needs for its own checks.
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
    EXPECT_EQ(shown().last(), "DONE!");
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "127");
    EXPECT_EQ(testdb::scalar("SELECT enabled FROM spawn2 WHERE id=101"), "255");

    // A new group's placeholder zone, checked the same way.
    shown().clear();
    // One character more than the 32 that the zone column holds. A lenient server would cut the
    // text and store it, and MyISAM could not take the new group back, so the box must be checked
    // before anything is inserted.
    e->zonename->setText(QString(33, 'z'));
    const QString before_new = checksums();
    emit e->New_Spawngroup_id->Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The Zone Name box: \"zone\" cannot hold")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before_new);
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

TEST_F(SpawnSave, EditsGoInPlaceKeepingIdsDecimalsAndHiddenColumns)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 2, "oasis_camp_renamed");
    e->spawnentry_grid->user_edit(1, 3, "70");
    e->spawnentry_grid->setCurRow(2);
    // The order matters: with 1300 gone, 1234's row is the last one, so the added row copies it
    // and becomes row 2.
    emit e->removerow[0]->Click();          // 1300 leaves the group
    emit e->addrow[0]->Click();             // copies 1234's row ...
    e->spawnentry_grid->user_edit(2, 1, "1235");  // ... and becomes 1235
    e->spawnentry_grid->user_edit(2, 3, "30");
    e->spawn2_grid->user_edit(1, 2, "7");   // x typed; y stays 10.75 though it shows 10
    e->spawn2_grid->setCurRow(2);
    emit e->removerow[1]->Click();          // spawn point 101 goes
    emit e->addrow[1]->Click();             // a new point copied from 100
    save(e);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(testdb::scalar("SELECT name FROM spawngroup WHERE id=10"), "oasis_camp_renamed");
    // The copied row takes over what the grid shows, not the hidden columns: 1235 is stored with
    // filter 1 and no flags, while 1234 keeps its 5 and "flag".
    EXPECT_EQ(members_of(10), (QList<QStringList>{{"1234", "70", "5", "flag"}, {"1235", "30", "1", "<NULL>"}}));
    const auto points = points_of(10);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0], (QStringList{"100", "oasis", "7", "10.75", "3", "0.5", "640", "3", "<NULL>"}));
    EXPECT_NE(points[1][0], "101");
    // The new spawn point starts from 100 as edited, with x 7, and with the full y of 10.75 rather
    // than the 10 on screen. Animation is not copied: it is 0 here and 3 in the original.
    EXPECT_EQ(points[1].mid(1), (QStringList{"oasis", "7", "10.75", "3", "0.5", "640", "0", "<NULL>"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM spawn2 WHERE id=101"), (QList<QStringList>{{"0"}}));
}

TEST_F(SpawnSave, DetailsGoIntoTheGroupTheyShow)
{
    // After GO the current row lists another group.
    Spawn_Editor* e = show_group_10();
    e->sgname->setText("oasis2");
    emit e->Command1->clicked();
    // Row 1 now lists group 11, while the member and spawn point grids still hold group 10. Group
    // 11 also has NPC 1234, so a save that went by the current row would change that member's
    // chance from 100 to 55.
    e->spawngroup_grid->setCurRow(1);
    e->spawnentry_grid->user_edit(1, 3, "55");
    save(e);
    EXPECT_EQ(members_of(10)[0][1], "55");
    EXPECT_EQ(members_of(11), (QList<QStringList>{{"1234", "100", "1", "<NULL>"}}));
    EXPECT_EQ(points_of(11).size(), 1);
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 10);

    // After a press on an empty row (its id reads 0).
    e = show_group_10();
    // If the save took its group from the pressed row, it would write the members under group 0;
    // the count below rules that out.
    e->spawngroup_grid->user_press(4, 1);
    e->spawnentry_grid->user_edit(1, 3, "66");
    save(e);
    EXPECT_EQ(members_of(10)[0][1], "66");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=0"), (QList<QStringList>{{"0"}}));
}

TEST_F(SpawnSave, MembersWithoutNpcRowsStay)
{
    Spawn_Editor* e = find("", "ALL");
    // Group 14 is selected by hand and its details loaded. Its one stored member, NPC 9999, has no
    // NPC row and so does not appear in the grid.
    Spawn_Editor::selected_spawngroup = 14;
    e->spawngroup_grid->setCurRow(1);
    e->decode_spawn_data();
    e->spawnentry_grid->setRowCount(1);  // the user adds a member to the group whose only member is not shown
    e->spawnentry_grid->user_edit(1, 1, "1300");
    e->spawnentry_grid->user_edit(1, 3, "10");
    save(e);
    // A stored member that the grid could not show was not removed by the user. A save that
    // deleted everything absent from the grid would lose 9999.
    EXPECT_EQ(members_of(14), (QList<QStringList>{{"1300", "10", "1", "<NULL>"}, {"9999", "100", "1", "<NULL>"}}));
}

TEST_F(SpawnSave, StopsAndSilences)
{
    Spawn_Editor* e = show_group_10();
    const QString before = checksums();
    // Duplicate members, also as numbers and as two empty cells.
    for (const auto& pair : {std::pair{"1234", "1234"}, {"1234", " 1234.0"}, {"", ""}}) {
        shown().clear();
        e->spawnentry_grid->setCellValue(1, 1, pair.first);
        e->spawnentry_grid->setCellValue(2, 1, pair.second);
        // A valid edit beside the duplicates: the unchanged checksum shows that the member check
        // stops the save before the group list is written. " 1234.0" counts as a duplicate because
        // ids are compared as numbers, not as text.
        e->spawngroup_grid->setCellValue(1, 2, "changed");
        save(e);
        EXPECT_EQ(shown(), QStringList{"You cannot have identical npc's in the spawngroup"}) << pair.second;
        EXPECT_EQ(checksums(), before);
    }
    // No current row: nothing written, no message.
    e = show_group_10();
    e->spawngroup_grid->setCellValue(1, 2, "changed");
    // Cell (0, 0) lies outside the data rows, so the grid has no current row.
    e->spawngroup_grid->setCurCell(0, 0);
    shown().clear();
    save(e);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(checksums(), before);

    // Members but no spawn points: members written, no "DONE!".
    e = show_group_10();
    // Emptying the grid is not the same as removing its rows with the button: the save skips the
    // spawn points, and both stored ones are still there afterwards.
    e->spawn2_grid->setRowCount(0);
    e->spawnentry_grid->setCellValue(1, 3, 61);
    shown().clear();
    save(e);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(members_of(10)[0][1], "61");
    EXPECT_EQ(points_of(10).size(), 2);

    // No members: only the listed groups' columns.
    e->spawnentry_grid->setRowCount(0);
    e->spawngroup_grid->user_edit(2, 3, "4");
    save(e);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=11"), "4");
    EXPECT_EQ(members_of(10).size(), 2);
}

// A cell the column cannot hold stops the save before anything is written: on a strict server, on tables
// without transactions, and on a lenient server (which would store the nearest value it can) with such tables.
TEST_F(SpawnSave, BadCellsWriteNothingOnEitherEngineOrServer)
{
    const struct {
        int grid;  // 0 groups, 1 members, 2 spawn points
        int row, col;
        const char* text;
        // The start of the expected refusal, which names the row, the list and the column. The
        // text after it may go on, but must end with "Nothing was saved."
        const char* named;
    } cases[] = {
        {2, 1, 2, "abc", "Row 1 of the spawn location list: \"x\" must hold a number"},
        {2, 2, 12, "256", "Row 2 of the spawn location list: \"enabled\" cannot hold \"256\": it holds whole numbers from 0 to 255"},
        {2, 2, 12, "-1", "Row 2 of the spawn location list: \"enabled\" cannot hold \"-1\": it holds whole numbers from 0 to 255"},
        {2, 1, 9, "40000", "Row 1 of the spawn location list: \"version\" cannot hold \"40000\""},
        {2, 1, 2, "1e9", "Row 1 of the spawn location list: \"x\" cannot hold \"1e9\""},
        {2, 1, 2, "1.1234567", "Row 1 of the spawn location list: \"x\" cannot hold \"1.1234567\": it keeps 6 decimal places."},
        {2, 1, 6, "", "Row 1 of the spawn location list: \"respawntime\" must hold a number"},
        {2, 1, 1, "a_zone_name_longer_than_thirty_two", "Row 1 of the spawn location list: \"zone\" cannot hold \"a_zone_name_longer_than_thirty_two\": it holds at most 32 characters"},
        {1, 2, 1, "12.5", "Row 2 of the spawn entry list: \"npcID\" must be a whole NPC id"},
        {1, 2, 1, "3000000000", "Row 2 of the spawn entry list: \"npcID\" cannot hold \"3000000000\""},
        {1, 1, 3, "x", "Row 1 of the spawn entry list: \"%chance\" must hold a number"},
        {1, 1, 3, "70000", "Row 1 of the spawn entry list: \"%chance\" cannot hold \"70000\": it holds whole numbers from -32768 to 32767"},
        {0, 2, 2, "oasis_camp", "Row 2 of the spawn group list: group 11 cannot take the name \"oasis_camp\": group 10 has it"},
        {0, 1, 2, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "Row 1 of the spawn group list: \"NAME\" cannot hold \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\": it holds at most 50 characters"},
        {0, 1, 3, "300", "Row 1 of the spawn group list: \"spawn_limit\" cannot hold \"300\": it holds whole numbers from -128 to 127"},
        {0, 3, 9, "9e99", "Row 3 of the spawn group list: \"delay\" cannot hold \"9e99\": it holds whole numbers from -2147483648 to 2147483647"},
        // A typed fraction for a whole-number column is refused, not rounded; invisible characters are named.
        {0, 1, 3, "2.5", "Row 1 of the spawn group list: \"spawn_limit\" must hold a whole number, not \"2.5\"."},
        {1, 1, 3, " 2.5 ", "Row 1 of the spawn entry list: \"%chance\" must hold a whole number, not \" 2.5 \"."},
        {2, 2, 6, "360.5", "Row 2 of the spawn location list: \"respawntime\" must hold a whole number, not \"360.5\"."},
        {2, 1, 6, "\u00A0360", "Row 1 of the spawn location list: \"respawntime\" must hold a number, not \"\u00A0360\" (with a no-break space (U+00A0) in it)."},
        {1, 2, 1, "1235\u200B", "Row 2 of the spawn entry list: \"npcID\" must be a whole NPC id, not \"1235\u200B\" (with a zero-width space (U+200B) in it)."},
    };
    // The lenient run has to come last: nothing in the loop makes the session strict again, and
    // the mode check at the end of each case expects a strict session in the first two runs.
    for (const auto& [engine, lenient] : {std::pair{"InnoDB", false}, {"MyISAM", false}, {"MyISAM", true}}) {
        if (lenient)
            use_lenient_session(dir);
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
        const QString before = checksums();
        for (const auto& c : cases) {
            Spawn_Editor* e = show_group_10();
            e->spawngroup_grid->setCellValue(3, 2, "touched");  // would be written if the save ran
            qv::IGrid* g = c.grid == 0 ? e->spawngroup_grid : c.grid == 1 ? e->spawnentry_grid : e->spawn2_grid;
            // The text is read as UTF-8, so that a no-break or zero-width space reaches the cell
            // as the single character that the message must name.
            g->setCellValue(c.row, c.col, QString::fromUtf8(c.text));
            shown().clear();
            save(e);
            ASSERT_EQ(shown().size(), 1) << engine << " " << c.text;
            EXPECT_TRUE(shown()[0].startsWith(QString::fromUtf8(c.named))) << shown()[0].toStdString();
            EXPECT_TRUE(shown()[0].endsWith("Nothing was saved.")) << shown()[0].toStdString();
            EXPECT_EQ(checksums(), before) << engine << " " << c.text;
            // Checked after each refusal too: a save that stops early must not leave the session
            // in another mode.
            EXPECT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient) << engine;
        }
    }
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

TEST_F(SpawnSave, RefusedStatementRollsBackTheWholeSave)
{
    // The trigger refuses inserts into spawn2, and the added spawn point makes the save attempt
    // one. The new group name and the member's chance belong to the same save, so they have to be
    // undone with it.
    exec("CREATE TRIGGER refuse_spawn2 BEFORE INSERT ON spawn2 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spawn points are locked'");
    const QString before = checksums();
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 2, "renamed");
    e->spawnentry_grid->user_edit(1, 3, "1");
    emit e->addrow[1]->Click();
    save(e);
    // Dropped before the first ASSERT, which would leave the test on failure and keep the trigger
    // on the table for later tests.
    exec("DROP TRIGGER refuse_spawn2");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Save stopped")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("spawn points are locked"));
    EXPECT_EQ(checksums(), before);
}

TEST_F(SpawnSave, SendsFewStatementsForManyGroups)
{
    QStringList groups, points, members;
    // Each of the 200 groups gets one member and one spawn point with a fraction in x: i = 7 gives
    // group 2007 with x = 7.25. The fractions let the checksum catch a save that rounds.
    for (int i = 0; i < 200; ++i) {
        groups << QString("(%1,'many_%1')").arg(2000 + i);
        points << QString("(%1,'bigzone',%2.25)").arg(2000 + i).arg(i);
        members << QString("(%1,1234,100)").arg(2000 + i);
    }
    exec("INSERT INTO spawngroup (id, name) VALUES " + groups.join(','));
    exec("INSERT INTO spawn2 (spawngroupID, zone, x) VALUES " + points.join(','));
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES " + members.join(','));
    const QString before = checksums();
    long long sent = data::statements_sent();
    Spawn_Editor* e = find("ALL", "bigzone");
    EXPECT_EQ(e->spawngroup_grid->RowCount(), 200);
    // The counter keeps running, so the difference is the cost of one step. A bound of 4 for 200
    // groups leaves no room for a query per group.
    EXPECT_LE(data::statements_sent() - sent, 4);
    e->spawngroup_grid->user_press(5, 1);
    sent = data::statements_sent();
    save(e);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    // The column types (once per window), the locking reads of the 200 groups, the shown group's members and
    // its spawn points, which tables keep no transactions, the 200 groups, the members, the spawn points, the
    // groups as stored, and the shown group read again; no name changed, so no name check.
    EXPECT_LE(data::statements_sent() - sent, 11);
    EXPECT_EQ(checksums(), before);
    // A renamed group adds the name check; the column types are not read again.
    e->spawngroup_grid->user_edit(7, 2, "renamed_7");
    sent = data::statements_sent();
    save(e);
    // The name check comes in and the reading of the column types drops out, so the bound stays at
    // 11.
    EXPECT_LE(data::statements_sent() - sent, 11);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawngroup WHERE name='renamed_7'"), "1");
    // Tables without transactions: the rows the save writes are read first, one statement a table.
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
    const QString before_myisam = checksums();
    sent = data::statements_sent();
    save(e);
    EXPECT_EQ(shown().last(), "DONE!");
    // The earlier bound of 11 plus one read for each of the three tables.
    EXPECT_LE(data::statements_sent() - sent, 14);
    EXPECT_EQ(checksums(), before_myisam);
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

// ---- new group, delete, rows ----

TEST_F(SpawnSave, NewGroupGetsPlaceholdersAndTheFirstFreeId)
{
    // With 1000 to 1004 taken, the new group has to get 1005.
    for (int id = 1000; id <= 1004; ++id)
        exec("INSERT INTO spawngroup (id, name) VALUES (?, ?)", {id, QString("taken_%1").arg(id)});
    Spawn_Editor* e = find("ALL", "oasis");
    emit e->New_Spawngroup_id->Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 1005);
    EXPECT_EQ(e->spawngroup_grid->RowCount(), 1);
    QStringList row;
    for (int c = 1; c <= 9; ++c)
        row << e->spawngroup_grid->CellText(1, c);
    const QString name = row[1];
    EXPECT_TRUE(name.startsWith("Spawngroup_"));
    // The cells show the group as stored, the table's default delay included.
    EXPECT_EQ(row, (QStringList{"1005", name, "0", "0", "0", "0", "0", "0", "45000"}));
    EXPECT_EQ(rows("SELECT name, delay FROM spawngroup WHERE id=1005"), (QList<QStringList>{{name, "45000"}}));
    // With ALL as the NPC, the member is a placeholder whose id follows the group's: 21005 for
    // group 1005.
    EXPECT_EQ(members_of(1005), (QList<QStringList>{{"21005", "100", "1", "<NULL>"}}));
    EXPECT_EQ(rows("SELECT zone, x*1e0, y*1e0, z*1e0, heading*1e0, respawntime, variance, pathgrid, cond_value, enabled FROM spawn2 "
                   "WHERE spawngroupID=1005"),
              (QList<QStringList>{{"oasis", "0", "0", "0", "0", "360", "0", "0", "1", "1"}}));
    EXPECT_EQ(e->spawnentry_grid->RowCount(), 0);

    // The same seed draws the same name: it is taken now, so another is drawn.
    e->zonename->setText("ALL");
    // Blanks around a typed id are accepted. With ALL as the zone, the spawn point gets the
    // literal text "zonename" instead of a zone from the box.
    e->npcname->setText(" 1300 ");
    emit e->New_Spawngroup_id->Click();
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 1006);
    EXPECT_NE(e->spawngroup_grid->CellText(1, 2), name);
    EXPECT_EQ(rows("SELECT s.zone, e.npcID FROM spawn2 s JOIN spawnentry e ON e.spawngroupID=s.spawngroupID "
                   "WHERE s.spawngroupID=1006"),
              (QList<QStringList>{{"zonename", "1300"}}));

    // Saving it with nothing edited there keeps the stored group as it is.
    const QString group = rows("SELECT * FROM spawngroup WHERE id=1006").value(0).join('|');
    // The whole row is compared, so a save that wrote 0 or an empty cell over a column default,
    // such as the delay of 45000, would show.
    e->spawngroup_grid->setCurRow(1);
    e->save->trigger();
    EXPECT_EQ(rows("SELECT * FROM spawngroup WHERE id=1006").value(0).join('|'), group);
    EXPECT_EQ(testdb::scalar("SELECT delay FROM spawngroup WHERE id=1006"), "45000");
    EXPECT_EQ(e->spawngroup_grid->CellText(1, 9), "45000");
}

TEST_F(SpawnSave, NewGroupNeedsAnNpcIdOrAll)
{
    Spawn_Editor* e = editor();
    const QString before = checksums();
    // An NPC's name, an empty box and a fraction: none of them is an id that the first member
    // could be stored under.
    for (const char* text : {"gnoll", "", "12.5"}) {
        shown().clear();
        e->npcname->setText(text);
        emit e->New_Spawngroup_id->Click();
        ASSERT_EQ(shown().size(), 1) << text;
        EXPECT_TRUE(shown()[0].contains("NPC id")) << text;
        EXPECT_EQ(checksums(), before);
    }
    // A refused New must not select a group, or a later save would have a group to write to that
    // was not created.
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 0);
}

// The NPC ID box is read wholly, as every typed id that decides what is written: a slip is refused naming the
// box and what cannot be seen (a lenient session would store the number it begins with); "1e3" is NPC 1000.
TEST_F(SpawnSave, NewGroupReadsTheNpcIdWhole)
{
    use_lenient_session(dir);
    Spawn_Editor* e = editor();
    const QString before = checksums();
    const struct {
        const char* text;
        const char* refused;
    } cases[] = {
        {"\u00A01234", "The box NPC ID holds \"\u00A01234\" (with a no-break space (U+00A0) in it), which is not a number."},
        {"1234\u200B", "The box NPC ID holds \"1234\u200B\" (with a zero-width space (U+200B) in it), which is not a number."},
        {"1,234", "The box NPC ID holds \"1,234\", which is not a number."},
        {"2.5", "The box NPC ID holds \"2.5\", which is not a whole number."},
    };
    for (const auto& c : cases) {
        shown().clear();
        e->npcname->setText(QString::fromUtf8(c.text));
        emit e->New_Spawngroup_id->Click();
        ASSERT_EQ(shown().size(), 1) << c.text;
        EXPECT_TRUE(shown()[0].startsWith(QString::fromUtf8(c.refused) + " Type an NPC id")) << shown()[0].toStdString();
        EXPECT_EQ(checksums(), before) << c.text;
    }
    shown().clear();
    e->npcname->setText("1e3");
    emit e->New_Spawngroup_id->Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(testdb::rows("SELECT npcID FROM spawnentry WHERE spawngroupID = ?", {Spawn_Editor::selected_spawngroup}),
              (QList<QStringList>{{"1000"}}));
}

TEST_F(SpawnSave, DeleteRemovesTheGroupOfTheCurrentRow)
{
    Spawn_Editor* e = show_group_10();
    const QString before = checksums();
    // Neither an empty row nor a missing current row names a group to delete, so both presses must
    // leave the tables alone.
    e->spawngroup_grid->setCurRow(4);  // the empty row of group 13
    emit e->Delete_spawngroup_ID->Click();
    EXPECT_EQ(checksums(), before);
    e->spawngroup_grid->setCurCell(0, 0);
    emit e->Delete_spawngroup_ID->Click();
    EXPECT_EQ(checksums(), before);

    e->spawngroup_grid->setCurRow(1);
    emit e->Delete_spawngroup_ID->Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM spawngroup WHERE id=10), (SELECT COUNT(*) FROM spawnentry WHERE "
                   "spawngroupID=10), (SELECT COUNT(*) FROM spawn2 WHERE spawngroupID=10)"),
              (QList<QStringList>{{"0", "0", "0"}}));
    // The group's row leaves the list and the member grid is emptied, but the label and
    // selected_spawngroup still say 10.
    EXPECT_EQ(column(e->spawngroup_grid, 1), (QStringList{"11", "12", ""}));
    EXPECT_EQ(e->spawnentry_grid->RowCount(), 0);
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:10");
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 10);
}

TEST_F(SpawnSave, RowButtons)
{
    Spawn_Editor* e = editor();
    emit e->addrow[0]->Click();  // on an empty grid the row stays empty
    EXPECT_EQ(e->spawnentry_grid->RowCount(), 1);
    EXPECT_TRUE(e->spawnentry_grid->CellIsEmpty(1, 1));
    e = show_group_10();
    emit e->addrow[0]->Click();
    // The added row repeats the last one, the NPC's name included.
    EXPECT_EQ(column(e->spawnentry_grid, 2), (QStringList{"a_gnoll", "orc_pawn", "orc_pawn"}));
    // Without a current row the button must not fall back on some other row, so both spawn points
    // stay.
    emit e->removerow[1]->Click();  // no current row
    EXPECT_EQ(e->spawn2_grid->RowCount(), 2);
    e->spawn2_grid->setCurRow(1);
    emit e->removerow[1]->Click();
    EXPECT_EQ(column(e->spawn2_grid, 2), QStringList{"5"});
}

}  // namespace
