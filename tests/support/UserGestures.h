#pragma once

// A user's gestures on a shown window through Qt's test events: a cell's editor opened by a double click and
// closed by Enter, a menu-bar entry chosen by a click. They take the widgets' own paths, not the test entry points.

#include "IGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace gestures {

// Shows the window as the active one, as a user sees it.
inline void show(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

// A double click on a cell as the platform delivers it (press, release, press, double click, release): the
// cell's editor opens. Returns that editor (null when none opened).
inline QLineEdit* open_cell(qv::IGrid& grid, int row, int col)
{
    grid.scrollTo(grid.model()->index(row - 1, col - 1));
    const QPoint pos = grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, pos);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, pos);
    return qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
}

// Types into an open editor over its whole text, leaving it open.
inline void type(QLineEdit* editor, const QString& text)
{
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// Enter in an open editor: the editor closes through the grid's own commit.
inline void enter(QLineEdit* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Opens the cell's editor and closes it with Enter, typing nothing.
inline void open_and_leave(qv::IGrid& grid, int row, int col)
{
    QLineEdit* editor = open_cell(grid, row, col);
    ASSERT_NE(editor, nullptr) << "no editor on " << row << "," << col;
    enter(editor);
}

// A click on a top-level entry of the window's menu bar.
inline void choose(QMainWindow* window, QAction* entry)
{
    QMenuBar* bar = window->menuBar();
    const QRect at = bar->actionGeometry(entry);
    ASSERT_FALSE(at.isEmpty()) << "not on the menu bar: " << entry->text().toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
}

}  // namespace gestures
