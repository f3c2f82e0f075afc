#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The zone picker: lists every zone and hands the chosen short name to the main window and the spawn group
// editor; "Ok,Go Back" only hides it, so it keeps its list.
class Zone_Search : public QWidget {
    Q_OBJECT
public:
    explicit Zone_Search(QWidget* parent = nullptr);

    qv::IGrid* zonegrid;
    QPushButton* paste;      // "Use this Zone"
    QPushButton* save_data;  // "Save Results"
    QPushButton* done;       // "Ok,Go Back"
    QLabel* Image1;

    void paste_Click();
    void save_data_Click();
    void done_Click();
};

// The picture beside the zone list.
QPixmap zone_picker_picture(int width, int height);
