#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// The NPC id range that the new-NPC maker and the NPC copier take free ids from, as the copier's range box and
// the range dialog's boxes write it.
namespace npc_ids {

struct Range {
    qint32 start = 0;
    qint32 end = 0;
};

// The statement prefix that names npc_types.id for Module1's free-id search.
inline const QString kPrefix = QStringLiteral("SELECT id FROM npc_types WHERE id=");

// A number of a box as a 32-bit whole number, halves to even; empty when it does not fit.
std::optional<qint32> whole(double value);

// A typed number as a bound value: an integer when it is a whole one that 64 bits hold exactly, else the double.
QVariant param(double value);

// A typed NPC id: wholly a whole number (text::typed_number) that fits 32 bits; otherwise `problem` names the box
// `where` and what is wrong, and nothing is returned.
std::optional<qint32> typed_id(const QString& where, const QString& text, QString& problem);

// "1000" or "1000-1999" (parts after the second are ignored). Each part must be a typed id (typed_id);
// otherwise `problem` says what is wrong and nothing is returned.
std::optional<Range> parse_range_text(const QString& text, QString& problem);

// "start-end", as the range box shows it.
QString range_text(qint32 start, qint32 end);

// The shared range of Module1.
Range shared_range();
void store_shared_range(const Range& r);

// The message for a box whose number does not fit 32 bits.
QString too_large(const QString& what, const QString& text);

}  // namespace npc_ids
