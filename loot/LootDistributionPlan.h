#pragma once

#include <QString>
#include <QVector>

// What one run of the loot and coin tool's Execute writes, worked out before anything is sent.
namespace loot_plan {

// The item ids of the list text: one per CR LF line (only a last empty line is dropped), the part before the
// first comma read whole as a whole number (an empty part is 0). Empty for an empty text; empty, with
// `refusal` naming the line, when a part is not a whole number.
QVector<double> read_item_ids(const QString& list_text, QString& refusal);

// The next `num` ids from the 1-based `cursor`, which moves on and wraps past the last id; none for num <= 0.
QVector<double> take_next(int num, const QVector<double>& items, int& cursor);

// The "id,id,...," text of ids.
QString id_text(const QVector<double>& ids);

// The distinct loot tables of a column of loot table ids, 0 passed over, in order of first appearance.
QVector<qint32> distinct_loottables(const QVector<qint32>& column);

struct Drop {
    qint32 loottable = 0;
    qint64 lootdrop_id = 0;
    QVector<double> items;   // the group's ids other than 0, each once, in group order
    QVector<int> lines;      // the list line of each of `items`
    int chance = 100;        // Int(100 / distinct ids of the group, a 0 counting as one)
};

// One new lootdrop per loot table, with ids first_id, first_id + 1, ...; groups of `per` ids taken in turn from
// the first item (`cursor` is left after the last group taken). A group whose first id is 0 ends the plan
// before it; a 0 later in a group ends it after it.
QVector<Drop> plan(const QVector<qint32>& loottables, const QVector<double>& items, int per, qint64 first_id,
                   int& cursor);

}  // namespace loot_plan
