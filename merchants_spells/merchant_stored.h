#pragma once

#include "Connection.h"
#include "StaysChanged.h"
#include "merchant_lists.h"

#include <QList>
#include <QString>
#include <QVector>

// What the merchant editor's writes read of the stored sell lists and merchants, with locks (FOR UPDATE): inside
// a write's transaction a change another session has not committed yet is waited for and then seen, and the rows
// read stay as read until the write ends.
namespace merchant {

// Sell lists as stored: their ids and, for each, its rows in slot order.
struct StoredLists {
    QVector<qint64> ids;
    QVector<QVector<ListRow>> rows;
};

// What the window read of the sell list it shows (or last wrote to it): its rows as item -> {slot}.
struct ReadList {
    qint64 id = 0;
    stays_changed::KeyedRows rows;
};
// The list's rows as written, items in slots 1..n.
ReadList written_list(qint64 id, const QVector<qint64>& items);
// How the stored rows of `read`'s list differ from it ("item 5 added, item 6 moved"), counting the rows the
// grid shows and those read; empty when they do not.
QString changed_since_read(const ReadList& read, const QVector<ListRow>& stored);

// Every stored list, in list id order (the renumbering's read).
StoredLists lock_all_lists(data::Connection& c);

// A merchant as a row of the merchant grid shows it: its name and the list it sells from.
struct ShownMerchant {
    int row = 0;
    QString name;
    qint64 list = 0;
};

// A shown merchant that no longer sells from its list: `now` is the list it sells from now, none when no merchant
// of its name is stored.
struct MovedMerchant {
    ShownMerchant shown;
    std::optional<qint64> now;
};

// The shown merchants that no class-41 NPC of their name sells from their list any more (locking the merchants
// of those names).
QList<MovedMerchant> moved_merchants(data::Connection& c, const QList<ShownMerchant>& shown);

// Why a write to the merchant is refused, naming it.
QString moved_refusal(const MovedMerchant& m);

// What stays changed of the lists `before` (as read before a write) on a table without transactions, after the
// write stopped part-way; empty when nothing does or the table keeps transactions.
QString stays_changed_since(data::Connection& c, const StoredLists& before);

}  // namespace merchant
