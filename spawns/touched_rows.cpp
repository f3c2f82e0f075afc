/*
 * Compares rows read before a save with the same rows read after its rollback, to tell what tables
 * without transactions kept. read_before() fills plain_, before_ and columns_, and stays_changed()
 * relies on them. Both lists run parallel to parts_, so an index means the same part in each.
 * Reads go through the shared recordset, which must be free at that time.
 */
#include "touched_rows.h"

#include "DbError.h"
#include "DbFailure.h"
#include "SharedDb.h"
#include "Module1.h"
#include "StaysChanged.h"
#include "loot_db.h"

namespace spawn_db {

QList<QVariantList> TouchedRows::read(const TouchedPart& part, QStringList* columns) const
{
    QList<QVariantList> rows;
    auto& rs = *Module1::db_rs;
    rs.Open(part.select, Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, part.params);
    // Skips the key, so the names line up with the values after it.
    if (columns)
        *columns = rs.field_names().mid(1);
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.row();
    rs.Close();
    return rows;
}

void TouchedRows::read_before()
{
    if (parts_.isEmpty())
        return;
    QStringList tables;
    for (const TouchedPart& p : parts_)
        tables << p.table;
    plain_ = types_ ? types_->without_transactions(Module1::db_conn, tables)
                    : loot::tables_without_transactions(tables);
    before_.clear();
    columns_.clear();
    for (const TouchedPart& p : parts_) {
        QStringList columns;
        // Parts in other tables still add an empty entry, which keeps the indexes matching parts_.
        before_ << (plain_.contains(p.table) ? read(p, &columns) : QList<QVariantList>{});
        columns_ << columns;
    }
    read_ = true;
}

QString TouchedRows::stays_changed()
{
    unread_ = false;
    // read_ is still false when the failure came before the save's first write, so nothing can
    // have stayed.
    if (!read_ || plain_.isEmpty())
        return {};
    QList<::stays_changed::Part> parts;
    try {
        if (!Module1::db_conn->is_open() && !shared_db::reopen_quietly())
            throw data::DbError(QStringLiteral("the database server cannot be reached"), QStringLiteral("08001"));
        for (int i = 0; i < parts_.size(); ++i) {
            const TouchedPart& p = parts_[i];
            const QString how = plain_.contains(p.table)
                                    ? ::stays_changed::row_changes(before_[i], read(p), p.noun, columns_[i])
                                    : QString();
            parts << ::stays_changed::rows_part(p.table, p.what, how);
        }
    } catch (const data::DbError&) {
        // A read that failed midway can leave the shared recordset open; it is closed for its next
        // user.
        if (Module1::db_rs && Module1::db_rs->is_open())
            Module1::db_rs->Close();
        unread_ = true;
        return db_failure::unread_tables(QStringLiteral("what it last read"));
    }
    return ::stays_changed::message(parts, plain_);
}

}  // namespace spawn_db
