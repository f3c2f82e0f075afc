#include "loot_db.h"

#include "LockOrder.h"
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
    QVariant v = rs.RecordCount() > 0 ? rs.Fields(0) : QVariant();
    rs.Close();
    return v;
}

QStringList column_names(const QString& table)
{
    auto& rs = *Module1::db_rs;
    rs.Open(QStringLiteral("SELECT * FROM `%1` WHERE 1=0").arg(table), Module1::db_conn);
    QStringList names = rs.field_names();
    rs.Close();
    return names;
}

QStringList tables_without_transactions(const QStringList& tables)
{
    return lock_order::without_transactions(tables);
}

}  // namespace loot
