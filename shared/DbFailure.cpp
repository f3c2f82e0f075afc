/*
 * Turns database errors into sentences for the user. One path serves actions on an open
 * connection: the cause is worded first and then set into a full message saying what was kept, and
 * an empty cause tells the caller that the error is of another sort and needs its own wording. The
 * other path serves opening a connection, where error codes lead to the setting to check and the
 * driver's text is the last resort.
 */
#include "DbFailure.h"

#include "Connection.h"

#include <QRegularExpression>

namespace db_failure {

namespace {

// "UPDATE command denied to user 'u'@'h' for table `db`.`spawn2`" (or 'spawn2', or "... for column 'x' in
// table ..."): the right and the table.
QString privilege_words(const data::DbError& e)
{
    // The optional middle group skips a database name, so both `db`.`spawn2` and 'spawn2' capture
    // spawn2. The first capture is the right, such as UPDATE.
    static const QRegularExpression denied(
        QStringLiteral("(\\w+) command denied to user .* table [`']?(?:[^`'.\\s]+[`']?\\.[`']?)?([^`'\\s]+)[`']?"));
    const auto m = denied.match(e.message());
    if (m.hasMatch())
        return QStringLiteral("the database user may not %1 %2").arg(m.captured(1).toUpper(), m.captured(2));
    // For a message of another form, which names no table this way.
    return QStringLiteral("the database user lacks a privilege the statement needs");
}

}  // namespace

QString edits_kept() { return QStringLiteral("What you typed is still in the window."); }

QString cause(const data::DbError& e)
{
    // Tested before the lost connection, so an error that reports both gets the wording with the
    // time limit.
    if (e.no_answer())
        return QStringLiteral("the database server did not answer within %1 seconds (the network or the server is "
                              "down)")
            .arg(data::timeouts().answer_seconds);
    if (e.connection_lost())
        return QStringLiteral("the connection to the database server was lost (the network or the server went "
                              "down, or the server restarted)");
    if (e.privilege_refused())
        return privilege_words(e);
    return {};
}

QString stopped(const QString& action, const data::DbError& e, const QString& kept)
{
    const QString why = cause(e);
    if (why.isEmpty())
        return {};
    // An empty `kept` claims that nothing was saved, so a caller that has already stored something
    // must pass its own sentence.
    QString text = QStringLiteral("%1 stopped: %2. %3")
                       .arg(action, why, kept.isEmpty() ? QStringLiteral("Nothing was saved.") : kept);
    // `kept` may already end with this sentence; the test avoids saying it twice. It has to run
    // before the driver's text is appended, which would hide that ending.
    if (!text.endsWith(edits_kept()))
        text += u' ' + edits_kept();
    if (e.privilege_refused())
        text += QStringLiteral("\r\n") + e.message();
    return text;
}

QString connect_reason(const data::DbError& e, const QString& host)
{
    // Uses the limit for connecting, not the one for answers that cause() names.
    if (e.no_answer())
        return QStringLiteral("The database server at %1 did not answer within %2 seconds: the network or the server "
                              "is down.")
            .arg(host)
            .arg(data::timeouts().connect_seconds);
    switch (e.native()) {
    case 2002:
    case 2003:
        return QStringLiteral("No database server accepts connections at %1: the server is not running there, or a "
                              "firewall refuses the connection.")
            .arg(host);
    case 2005:
        return QStringLiteral("The host %1 is unknown: check host= in db.ini.").arg(host);
    case 1045:
        return QStringLiteral("The database server refused the user name or the password: check user= and password= "
                              "in db.ini.");
    case 1044:
    case 1049:
        // Two codes share this advice, so the driver's message follows to tell them apart.
        return QStringLiteral("The database server refused the database: check database= in db.ini.\r\n") +
               e.message();
    default:
        break;
    }
    // Comes after the codes, so that an error with a known code gets its specific advice even when
    // it also counts as a lost connection.
    if (e.connection_lost())
        return QStringLiteral("The connection to the database server at %1 was lost while connecting: the network or "
                              "the server went down.")
            .arg(host);
    return e.message();
}

QString unread_tables(const QString& window_holds)
{
    return QStringLiteral("Tables without transactions may keep part of it: what they hold could not be read, so "
                          "the window shows %1.")
        .arg(window_holds);
}

}  // namespace db_failure
