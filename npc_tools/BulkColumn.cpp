#include "BulkColumn.h"

#include "Forms.h"
#include "IGrid.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace bulk {

namespace {

constexpr int kIdCol = 1;
constexpr int kRowsPerStatement = 1000;

QString marks(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}

// One NPC's new value; a repeated id keeps the last value, as row-by-row writes would.
struct Write {
    QVariant id;
    QVariant value;
};

// UPDATE ... SET col = CASE id WHEN ? THEN ? ... END WHERE id IN (...): rows deleted behind the grid stay gone.
void update_batch(const QString& column, const std::vector<Write>& writes, size_t from, size_t to)
{
    QString sql = QStringLiteral("UPDATE npc_types SET `%1` = CASE id").arg(column);
    QVariantList params;
    params.reserve(qsizetype(3 * (to - from)));
    for (size_t i = from; i < to; ++i) {
        sql += QStringLiteral(" WHEN ? THEN ?");
        params << writes[i].id << writes[i].value;
    }
    sql += QStringLiteral(" END WHERE id IN (%1)").arg(marks(qsizetype(to - from)));
    for (size_t i = from; i < to; ++i)
        params << writes[i].id;
    Module1::db_conn->Execute(sql, params);
}

// After a refusal: the column's stored values into the cells of the rows the tool meant to change.
void show_stored_values(qv::IGrid& grid, int col, const QString& column, const std::vector<Change>& changes)
{
    QHash<QString, QVariant> stored;
    try {
        QVariantList ids;
        for (const Change& c : changes)
            ids << grid.CellValue(c.row, kIdCol);
        for (qsizetype at = 0; at < ids.size(); at += kRowsPerStatement) {
            const QVariantList part = ids.mid(at, kRowsPerStatement);
            data::Recordset rs;
            rs.Open(QStringLiteral("SELECT id, `%1` FROM npc_types WHERE id IN (%2)").arg(column, marks(part.size())),
                    Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, part);
            for (; !rs.Eof(); rs.MoveNext())
                stored.insert(rs.text(0), rs.Fields(1));
            rs.Close();
        }
    } catch (const data::DbError&) {
        return;  // the cells keep their values
    }
    for (const Change& c : changes) {
        const auto it = stored.constFind(grid.CellText(c.row, kIdCol));
        if (it != stored.constEnd())
            grid.setCellValue(c.row, col, *it);
    }
}

}  // namespace

bool chance_hit(float chance)
{
    const int d = int(std::floor(qv_random::rnd() * 100)) + 1;
    return chance >= float(d);
}

QString changeable_column(const qv::IGrid& grid, int col)
{
    const QString column = grid.ColHeaderText(col);
    if (column == QLatin1String("id")) {
        ui::msg_box(QStringLiteral("The id column cannot be changed for all NPC's - every NPC keeps its own id."));
        return {};
    }
    if (!npc_grid_captions().contains(column))
        return {};
    return column;
}

QVariant number_param(double v)
{
    if (std::floor(v) == v && std::fabs(v) < 9007199254740992.0)
        return qlonglong(v);
    return v;
}

bool write_column(qv::IGrid& grid, int col, const std::vector<Change>& changes, const QString& action)
{
    const QString column = grid.ColHeaderText(col);
    std::vector<Write> writes;
    QHash<QString, size_t> at_id;
    std::vector<Change> written;
    for (const Change& c : changes) {
        if (grid.CellIsEmpty(c.row, kIdCol))
            continue;
        written.push_back(c);
        const QString key = grid.CellText(c.row, kIdCol);
        const QVariant value = number_param(c.value);
        const auto it = at_id.constFind(key);
        if (it != at_id.constEnd()) {
            writes[*it].value = value;
            continue;
        }
        at_id.insert(key, writes.size());
        writes.push_back({grid.CellValue(c.row, kIdCol), value});
    }
    try {
        Module1::db_conn->BeginTrans();
        for (size_t from = 0; from < writes.size(); from += kRowsPerStatement)
            update_batch(column, writes, from, std::min(writes.size(), from + kRowsPerStatement));
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        show_stored_values(grid, col, column, written);
        shared_db::show_failure(action, e);
        return false;
    }
    for (const Change& c : written)
        grid.setCellValue(c.row, col, c.value);
    return true;
}

NPC_EDIT& main_window() { return *forms::get<NPC_EDIT>(); }

}  // namespace bulk
