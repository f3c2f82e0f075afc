#pragma once

#include "grid_check.h"
#include "touched_rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Statements the spawn and path grid windows share, on the shared connection of Module1.
namespace spawn_db {

// Rows per statement of the batched writes.
constexpr int kBatch = 500;

// Updates existing rows in place: each row is the key value followed by the values of `columns`, in order.
// One UPDATE per kBatch rows; a key without a row changes nothing (no row is created). The key may also be
// one of `columns` (a row then moves to a new key). Texts are written exactly, trailing blanks included.
// `where` (with `where_params`) narrows the rows further, e.g. "t.zoneid = ?".
void update_by_key(const QString& table, const QString& key, const QStringList& columns,
                   const QList<QVariantList>& rows, const QString& where = {}, const QVariantList& where_params = {});

// Inserts rows of `columns`, one multi-row INSERT per kBatch rows.
void insert_rows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

// Runs `sql` once per kBatch values, with "%1" in it replaced by that many placeholders and the values bound
// after `before` and before `after`.
void for_each_batch(const QString& sql, const QVariantList& before, const QVariantList& values,
                    const QVariantList& after = {});

// Ids as bound values.
QVariantList id_values(const QList<qint32>& ids);

// Runs the reads and checks an action makes before it writes (on the open shared connection): false, with
// the message shown, when a check found a problem (its message) or a read failed.
bool checks_pass(const QString& action, const std::function<QString()>& check);

// How a checked transaction ended. PartUnread: a table without transactions may keep part of the work, but
// what it holds could not be read back (the window must not take its rows for stored ones).
enum class Outcome { Done, Refused, Failed, PartWritten, PartUnread };

// Runs `work` in one transaction on the shared connection, opened anew, once `check` found nothing wrong.
// `check` runs first inside the transaction (locking reads, so that rows another session changes meanwhile
// are waited for and seen). A problem it finds rolls the transaction back and is shown as it stands
// (Refused); a refused statement rolls it back and is shown as the action's failure (Failed). With `touched`,
// the rows the work writes are read before it when a table keeps no transactions: when such a table keeps
// part of the work after a refused statement, the failure also says what stays changed (PartWritten), and the
// window is to show the stored rows again. `again` says what to do once another session's rows are free.
// `after_part` follows the message of a part written (what the window shows then).
Outcome checked_transaction(const QString& action, const std::function<QString()>& check,
                            const std::function<void()>& work, TouchedRows* touched = nullptr,
                            const QString& again = QStringLiteral("Save again"),
                            const QString& after_part = QStringLiteral(" The window now shows what is stored."));

// A grid cell checked only against its column's type as the server reports it (grid_check::with_server_types).
grid_check::Column server_checked(int col, grid_check::Kind kind, grid_check::Empty empty = grid_check::Empty::Refuse);

// The collated form of a text expression, compared and grouped as the column of type `t` compares its values
// (its character set and collation); the expression itself when the server gave neither.
QString collated(const QString& expr, const column_types::Type& t);

// A text that reads wholly as a number, blanks around it ignored ("12", " -3 ", "2.5", "1e3").
bool is_number(const QString& text);

// A whole number from lo to hi, read wholly as text::whole_number reads it (only the server's blanks around it,
// "1e3" is 1000).
bool whole_number(const QString& text, qint64 lo, qint64 hi, qint64& out);

}  // namespace spawn_db
