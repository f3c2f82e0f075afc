/*
 * Turns the numeric fields of an item into display text. dec_2_bin() produces the kind of bit
 * string that the class, race, deity and slot decoders read, with names from the tables of
 * load_all(). read_spell_names() collects the wanted spell names in one pass, and the effect
 * decoders look ids up in its result. Bane races are read from their file on each call. A
 * reference file that is missing or too short throws ReferenceError.
 */
#include "ItemDecoders.h"

#include "ItemReader.h"
#include "numbers.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace item_decode {

namespace {

// The paths are relative, so QFile looks for them from the working directory.
const QString kBodyTypes = QStringLiteral("resources/body_types.txt");
const QString kClasses = QStringLiteral("resources/classes.txt");
const QString kRaces = QStringLiteral("resources/races.txt");
const QString kSlots = QStringLiteral("resources/slots_ref.txt");
const QString kAllRaces = QStringLiteral("resources/all_races.txt");
const QString kSpells = QStringLiteral("resources/spells.txt");

// The index is the bit number: bit 0 is AGNOSTIC, bit 16 is VEESHAN.
const char* const kDeities[17] = {"AGNOSTIC", "BERTOX",  "BRELL",    "CAZIC",     "EROLLSI", "BRISTLE",
                                  "INNY",     "KARANA",  "MITH",     "PREXUS",    "QUELLIOUS", "RALLOS",
                                  "RODCET",   "SOLUSEK", "TRIBUNAL", "TUNARE",    "VEESHAN"};

ReferenceError missing(const QString& path) { return ReferenceError(path + QStringLiteral(" is missing")); }
ReferenceError short_file(const QString& path) { return ReferenceError(path + QStringLiteral(" is short")); }

text::ItemReader open_items(const QString& path)
{
    text::ItemReader in(path);
    if (!in.is_open())
        throw missing(path);
    return in;
}

// `count` items of an item file; each kept item is every `stride`-th, starting with the first.
QStringList read_items(const QString& path, int count, int stride = 1)
{
    text::ItemReader in = open_items(path);
    QStringList out;
    QString item;
    // Skipped items must exist too: 23 items with stride 2 read 46 and keep numbers 0, 2 and so on
    // up to 44.
    for (int i = 0; i < count * stride; ++i) {
        if (!in.next(item))
            throw short_file(path);
        if (i % stride == 0)
            out << item;
    }
    return out;
}

// Names of the set bits of a bit string, highest bit first, each followed by one blank.
QString bit_names(const QString& bits, const auto& name_of)
{
    QString out;
    // The leftmost character is the highest bit: "101" gives the name of bit 2, a blank, the name
    // of bit 0 and a final blank.
    const int n = bits.size();
    for (int i = 0; i < n; ++i)
        if (bits[i] == u'1')
            out += name_of(n - 1 - i) + u' ';
    return out;
}

QString table_bit_names(const QString& bits, const QStringList& names)
{
    // Only a string of exactly sixteen ones is "ALL", without the trailing blank. No set bits give
    // an empty string.
    if (bits == QLatin1String("1111111111111111"))
        return QStringLiteral("ALL");
    return bit_names(bits, [&](int bit) { return names.value(bit); });
}

QString decode_effect(qint16 id, const QHash<qint16, QString>& spells)
{
    // An id that was not found and a spell with an empty name both get the fallback text.
    const QString name = spells.value(id);
    return name.isEmpty() ? QStringLiteral("Uknown Effect") : name;
}

QString decode_text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(bytes);
    // The error flag is known only after decoding. Bytes that are not valid UTF-8 are read again
    // as Latin-1, which accepts any byte.
    return utf8.hasError() ? QString::fromLatin1(bytes) : s;
}

}  // namespace

NameTables load_all()
{
    NameTables t;
    QFile body(kBodyTypes);
    if (!body.open(QIODevice::ReadOnly))
        throw missing(kBodyTypes);
    while (t.body_type_lines.size() < 37 && !body.atEnd()) {
        QByteArray line = body.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        t.body_type_lines << decode_text(line);
    }
    if (t.body_type_lines.size() < 37)
        throw short_file(kBodyTypes);
    t.class_names = read_items(kClasses, 16);
    t.race_names = read_items(kRaces, 16);
    // Names are every second item of this file; the ones between are skipped.
    t.slot_names = read_items(kSlots, 23, 2);
    return t;
}

QString dec_2_bin(qint32 value, qint16 width)
{
    QString bits;
    // The n < 32 test avoids shifting by the full width of the type, which is undefined. Value 5
    // in width 4 gives "0101", and -1 in width 16 gives sixteen ones; bits above the width are
    // dropped.
    for (int n = width - 1; n >= 0; --n)
        bits += (n < 32 && (quint32(value) >> n) & 1u) ? u'1' : u'0';
    return bits;
}

QString class_decode(const QString& bits, const NameTables& names) { return table_bit_names(bits, names.class_names); }

QString race_decode(const QString& bits, const NameTables& names) { return table_bit_names(bits, names.race_names); }

QString deity_decode(const QString& bits)
{
    if (bits == QLatin1String("11111111111111111"))
        return QStringLiteral("ALL");
    // No bit set is a case of its own here, unlike for classes and races, where it gives an empty
    // string.
    if (bits == QLatin1String("00000000000000000"))
        return QStringLiteral("ALL ALLOWED");
    // The bound protects the array when the string is longer than 17 characters.
    return bit_names(bits, [](int bit) { return bit < 17 ? QString::fromLatin1(kDeities[bit]) : QString(); });
}

QString slots_decode(const QString& bits, const NameTables& names)
{
    static const QHash<QString, QString> merged = {
        {QStringLiteral("Left Ear"), QStringLiteral("Ears")},       {QStringLiteral("Right Ear"), QStringLiteral("Ears")},
        {QStringLiteral("Left Wrist"), QStringLiteral("Wrists")},   {QStringLiteral("Right Wrist"), QStringLiteral("Wrists")},
        {QStringLiteral("Left Finger"), QStringLiteral("Fingers")}, {QStringLiteral("Right Finger"), QStringLiteral("Fingers")}};
    QStringList listed;
    const int n = bits.size();
    for (int i = 0; i < n; ++i) {
        if (bits[i] != u'1')
            continue;
        // Bit b takes entry b + 1 of the table, so bit 0 takes the second name.
        const QString slot = names.slot_names.value(n - 1 - i + 1);
        const QString name = merged.value(slot, slot);
        const bool pair = name == QLatin1String("Ears") || name == QLatin1String("Wrists") ||
                          name == QLatin1String("Fingers");
        // Left and right share one name after merging, so an item for both ears lists "Ears" once,
        // at the place of the higher bit.
        if (pair && listed.contains(name))
            continue;
        listed << name;
    }
    return listed.join(u',');
}

QString itemtype_decode(qint16) { return QString(); }

QHash<qint16, QString> read_spell_names(const QList<qint16>& ids)
{
    QHash<qint16, QString> found;
    QSet<qint16> wanted(ids.begin(), ids.end());
    // With nothing to look up, the spell file need not even exist.
    if (wanted.isEmpty())
        return found;
    QFile f(kSpells);
    if (!f.open(QIODevice::ReadOnly))
        throw missing(kSpells);
    int line_no = 0;
    // Reading stops once every wanted id is found, so lines after that are not checked. Ids still
    // wanted at the end of the file are simply absent from the result.
    while (!wanted.isEmpty() && !f.atEnd()) {
        QByteArray line = f.readLine();
        ++line_no;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const qsizetype caret = line.indexOf('^');
        bool number = false;
        // A line without "^", a blank one included, leaves number false and is reported as
        // malformed.
        const double id = caret < 0 ? 0 : line.left(caret).trimmed().toDouble(&number);
        if (!number)
            throw ReferenceError(kSpells + QStringLiteral(" line %1 is malformed").arg(line_no));
        // The range test must come first, since converting a double outside qint16 is undefined.
        // The last test drops fractions: 12.5 becomes 12, which differs.
        if (id < -32768 || id > 32767 || !wanted.contains(qint16(id)) || double(qint16(id)) != id)
            continue;
        qsizetype end = line.indexOf('^', caret + 1);
        if (end < 0)
            end = line.size();
        // The name lies between the first and second "^": "12^Light^5" stores "Light" for 12.
        // Removing the id makes its first line win.
        found.insert(qint16(id), decode_text(line.mid(caret + 1, end - caret - 1)));
        wanted.remove(qint16(id));
    }
    return found;
}

QString decode_proceffect(qint16 id, const QHash<qint16, QString>& spells) { return decode_effect(id, spells); }
QString decode_worneffect(qint16 id, const QHash<qint16, QString>& spells) { return decode_effect(id, spells); }
QString decode_focuseffect(qint16 id, const QHash<qint16, QString>& spells) { return decode_effect(id, spells); }
QString decode_clickeffect(qint16 id, const QHash<qint16, QString>& spells) { return decode_effect(id, spells); }
QString decode_scrolleffect(qint16 id, const QHash<qint16, QString>& spells) { return decode_effect(id, spells); }

QString bane_body_name(qint32 body, const NameTables& names)
{
    QString name = QStringLiteral("Monster?");
    // The number is in the first two characters and the name starts at the fifth. The loop does
    // not stop at a match, so the last matching line wins.
    for (const QString& line : names.body_type_lines)
        if (text::leading_number(line.left(2)) == body)
            name = line.mid(4);
    return name;
}

QString bane_race_name(qint32 race)
{
    // 720 items make 360 pairs of number and name; here too the last match wins.
    const QStringList pairs = read_items(kAllRaces, 720);
    QString name = QStringLiteral("Unknown?");
    for (int p = 0; p + 1 < pairs.size(); p += 2)
        if (text::leading_number(pairs[p]) == race)
            name = pairs[p + 1];
    return name;
}

}  // namespace item_decode
