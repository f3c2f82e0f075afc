// Coin scaling and the item list generators of the loot and coin tool.
#include "Loot_Distribution_Tool.h"

#include "Forms.h"
#include "ListedLoot.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"
#include "ColumnTypes.h"
#include "loot_db.h"
#include "numbers.h"
#include "Working.h"

#include <QHash>
#include <QStringList>

namespace {

constexpr int kBatch = 1000;  // loot tables per statement

// The scale factor when the whole text reads as a number of 0 or more; else why not.
bool read_factor(const QString& text, double& factor, QString& why)
{
    why = text::typed_number(QStringLiteral("The scale factor box"), text, false, factor);
    if (!why.isEmpty()) {
        why += QStringLiteral(" No coin was changed.");
        return false;
    }
    if (factor < 0) {
        why = QStringLiteral("The scale factor %1 is negative; coin cannot be below 0. No coin was changed.").arg(text);
        return false;
    }
    return true;
}

QVariantList batch_of(const QVector<qint32>& tables, int from, int to)
{
    QVariantList out;
    for (int i = from; i < to; ++i)
        out << qlonglong(tables[i]);
    return out;
}

// Ids for a message: all of them up to 20, else the first 20 and how many more.
QString listed(const QStringList& ids)
{
    constexpr int kShown = 20;
    if (ids.size() <= kShown)
        return ids.join(QStringLiteral(", "));
    return ids.mid(0, kShown).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(ids.size() - kShown);
}

// The coin of one loot table, as read.
struct CoinRow {
    qlonglong id = 0;
    QVariant mincash;
    QVariant maxcash;
};

// The coin of the loot tables the scaling will change: every loot table, or those listed; `lock` reads them
// with a lock held to the end of the transaction.
QList<CoinRow> read_coin(bool all, const QVector<qint32>& tables, bool lock = false)
{
    QList<CoinRow> out;
    data::Recordset& rs = *Module1::db_rs;
    const auto read = [&](const QString& where, const QVariantList& params) {
        rs.Open(QStringLiteral("SELECT id, mincash, maxcash FROM loottable") + where + QStringLiteral(" ORDER BY id") +
                    (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, params);
        for (; !rs.Eof(); rs.MoveNext())
            out << CoinRow{rs.Fields(0).toLongLong(), rs.Fields(1), rs.Fields(2)};
        rs.Close();
    };
    if (all)
        read(QString(), {});
    for (int from = 0; !all && from < tables.size(); from += kBatch) {
        const int to = std::min<int>(from + kBatch, tables.size());
        read(QStringLiteral(" WHERE id IN (") + loot::placeholders(to - from) + u')', batch_of(tables, from, to));
    }
    return out;
}

// Why the products do not fit the coin columns, naming the first loot table that would overflow; empty when
// they all fit.
QString coin_refusal(column_types::ColumnTypes& types, const QList<CoinRow>& rows, double factor,
                     const QString& factor_text)
{
    for (const char* name : {"mincash", "maxcash"}) {
        const QString column = QLatin1String(name);
        const std::optional<column_types::Type> type =
            types.of(Module1::db_conn, QStringLiteral("loottable"), column);
        if (!type)
            continue;
        for (const CoinRow& r : rows) {
            const QVariant& cash = column == QLatin1String("mincash") ? r.mincash : r.maxcash;
            if (cash.isNull())
                continue;  // NULL times the factor stays NULL
            const double product = column_types::stored_number(*type, cash.toDouble() * factor);
            if (column_types::misfit(*type, product).isEmpty())
                continue;
            const bool below = product < type->lo;
            return QStringLiteral("Scaling by %1: %2 of loot table %3 would become %4 (%2 holds %5), which would %6 "
                                  "coin value the column holds. Nothing was changed.")
                .arg(factor_text, column)
                .arg(r.id)
                .arg(text::number_text(product), column_types::what_it_holds(*type),
                     below ? QStringLiteral("fall below the smallest") : QStringLiteral("exceed the largest"));
        }
    }
    return {};
}

// After a refused statement: which coin the database kept changed (a table without transactions keeps what
// ran before), read back and compared with what was read before.
QString what_changed(const QList<CoinRow>& before, bool all, const QVector<qint32>& tables, const QString& factor_text)
{
    QList<CoinRow> after;
    try {
        if (!before.isEmpty())
            after = read_coin(all, tables);
    } catch (const data::DbError& e) {
        return QStringLiteral("What was already changed could not be read back:\r\n") + e.message();
    }
    QHash<qlonglong, CoinRow> now;
    for (const CoinRow& r : after)
        now.insert(r.id, r);
    QStringList min_changed, max_changed;
    for (const CoinRow& r : before) {
        const CoinRow n = now.value(r.id, r);
        if (n.mincash != r.mincash)
            min_changed << QString::number(r.id);
        if (n.maxcash != r.maxcash)
            max_changed << QString::number(r.id);
    }
    if (min_changed.isEmpty() && max_changed.isEmpty())
        return QStringLiteral("Nothing was changed.");
    const auto part = [&](const char* column, const QStringList& ids) {
        if (ids.isEmpty())
            return QStringLiteral("%1 was not changed.").arg(QLatin1String(column));
        return QStringLiteral("%1 was scaled by %2 in %3 %4.")
            .arg(QLatin1String(column), factor_text,
                 ids.size() == 1 ? QStringLiteral("loot table") : QStringLiteral("loot tables"), listed(ids));
    };
    return QStringLiteral("The table loottable keeps no transactions, so this stays changed: ") +
           part("mincash", min_changed) + u' ' + part("maxcash", max_changed);
}


// Multiplies mincash, then maxcash, of every loot table or of the listed ones, by the factor.
void scale_coin(bool all, const QVector<qint32>& tables, double factor)
{
    data::Connection& conn = *Module1::db_conn;
    if (all) {
        conn.Execute(QStringLiteral("UPDATE loottable SET mincash = mincash * ?"), {factor});
        conn.Execute(QStringLiteral("UPDATE loottable SET maxcash = maxcash * ?"), {factor});
        return;
    }
    for (int from = 0; from < tables.size(); from += kBatch) {
        const int to = std::min<int>(from + kBatch, tables.size());
        const QVariantList params = QVariantList{factor} + batch_of(tables, from, to);
        const QString in = QStringLiteral(" WHERE id IN (") + loot::placeholders(to - from) + u')';
        conn.Execute(QStringLiteral("UPDATE loottable SET mincash = mincash * ?") + in, params);
        conn.Execute(QStringLiteral("UPDATE loottable SET maxcash = maxcash * ?") + in, params);
    }
}

}  // namespace

void Loot_Distribution_Tool::LiteBtnCtrl8_Click()
{
    double factor = 0;
    QString why;
    if (!read_factor(SF->text(), factor, why)) {
        ui::msg_box(why);
        return;
    }
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    const bool all = opt->checkState() != Qt::Unchecked;
    QList<listed_loot::Npc> npcs;
    if (!all) {
        const qv::IGrid& grid = *forms::get<NPC_EDIT>()->NPCGRID;
        if (grid.RowCount() == 0) {
            ui::msg_box(QStringLiteral("You need a few NPC's first!"));
            return;
        }
        npcs = listed_loot::listed(grid, kLoottableColumn);
    }
    const QVector<qint32> tables = listed_loot::tables(npcs);
    data::Connection& conn = *Module1::db_conn;
    const QString factor_text = SF->text().trimmed();
    QList<CoinRow> before;
    QString refused;
    try {
        conn.BeginTrans();
        // The listed NPCs' loot tables as stored, then the coin as stored now, each held until the commit: the
        // check and the products start from them.
        refused = all ? QString() : listed_loot::stored_differs(npcs, QStringLiteral("The coin scaling"));
        if (refused.isEmpty()) {
            before = read_coin(all, tables, true);
            refused = coin_refusal(coin_types_, before, factor, factor_text);
        }
        if (refused.isEmpty()) {
            scale_coin(all, tables, factor);
            conn.CommitTrans();
        } else {
            conn.RollbackTrans();
        }
        conn.Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        // Only a table without transactions keeps part of the run; on others a difference is another session's.
        const QString kept = loot::tables_without_transactions({QStringLiteral("loottable")}).isEmpty()
                                 ? QStringLiteral("Nothing was changed.")
                                 : what_changed(before, all, tables, factor_text);
        ui::msg_box(e.lock_conflict()
                        ? shared_db::other_session_text(QStringLiteral("The coin scaling"), kept,
                                                        QStringLiteral("Run it again"))
                        : QStringLiteral("The coin scaling stopped - the database refused a statement:\r\n") +
                              e.message() + QStringLiteral("\r\n") + kept);
        return;
    }
    if (!refused.isEmpty()) {
        ui::msg_box(refused);
        return;
    }
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(QStringLiteral("Completed!"));
}

void Loot_Distribution_Tool::LiteBtnCtrl1_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 0 and 2) OR (awis BETWEEN 0 and 2) OR (astr BETWEEN 0 and 2)");
}

void Loot_Distribution_Tool::LiteBtnCtrl2_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 1 and 3) OR (awis BETWEEN 1 and 3) OR (astr BETWEEN 1 and 3)");
}

void Loot_Distribution_Tool::LiteBtnCtrl3_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 5 and 15) OR (awis BETWEEN 5 and 15) OR (astr BETWEEN 5 and 15)");
}

void Loot_Distribution_Tool::LiteBtnCtrl5_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint >50) OR (awis >50) OR (astr >50) or (mana>100) or (hp>100)");
}

// Walks the rows in the server's order and appends about one in ten ("id,name" CR LF) to the list, at most 21.
void Loot_Distribution_Tool::generate_items(const char* query)
{
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        rs.Open(QString::fromLatin1(query), Module1::db_conn);
        int added = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (int(qv_random::rnd() * 10) == 1) {
                ids->append_text(rs.text(0) + u',' + rs.text(1) + QStringLiteral("\r\n"));
                if (++added > 20)
                    break;
            }
        }
        rs.Close();
    } catch (const data::DbError& e) {
        if (rs.is_open())
            rs.Close();
        shared_db::show_failure(QStringLiteral("The item generator"), e);
    }
}
