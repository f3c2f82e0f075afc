/*
 * Turns the difference between rows stored before a stopped save and those stored after it into
 * one message. rows_part compares the two maps through row_changes, whose empty result means no
 * difference, and text sorts the resulting parts into changed and unchanged. Both word their lists
 * through listed, and nothing is kept between calls.
 */
#include "stays_changed.h"

namespace stays_changed {

QString listed(QStringList names)
{
    constexpr int kShown = 20;
    // With 23 names the first 20 stay and "3 more" becomes the last item, so the result ends in
    // "and 3 more".
    if (names.size() > kShown) {
        const qsizetype more = names.size() - kShown;
        names = names.mid(0, kShown);
        names << QStringLiteral("%1 more").arg(more);
    }
    // Also keeps an empty list away from takeLast, which needs an element.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString row_changes(const KeyedRows& was, const KeyedRows& now, const QString& noun, const QString& changed)
{
    QStringList altered, removed, added;
    // QMap iterates in ascending key order, so the numbers in each group come out sorted.
    for (auto it = was.cbegin(); it != was.cend(); ++it) {
        if (!now.contains(it.key()))
            removed << QString::number(it.key());
        else if (now.value(it.key()) != it.value())
            altered << QString::number(it.key());
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!was.contains(it.key()))
            added << QString::number(it.key());
    QStringList out;
    const auto say = [&](const QStringList& keys, const QString& how) {
        if (!keys.isEmpty())
            out << QStringLiteral("%1%2 %3 %4")
                       .arg(noun, keys.size() == 1 ? QString() : QStringLiteral("s"), listed(keys), how);
    };
    say(altered, changed);
    say(removed, QStringLiteral("removed"));
    say(added, QStringLiteral("added"));
    return out.join(QStringLiteral(", "));
}

Part rows_part(const QString& table, const QString& what, const KeyedRows& was, const KeyedRows& now,
               const QString& noun, const QString& changed)
{
    const QString how = row_changes(was, now, noun, changed);
    return Part{table, what, !how.isEmpty(), how};
}

QString text(const QList<Part>& parts, const QStringList& without_transactions)
{
    QStringList tables, altered, unchanged;
    for (const Part& p : parts) {
        const bool kept = without_transactions.contains(p.table);
        if (kept && !tables.contains(p.table))
            tables << p.table;
        // A part on a table with transactions counts as unchanged even when it differs, because
        // the rollback undoes it.
        if (!kept || !p.differs)
            unchanged << p.what;
        else
            altered << (p.how.isEmpty() ? p.what : QStringLiteral("%1 (%2)").arg(p.what, p.how));
    }
    if (altered.isEmpty())
        return {};
    const bool one = tables.size() == 1;
    // Parts are separated by semicolons because the text inside one part can contain commas.
    QString out = QStringLiteral("%1 %2 %3 no transactions, so this stays changed: %4.")
                      .arg(one ? QStringLiteral("The table") : QStringLiteral("The tables"), listed(tables),
                           one ? QStringLiteral("keeps") : QStringLiteral("keep"), altered.join(QStringLiteral("; ")));
    if (!unchanged.isEmpty())
        out += QStringLiteral(" Unchanged: %1.").arg(listed(unchanged));
    return out;
}

}  // namespace stays_changed
