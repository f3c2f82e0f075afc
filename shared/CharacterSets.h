#pragma once

#include "Connection.h"

#include <QBitArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// Which characters a column's character set holds, as the server converts them. A text travels as utf8mb4 and
// the server converts it into the column's set: a character the set lacks is refused by a strict server and
// stored as "?" by a lenient one. A character is held when it comes back unchanged from that conversion and back.
namespace character_sets {

// Whether the named set (as information_schema names it) holds every character: the Unicode sets.
bool holds_every_character(const QString& charset);

// One limited character set of one server. What it holds is asked of the server the first time a text needs it:
// every character up to U+FFFF in one statement, and later characters beyond U+FFFF as texts bring them.
class CharacterSet {
public:
    explicit CharacterSet(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }

    // The connection to ask through when a text needs what the set holds.
    void use(const data::ConnectionPtr& conn) { conn_ = conn; }

    // The first character of `text` the set does not hold; nullopt when it holds them all. Asks the server
    // when needed; throws data::DbError when it cannot.
    std::optional<char32_t> first_unheld(const QString& text);

private:
    bool known(char32_t c) const;
    bool held(char32_t c) const;
    void learn(const QList<char32_t>& asked);

    QString name_;
    std::weak_ptr<data::Connection> conn_;
    QBitArray basic_;  // held characters up to U+FFFF; empty until asked
    QHash<char32_t, bool> beyond_;  // characters beyond U+FFFF asked so far
};

}  // namespace character_sets
