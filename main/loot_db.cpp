/*
 * Helpers for short queries that all run on the one connection and the one recordset of Module1.
 * Those that query open the recordset, copy out what they need and close it again, so none of them
 * may be called while a caller is still reading from it.
 */
#include "loot_db.h"

#include "Module1.h"
#include "SharedDb.h"

namespace loot {

bool open_shared(bool reread_settings)
{
    if (reread_settings)
        Module1::read_db_ini();
    return shared_db::reopen();
}

QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

QVariant scalar(const QString& sql, const QVariantList& params)
{
    auto& rs = *Module1::db_rs;
    rs.Open(sql, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
    // The value is taken before Close, and a result without rows gives a null variant.
    QVariant v = rs.RecordCount() > 0 ? rs.Fields(0) : QVariant();
    rs.Close();
    return v;
}

QStringList column_names(const QString& table)
{
    auto& rs = *Module1::db_rs;
    // The condition matches no row, so the result brings the column names without any data.
    rs.Open(QStringLiteral("SELECT * FROM `%1` WHERE 1=0").arg(table), Module1::db_conn);
    QStringList names = rs.field_names();
    rs.Close();
    return names;
}

QStringList tables_without_transactions(const QStringList& tables)
{
    QStringList names;
    // After a lost connection the question goes on a new one.
    if (!Module1::db_conn || (!Module1::db_conn->is_open() && !shared_db::reopen_quietly()))
        return tables;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t JOIN information_schema.ENGINES e "
                               "ON e.ENGINE = t.ENGINE WHERE t.TABLE_SCHEMA = DATABASE() AND e.TRANSACTIONS <> 'YES' "
                               "AND t.TABLE_NAME IN (%1)")
                    .arg(placeholders(int(tables.size()))),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly,
                QVariantList(tables.begin(), tables.end()));
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.text(0).toLower();
        rs.Close();
    } catch (const data::DbError&) {
        // The error may come while rows are being read, so the shared recordset is closed here for
        // its next user.
        if (rs.is_open())
            rs.Close();
        return tables;
    }
    return names;
}

}  // namespace loot
