// Execute and Delete Custom Drop of the loot and coin tool.
#include "Loot_Distribution_Tool.h"

#include "ButtonEx.h"
#include "LootDistributionPlan.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "Forms.h"
#include "loot_cells.h"
#include "numbers.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace {

constexpr int kBatch = 1000;  // lootdrops (or ids) per batch
// Rows per insert statement. The driver prepares a statement in a time that grows with its placeholders times
// its length, so a few short statements cost less than one long one.
constexpr int kRows = 250;

// "(?, ?, ...<constants>)" repeated `rows` times, joined by ", ".
QString value_rows(int rows, int columns, const QString& constants = QString())
{
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns; ++c)
        one += QStringLiteral(", ?");
    one += constants + u')';
    QStringList all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r)
        all << one;
    return all.join(QStringLiteral(", "));
}

QString marks(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// The distinct loot tables of the main window's listed NPCs (column 15), in grid order.
QVector<qint32> listed_loottables(const qv::IGrid& grid)
{
    QVector<qint32> column;
    column.reserve(grid.RowCount());
    for (int r = 1; r <= grid.RowCount(); ++r)
        column << loot::cell_int(grid, r, 15);
    return loot_plan::distinct_loottables(column);
}

// What the database would refuse of the plan: an item id outside lootdrop_entries.item_id, a tag longer than
// lootdrop.name, or rows already under the new lootdrop ids. Empty when none.
QString refusal(const QVector<loot_plan::Drop>& drops, const QString& tag)
{
    data::Recordset& rs = *Module1::db_rs;
    rs.Open(QStringLiteral("SELECT TABLE_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH FROM "
                           "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND ((TABLE_NAME = 'lootdrop' "
                           "AND COLUMN_NAME = 'name') OR (TABLE_NAME = 'lootdrop_entries' AND COLUMN_NAME = 'item_id'))"),
            Module1::db_conn);
    double lowest = -HUGE_VAL, highest = HUGE_VAL;
    qlonglong name_length = -1;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.text(0).compare(QLatin1String("lootdrop"), Qt::CaseInsensitive) == 0) {
            if (!rs.is_null(3))
                name_length = rs.Fields(3).toLongLong();
            continue;
        }
        static const std::pair<const char*, int> bits[] = {
            {"tinyint", 8}, {"smallint", 16}, {"mediumint", 24}, {"int", 32}, {"bigint", 64}};
        for (const auto& [type, n] : bits)
            if (rs.text(1).compare(QLatin1String(type), Qt::CaseInsensitive) == 0) {
                const bool is_unsigned = rs.text(2).contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
                lowest = is_unsigned ? 0 : -std::ldexp(1.0, n - 1);
                highest = is_unsigned ? std::ldexp(1.0, n) - 1 : std::ldexp(1.0, n - 1) - 1;
            }
    }
    rs.Close();
    if (name_length >= 0 && tag.toUcs4().size() > name_length)
        return QStringLiteral("The tag in box (4) has %1 characters; lootdrop names hold at most %2. Nothing was "
                              "written.")
            .arg(tag.toUcs4().size())
            .arg(name_length);
    for (const loot_plan::Drop& d : drops)
        for (int i = 0; i < d.items.size(); ++i)
            if (d.items[i] < lowest || d.items[i] > highest)
                return QStringLiteral("Line %1 of the item list: item id %2 is outside what the database holds "
                                      "(%3 to %4). Nothing was written.")
                    .arg(d.lines[i])
                    .arg(text::number_text(d.items[i]), text::number_text(lowest), text::number_text(highest));
    if (drops.isEmpty())
        return QString();
    const QVariantList range{qlonglong(drops.first().lootdrop_id), qlonglong(drops.last().lootdrop_id)};
    rs.Open(QStringLiteral("SELECT (SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id BETWEEN ? AND ?) + "
                           "(SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id BETWEEN ? AND ?)"),
            Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, range + range);
    const qlonglong left_over = rs.Fields(0).toLongLong();
    rs.Close();
    if (left_over > 0)
        return QStringLiteral("lootdrop_entries or loottable_entries already hold %1 rows under the new lootdrop ids "
                              "%2 to %3 (left by an earlier run that stopped); the new lootdrops would take them "
                              "over. Remove those rows first. Nothing was written.")
            .arg(left_over)
            .arg(drops.first().lootdrop_id)
            .arg(drops.last().lootdrop_id);
    return QString();
}

// Inserts rows of `columns` bound values each (and the statement's own constants), kRows rows per statement.
void insert_rows(const QString& head, const QVariantList& values, int columns, const QString& constants = QString())
{
    const int rows = int(values.size()) / columns;
    for (int first = 0; first < rows; first += kRows) {
        const int n = std::min(kRows, rows - first);
        Module1::db_conn->Execute(head + value_rows(n, columns, constants), values.mid(first * columns, n * columns));
    }
}

// Writes the lootdrops [from, to) of the plan: their rows, then their entries, then their links; the columns
// every row shares are the statement's own constants.
void write_batch(const QVector<loot_plan::Drop>& drops, int from, int to, const QString& tag, double percent)
{
    QVariantList drop_values, entry_values, link_values;
    for (int i = from; i < to; ++i) {
        const loot_plan::Drop& d = drops[i];
        const qlonglong id = d.lootdrop_id;
        drop_values << id << tag;
        for (double item : d.items)
            entry_values << id << qlonglong(item) << d.chance;
        link_values << qlonglong(d.loottable) << id << percent;
    }
    insert_rows(QStringLiteral("INSERT INTO lootdrop (id, name) VALUES "), drop_values, 2);
    insert_rows(QStringLiteral("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance, item_charges, equip_item, "
                               "npc_min_level, npc_max_level, multiplier) VALUES "),
                entry_values, 3, QStringLiteral(", 1, 1, 0, 127, 1"));
    insert_rows(QStringLiteral("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability, multiplier, "
                               "droplimit, mindrop) VALUES "),
                link_values, 3, QStringLiteral(", 1, 1, 0"));
}

// After a failed run: removes what the run added where the tables keep no transaction (nothing is left to
// remove on the others). Empty when it worked, else why not.
QString remove_run(qint64 first_id, qint64 last_id)
{
    const QVariantList range{qlonglong(first_id), qlonglong(last_id)};
    try {
        data::Connection& conn = *Module1::db_conn;
        conn.Execute(QStringLiteral("DELETE FROM lootdrop_entries WHERE lootdrop_id BETWEEN ? AND ?"), range);
        conn.Execute(QStringLiteral("DELETE FROM loottable_entries WHERE lootdrop_id BETWEEN ? AND ?"), range);
        conn.Execute(QStringLiteral("DELETE FROM lootdrop WHERE id BETWEEN ? AND ?"), range);
    } catch (const data::DbError& e) {
        return e.message();
    }
    return QString();
}

QString loottables_named(const QVector<loot_plan::Drop>& drops, int from, int to)
{
    if (to - from == 1)
        return QStringLiteral("loot table %1").arg(drops[from].loottable);
    return QStringLiteral("loot tables %1 to %2 (in list order)").arg(drops[from].loottable).arg(drops[to - 1].loottable);
}

}  // namespace

void Loot_Distribution_Tool::ButtonEx2_Click()
{
    if (text::leading_number(Text1->text()) > 5)
        Text1->setText(QStringLiteral("5"));
    const QString list = ids->text();
    if (list.isEmpty()) {
        ui::msg_box(QStringLiteral("Add items first by Clicking on 'Item Search'"));
        return;
    }
    ui::HourglassGuard hourglass;
    const QVector<double> items = loot_plan::read_item_ids(list);
    NPC_EDIT* main = forms::get<NPC_EDIT>();
    if (main->NPCGRID->RowCount() == 0) {
        ui::msg_box(QStringLiteral("You need a few NPC's first!"));
        return;
    }
    const QVector<qint32> tables = listed_loottables(*main->NPCGRID);
    qint32 per = 0;
    if (!text::to_int32(text::leading_number(Text1->text()), per))
        per = 0;
    const double percent = text::leading_number(Text3->text());
    const QString tag = Text2->text();
    item_cursor = 1;
    if (tables.isEmpty()) {
        ui::msg_box(QStringLiteral("Completed!"));
        return;
    }

    QVector<loot_plan::Drop> drops;
    int from = 0;
    bool writing = false;
    try {
        const qint64 first_id = get_avail_lootdrop();
        if (first_id == 0)
            return;
        drops = loot_plan::plan(tables, items, per, first_id, item_cursor);
        const QString refused = refusal(drops, tag);
        if (!refused.isEmpty()) {
            ui::msg_box(refused);
            return;
        }
        writing = true;
        Module1::db_conn->BeginTrans();
        for (; from < drops.size(); from += kBatch) {
            const int to = std::min<int>(from + kBatch, drops.size());
            write_batch(drops, from, to, tag, percent);
            ButtonEx2->setCaption(QStringLiteral("WORKING..") + QString::number(to));
            ButtonEx2->Refresh();
        }
        Module1::db_conn->CommitTrans();
        Module1::db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        ButtonEx2->setCaption(QStringLiteral("Execute"));
        QString text = QStringLiteral("Execute stopped at ");
        if (writing) {
            const int to = std::min<int>(from + kBatch, drops.size());
            text += loottables_named(drops, from, to);
            const QString left = remove_run(drops.first().lootdrop_id, drops[to - 1].lootdrop_id);
            text += QStringLiteral(" - the database refused a statement:\r\n") + e.message();
            text += left.isEmpty() ? QStringLiteral("\r\nNothing of this run was kept.")
                                   : QStringLiteral("\r\nRows of the new lootdrops %1 to %2 may remain; removing "
                                                    "them failed: %3")
                                         .arg(drops.first().lootdrop_id)
                                         .arg(drops[to - 1].lootdrop_id)
                                         .arg(left);
        } else {
            text += QStringLiteral("the start - the database refused a statement:\r\n") + e.message() +
                    QStringLiteral("\r\nNothing was written.");
        }
        ui::msg_box(text);
        return;
    }
    ButtonEx2->setCaption(QStringLiteral("Execute"));
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(QStringLiteral("Completed!"));
}

namespace {

// The tables of the loot data that keep no transaction (a rollback leaves their changes done).
QStringList tables_without_transactions()
{
    QStringList names;
    data::Recordset& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t JOIN information_schema.ENGINES e "
                               "ON e.ENGINE = t.ENGINE WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME IN "
                               "('lootdrop_entries', 'lootdrop', 'loottable_entries') AND e.TRANSACTIONS <> 'YES'"),
                Module1::db_conn);
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.text(0).toLower();
        rs.Close();
    } catch (const data::DbError&) {
        if (rs.is_open())
            rs.Close();
        names << QStringLiteral("lootdrop_entries") << QStringLiteral("lootdrop") << QStringLiteral("loottable_entries");
    }
    return names;
}

}  // namespace

void Loot_Distribution_Tool::Command1_Click()
{
    const QString tag = Text2->text();
    static const char* const tables[3] = {"lootdrop_entries", "lootdrop", "loottable_entries"};
    long long removed[3] = {0, 0, 0};
    std::optional<ui::HourglassGuard> hourglass;
    try {
        if (!shared_db::reopen())
            throw data::DbError(QStringLiteral("no connection to the database"), QString());
        data::Recordset& rs = *Module1::db_rs;
        rs.Open(QStringLiteral("SELECT DISTINCT id FROM lootdrop WHERE name = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {tag});
        Command1->setText(QStringLiteral("Running.."));
        Command1->repaint();
        hourglass.emplace();
        QVector<qlonglong> drops;
        drops.reserve(rs.RecordCount());
        for (; !rs.Eof(); rs.MoveNext())
            drops << rs.Fields(0).toLongLong();
        rs.Close();
        data::Connection& conn = *Module1::db_conn;
        conn.BeginTrans();
        for (int from = 0; from < drops.size(); from += kBatch) {
            const int to = std::min<int>(from + kBatch, drops.size());
            const QVariantList batch(drops.begin() + from, drops.begin() + to);
            const QString in = QStringLiteral(" IN (") + marks(to - from) + u')';
            removed[0] += conn.Execute(QStringLiteral("DELETE FROM lootdrop_entries WHERE lootdrop_id") + in, batch);
            removed[1] += conn.Execute(QStringLiteral("DELETE FROM lootdrop WHERE id") + in, batch);
            removed[2] += conn.Execute(QStringLiteral("DELETE FROM loottable_entries WHERE lootdrop_id") + in, batch);
        }
        conn.CommitTrans();
        Module1::db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        if (Module1::db_rs && Module1::db_rs->is_open())
            Module1::db_rs->Close();
        hourglass.reset();
        Command1->setText(QStringLiteral("Delete Custom Drop"));
        Command1->repaint();
        QStringList gone;
        if (removed[0] + removed[1] + removed[2] > 0) {
            const QStringList kept_nothing = tables_without_transactions();
            for (int t = 0; t < 3; ++t)
                if (removed[t] > 0 && kept_nothing.contains(QLatin1String(tables[t])))
                    gone << QStringLiteral("%1 rows of %2").arg(removed[t]).arg(QLatin1String(tables[t]));
        }
        if (gone.isEmpty())
            ui::msg_box(QStringLiteral("Error - name mismatched, aborted - no harm done\r\n") + e.message());
        else
            ui::msg_box(QStringLiteral("Delete Custom Drop stopped - the database refused a statement:\r\n") +
                        e.message() + QStringLiteral("\r\nAlready removed (these tables keep no transaction): ") +
                        gone.join(QStringLiteral(", ")) + u'.');
        return;
    }
    hourglass.reset();
    Command1->setText(QStringLiteral("Delete Custom Drop"));
    Command1->repaint();
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(QStringLiteral("Done ok!"));
}
