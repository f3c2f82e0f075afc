#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// The one failure type of the data layer: the driver's message and SQLSTATE.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlstate, int native = 0)
        : std::runtime_error(message.toStdString()), message_(message), sqlstate_(sqlstate), native_(native) {}
    const QString& message() const { return message_; }
    const QString& sqlstate() const { return sqlstate_; }
    // The server's own error number (1205, 1213, ...); 0 when the failure did not come from the server.
    int native() const { return native_; }
    // Another session held rows this statement needed: the lock wait timed out (1205), or the server broke a
    // deadlock by rolling this session's transaction back (1213).
    bool lock_conflict() const { return native_ == 1205 || native_ == 1213 || sqlstate_ == QLatin1String("40001"); }
    // A row with the same key (of any unique key) is already stored.
    bool duplicate_key() const { return native_ == 1062 || native_ == 1586; }
    // The server did not answer within the connection's time limit (connecting or waiting for a statement).
    bool no_answer() const { return sqlstate_ == QLatin1String("HYT00"); }
    // The connection is gone: lost during a statement (the server went away or restarted, the network broke),
    // or not answering; nothing more can be sent on it.
    bool connection_lost() const
    {
        return no_answer() || sqlstate_.startsWith(QLatin1String("08")) || native_ == 2006 || native_ == 2013 ||
               native_ == 2055;
    }
    // The server refused the statement for want of a privilege of the database user.
    bool privilege_refused() const
    {
        return native_ == 1142 || native_ == 1143 || native_ == 1044 || native_ == 1227 || native_ == 1370;
    }

private:
    QString message_;
    QString sqlstate_;
    int native_ = 0;
};

}  // namespace data
