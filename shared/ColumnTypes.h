#pragma once

#include "CharacterSets.h"
#include "Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What a column can hold, as the server reports its type, and the check of a value against it before it is
// sent: a lenient server would store the nearest value it can (300 as 255, -1 as 0, a long text cut) with only a
// warning, so every value a user typed or a tool computed is checked here first.
namespace column_types {

enum class Kind { Integer, Decimal, Real, Text, Other };

struct Type {
    QString name;         // the column's name as the server has it
    QString column_type;  // e.g. "tinyint(3) unsigned", "varchar(64)"
    Kind kind = Kind::Other;
    double lo = 0;        // numbers: the smallest and largest value the column holds
    double hi = 0;
    qlonglong int_lo = 0;  // integers: the range exactly
    qulonglong int_hi = 0;
    qlonglong max_chars = -1;  // texts: characters (varchar, char) or bytes (text, blob); -1: no limit known
    bool counts_bytes = false;
    bool single_byte = false;  // the text's character set takes one byte a character
    bool nullable = false;
    QString charset;      // texts: the character set and collation the column compares by (empty otherwise)
    QString collation;
    // Texts of a limited character set (latin1, utf8mb3, ...): which characters it holds; null when it holds all.
    std::shared_ptr<character_sets::CharacterSet> characters;
    bool is_number() const { return kind == Kind::Integer || kind == Kind::Decimal || kind == Kind::Real; }
};

// A type from the server's description of a column (information_schema.COLUMNS).
Type from_schema(const QString& name, const QString& data_type, const QString& column_type, const QVariant& max_chars,
                 const QVariant& octets, const QVariant& precision, const QVariant& scale, const QString& charset,
                 bool nullable);

// The range of the type in words, for messages: "whole numbers from 0 to 255", "at most 64 characters".
QString what_it_holds(const Type& t);

// Why `value` does not fit `t` (empty when it fits). NULL fits a nullable column; a number goes to an integer
// column as the server rounds it (3.5 is stored as 4); a text goes to a number column only when it reads wholly
// as a number, as a strict server takes it; a text goes to a text column only when its character set holds every
// character of it (the server is asked which it holds the first time a text needs it).
QString misfit(const Type& t, const QVariant& value);

// The number a text typed for a number column reads as wholly, as the server reads it ("12abc", "0x10", "",
// "1e3x" and "\u00A012" do not: a no-break space is no blank to the server; " 12 ", "-1.5" and "1e3" do).
bool typed_number(const QString& text, double& value);

// The number the server stores for the double `v` sent to a number column of type `t`, bound as a double or
// computed by the server in double precision: integers rounded halves to even (2.5 as 2, -0.5 as 0), decimals
// rounded at their scale from the double's shortest decimal form, halves away from zero (1.005 as 1.01); other
// columns keep `v`.
double stored_number(const Type& t, double v);
// The same for a number sent as a text: rounded on the text's own digits, halves away from zero ("2.5" as 3);
// NaN when the text is not a number wholly.
double stored_number(const Type& t, const QString& text);

// The message for a value that does not fit: `where` names the row or box (may be empty), then the column,
// the value and what the column holds.
QString refusal(const QString& where, const Type& t, const QVariant& value);
// The same when `value` does not fit `t`; empty when it fits or the type is unknown.
QString misfit_refusal(const QString& where, const std::optional<Type>& t, const QVariant& value);

// Why the column's character set cannot hold `text`, naming the first character it lacks; empty when it holds
// every character (or the column holds any).
QString unheld_character(const Type& t, const QString& text);

// The types of the columns of some tables, read from the server in one query on first use and kept (a window
// keeps one while it is open). Table and column names compare without case.
class ColumnTypes {
public:
    explicit ColumnTypes(QStringList tables) : tables_(std::move(tables)) {}

    // The column's type; nullopt when the server does not know the column (the statement will tell).
    // The first call reads every listed table's columns; a failing read throws data::DbError.
    std::optional<Type> of(const data::ConnectionPtr& conn, const QString& table, const QString& column);
    // Why `value` does not fit the column (empty when it fits or the column is unknown).
    QString misfit(const data::ConnectionPtr& conn, const QString& table, const QString& column, const QVariant& value);
    // The message for a value that does not fit the column, as column_types::refusal gives it; empty when it fits
    // or the column is unknown.
    QString refusal(const data::ConnectionPtr& conn, const QString& table, const QString& column, const QVariant& value,
                    const QString& where = {});
    // Those of `tables` (listed ones) that keep no transactions (MyISAM), in lower case; asked with the types.
    QStringList without_transactions(const data::ConnectionPtr& conn, const QStringList& tables);
    bool loaded() const { return loaded_; }
    // Reads the types anew at the next use.
    void forget()
    {
        loaded_ = false;
        types_.clear();
        plain_.clear();
        character_sets_.clear();
    }

private:
    void load(const data::ConnectionPtr& conn);
    std::shared_ptr<character_sets::CharacterSet> character_set(const QString& name);

    QStringList tables_;
    bool loaded_ = false;
    QHash<QString, Type> types_;  // "table.column" in lower case
    QStringList plain_;           // the listed tables without transactions, in lower case
    QHash<QString, std::shared_ptr<character_sets::CharacterSet>> character_sets_;  // the limited sets, by name
};

}  // namespace column_types
