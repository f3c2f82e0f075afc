#pragma once

#include "DbError.h"

#include <QString>

// What the windows say when the database stops an action: the wording of a lost connection, a silent server
// and a refused privilege, in one place.
namespace db_failure {

// "What you typed is still in the window."
QString edits_kept();

// Why an action stopped, in words, when the connection or a privilege stopped it ("the connection to the
// database server was lost (...)", "the database user may not UPDATE spawn2"); empty for other refusals.
QString cause(const data::DbError& e);

// "<action> stopped: <cause>. <kept, or: Nothing was saved.> What you typed is still in the window." (the
// driver's text follows a refused privilege, for the administrator); empty when cause() is.
QString stopped(const QString& action, const data::DbError& e, const QString& kept);

// Why a connection to `host` did not open, in words: no answer, refused, unknown host, wrong password, unknown
// database; the driver's text otherwise.
QString connect_reason(const data::DbError& e, const QString& host);

// What a window says when what tables without transactions hold after a stopped save could not be read.
QString unread_tables(const QString& window_holds);

}  // namespace db_failure
