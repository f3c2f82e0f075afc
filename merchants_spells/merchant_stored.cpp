/*
 * Reads stored sell lists and merchants back and compares them with what a window showed or a
 * write began with. Query rows pass through grouped(), which makes one row vector per list; these
 * then become item -> {slot} maps, the form in which stays_changed compares two states and words
 * the differences. The FOR UPDATE reads hold their locks until the transaction ends, so the caller
 * must begin one first and write before ending it. stays_changed_since() reads without locks, for
 * the report after a stopped write.
 */
#include "merchant_stored.h"

#include "Recordset.h"
#include "loot_db.h"
#include "StaysChanged.h"

#include <QHash>
#include <algorithm>

namespace merchant {

namespace {

// Names or ids per statement.
constexpr int kBatch = 1000;

// The rows of a query of (merchantid, slot, item) ordered by list and slot, grouped by list.
StoredLists grouped(data::Recordset& rs, StoredLists lists = {})
{
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 id = rs.Fields(0).toLongLong();
        // A new group starts where the list id changes, so the rows must come sorted by list id.
        // `lists` may hold the groups of earlier batches, to which new ones are appended.
        if (lists.ids.isEmpty() || lists.ids.last() != id) {
            lists.ids << id;
            lists.rows.push_back({});
        }
        lists.rows.last().push_back({rs.Fields(1).toLongLong(), rs.Fields(2).toLongLong()});
    }
    rs.Close();
    return lists;
}

// The stored rows of the lists `ids`, by list id.
QHash<qint64, QVector<ListRow>> read_lists(data::Connection& c, const QVector<qint64>& ids)
{
    StoredLists found;
    for (int start = 0; start < ids.size(); start += kBatch) {
        const QVector<qint64> part = ids.mid(start, kBatch);
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT merchantid, slot, item FROM merchantlist WHERE merchantid IN (%1) "
                               "ORDER BY merchantid, slot")
                    .arg(loot::placeholders(part.size())),
                c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly,
                QVariantList(part.cbegin(), part.cend()));
        found = grouped(rs, found);
    }
    QHash<qint64, QVector<ListRow>> by_id;
    for (int i = 0; i < found.ids.size(); ++i)
        by_id.insert(found.ids[i], found.rows[i]);
    return by_id;
}

stays_changed::KeyedRows by_item(const QVector<ListRow>& rows)
{
    stays_changed::KeyedRows keyed;
    for (const ListRow& r : rows)
        keyed.insert(r.item, {r.slot});
    return keyed;
}

}  // namespace

ReadList written_list(qint64 id, const QVector<qint64>& items)
{
    ReadList read{id, {}};
    // Items 5 and 9 give 5 -> {1} and 9 -> {2}. The items must be distinct, as they are the keys.
    for (int i = 0; i < items.size(); ++i)
        read.rows.insert(items[i], {qint64(i + 1)});
    return read;
}

QString changed_since_read(const ReadList& read, const QVector<ListRow>& stored)
{
    stays_changed::KeyedRows now;
    // A row whose item has no `items` row was not on the grid, so it counts only if it was read.
    // One that was read and has since lost its `items` row is still compared, not reported as
    // removed.
    for (const ListRow& r : stored)
        if (r.shown || read.rows.contains(r.item))
            now.insert(r.item, {r.slot});
    return stays_changed::row_changes(read.rows, now, QStringLiteral("item"), {}, QStringLiteral("moved"));
}

StoredLists lock_all_lists(data::Connection& c)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT merchantid, slot, item FROM merchantlist ORDER BY merchantid, slot FOR UPDATE"),
            c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly);
    return grouped(rs);
}

// The merchants of the shown names, found without a lock (game databases have no index on class and name, so a
// locking read would lock the whole table), then locked by primary key in ascending order and checked again.
QList<MovedMerchant> moved_merchants(data::Connection& c, const QList<ShownMerchant>& shown)
{
    QVariantList ids;
    for (int start = 0; start < shown.size(); start += kBatch) {
        // The class is the first parameter, hence one placeholder fewer than parameters for the
        // names.
        QVariantList params{merchant_class};
        for (const ShownMerchant& m : shown.mid(start, kBatch))
            params << m.name;
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT id FROM npc_types WHERE class = ? AND name IN (%1) ORDER BY id")
                    .arg(loot::placeholders(int(params.size()) - 1)),
                c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly, params);
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Fields(0);
        rs.Close();
    }
    // Each batch is sorted only by itself: 3, 9 followed by 1, 4 must become 1, 3, 4, 9 for the
    // locks below to be taken in one ascending order across batches.
    std::sort(ids.begin(), ids.end(), [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
    QHash<QString, QList<qint64>> lists_of_name;
    for (int start = 0; start < ids.size(); start += kBatch) {
        const QVariantList part = ids.mid(start, kBatch);
        data::Recordset rs;
        // The class is tested again and name and list are read afresh, because a merchant may have
        // changed between the two reads; one renamed meanwhile is filed under its new name.
        rs.Open(QStringLiteral("SELECT name, merchant_id FROM npc_types WHERE id IN (%1) AND class = ? ORDER BY id "
                               "FOR UPDATE")
                    .arg(loot::placeholders(int(part.size()))),
                c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly,
                QVariantList(part) << merchant_class);
        for (; !rs.Eof(); rs.MoveNext())
            lists_of_name[rs.text(0)] << rs.Fields(1).toLongLong();
        rs.Close();
    }
    QList<MovedMerchant> moved;
    for (const ShownMerchant& m : shown) {
        const QList<qint64> lists = lists_of_name.value(m.name);
        // Several merchants can share a name, and one still selling from the shown list is enough.
        // With stored lists 12 and 30, a merchant shown with 30 passes; one shown with 7 is
        // returned with 12, the list of the lowest merchant id.
        if (lists.contains(m.list))
            continue;
        moved << MovedMerchant{m, lists.isEmpty() ? std::nullopt : std::optional<qint64>(lists.first())};
    }
    return moved;
}

QString moved_refusal(const MovedMerchant& m)
{
    if (!m.now)
        return QStringLiteral("Merchant %1 is no longer a merchant in the database: another session deleted it or "
                              "changed its class after it was shown.")
            .arg(m.shown.name);
    return QStringLiteral("Merchant %1 no longer sells from list %2: another session changed its list to %3 after it "
                          "was shown.")
        .arg(m.shown.name)
        .arg(m.shown.list)
        .arg(*m.now);
}

QString stays_changed_since(data::Connection& c, const StoredLists& before)
{
    const QStringList plain = loot::tables_without_transactions({QStringLiteral("merchantlist")});
    if (plain.isEmpty())
        return {};
    const QHash<qint64, QVector<ListRow>> now = read_lists(c, before.ids);
    QList<stays_changed::Part> parts;
    // A list whose rows are all gone has no entry in `now`; value() then gives an empty vector, so
    // its earlier rows count as changes.
    for (int i = 0; i < before.ids.size(); ++i) {
        const qint64 id = before.ids[i];
        parts << stays_changed::rows_part(QStringLiteral("merchantlist"), QStringLiteral("sell list %1").arg(id),
                                          by_item(before.rows[i]), by_item(now.value(id)), QStringLiteral("item"),
                                          QStringLiteral("moved"));
    }
    return stays_changed::message(parts, plain);
}

}  // namespace merchant
