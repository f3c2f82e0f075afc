/*
 * Fills a three-column grid from the zone table and writes such a grid to a text file. The column
 * order set in add_columns is what fill and write_results count on, so the three must change
 * together. Reading uses the shared connection and recordset.
 */
#include "zone_list.h"

#include "IGrid.h"
#include "Module1.h"
#include "SharedDb.h"

#include <QFile>
#include <QSaveFile>

namespace zone_list {

void add_columns(qv::IGrid& grid)
{
    grid.AddCol(QStringLiteral("id"), 48);
    grid.AddCol(QStringLiteral("Short Name"), 100);
    grid.AddCol(QStringLiteral("Long Name"), 195);
}

bool fill(qv::IGrid& grid)
{
    grid.Clear();
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return false;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT short_name,long_name,zoneidnumber FROM zone ORDER BY short_name ASC"),
                Module1::db_conn);
        Module1::record_count = rs.RecordCount();
        if (Module1::record_count > 0) {
            // Redrawing is off while the rows go in; the catch below turns it on again, since an
            // error would skip the line after the loop.
            grid.setRedraw(false);
            grid.setRowCount(Module1::record_count);
            for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
                // The query gives the zone number last, but the grid shows it first.
                grid.setCellValue(row, 1, rs.Fields(2));
                grid.setCellValue(row, 2, rs.text(0));
                grid.setCellValue(row, 3, rs.text(1));
            }
            grid.setRedraw(true);
        }
        rs.Close();
    } catch (const data::DbError& e) {
        grid.setRedraw(true);
        shared_db::show_failure(QStringLiteral("Reading the zone list"), e);
        return false;
    }
    return true;
}

QString write_results(const qv::IGrid& grid)
{
    if (grid.RowCount() < 1)
        return {};
    const QString name = QStringLiteral("zone_results.txt");
    QByteArray out;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        out += grid.CellText(row, 1).trimmed().toLatin1();
        out += '\t';
        out += grid.CellText(row, 2).trimmed().toLatin1();
        // Two tabs leave an empty field between the short and the long name.
        out += "\t\t";
        out += grid.CellText(row, 3).trimmed().toLatin1();
        out += "\r\n";
    }
    // QSaveFile replaces the old file only on commit, so a failed write leaves it as it was.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return QStringLiteral("The zone list could not be written to \"%1\" in the working folder: %2")
            .arg(name, file.errorString());
    return {};
}

}  // namespace zone_list
