/*
 * Turns the signals of a grid into lines of text, so a test can compare a whole sequence with a
 * list of strings. The connections name no receiver and hold pointers to the recorder, so it must
 * stay in place for as long as the grid may signal.
 */
#pragma once

#include "IGrid.h"

#include <QStringList>

// Records every notification of a grid, with what a handler would read at that moment.
struct GridRecorder {
    QStringList log;
    explicit GridRecorder(qv::IGrid& g)
    {
        using qv::IGrid;
        QObject::connect(&g, &IGrid::CellEditRequested,
                         [this](int r, int c) { log << QString("requested %1,%2").arg(r).arg(c); });
        // The cell is read while the edit is still pending, so it shows the old text beside the
        // new one. Passing both texts to one arg() call keeps a "%4" inside the typed text from
        // being replaced.
        QObject::connect(&g, &IGrid::CellEditCommitting, [this, &g](int r, int c, qv::GridEdit& e) {
            log << QString("committing %1,%2 new=%3 cell=%4").arg(r).arg(c).arg(e.text, g.CellText(r, c));
        });
        QObject::connect(&g, &IGrid::CellEditCommitted, [this, &g](int r, int c) {
            log << QString("committed %1,%2 cell=%3").arg(r).arg(c).arg(g.CellText(r, c));
        });
        QObject::connect(&g, &IGrid::CellMouseEvent, [this, &g](int b, int r, int c) {
            log << QString("cellmouse b=%1 %2,%3 cur=%4,%5").arg(b).arg(r).arg(c).arg(g.CurRow()).arg(g.CurCol());
        });
        QObject::connect(&g, &IGrid::GridMouseEvent,
                         [this, &g] { log << QString("gridmouse cur=%1,%2").arg(g.CurRow()).arg(g.CurCol()); });
        QObject::connect(&g, &IGrid::GridKeyEvent,
                         [this, &g] { log << QString("gridkey cur=%1,%2").arg(g.CurRow()).arg(g.CurCol()); });
        QObject::connect(&g, &IGrid::SelectAllGesture, [this] { log << "selectall"; });
        QObject::connect(&g, &IGrid::RowPickGesture, [this] { log << "rowpick"; });
    }
};
