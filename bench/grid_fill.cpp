// grid_fill: fills an IGrid as the main window's search fills NPCGRID and reports time and memory.
//   100,000 rows x 80 columns: RowCount set, Redraw off, every field written as text (a null as empty),
//   then columns 4 to 20 of each row turned into numbers, Redraw on.
// Usage: grid_fill [rows]   (QT_QPA_PLATFORM=offscreen to run without a display)
#include "IGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "rss.h"
#include <vector>

namespace {


const char* kNames[] = {"a_skeleton_warrior", "Guard_Mizzle", "an_orc_pawn", "a_decaying_skeleton",
                        "Captain_Tillin", "a_large_rat", "Innkeeper_Bibi", "a_fire_beetle_swarmer"};

// One npc_types row as the recordset hands it over: texts, some nulls.
void makeRow(int id, std::vector<QVariant>& out)
{
    out.resize(80);
    const int k = id % 8;
    for (int c = 0; c < 80; ++c) {
        switch (c) {
        case 0: out[c] = QString::number(id); break;
        case 1: out[c] = QString::fromLatin1(kNames[k]) + QString::number(id % 97); break;
        case 2: out[c] = (k == 1 || k == 4) ? QStringLiteral("Guard of Qeynos") : QString(""); break;
        case 3: out[c] = QString::number(1 + id % 65); break;                // level
        case 7: out[c] = QString::number(100 + id % 30000); break;           // hp
        case 11: out[c] = QString::number(6.0 + (id % 5) * 0.5); break;      // size
        case 20: out[c] = (id % 3) ? QStringLiteral("1,1^18,1^19,1^21,1") : QString(""); break; // special_abilities
        case 51: out[c] = QStringLiteral("100"); break;                      // scalerate
        case 60: out[c] = (id % 4) ? QVariant() : QVariant(QStringLiteral("0")); break; // trap_template (nullable)
        case 66: out[c] = QStringLiteral("IT10"); break;                     // ammo_idfile
        case 76: case 77: out[c] = QStringLiteral("100"); break;
        default: out[c] = QString::number((id * (c + 7)) % ((c % 4 == 0) ? 1000 : 10)); break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int cols = 80;

    auto* grid = new qv::IGrid;
    for (int c = 1; c <= cols; ++c)
        grid->AddCol(QString("col%1").arg(c), 48);
    grid->resize(1000, 600);
    grid->show();
    app.processEvents();

    std::vector<QVariant> row;
    makeRow(1, row);
    const long rss0 = rss_kib();
    QElapsedTimer total, part;
    qint64 genNs = 0, writeNs = 0;
    total.start();

    part.start();
    grid->setRowCount(rows);
    grid->setRedraw(false);
    const qint64 rowCountNs = part.nsecsElapsed();

    for (int r = 1; r <= rows; ++r) {
        part.start();
        makeRow(1000 + r, row);
        genNs += part.nsecsElapsed();
        part.start();
        for (int c = 1; c <= cols; ++c)
            grid->setCellValue(r, c, row[c - 1]);
        for (int c = 4; c <= 20; ++c) // fill_npc_grid_row step 3
            grid->setCellValue(r, c, grid->CellNumber(r, c));
        writeNs += part.nsecsElapsed();
    }
    part.start();
    grid->setRedraw(true);
    app.processEvents(); // the repaint
    const qint64 redrawNs = part.nsecsElapsed();
    const qint64 totalNs = total.nsecsElapsed();
    const long rss1 = rss_kib();

    const double gridNs = rowCountNs + writeNs + redrawNs;
    std::printf("grid_fill: %d rows x %d columns (%lld cells)\n", rows, cols, (long long)rows * cols);
    std::printf("  RowCount set          %8.1f ms\n", rowCountNs / 1e6);
    std::printf("  cell writes (Redraw off, incl. cols 4-20 to numbers) %8.1f ms  (%.1f ns/cell write)\n",
                writeNs / 1e6, writeNs / double((long long)rows * (cols + 17)));
    std::printf("  Redraw on + repaint   %8.1f ms\n", redrawNs / 1e6);
    std::printf("  grid operations total %8.1f ms\n", gridNs / 1e6);
    std::printf("  making the row values %8.1f ms (the recordset's share, not the grid's)\n", genNs / 1e6);
    std::printf("  wall total            %8.1f ms\n", totalNs / 1e6);
    std::printf("  memory: RSS delta %.1f MB, cell store %.1f MB (%.1f bytes/cell)\n", (rss1 - rss0) / 1024.0,
                grid->MemoryBytes() / 1048576.0, grid->MemoryBytes() / double((long long)rows * cols));
    std::printf("  check: row %d col 2 = %s, col 4 = %s, RowCount %d\n", rows, qPrintable(grid->CellText(rows, 2)),
                qPrintable(grid->CellText(rows, 4)), grid->RowCount());

    // the list filter removes rows one at a time: 10,000 removals from the full grid
    part.start();
    grid->setCurCell(rows / 2, 1);
    for (int i = 0; i < 10000 && grid->RowCount() > 1; ++i)
        grid->RemoveRow(grid->RowCount() / 2);
    std::printf("  10,000 RemoveRow from the middle: %.1f ms (%.1f us each)\n", part.nsecsElapsed() / 1e6,
                part.nsecsElapsed() / 1e3 / 10000);
    {
        QVector<int> every3rd;
        for (int r = 1; r <= grid->RowCount(); r += 3)
            every3rd.push_back(r);
        part.start();
        grid->RemoveRows(every3rd);
        std::printf("  RemoveRows of every third row (%lld rows) in one call: %.1f ms\n", (long long)every3rd.size(),
                    part.nsecsElapsed() / 1e6);
    }
    part.start();
    grid->Clear();
    std::printf("  Clear: %.1f ms\n", part.nsecsElapsed() / 1e6);
    delete grid;
    return 0;
}
