#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// The one failure type of the data layer: the driver's message and SQLSTATE.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlstate)
        : std::runtime_error(message.toStdString()), message_(message), sqlstate_(sqlstate) {}
    const QString& message() const { return message_; }
    const QString& sqlstate() const { return sqlstate_; }

private:
    QString message_;
    QString sqlstate_;
};

}  // namespace data
