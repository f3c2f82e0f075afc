#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

class ClickLabel;

// Lists the races with their ids, narrows the list by part of a name and shows the pictures of the
// race whose row is pressed (resources/images/<id><a..i>.jpg).
class race_form_view : public QWidget {
    Q_OBJECT
public:
    explicit race_form_view(QWidget* parent = nullptr);

    qv::IGrid* races_list;
    std::array<QLabel*, 9> Imagex{};
    QLabel* Image2;  // background
    QLineEdit* fltr;
    QPushButton* filter;    // GO
    QPushButton* Command2;  // RESET
    QPushButton* Command1;  // Done
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

    void fill_list();
    void filter_Click();
    void Command2_Click();
    void Command1_Click();
    void races_list_CellMouseEvent(int button, int row, int col);

protected:
    void resizeEvent(QResizeEvent* e) override;
};
