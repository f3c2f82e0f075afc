/*
 * Turns typed ids and id ranges into 32-bit numbers and reports a refusal as message text, not as
 * an exception. A range is split first, each part then goes through typed_id, which has the text
 * checked and the result narrowed by whole. An accepted range is shared through two Module1
 * variables.
 */
#include "npc_id_range.h"

#include "Module1.h"
#include "numbers.h"

#include <QStringList>
#include <cmath>

namespace npc_ids {

std::optional<qint32> whole(double value)
{
    qint32 out = 0;
    if (!text::to_int32(value, out))
        return std::nullopt;
    return out;
}

QVariant param(double value)
{
    // 9.0e15 lies just below 2^53, up to which a double holds every whole number exactly: 5.0 is
    // bound as the integer 5, 2.5 stays a double.
    if (std::floor(value) == value && std::abs(value) < 9.0e15)
        return qlonglong(value);
    return value;
}

QString too_large(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" is too large: an NPC id lies between -2147483648 and 2147483647.")
        .arg(what, text);
}

std::optional<qint32> typed_id(const QString& where, const QString& text, QString& problem)
{
    double v = 0;
    problem = text::typed_number(where, text, true, v);
    if (!problem.isEmpty())
        return std::nullopt;
    const auto id = whole(v);
    if (!id)
        problem = too_large(where, text);
    return id;
}

std::optional<Range> parse_range_text(const QString& text, QString& problem)
{
    const QStringList parts = text.split(u'-');
    const QString format = QStringLiteral(" Valid format: 1000 or 1000-1999. Nothing was changed.");
    if (text.trimmed().isEmpty()) {
        problem = QStringLiteral("The range is empty: type one NPC id or two joined by \"-\".") + format;
        return std::nullopt;
    }
    std::optional<qint32> ids[2];
    for (int i = 0; i < std::min<qsizetype>(parts.size(), 2); ++i) {
        ids[i] = typed_id(QStringLiteral("The box Single or Range"), parts[i], problem);
        if (!ids[i]) {
            problem += format;
            return std::nullopt;
        }
    }
    // A single id becomes a range of one, so "1000" gives 1000 to 1000.
    return Range{*ids[0], parts.size() > 1 ? *ids[1] : *ids[0]};
}

QString range_text(qint32 start, qint32 end) { return QString::number(start) + u'-' + QString::number(end); }

Range shared_range() { return {Module1::new_npc_id_start, Module1::new_npc_id_end}; }

void store_shared_range(const Range& r)
{
    Module1::new_npc_id_start = r.start;
    Module1::new_npc_id_end = r.end;
}

}  // namespace npc_ids
