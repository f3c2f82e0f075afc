#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Turning the coded columns of an item (masks, effect spell ids, bane targets) into names, from the
// reference files of the resources folder. Used by the item stat sheet.
namespace item_decode {

// A reference file that is missing, short or malformed; what() names the file and the problem.
class ReferenceError : public std::runtime_error {
public:
    explicit ReferenceError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The name tables read from the resources folder.
struct NameTables {
    QStringList body_type_lines;  // 37 whole lines; line n is entry n-1
    QStringList class_names;      // 16; item k names bit k-1
    QStringList race_names;       // 16; item k names bit k-1
    QStringList slot_names;       // 23 pair heads; pair k names bit k-2 (pair 1 unused)
};

// Reads the four name tables from "resources/"; throws ReferenceError naming the file that is missing or short.
NameTables load_all();

// The mask's lowest `width` bits as "0" and "1", highest bit first.
QString dec_2_bin(qint32 value, qint16 width);

// The names of the set bits, highest bit first, each followed by one blank; "ALL" for 16 ones.
QString class_decode(const QString& bits, const NameTables& names);
QString race_decode(const QString& bits, const NameTables& names);
// As above over the built-in deity names; "ALL" for 17 ones, "ALL ALLOWED" for 17 zeros.
QString deity_decode(const QString& bits);
// The slot names of the set bits joined by ","; both ears, wrists or fingers are listed once as
// "Ears", "Wrists", "Fingers".
QString slots_decode(const QString& bits, const NameTables& names);
// The weapon skill of an item type: none is known.
QString itemtype_decode(qint16 itemtype);

// Spell names by id, read in one pass of "resources/spells.txt" for the ids asked (the first line
// carrying an id wins). Throws ReferenceError when the file is missing or a line read is malformed.
QHash<qint16, QString> read_spell_names(const QList<qint16>& ids);

// The effect's name among those read, or "Uknown Effect" when none or an empty one was found.
QString decode_proceffect(qint16 id, const QHash<qint16, QString>& spells);
QString decode_worneffect(qint16 id, const QHash<qint16, QString>& spells);
QString decode_focuseffect(qint16 id, const QHash<qint16, QString>& spells);
QString decode_clickeffect(qint16 id, const QHash<qint16, QString>& spells);
QString decode_scrolleffect(qint16 id, const QHash<qint16, QString>& spells);

// The body type named by the last entry whose first two characters read as `body`; "Monster?" for none.
QString bane_body_name(qint32 body, const NameTables& names);
// The race named by the last of the first 360 pairs of "resources/all_races.txt" whose number is `race`;
// "Unknown?" for none. Throws ReferenceError when the file is missing or short.
QString bane_race_name(qint32 race);

}  // namespace item_decode
