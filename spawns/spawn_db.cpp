#include "spawn_db.h"

#include "Module1.h"
#include "loot_db.h"
#include "numbers.h"

#include <QRegularExpression>

namespace spawn_db {

void update_by_key(const QString& table, const QString& key, const QStringList& columns,
                   const QList<QVariantList>& rows, const QString& where, const QVariantList& where_params)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("t.`%1` = v.`%1`").arg(c);
    QStringList first_select{QStringLiteral("? AS `%1`").arg(key)};
    for (const QString& c : columns)
        first_select << QStringLiteral("? AS `%1`").arg(c);
    const QString plain_select = QStringLiteral("SELECT ") + loot::placeholders(columns.size() + 1);
    for (int start = 0; start < rows.size(); start += kBatch) {
        QStringList selects;
        QVariantList values;
        for (int i = start; i < qMin(rows.size(), start + kBatch); ++i) {
            selects << (i == start ? QStringLiteral("SELECT ") + first_select.join(u',') : plain_select);
            values << rows[i];
        }
        Module1::db_conn->Execute(QStringLiteral("UPDATE `%1` t JOIN (%2) v ON t.`%3` = v.`%3` SET %4")
                                          .arg(table, selects.join(QStringLiteral(" UNION ALL ")), key, sets.join(u',')) +
                                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                                  values + where_params);
    }
}

void insert_rows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QStringLiteral("`%1`").arg(c);
    const QString tuple = QStringLiteral("(%1)").arg(loot::placeholders(columns.size()));
    for (int start = 0; start < rows.size(); start += kBatch) {
        QStringList tuples;
        QVariantList values;
        for (int i = start; i < qMin(rows.size(), start + kBatch); ++i) {
            tuples << tuple;
            values << rows[i];
        }
        Module1::db_conn->Execute(
            QStringLiteral("INSERT INTO `%1` (%2) VALUES %3").arg(table, quoted.join(u','), tuples.join(u',')), values);
    }
}

void for_each_batch(const QString& sql, const QVariantList& before, const QVariantList& values,
                    const QVariantList& after)
{
    for (int start = 0; start < values.size(); start += kBatch) {
        const QVariantList part = values.mid(start, kBatch);
        Module1::db_conn->Execute(sql.arg(loot::placeholders(part.size())), before + part + after);
    }
}

QVariantList id_values(const QList<qint32>& ids)
{
    QVariantList out;
    for (qint32 id : ids)
        out << id;
    return out;
}

bool is_number(const QString& text)
{
    double v = 0;
    return text::whole_number(text, v);
}

bool whole_number(const QString& text, qint64 lo, qint64 hi, qint64& out)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    const qint64 v = t.toLongLong();
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

}  // namespace spawn_db
