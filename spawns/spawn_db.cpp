/*
 * Builds batched SQL with bound values for the shared connection, and runs checks and writes so
 * that failures end in a message and a result. The batch functions cut their input into runs of
 * kBatch and do not open a transaction themselves, so a caller who needs all batches or none calls
 * them from the work passed to checked_transaction. That function orders the steps: reopen, begin,
 * check, read the touched rows, write, commit. The remaining helpers judge typed numbers and fit
 * text expressions to a column's collation.
 */
#include "spawn_db.h"

#include "BoundRows.h"
#include "IGrid.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace spawn_db {

void update_by_key(const QString& table, const QString& key, const QStringList& columns,
                   const QList<QVariantList>& rows, const QString& where, const QVariantList& where_params)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("t.`%1` = v.`%1`").arg(c);
    // The key gets the name _key of its own, so when the key column is also being updated the join
    // still finds the row by its old value while SET takes the new one.
    const QStringList names = QStringList{QStringLiteral("_key")} + columns;
    // 1200 rows make three statements, starting at 0, 500 and 1000; the last takes 200. No rows,
    // no statement.
    for (int start = 0; start < rows.size(); start += kBatch) {
        QVariantList values;
        const QString selects = bound_rows::select_rows(names, rows, start, qMin(rows.size(), start + kBatch), values);
        // The joined rows stand before WHERE in the statement, so their values must be bound
        // before where_params.
        Module1::db_conn->Execute(QStringLiteral("UPDATE `%1` t JOIN (%2) v ON t.`%3` = v.`_key` SET %4")
                                          .arg(table, selects, key, sets.join(u',')) +
                                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                                  values + where_params);
    }
}

void insert_rows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QStringLiteral("`%1`").arg(c);
    const QString tuple = QStringLiteral("(%1)").arg(loot::placeholders(columns.size()));
    for (int start = 0; start < rows.size(); start += kBatch) {
        QStringList tuples;
        QVariantList values;
        for (int i = start; i < qMin(rows.size(), start + kBatch); ++i) {
            tuples << tuple;
            values << rows[i];
        }
        Module1::db_conn->Execute(
            QStringLiteral("INSERT INTO `%1` (%2) VALUES %3").arg(table, quoted.join(u','), tuples.join(u',')), values);
    }
}

void for_each_batch(const QString& sql, const QVariantList& before, const QVariantList& values,
                    const QVariantList& after)
{
    // An empty list runs nothing, so the placeholder list in the SQL is never empty.
    for (int start = 0; start < values.size(); start += kBatch) {
        const QVariantList part = values.mid(start, kBatch);
        Module1::db_conn->Execute(sql.arg(loot::placeholders(part.size())), before + part + after);
    }
}

QVariantList id_values(const QList<qint32>& ids)
{
    QVariantList out;
    for (qint32 id : ids)
        out << id;
    return out;
}

bool checks_pass(const QString& action, const std::function<QString()>& check)
{
    QString problem;
    try {
        problem = check();
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e);
        return false;
    }
    if (!problem.isEmpty())
        ui::msg_box(problem);
    return problem.isEmpty();
}

Outcome checked_transaction(const QString& action, const std::function<QString()>& check,
                            const std::function<void()>& work, TouchedRows* touched, const QString& again,
                            const QString& after_part)
{
    // Nothing has begun yet, so a failed reopen returns without a rollback.
    if (!shared_db::reopen())
        return Outcome::Failed;
    try {
        Module1::db_conn->BeginTrans();
        // The rollback comes before the message, so the transaction is not held open while the
        // message is shown.
        if (const QString problem = check(); !problem.isEmpty()) {
            shared_db::roll_back();
            ui::msg_box(problem);
            return Outcome::Refused;
        }
        // Must stay between check and work: later it would read rows already changed.
        if (touched)
            touched->read_before();
        work();
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        // Asked only after the rollback, so that whatever still differs is what the rollback could
        // not undo. An empty answer means nothing stayed written.
        const QString kept = touched ? touched->stays_changed() : QString();
        if (kept.isEmpty()) {
            ui::msg_box(shared_db::failure_text(action, e, {}, again));
            return Outcome::Failed;
        }
        // unread() is set by the stays_changed() call above. after_part is left out here because
        // the stored rows could not be read.
        if (touched->unread()) {
            ui::msg_box(shared_db::failure_text(action, e, kept, again));
            return Outcome::PartUnread;
        }
        ui::msg_box(shared_db::failure_text(action, e, kept + after_part, again));
        return Outcome::PartWritten;
    }
    return Outcome::Done;
}

grid_check::Column server_checked(int col, grid_check::Kind kind, grid_check::Empty empty)
{
    // The infinite bounds leave the range to the server's column type.
    return {col, kind, -HUGE_VAL, HUGE_VAL, empty};
}

QString collated(const QString& expr, const column_types::Type& t)
{
    // Both names go into the SQL text and cannot be bound, so each must match this pattern; an
    // empty one does not, and expr comes back unchanged.
    static const QRegularExpression name(QStringLiteral("^\\w+$"));
    if (!name.match(t.charset).hasMatch() || !name.match(t.collation).hasMatch())
        return expr;
    return QStringLiteral("CONVERT(%1 USING %2) COLLATE %3").arg(expr, t.charset, t.collation);
}

bool is_number(const QString& text)
{
    double v = 0;
    return text::whole_number(text, v);
}

bool whole_number(const QString& text, qint64 lo, qint64 hi, qint64& out)
{
    double v = 0;
    // The limit lies just under the largest qint64, about 9.22e18, so the cast below cannot
    // overflow.
    if (!text::whole_number(text, v) || v != std::floor(v) || std::fabs(v) > 9.2e18)
        return false;
    // A text of digits is taken exactly: a double cannot tell every 18-digit number from its neighbours.
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString t = text.trimmed();  // only the server's blanks are around the number here
    // 123456789012345678 would become 123456789012345680 as a double. "1e3" does not match the
    // pattern and goes through the double, giving 1000.
    const qint64 n = digits.match(t).hasMatch() ? t.toLongLong() : qint64(v);
    if (n < lo || n > hi)
        return false;
    // Written only on success; a refused text leaves the caller's value as it was.
    out = n;
    return true;
}

}  // namespace spawn_db
