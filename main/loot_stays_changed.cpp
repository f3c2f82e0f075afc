#include "loot_stays_changed.h"

#include <QMap>

namespace loot {

namespace {

// One part of the save: the rows of one table that belong to what the panel shows.
struct Part {
    QString table;
    QString what;
    bool differs = false;  // from before
    QString how;           // which rows differ, where it says
};

// "a", "a and b", "a, b and c"; at most 20 named.
QString listed(QStringList names)
{
    constexpr int kShown = 20;
    if (names.size() > kShown) {
        const qsizetype more = names.size() - kShown;
        names = names.mid(0, kShown);
        names << QStringLiteral("%1 more").arg(more);
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QMap<qlonglong, QVariantList> by_key(const QList<QVariantList>& rows)
{
    QMap<qlonglong, QVariantList> keyed;
    for (const QVariantList& r : rows)
        keyed.insert(qlonglong(r.first().toDouble()), r);
    return keyed;
}

// "item 1002 changed, items 9999 and 9998 removed" (noun: "item"); empty when the rows are the same.
QString row_changes(const QList<QVariantList>& was, const QList<QVariantList>& now, const QString& noun)
{
    const QMap<qlonglong, QVariantList> before = by_key(was), after = by_key(now);
    QStringList changed, removed, added;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            removed << QString::number(it.key());
        else if (after.value(it.key()) != it.value())
            changed << QString::number(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            added << QString::number(it.key());
    QStringList out;
    const auto say = [&](const QStringList& keys, const char* how) {
        if (!keys.isEmpty())
            out << QStringLiteral("%1%2 %3 %4")
                       .arg(noun, keys.size() == 1 ? QString() : QStringLiteral("s"), listed(keys), QLatin1String(how));
    };
    say(changed, "changed");
    say(removed, "removed");
    say(added, "added");
    return out.join(QStringLiteral(", "));
}

QString link_text(const QVariant& link)
{
    return link.isNull() ? QStringLiteral("no row") : QStringLiteral("loot table %1").arg(link.toLongLong());
}

QList<Part> parts_of(const StoredLoot& was, const StoredLoot& now, qint32 npc_id, qint32 loottable_id,
                     qint32 lootdrop_id, bool with_table)
{
    const auto rows_part = [](const char* table, const QString& what, const QString& how) {
        return Part{QLatin1String(table), what, !how.isEmpty(), how};
    };
    QList<Part> parts{rows_part("lootdrop_entries", QStringLiteral("the items of lootdrop %1").arg(lootdrop_id),
                                row_changes(was.items, now.items, QStringLiteral("item")))};
    if (!with_table)
        return parts;
    parts << rows_part("loottable_entries", QStringLiteral("the lootdrops of loot table %1").arg(loottable_id),
                       row_changes(was.drops, now.drops, QStringLiteral("lootdrop")));
    parts << Part{QStringLiteral("loottable"), QStringLiteral("the name and coin of loot table %1").arg(loottable_id),
                  was.table != now.table, QString()};
    if (npc_id != 0)
        parts << Part{QStringLiteral("npc_types"), QStringLiteral("the loot table of NPC %1").arg(npc_id),
                      was.link != now.link, QStringLiteral("now %1").arg(link_text(now.link))};
    return parts;
}

}  // namespace

QStringList saved_tables()
{
    return {QStringLiteral("lootdrop_entries"), QStringLiteral("loottable_entries"), QStringLiteral("loottable"),
            QStringLiteral("npc_types")};
}

QString stays_changed(const StoredLoot& was, const StoredLoot& now, const QStringList& without_transactions,
                      qint32 npc_id, qint32 loottable_id, qint32 lootdrop_id, bool with_table)
{
    QStringList tables, changed, unchanged;
    for (const Part& p : parts_of(was, now, npc_id, loottable_id, lootdrop_id, with_table)) {
        const bool kept = without_transactions.contains(p.table);
        if (kept)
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

}  // namespace loot
