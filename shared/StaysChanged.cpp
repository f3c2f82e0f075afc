/*
 * Compares two reads of the same table rows and puts the differences into words for the user. Rows
 * arrive as lists or already keyed; a list is first turned into a map by key, then the keys are
 * sorted into changed, removed and added. That text goes into a Part, and the parts are joined
 * into one message about the tables that keep no transactions. Nothing here reads a database or
 * keeps state: the caller supplies both reads, and an empty text means there is nothing to report.
 */
#include "StaysChanged.h"

namespace stays_changed {

namespace {

// Each row must hold at least one value, since first() is read without a check. The key passes
// through a double, which is exact for whole numbers up to 2^53. If two rows share a key, the
// later one replaces the earlier.
KeyedRows by_key(const QList<QVariantList>& rows)
{
    KeyedRows keyed;
    for (const QVariantList& r : rows)
        keyed.insert(qlonglong(r.first().toDouble()), r.mid(1));
    return keyed;
}

// "101" or, with column names, "101 (x, y)": the key of a changed row and which of its values differ.
QString changed_row(qlonglong key, const QVariantList& was, const QVariantList& now, const QStringList& columns)
{
    QStringList differ;
    // Values beyond the given column names are compared by row_changes but cannot be named here;
    // if only such values differ, the bare key is returned.
    for (int i = 0; i < was.size() && i < columns.size(); ++i)
        if (was.value(i) != now.value(i))
            differ << columns[i];
    const QString id = QString::number(key);
    return differ.isEmpty() ? id : QStringLiteral("%1 (%2)").arg(id, differ.join(QStringLiteral(", ")));
}

}  // namespace

QString listed(QStringList names)
{
    constexpr int kShown = 20;
    if (names.size() > kShown) {
        const qsizetype more = names.size() - kShown;
        return names.mid(0, kShown).join(QStringLiteral(", ")) + QStringLiteral(", ... and %1 more").arg(more);
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString row_changes(const KeyedRows& before, const KeyedRows& after, const QString& noun, const QStringList& columns,
                    const QString& changed_word)
{
    QStringList changed, removed, added;
    // QMap iterates in ascending key order, so each list comes out sorted. With before {1, 2} and
    // after {2, 3}, where row 2 has new values, the noun "item" gives "item 2 changed, item 1
    // removed, item 3 added".
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            removed << QString::number(it.key());
        else if (after.value(it.key()) != it.value())
            changed << changed_row(it.key(), it.value(), after.value(it.key()), columns);
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            added << QString::number(it.key());
    QStringList out;
    const auto say = [&](const QStringList& keys, const QString& how) {
        if (!keys.isEmpty())
            out << QStringLiteral("%1%2 %3 %4").arg(noun, keys.size() == 1 ? QString() : QStringLiteral("s"), listed(keys), how);
    };
    say(changed, changed_word);
    say(removed, QStringLiteral("removed"));
    say(added, QStringLiteral("added"));
    return out.join(QStringLiteral(", "));
}

QString row_changes(const QList<QVariantList>& was, const QList<QVariantList>& now, const QString& noun,
                    const QStringList& columns)
{
    return row_changes(by_key(was), by_key(now), noun, columns);
}

Part rows_part(const QString& table, const QString& what, const QString& how)
{
    return Part{table, what, !how.isEmpty(), how};
}

Part rows_part(const QString& table, const QString& what, const KeyedRows& was, const KeyedRows& now,
               const QString& noun, const QString& changed)
{
    return rows_part(table, what, row_changes(was, now, noun, {}, changed));
}

QString message(const QList<Part>& parts, const QStringList& without_transactions)
{
    QStringList tables, changed, unchanged;
    for (const Part& p : parts) {
        const bool kept = without_transactions.contains(p.table);
        // Several parts may belong to one table, so it is listed once. It is listed even if this
        // part did not change.
        if (kept && !tables.contains(p.table))
            tables << p.table;
        if (!kept || !p.differs)
            unchanged << p.what;
        else
            changed << (p.how.isEmpty() ? p.what : QStringLiteral("%1 (%2)").arg(p.what, p.how));
    }
    if (changed.isEmpty())
        return {};
    const bool one = tables.size() == 1;
    QString text = QStringLiteral("%1 %2 %3 no transactions, so this stays changed: %4.")
                       .arg(one ? QStringLiteral("The table") : QStringLiteral("The tables"), listed(tables),
                            one ? QStringLiteral("keeps") : QStringLiteral("keep"), changed.join(QStringLiteral("; ")));
    if (!unchanged.isEmpty())
        text += QStringLiteral(" Unchanged: %1.").arg(unchanged.join(QStringLiteral("; ")));
    return text;
}

}  // namespace stays_changed
