// Execute and Delete Custom Drop of the loot and coin tool.
#include "Loot_Distribution_Tool.h"

#include "ButtonEx.h"
#include "ListedLoot.h"
#include "LockOrder.h"
#include "LootDistributionPlan.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "Forms.h"
#include "loot_cells.h"
#include "loot_db.h"
#include "ColumnTypes.h"
#include "Recordset.h"
#include "numbers.h"
#include "Working.h"

#include <QStringList>
#include <algorithm>
#include <tuple>

namespace {

constexpr int kBatch = 1000;  // lootdrops (or ids) per batch
// Rows per insert or delete statement. The driver prepares a statement in a time that grows with its placeholders times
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

// What the database would refuse of the plan, checked against the columns as the server reports them: an item
// id outside lootdrop_entries.item_id, a tag longer than lootdrop.name or with a character it cannot hold, a
// chance outside loottable_entries.probability, or rows already under the new lootdrop ids. Empty when none.
QString refusal(const QVector<loot_plan::Drop>& drops, const QString& tag, double percent)
{
    column_types::ColumnTypes types{{QStringLiteral("lootdrop"), QStringLiteral("lootdrop_entries"),
                                     QStringLiteral("loottable_entries")}};
    const data::ConnectionPtr& conn = Module1::db_conn;
    if (const auto name = types.of(conn, QStringLiteral("lootdrop"), QStringLiteral("name"));
        name && !column_types::misfit(*name, tag).isEmpty()) {
        if (!column_types::unheld_character(*name, tag).isEmpty())
            return column_types::refusal(QStringLiteral("The tag in box (4)"), *name, tag) +
                   QStringLiteral(" Nothing was written.");
        return QStringLiteral("The tag in box (4) has %1 characters; lootdrop names hold %2. Nothing was written.")
            .arg(tag.toUcs4().size())
            .arg(column_types::what_it_holds(*name));
    }
    if (const auto chance = types.of(conn, QStringLiteral("loottable_entries"), QStringLiteral("probability"));
        chance && !column_types::misfit(*chance, percent).isEmpty())
        return QStringLiteral("The chance in box (3), %1, is outside what the database holds (%2). Nothing was "
                              "written.")
            .arg(text::number_text(percent), column_types::what_it_holds(*chance));
    if (const auto item = types.of(conn, QStringLiteral("lootdrop_entries"), QStringLiteral("item_id")))
        for (const loot_plan::Drop& d : drops)
            for (int i = 0; i < d.items.size(); ++i)
                if (!column_types::misfit(*item, d.items[i]).isEmpty())
                    return QStringLiteral("Line %1 of the item list: item id %2 is outside what the database holds "
                                          "(%3). Nothing was written.")
                        .arg(d.lines[i])
                        .arg(text::number_text(d.items[i]), column_types::what_it_holds(*item));
    if (drops.isEmpty())
        return QString();
    const QVariantList range{qlonglong(drops.first().lootdrop_id), qlonglong(drops.last().lootdrop_id)};
    const qlonglong left_over =
        loot::scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id BETWEEN ? AND ?) + "
                                    "(SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id BETWEEN ? AND ?)"),
                     range + range)
            .toLongLong();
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

// Writes the lootdrops [from, to) of the plan in the lock order: their links, their rows, then their entries;
// the columns every row shares are the statement's own constants.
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
    insert_rows(QStringLiteral("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability, multiplier, "
                               "droplimit, mindrop) VALUES "),
                link_values, 3, QStringLiteral(", 1, 1, 0"));
    insert_rows(QStringLiteral("INSERT INTO lootdrop (id, name) VALUES "), drop_values, 2);
    insert_rows(QStringLiteral("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance, item_charges, equip_item, "
                               "npc_min_level, npc_max_level, multiplier) VALUES "),
                entry_values, 3, QStringLiteral(", 1, 1, 0, 127, 1"));
}

// The tables of the loot data that keep no transaction (a rollback leaves their changes done).
QStringList tables_without_transactions()
{
    return loot::tables_without_transactions(
        {QStringLiteral("lootdrop_entries"), QStringLiteral("lootdrop"), QStringLiteral("loottable_entries")});
}

QString loottables_named(const QVector<loot_plan::Drop>& drops, int from, int to)
{
    if (to - from == 1)
        return QStringLiteral("loot table %1").arg(drops[from].loottable);
    return QStringLiteral("loot tables %1 to %2 (in list order)").arg(drops[from].loottable).arg(drops[to - 1].loottable);
}

// After the run [from, to) was refused and rolled back on tables that keep transactions: writes halves of it
// alone, each rolled back again, to find the one lootdrop whose rows the database refuses. -1 when no lootdrop
// is refused alone (the refusal needs the rest of the run) or the probing failed.
int refused_drop(const QVector<loot_plan::Drop>& drops, int from, int to, const QString& tag, double percent)
{
    data::Connection& conn = *Module1::db_conn;
    const auto refused = [&](int a, int b) {
        bool refused_alone = false;
        conn.BeginTrans();
        try {
            write_batch(drops, a, b, tag, percent);
        } catch (const data::DbError&) {
            refused_alone = true;
        }
        conn.RollbackTrans();
        return refused_alone;
    };
    try {
        while (to - from > 1) {
            const int mid = from + (to - from) / 2;
            if (refused(from, mid))
                to = mid;
            else
                from = mid;
        }
        return refused(from, to) ? from : -1;
    } catch (const data::DbError&) {
        shared_db::roll_back();
        return -1;
    }
}

// The links (loottable_id, lootdrop_id) of the lootdrops whose id matches `condition`, read without a lock:
// no key of loottable_entries starts with lootdrop_id, so a locking statement on it would lock every link.
QVector<std::pair<qlonglong, qlonglong>> links_of(const QString& condition, const QVariantList& params)
{
    QVector<std::pair<qlonglong, qlonglong>> out;
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT loottable_id, lootdrop_id FROM loottable_entries WHERE lootdrop_id ") + condition,
            Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, params);
    for (; !rs.Eof(); rs.MoveNext())
        out.append({rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong()});
    rs.Close();
    return out;
}

// Deletes the links by their primary key (each key as its own equality, which every server looks up by the key),
// in key order and kRows per statement, so that only they are locked; the number deleted.
long long delete_links(QVector<std::pair<qlonglong, qlonglong>> links)
{
    std::sort(links.begin(), links.end());
    long long deleted = 0;
    for (qsizetype first = 0; first < links.size(); first += kRows) {
        const qsizetype n = std::min<qsizetype>(kRows, links.size() - first);
        QStringList rows;
        QVariantList keys;
        for (qsizetype i = first; i < first + n; ++i) {
            rows << QStringLiteral("(loottable_id = ? AND lootdrop_id = ?)");
            keys << links[i].first << links[i].second;
        }
        deleted += Module1::db_conn->Execute(
            QStringLiteral("DELETE FROM loottable_entries WHERE ") + rows.join(QStringLiteral(" OR ")), keys);
    }
    return deleted;
}

// Removes the lootdrops with their links and entries in one transaction, in the lock order (links, lootdrops,
// entries; tables without transactions last); `removed` counts the rows per table (lootdrop_entries, lootdrop,
// loottable_entries) as they go. Links another session committed meanwhile are then removed on their own:
// empty, or why some of those may remain.
QString remove_drops(const QVector<qlonglong>& drops, long long (&removed)[3], const QStringList& plain)
{
    data::Connection& conn = *Module1::db_conn;
    conn.BeginTrans();
    const auto batches = [&](const auto& each) {
        for (int from = 0; from < drops.size(); from += kBatch) {
            const int to = std::min<int>(from + kBatch, drops.size());
            each(QStringLiteral("IN (") + loot::placeholders(to - from) + u')',
                 QVariantList(drops.begin() + from, drops.begin() + to));
        }
    };
    const auto remove_links = [&] {
        QVector<std::pair<qlonglong, qlonglong>> links;
        batches([&](const QString& in, const QVariantList& batch) { links += links_of(in, batch); });
        removed[2] += delete_links(links);
    };
    lock_order::run({{QStringLiteral("loottable_entries"), remove_links},
                     {QStringLiteral("lootdrop"),
                      [&] {
                          batches([&](const QString& in, const QVariantList& batch) {
                              removed[1] += conn.Execute(QStringLiteral("DELETE FROM lootdrop WHERE id ") + in, batch);
                          });
                      }},
                     {QStringLiteral("lootdrop_entries"),
                      [&] {
                          batches([&](const QString& in, const QVariantList& batch) {
                              removed[0] += conn.Execute(
                                  QStringLiteral("DELETE FROM lootdrop_entries WHERE lootdrop_id ") + in, batch);
                          });
                      }}},
                    plain);
    conn.CommitTrans();
    // A link another session committed to one of these lootdrops while the delete ran goes too (read afresh).
    try {
        for (long long before = -1; before != removed[2];) {
            before = removed[2];
            remove_links();
        }
    } catch (const data::DbError& e) {
        return QStringLiteral("The lootdrops are deleted; links to them that another session added meanwhile may "
                              "remain: ") +
               shared_db::refusal_reason(e);
    }
    return QString();
}

// After a refused run: the rows of the run's lootdrop ids that are still stored on tables without transactions
// are removed. On tables that keep transactions the rollback left nothing, and rows under those ids are another
// session's. Empty when nothing of the run is left, else why rows may be.
QString remove_run(qint64 first_id, qint64 last_id)
{
    const QVariantList range{qlonglong(first_id), qlonglong(last_id)};
    try {
        if (tables_without_transactions().isEmpty())
            return QString();
        data::Connection& conn = *Module1::db_conn;
        const QVariant left =
            loot::scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id BETWEEN ? AND ?) + "
                                        "(SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id BETWEEN ? AND ?) + "
                                        "(SELECT COUNT(*) FROM lootdrop WHERE id BETWEEN ? AND ?)"),
                         range + range + range);
        if (left.toLongLong() == 0)
            return QString();
        conn.Execute(QStringLiteral("DELETE FROM lootdrop_entries WHERE lootdrop_id BETWEEN ? AND ?"), range);
        delete_links(links_of(QStringLiteral("BETWEEN ? AND ?"), range));
        conn.Execute(QStringLiteral("DELETE FROM lootdrop WHERE id BETWEEN ? AND ?"), range);
    } catch (const data::DbError& e) {
        return e.message();
    }
    return QString();
}

// The message of a run refused while writing the lootdrops [from, to): names the loot table whose rows were
// refused where a retry inside a rolled-back transaction tells it, else the batch; then what is left.
QString refused_run_message(const QVector<loot_plan::Drop>& drops, int from, int to, const QString& tag,
                            double percent, const data::DbError& e)
{
    const int one = tables_without_transactions().isEmpty() ? refused_drop(drops, from, to, tag, percent) : -1;
    QString text = QStringLiteral("Execute stopped at ") +
                   (one >= 0 ? loottables_named(drops, one, one + 1) : loottables_named(drops, from, to)) +
                   QStringLiteral(" - the database refused a statement:\r\n") + e.message();
    const qint64 first = drops.first().lootdrop_id, last = drops.last().lootdrop_id;
    const QString left = remove_run(first, last);
    if (left.isEmpty())
        return text + QStringLiteral("\r\nNothing of this run was kept.");
    return text + QStringLiteral("\r\nRows of the new lootdrops %1 to %2 may remain; removing them failed: %3")
                      .arg(first)
                      .arg(last)
                      .arg(left);
}

// The message of a run stopped by another session's rows: after the rollback nothing of it is left, or what
// stays on tables without transactions is removed.
QString locked_run_message(const QVector<loot_plan::Drop>& drops)
{
    const qint64 first = drops.first().lootdrop_id, last = drops.last().lootdrop_id;
    const QString left = remove_run(first, last);
    const QString kept =
        left.isEmpty() ? QString()
                       : QStringLiteral("Rows of the new lootdrops %1 to %2 may remain; removing them failed: %3")
                             .arg(first)
                             .arg(last)
                             .arg(left);
    return shared_db::other_session_text(QStringLiteral("Execute"), kept, QStringLiteral("Run it again"));
}

// The message when the database did not confirm the run: whether it was stored is unknown.
QString unconfirmed_run_message(const QVector<loot_plan::Drop>& drops, const data::DbError& e)
{
    return QStringLiteral("Execute could not finish: the database did not confirm the run:\r\n%1\r\nThe state of "
                          "this run is unknown: the new lootdrops %2 to %3 of %4 may or may not be stored. Look at "
                          "those loot tables before running Execute again.")
        .arg(e.message())
        .arg(drops.first().lootdrop_id)
        .arg(drops.last().lootdrop_id)
        .arg(loottables_named(drops, 0, int(drops.size())));
}

// Plans the run, checks it, and writes it in one transaction, batch by batch; false after saying why not.
bool run_execute(Loot_Distribution_Tool& tool, const QList<listed_loot::Npc>& npcs, const QVector<qint32>& tables,
                 const QVector<double>& items, qint32 per, double percent, const QString& tag)
{
    enum class Stage { Checking, Writing, Committing } stage = Stage::Checking;
    QVector<loot_plan::Drop> drops;
    int from = 0;
    try {
        const qint64 first_id = tool.get_avail_lootdrop();
        if (first_id == 0)
            return false;
        drops = loot_plan::plan(tables, items, per, first_id, tool.item_cursor);
        const QString refused = refusal(drops, tag, percent);
        if (!refused.isEmpty()) {
            tool.ButtonEx2->setCaption(QStringLiteral("Execute"));
            ui::msg_box(refused);
            return false;
        }
        if (drops.isEmpty()) {  // the list's first item is no item id: nothing to write
            Module1::db_conn->Close();
            return true;
        }
        Module1::db_conn->BeginTrans();
        // The listed NPCs' loot tables as stored, held until the commit, before the first write.
        if (const QString differs = listed_loot::stored_differs(npcs, QStringLiteral("Execute")); !differs.isEmpty()) {
            shared_db::roll_back();
            tool.ButtonEx2->setCaption(QStringLiteral("Execute"));
            ui::msg_box(differs);
            return false;
        }
        stage = Stage::Writing;
        for (; from < drops.size(); from += kBatch) {
            const int to = std::min<int>(from + kBatch, drops.size());
            write_batch(drops, from, to, tag, percent);
            tool.ButtonEx2->setCaption(QStringLiteral("WORKING..") + QString::number(to));
            tool.ButtonEx2->Refresh();
        }
        stage = Stage::Committing;
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        tool.ButtonEx2->setCaption(QStringLiteral("Execute"));
        if (stage == Stage::Checking && e.lock_conflict())
            ui::msg_box(shared_db::other_session_text(QStringLiteral("Execute"), QStringLiteral("Nothing was written."),
                                                      QStringLiteral("Run it again")));
        else if (stage == Stage::Checking)
            ui::msg_box(QStringLiteral("Execute stopped at the start - the database refused a statement:\r\n") +
                        e.message() + QStringLiteral("\r\nNothing was written."));
        else if (stage == Stage::Committing)
            ui::msg_box(unconfirmed_run_message(drops, e));
        else if (e.lock_conflict())
            ui::msg_box(locked_run_message(drops));
        else
            ui::msg_box(refused_run_message(drops, from, std::min<int>(from + kBatch, drops.size()), tag, percent, e));
        return false;
    }
    Module1::db_conn->Close();
    return true;
}

}  // namespace

// The items per lootdrop (box (2), a whole number, at most 5) and the chance (box (3)), each read whole; an
// empty box reads as 0. False after saying why not.
bool Loot_Distribution_Tool::read_boxes(qint32& per, double& percent)
{
    double typed_per = 0;
    for (auto [box, where, whole, out] : {std::tuple{Text1, "The items per NPC box (2)", true, &typed_per},
                                          std::tuple{Text3, "The chance box (3)", false, &percent}}) {
        *out = 0;
        if (box->text().isEmpty())
            continue;
        const QString why = text::typed_number(QLatin1String(where), box->text(), whole, *out);
        if (!why.isEmpty()) {
            ui::msg_box(why + QStringLiteral(" Nothing was changed."));
            return false;
        }
    }
    if (typed_per > 5) {
        Text1->setText(QStringLiteral("5"));
        typed_per = 5;
    }
    if (!text::to_int32(typed_per, per))
        per = 0;
    return true;
}

void Loot_Distribution_Tool::ButtonEx2_Click()
{
    qint32 per = 0;
    double percent = 0;
    if (!read_boxes(per, percent))
        return;
    const QString list = ids->text();
    if (list.isEmpty()) {
        ui::msg_box(QStringLiteral("Add items first by Clicking on 'Item Search'"));
        return;
    }
    QString refused;
    const QVector<double> items = loot_plan::read_item_ids(list, refused);
    if (!refused.isEmpty()) {
        ui::msg_box(refused + QStringLiteral(" Nothing was changed."));
        return;
    }
    NPC_EDIT* main = forms::get<NPC_EDIT>();
    if (main->NPCGRID->RowCount() == 0) {
        ui::msg_box(QStringLiteral("You need a few NPC's first!"));
        return;
    }
    const QList<listed_loot::Npc> npcs = listed_loot::listed(*main->NPCGRID, kLoottableColumn);
    const QVector<qint32> tables = listed_loot::tables(npcs);
    const QString tag = Text2->text();
    item_cursor = 1;
    if (tables.isEmpty()) {
        ui::msg_box(QStringLiteral("Completed!"));
        return;
    }
    ui::Working busy(this, [this] {
        ButtonEx2->setCaption(QStringLiteral("WORKING.."));
        ButtonEx2->Refresh();
    });
    const bool done = run_execute(*this, npcs, tables, items, per, percent, tag);
    ButtonEx2->setCaption(QStringLiteral("Execute"));
    if (!done)
        return;
    busy.end();
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(QStringLiteral("Completed!"));
}

void Loot_Distribution_Tool::Command1_Click()
{
    const QString tag = Text2->text();
    static const char* const tables[3] = {"lootdrop_entries", "lootdrop", "loottable_entries"};
    long long removed[3] = {0, 0, 0};
    QStringList plain;
    QString links_left;
    ui::Working busy(this, [this] {
        Command1->setText(QStringLiteral("Running.."));
        Command1->repaint();
    });
    try {
        if (!shared_db::reopen())
            throw data::DbError(QStringLiteral("no connection to the database"), QString());
        data::Recordset& rs = *Module1::db_rs;
        rs.Open(QStringLiteral("SELECT DISTINCT id FROM lootdrop WHERE name = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {tag});
        QVector<qlonglong> drops;
        drops.reserve(rs.RecordCount());
        for (; !rs.Eof(); rs.MoveNext())
            drops << rs.Fields(0).toLongLong();
        rs.Close();
        plain = tables_without_transactions();
        links_left = remove_drops(drops, removed, plain);
        Module1::db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        if (Module1::db_rs && Module1::db_rs->is_open())
            Module1::db_rs->Close();
        busy.end();
        Command1->setText(QStringLiteral("Delete Custom Drop"));
        Command1->repaint();
        QStringList gone;
        for (int t = 0; t < 3; ++t)
            if (removed[t] > 0 && plain.contains(QLatin1String(tables[t])))
                gone << QStringLiteral("%1 rows of %2").arg(removed[t]).arg(QLatin1String(tables[t]));
        const QString kept = gone.isEmpty() ? QString()
                                            : QStringLiteral("Already removed (these tables keep no transaction): ") +
                                                  gone.join(QStringLiteral(", ")) + u'.';
        if (e.lock_conflict())
            ui::msg_box(shared_db::other_session_text(QStringLiteral("Delete Custom Drop"),
                                                      gone.isEmpty() ? QStringLiteral("Nothing was deleted.") : kept,
                                                      QStringLiteral("Run it again")));
        else if (gone.isEmpty())
            ui::msg_box(QStringLiteral("Error - name mismatched, aborted - no harm done\r\n") + e.message());
        else
            ui::msg_box(QStringLiteral("Delete Custom Drop stopped - the database refused a statement:\r\n") +
                        e.message() + QStringLiteral("\r\n") + kept);
        return;
    }
    busy.end();
    Command1->setText(QStringLiteral("Delete Custom Drop"));
    Command1->repaint();
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(links_left.isEmpty() ? QStringLiteral("Done ok!") : QStringLiteral("Done ok!\r\n") + links_left);
}
