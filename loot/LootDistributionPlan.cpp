/*
 * Works out which items go into which new lootdrop, using only its arguments and no database or
 * window. The list text becomes numbers in read_item_ids, the loot table column is reduced by
 * distinct_loottables, and plan then deals the items out to the tables in turn through take_next.
 * The caller owns the 1-based cursor that take_next moves. An item id of 0 marks the end of the
 * run.
 */
#include "LootDistributionPlan.h"

#include "numbers.h"

#include <QSet>

namespace loot_plan {

QVector<double> read_item_ids(const QString& list_text, QString& refusal)
{
    QVector<double> ids;
    refusal.clear();
    if (list_text.isEmpty())
        return ids;
    QStringList lines = list_text.split(QStringLiteral("\r\n"));
    // Text ending in a line break splits into one empty piece too many. An empty line further up
    // stays and reads as 0, so line numbers still match the text.
    if (lines.last().isEmpty())
        lines.removeLast();
    ids.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString id = lines[i].section(u',', 0, 0);
        double v = 0;
        if (!id.isEmpty())
            refusal = text::typed_number(QStringLiteral("Line %1 of the item list").arg(i + 1), id, true, v);
        if (!refusal.isEmpty())
            return {};
        ids << v;
    }
    return ids;
}

QVector<double> take_next(int num, const QVector<double>& items, int& cursor)
{
    QVector<double> group;
    if (items.isEmpty())
        return group;
    for (int i = 0; i < num; ++i) {
        // A cursor left over from a longer list starts again at the first item. With items 10, 20,
        // 30, a num of 2 and the cursor at 3, the group is 30, 10 and the cursor ends at 2.
        if (cursor < 1 || cursor > items.size())
            cursor = 1;
        group << items[cursor - 1];
        if (++cursor > items.size())
            cursor = 1;
    }
    return group;
}

QString id_text(const QVector<double>& ids)
{
    QString out;
    for (double id : ids)
        out += text::number_text(id) + u',';
    return out;
}

QVector<qint32> distinct_loottables(const QVector<qint32>& column)
{
    QVector<qint32> out;
    QSet<qint32> seen;
    for (qint32 id : column)
        if (id != 0 && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    return out;
}

QVector<Drop> plan(const QVector<qint32>& loottables, const QVector<double>& items, int per, qint64 first_id,
                   int& cursor)
{
    QVector<Drop> drops;
    cursor = 1;
    for (qint32 table : loottables) {
        // Kept because take_next moves the cursor, while the line numbers below count from where
        // the group began.
        const int start = cursor;
        const QVector<double> group = take_next(per, items, cursor);
        if (!group.isEmpty() && group.first() == 0)
            break;
        Drop d;
        d.loottable = table;
        // The offset is the number of drops planned so far, so the ids run on without gaps.
        d.lootdrop_id = first_id + drops.size();
        QSet<double> distinct;
        bool ends_run = false;
        for (int i = 0; i < group.size(); ++i) {
            const double id = group[i];
            const bool repeat = distinct.contains(id);
            distinct.insert(id);
            // A 0 does not stop this loop: ids after it in the same group are still added, and the
            // plan ends once the drop is stored.
            if (id == 0)
                ends_run = true;
            else if (!repeat) {
                d.items << id;
                // Wraps as take_next does: with 3 items and a start of 3, i = 0 gives (2 + 0) % 3
                // + 1 = 3 and i = 1 gives 3 % 3 + 1 = 1.
                d.lines << (start - 1 + i) % items.size() + 1;
            }
        }
        // Three distinct ids give 33 each, and a group of 5, 5 gives 100. An empty group would
        // divide by zero, so it keeps the default of 100.
        if (!distinct.isEmpty())
            d.chance = int(100 / distinct.size());
        drops << d;
        if (ends_run)
            break;
    }
    return drops;
}

}  // namespace loot_plan
