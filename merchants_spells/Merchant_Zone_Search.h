#pragma once

#include "IGrid.h"

#include <QPushButton>
#include <QWidget>

// The merchant editor's zone picker: every zone and a last row "ALL"; "Paste" writes the chosen short name
// into the editor's zone label. "Done" destroys it, so each opening reads the zones anew.
class Merchant_Zone_Search : public QWidget {
    Q_OBJECT
public:
    Merchant_Zone_Search();

    qv::IGrid* zonegrid;
    QPushButton* paste;      // "Paste"
    QPushButton* save_data;  // "Save Results"
    QPushButton* done;       // "Done"

    void paste_Click();
    void save_data_Click();
};
