#pragma once

#include "Module1.h"
#include "TestDb.h"
#include "Workdir.h"

// The editor's sessions made lenient: its settings and the working folder's db.ini name the lenient user, so
// windows that read db.ini again before they connect use it too. Check with testdb::session_mode that the
// session really is lenient.
inline void use_lenient_session(const Workdir& dir)
{
    testdb::make_lenient_user();
    Module1::db_user = testdb::lenient_user();
    Module1::db_password = testdb::lenient_password();
    dir.write_db_ini(testdb::lenient_user(), testdb::lenient_password());
}
