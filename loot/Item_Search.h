#pragma once

#include "CrLfTextBox.h"
#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The item finder: items by part of their name or by id, handed on to the main window's lootdrop grid,
// the stat sheet, its own "id,name" list and a result file. It only reads the database; closing it only
// hides it.
class Item_Search : public QWidget {
    Q_OBJECT
public:
    explicit Item_Search(QWidget* parent = nullptr);

    QLabel* labelA;
    QLineEdit* item_name;
    QLabel* Label1;
    QLineEdit* item_id;
    QLineEdit* adv;
    qv::IGrid* itemgrid;
    ui::CrLfTextBox* ids;
    QPushButton* search;
    QPushButton* Command1;  // Clear
    QPushButton* Command3;  // ADV Filter
    QPushButton* add_to_sheet;
    QPushButton* Command2;  // >>
    QPushButton* transfer_all;
    QPushButton* Command5;  // Clear Text
    QPushButton* Command4;  // Transfer Selection to Loot&Coin Tool
    QPushButton* save_data;
    QPushButton* done;

    void search_Click();
    void Command1_Click();
    void Command3_Click();
    void add_to_sheet_Click();
    void Command2_Click();
    void transfer_all_Click();
    void Command5_Click();
    void Command4_Click();
    void save_data_Click();
    void done_Click();
    void itemgrid_CellMouseEvent(int button, int row, int col);
    void itemgrid_GridKeyEvent();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void choose_row(int row);
    QString id_line(int row) const;
};
