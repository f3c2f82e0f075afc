#include "BulkColumn.h"
#include "Connection.h"
#include "Forms.h"
#include "Lenient.h"
#include "ListedNpcs.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "add_sub_field.h"
#include "listed_npcs_fixture.h"

#include <QCryptographicHash>
#include <span>

namespace {

enum { ADD, SUB, MUL, DIV };

// How Field Stats sends its statements: the server computing the new values over runs of ids or a JSON list of
// them, or each value computed here and sent per NPC, as a text column's are.
struct BulkStatements : ListedNpcsFixture {
    void TearDown() override
    {
        bulk::allow_json_table(true);
        bulk::allow_server_formula(true);
        ListedNpcsFixture::TearDown();
    }
    void go(int op, const QString& operand, bool negatives)
    {
        add_sub_field* t = forms::get<add_sub_field>();
        t->opt[op]->setChecked(true);
        t->arg->setText(operand);
        t->neg->setChecked(negatives);
        t->chnce->setText("100");
        shown().clear();
        t->Command1_Click();
    }
    // NPCs 1 to `count` with no other column set, and the grid listing `ids` (0: a row with no id).
    void list(int count, const QList<qint64>& ids)
    {
        testdb::exec(QStringLiteral("INSERT INTO npc_types (id, name) SELECT seq, CONCAT('npc_', seq) FROM seq_1_to_%1")
                         .arg(count));
        w->NPCGRID->setRowCount(int(ids.size()));
        qv::RedrawOff quiet(w->NPCGRID);
        for (int r = 1; r <= ids.size(); ++r)
            if (ids[r - 1] != 0)
                w->NPCGRID->setCellValue(r, 1, ids[r - 1]);
    }
    void clear_cells(const QString& column)
    {
        qv::RedrawOff quiet(w->NPCGRID);
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            w->NPCGRID->setCellValue(r, col(column), QVariant());
    }
    // Every NPC's value of the column, and the column's cells, as one digest each.
    QString stored_digest(const QString& column) const
    {
        return testdb::scalar(QStringLiteral("SELECT MD5(GROUP_CONCAT(id, ':', IFNULL(`%1`, 'NULL') ORDER BY id)) "
                                             "FROM npc_types")
                                  .arg(column));
    }
    QString cells_digest(const QString& column) const
    {
        QCryptographicHash h(QCryptographicHash::Md5);
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            h.addData((cell(r, column) + "|").toUtf8());
        return QString::fromLatin1(h.result().toHex());
    }
};

struct Column {
    const char* name;
    const char* type;    // as the column is altered to; empty: as the schema has it
    const char* values;  // an SQL expression of id giving each NPC's stored value
};

struct Operation {
    int op;
    const char* operand;
    bool negatives;
};

// The server's computation stores what computing each value here and sending it stores, for each operation and
// column kind, on a list in runs of ids and on scattered lists (a JSON list, and ranges as an older server gets
// them); the cells and the messages agree too.
TEST_F(BulkStatements, TheServerStoresWhatRowByRowComputingStores)
{
    const Column columns[] = {
        {"hp", "", "ELT(1 + id % 6, -7, 0, 3, 7, 2147483000, -2147483000)"},
        {"level", "", "ELT(1 + id % 4, 0, 3, 7, 250)"},
        {"trap_template", "", "IF(id % 3 = 0, NULL, id % 11)"},
        {"size", "DECIMAL(6,2) NOT NULL DEFAULT 0", "ELT(1 + id % 5, 2.01, 0.25, -1.5, 9999.99, 0)"},
        {"runspeed", "DOUBLE NOT NULL DEFAULT 0", "ELT(1 + id % 5, 2.01, 0.1, -1.5, 1e300, -0.0)"},
    };
    const Operation operations[] = {
        {ADD, "1", false}, {MUL, "-0.5", true}, {DIV, "0.3", false}, {ADD, "-5", false}, {SUB, "10", true},
        {SUB, "10", false}, {MUL, "0.5", false}, {DIV, "2", false},  {DIV, "-2", true},  {MUL, "1e10", true},
    };
    // Runs with a gap, a repeated NPC, a row with no id and one whose NPC is not stored; then every odd id.
    QList<qint64> runs, odd;
    for (qint64 id = 1; id <= 300; ++id)
        if (id < 101 || id > 120)
            runs << id;
    runs << 5 << 0 << 9999;
    for (qint64 id = 1; id <= 8200; id += 2)
        odd << id;
    // The scattered lists differ in how the ids go, not in the arithmetic: a few operations on two columns.
    const struct {
        const char* name;
        int npcs;
        QList<qint64> ids;
        bool json;
        size_t columns, operations;
    } lists[] = {{"runs", 400, runs, true, std::size(columns), std::size(operations)},
                 {"odd ids", 8200, odd, true, 3, 3},
                 {"odd ids, no JSON_TABLE", 8200, odd, false, 3, 3}};
    for (const auto& l : lists) {
        testdb::exec("DELETE FROM npc_types");
        list(l.npcs, l.ids);
        bulk::allow_json_table(l.json);
        for (const Column& c : std::span(columns, l.columns)) {
            if (*c.type)
                testdb::exec(QStringLiteral("ALTER TABLE npc_types MODIFY `%1` %2").arg(c.name, c.type));
            select(1, c.name);
            for (const Operation& o : std::span(operations, l.operations)) {
                SCOPED_TRACE(QStringLiteral("%1: %2 op %3 %4%5").arg(l.name, c.name).arg(o.op).arg(o.operand,
                                 o.negatives ? " negatives" : "").toStdString());
                QStringList digests[2], said[2];
                for (const bool server : {true, false}) {
                    testdb::exec(QStringLiteral("UPDATE npc_types SET `%1` = %2").arg(c.name, c.values));
                    clear_cells(c.name);
                    bulk::allow_server_formula(server);
                    go(o.op, o.operand, o.negatives);
                    digests[server] = {stored_digest(c.name), cells_digest(c.name)};
                    said[server] = shown();
                }
                EXPECT_EQ(digests[true], digests[false]);
                EXPECT_EQ(said[true], said[false]);
            }
            if (*c.type) {
                testdb::exec(QStringLiteral("UPDATE npc_types SET `%1` = 0").arg(c.name));
                testdb::exec(QStringLiteral("ALTER TABLE npc_types MODIFY `%1` float NOT NULL DEFAULT 0").arg(c.name));
            }
        }
    }
}

// 70,000 listed NPCs in three runs of ids: a handful of statements, every NPC changed, the cells as stored.
TEST_F(BulkStatements, ManyNpcsInRunsTakeAFewStatements)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 70002; ++id)
        if (id != 20000 && id != 50000)
            ids << id;
    list(70002, ids);
    testdb::exec("UPDATE npc_types SET hp = id % 1000");
    select(1, "hp");
    const long long before = data::statements_sent();
    go(ADD, "1", false);
    EXPECT_LE(data::statements_sent() - before, 1 + 3 * 3)
        << "the column's type, then a locking read, the update and the read-back for each run";
    EXPECT_EQ(shown(), QStringList{"Done for Entire Dataset!"});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = id % 1000 + 1"), "70000");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = id % 1000"), "2");
    EXPECT_EQ(cell(1, "hp"), "2");
    EXPECT_EQ(cell(70000, "hp"), QString::number(70002 % 1000 + 1));
}

// A scattered list takes one statement a step through a JSON list, and a few per thousand ids without one.
TEST_F(BulkStatements, ScatteredNpcsTakeOneJsonListOrRangesOfAThousand)
{
    QList<qint64> odd;
    for (qint64 id = 1; id <= 20000; id += 2)
        odd << id;
    list(20000, odd);
    select(1, "hp");
    for (const bool json : {true, false}) {
        SCOPED_TRACE(json ? "JSON_TABLE" : "no JSON_TABLE");
        bulk::allow_json_table(json);
        const long long before = data::statements_sent();
        go(ADD, "1", false);
        EXPECT_LE(data::statements_sent() - before, json ? 5 : 2 + 3 * 10);
        EXPECT_EQ(shown(), QStringList{"Done for Entire Dataset!"});
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 2"), "10000");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 0"), "10000");
    EXPECT_EQ(cell(10000, "hp"), "2");
}

// Another session holds NPCs next to the listed ones (after a long run, after a short one, between scattered
// ids, after the last): the tool neither waits for them nor holds them, with and without JSON_TABLE.
TEST_F(BulkStatements, OnlyTheListedNpcsAreLocked)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 1500; ++id)
        ids << id;
    ids << 2000 << 2001 << 2002;
    for (qint64 id = 3001; id <= 6001; id += 2)
        ids << id;
    list(7000, ids);
    select(1, "hp");
    for (const bool json : {true, false}) {
        SCOPED_TRACE(json ? "JSON_TABLE" : "no JSON_TABLE");
        bulk::allow_json_table(json);
        HeldRows neighbours({"SELECT id FROM npc_types WHERE id IN (1501, 2003, 3002, 6002) FOR UPDATE"});
        const qint64 took = neighbours.ms_while_held([&] { go(ADD, "1", false); });
        ASSERT_TRUE(neighbours.failure().isEmpty()) << neighbours.failure().toStdString();
        EXPECT_EQ(shown(), QStringList{"Done for Entire Dataset!"});
        EXPECT_LT(took, 5000);
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 2"), QString::number(ids.size()));
}

}  // namespace
