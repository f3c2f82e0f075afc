/*
 * Fills the zone, grid and waypoint tables before each test and unloads the windows after it.
 * Tests act on the window from editor() and compare two views as text: row() and rows_of() read
 * what a grid widget shows, entries() and checksums() read what the tables hold. Widget rows and
 * columns count from 1, the returned lists from 0.
 */
#pragma once

#include "Forms.h"
#include "Grid_Edit.h"
#include "ModuleFixture.h"

#include <QCoreApplication>

// Zone butcher (68) with grids 1, 2 and 7; zone qeynos2 (2) with grid 1; zone oasis (37) without grids.
class GridEdit : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        testdb::exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('butcher','Butcherblock',68),"
                     "('qeynos2','North Qeynos',2),('oasis','Oasis',37)");
        testdb::exec("INSERT INTO grid (id, zoneid, type, type2) VALUES (1,68,0,1),(2,68,3,2),(7,68,1,0),(1,2,2,2)");
        // Waypoints 1, 2 and 5 leave a gap in the numbers, and grid 1 exists in zones 68 and 2, so
        // a query by gridid alone would return waypoints of both.
        testdb::exec("INSERT INTO grid_entries (gridid, zoneid, number, x, y, z, heading, pause, centerpoint) VALUES "
                     "(1,68,1,10.75,-0.5,3.25,127.5,10,1),(1,68,2,20,21,22,23,0,0),(1,68,5,-12.25,12.75,0,0,30,1),"
                     "(2,68,1,100,100,100,0,0,0),(1,2,1,-5,-5,-5,0,0,0),(1,2,2,-6,-6,-6,0,0,0)");
    }
    void TearDown() override
    {
        forms::unload_all();
        // Runs pending deleteLater() deletions now, so that the windows are gone before the base
        // class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }
    Grid_Edit* editor() { return forms::get<Grid_Edit>(); }
    static QStringList row(const qv::IGrid* g, int r)
    {
        QStringList out;
        for (int c = 1; c <= g->ColCount(); ++c)
            out << g->CellText(r, c);
        return out;
    }
    static QStringList rows_of(const qv::IGrid* g)
    {
        QStringList out;
        for (int r = 1; r <= g->RowCount(); ++r)
            out << row(g, r).join(',');
        return out;
    }
    static QStringList entries(int zone, int grid)
    {
        QStringList out;
        // Multiplying by 1e0 turns a FLOAT into a double, so the stored value shows all its
        // digits: 0.123456789 reads back as 0.12345679104328156.
        for (const auto& r : testdb::rows(QString("SELECT number, x*1e0, y*1e0, z*1e0, heading*1e0, pause, centerpoint "
                                                  "FROM grid_entries WHERE zoneid=%1 AND gridid=%2 ORDER BY number")
                                              .arg(zone)
                                              .arg(grid)))
            out << r.join(',');
        return out;
    }
    static QString checksums()
    {
        QStringList out;
        for (const auto& r : testdb::rows("CHECKSUM TABLE grid, grid_entries"))
            out << r.join(':');
        return out.join('|');
    }
};
