#pragma once

#include "Connection.h"

#include <QList>
#include <QString>
#include <limits>
#include <optional>
#include <utility>

// A kind of row that gets new ids: the table and column of its id, and every column of the game schema that
// points at such a row. An id that any of them still holds is not free: real databases keep references whose
// row was deleted, and a new row under that id would take over what still points there.
struct IdKind {
    QString table;
    QString column;
    QList<std::pair<QString, QString>> references;  // (table, column)
};

namespace id_kinds {

extern const IdKind loottable;
extern const IdKind lootdrop;
extern const IdKind spell_list;
extern const IdKind spell_entry;
extern const IdKind spawngroup;
extern const IdKind merchant_list;
extern const IdKind npc;

// The kind whose id is `column` of `table` (case ignored); one with no references for any other table.
IdKind of(const QString& table, const QString& column);

}  // namespace id_kinds

// The n smallest free ids of `kind` from `from` up to `to`, in ascending order, found with one statement
// whatever n and however many ids are taken. Id 0 counts as taken (an AUTO_INCREMENT column gives a row
// inserted with 0 an id of its own).
QList<qint64> smallest_free_ids(const data::ConnectionPtr& conn, const IdKind& kind, int n, qint64 from = 1,
                                qint64 to = std::numeric_limits<qint32>::max());
// The largest id of `kind` in use, by its own rows or by rows that point at such a row (0 when none), as an SQL
// expression: ids above it are free.
QString largest_used_id(const IdKind& kind);
// How many ids from `from` to `to` are free, in one statement.
qint64 free_id_count(const data::ConnectionPtr& conn, const IdKind& kind, qint64 from, qint64 to);

namespace free_ids {

// How many ids an action tries when other sessions keep taking the id it chose.
constexpr int kTries = 5;

// Thrown when another session took each id tried.
struct Taken {
    qint64 id;  // the last id tried
};

inline qint64 main_id(qint64 id) { return id; }
inline qint64 main_id(const std::pair<qint64, qint64>& ids) { return ids.first; }

// Makes a new row under a free id that another session may take first. `search()` gives the first free id, or a
// pair of ids (a new row and its first child row) (none: nothing is made, and none is returned); `make(id)` runs
// the action for it, and on a refusal leaves nothing behind (rolled back, and its rows taken out again where a
// table keeps no transactions). When the database refuses a duplicate key and a new search finds other ids,
// those are made instead, up to kTries times; then Taken is thrown. A duplicate of another key (the ids still
// free) and every other refusal go to the caller.
template <class Search, class Make>
auto make_with_free_id(Search search, Make make) -> decltype(search())
{
    using Found = decltype(search());
    Found id = search();
    for (int tried = 1; id; ++tried) {
        try {
            make(*id);
            return id;
        } catch (const data::DbError& e) {
            if (!e.duplicate_key())
                throw;
            auto next = search();
            if (next == id)
                throw;
            if (tried == kTries)
                throw Taken{main_id(*id)};
            id = next;
        }
    }
    return Found();
}

}  // namespace free_ids
