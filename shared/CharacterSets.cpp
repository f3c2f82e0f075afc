#include "CharacterSets.h"

#include "Recordset.h"

#include <QRegularExpression>
#include <QSet>

namespace character_sets {

namespace {

// Characters every character set of the server holds as themselves: all of ASCII but these few, which a
// 7-bit national set uses for letters. A text of them alone needs no question to the server.
bool held_by_every_set(char32_t c)
{
    static const QString national = QStringLiteral("@[\\]^`{|}~\x7f");
    return c < 0x80 && !national.contains(QChar(c));
}

data::DbError cannot_tell(const char* why)
{
    return data::DbError(QString::fromLatin1(why), QString());
}

// The characters as they come back from the conversion into the set and back to utf8mb4, in one statement. The
// answer comes in pieces short enough for the data layer to read in one go.
QList<uint> round_trip(const data::ConnectionPtr& conn, const QString& charset, const QList<char32_t>& sent)
{
    constexpr int piece = 2000;
    QStringList pieces;
    for (qsizetype at = 0; at < sent.size(); at += piece)
        pieces << QStringLiteral("SUBSTRING(r, %1, %2)").arg(at + 1).arg(piece);
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM (SELECT CONVERT(CONVERT(? USING %2) USING utf8mb4) AS r) AS converted")
                .arg(pieces.join(QStringLiteral(", ")), charset),
            conn, data::CursorType::Static, data::LockType::ReadOnly,
            {QString::fromUcs4(sent.constData(), sent.size())});
    QString answer;
    for (int i = 0; i < rs.FieldCount(); ++i)
        answer += rs.text(i);
    rs.Close();
    return answer.toUcs4();
}

}  // namespace

bool holds_every_character(const QString& charset)
{
    static const QSet<QString> unicode = {QStringLiteral("utf8mb4"), QStringLiteral("utf16"),
                                          QStringLiteral("utf16le"), QStringLiteral("utf32")};
    return unicode.contains(charset.toLower());
}

std::optional<char32_t> CharacterSet::first_unheld(const QString& text)
{
    const QList<uint> chars = text.toUcs4();
    QSet<char32_t> seen;
    QList<char32_t> unknown;
    for (const uint c : chars)
        if (!known(c) && !seen.contains(c)) {
            seen.insert(c);
            unknown << c;
        }
    if (!unknown.isEmpty())
        learn(unknown);
    for (const uint c : chars)
        if (!held(c))
            return c;
    return std::nullopt;
}

bool CharacterSet::known(char32_t c) const
{
    return held_by_every_set(c) || (c <= 0xFFFF ? !basic_.isEmpty() : beyond_.contains(c));
}

bool CharacterSet::held(char32_t c) const
{
    return held_by_every_set(c) || (c <= 0xFFFF ? basic_.testBit(int(c)) : beyond_.value(c));
}

// Asks the server about the characters asked (with every character up to U+FFFF the first time) and keeps
// which come back unchanged.
void CharacterSet::learn(const QList<char32_t>& asked)
{
    static const QRegularExpression word(QStringLiteral("^\\w+$"));
    if (!word.match(name_).hasMatch())
        throw cannot_tell("its name is not a plain word");
    const data::ConnectionPtr conn = conn_.lock();
    if (!conn)
        throw cannot_tell("there is no connection to ask");
    const bool first = basic_.isEmpty();
    QList<char32_t> sent;
    if (first)
        for (char32_t c = 1; c <= 0xFFFF; ++c)
            if (!QChar::isSurrogate(c))
                sent << c;
    for (const char32_t c : asked)
        if (c > 0xFFFF)
            sent << c;
    const QList<uint> back = round_trip(conn, name_, sent);
    if (back.size() != sent.size())
        throw cannot_tell("its conversion changed the number of characters");
    if (first)
        basic_.resize(0x10000);
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (sent[i] <= 0xFFFF)
            basic_.setBit(int(sent[i]), back[i] == sent[i]);
        else
            beyond_.insert(sent[i], back[i] == sent[i]);
    }
}

}  // namespace character_sets
