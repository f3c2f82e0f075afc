// The spawn group editor's name check compares names as the name column's own collation does, whatever it is:
// case-sensitive or not, trailing blanks counted (NO PAD) or not.
#include "spawn_fixture.h"

namespace {

// One save to try: the cells typed into the name column, by 1-based grid row, and a part of the
// refusal expected for them.
struct Rename {
    QList<std::pair<int, const char*>> names;  // row, new name
    const char* refused;                       // empty: saved
};

class SpawnNameCollation : public SpawnFixture {
protected:
    // ALTER TABLE commits by itself and outlasts the test, so the column goes back to
    // latin1_swedish_ci before the fixture's own clean-up; otherwise a later test would compare
    // names under this test's collation.
    void TearDown() override
    {
        exec("ALTER TABLE spawngroup MODIFY name varchar(50) CHARACTER SET latin1 COLLATE latin1_swedish_ci NOT NULL "
             "DEFAULT ''");
        SpawnFixture::TearDown();
    }
    static void collate_names(const char* charset, const char* collation)
    {
        exec(QString("ALTER TABLE spawngroup MODIFY name varchar(50) CHARACTER SET %1 COLLATE %2 NOT NULL DEFAULT ''")
                 .arg(charset, collation));
    }
    // GO lists groups 10, 11 and 12 (rows 1 to 3); 13 ("no_points") and 14 ("ghost") are not listed.
    void check(const Rename& c)
    {
        SCOPED_TRACE(c.refused);
        // An earlier case may have been saved, so each one starts from the same two stored names.
        exec("UPDATE spawngroup SET name = IF(id = 10, 'oasis_camp', 'oasis2_camp') WHERE id IN (10, 11)");
        Spawn_Editor* e = editor();
        e->sgname->setText("oasis");
        emit e->Command1->clicked();
        // Save does nothing without a current row.
        e->spawngroup_grid->setCurRow(1);
        // Indexed by row - 1: a case that renames row 1 alone still expects "oasis2_camp" for
        // group 11.
        QStringList wanted{"oasis_camp", "oasis2_camp"};
        for (const auto& [row, name] : c.names) {
            e->spawngroup_grid->user_edit(row, 2, name);
            wanted[row - 1] = name;
        }
        const QString before = checksums();
        shown().clear();
        e->save->trigger();
        if (QString(c.refused).isEmpty()) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            // The brackets make a trailing blank part of the compared text.
            EXPECT_EQ(rows("SELECT CONCAT('[', name, ']') FROM spawngroup WHERE id IN (10, 11) ORDER BY id"),
                      (QList<QStringList>{{'[' + wanted[0] + ']'}, {'[' + wanted[1] + ']'}}));
            return;
        }
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].contains(c.refused)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].endsWith("Nothing was saved.")) << shown()[0].toStdString();
        EXPECT_EQ(checksums(), before);
    }
};

TEST_F(SpawnNameCollation, ABinaryCollationTellsCaseApartButNotTrailingBlanks)
{
    // latin1_bin compares by byte but pads with blanks: "NO_POINTS" differs from group 13's
    // "no_points", while "ghost " equals group 14's "ghost".
    collate_names("latin1", "latin1_bin");
    const Rename cases[] = {
        {{{1, "NO_POINTS"}}, ""},
        {{{1, "x_new"}, {2, "X_new"}}, ""},
        {{{1, "no_points"}}, "group 10 cannot take the name \"no_points\": group 13 has it"},
        {{{1, "ghost "}}, "group 10 cannot take the name \"ghost \": group 14 has it"},
        {{{1, "x_new"}, {2, "x_new "}}, "group 10 cannot take the name \"x_new\": group 11 has it"},
    };
    for (const Rename& c : cases)
        check(c);
}

TEST_F(SpawnNameCollation, ANoPadCollationTellsTrailingBlanksApartButNotCase)
{
    // The reverse of the binary case: "ghost " is now a free name, while "GHOST" still meets group
    // 14's "ghost".
    collate_names("latin1", "latin1_swedish_nopad_ci");
    const Rename cases[] = {
        {{{1, "ghost "}}, ""},
        {{{1, "x_new"}, {2, "x_new "}}, ""},
        {{{1, "GHOST"}}, "group 10 cannot take the name \"GHOST\": group 14 has it"},
        {{{1, "x_new"}, {2, "X_NEW"}}, "group 10 cannot take the name \"x_new\": group 11 has it"},
    };
    for (const Rename& c : cases)
        check(c);
}

TEST_F(SpawnNameCollation, ABinaryNoPadCollationTellsEveryDifferenceApart)
{
    // Case and trailing blanks both count here, so just the exact "ghost" is refused.
    collate_names("utf8mb4", "utf8mb4_nopad_bin");
    const Rename cases[] = {
        {{{1, "GHOST"}}, ""},
        {{{1, "ghost "}}, ""},
        {{{1, "x_new"}, {2, "X_new "}}, ""},
        {{{1, "ghost"}}, "group 10 cannot take the name \"ghost\": group 14 has it"},
    };
    for (const Rename& c : cases)
        check(c);
}

}  // namespace
