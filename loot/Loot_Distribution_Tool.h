#pragma once

#include "ColumnTypes.h"
#include "CrLfTextBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>
#include <QWidget>

namespace qv {
class IGrid;
}

class ButtonEx;
class LiteBtnCtrl;

// The loot and coin tool: new tagged lootdrops from an item list for every loot table of the listed NPCs,
// their removal by tag, coin scaling of loot tables, and item list generators by stat band.
class Loot_Distribution_Tool : public QWidget {
    Q_OBJECT
public:
    explicit Loot_Distribution_Tool(QWidget* parent = nullptr);

    // ---- item list and distribution ----
    ui::CrLfTextBox* ids;
    QLabel* Label9;  // item count
    QLabel* Label6;
    LiteBtnCtrl* LiteBtnCtrl7;  // count items
    LiteBtnCtrl* LiteBtnCtrl4;  // clear list
    ButtonEx* ButtonEx1;        // Item Search
    QLineEdit* Text1;           // items per new lootdrop
    QLabel* Label3;
    QLineEdit* Text3;  // probability of the new links
    QLabel* Label5;
    QLineEdit* Text2;  // name tag
    QLabel* Label4;
    ButtonEx* ButtonEx2;    // Execute
    QPushButton* Command1;  // Delete Custom Drop
    QLabel* Label1;
    QLabel* Label2;
    ButtonEx* ButtonEx3;  // closes the window

    // ---- coin scaling and generators ----
    QLabel* Label8;
    QLabel* Label7[2];  // 0: the generators' note, 1: the coin note
    QLineEdit* SF;      // scale factor
    QCheckBox* opt;     // every loot table
    LiteBtnCtrl* LiteBtnCtrl8;  // GO
    QLabel* Label10;
    LiteBtnCtrl* LiteBtnCtrl6;  // Special
    LiteBtnCtrl* LiteBtnCtrl1;
    LiteBtnCtrl* LiteBtnCtrl2;
    LiteBtnCtrl* LiteBtnCtrl3;
    LiteBtnCtrl* LiteBtnCtrl5;

    // The next `num` ids of the item list from the cursor, each followed by ","; the cursor wraps around.
    QString get_next_items(qint16& num, const QVector<qint32>& itms);
    // max(id) of lootdrop + 1 on the shared connection opened anew (1 for an empty table).
    qint64 get_avail_lootdrop();  // 0 when the connection did not open (already reported)

    void ids_Change();
    void LiteBtnCtrl7_Click();
    void LiteBtnCtrl4_Click();
    void ButtonEx1_Click();
    void ButtonEx2_Click();  // Execute
    void Command1_Click();   // Delete Custom Drop
    void ButtonEx3_Click();
    void LiteBtnCtrl8_Click();  // coin scaling
    void LiteBtnCtrl6_Click();  // Special
    void LiteBtnCtrl1_Click();
    void LiteBtnCtrl2_Click();
    void LiteBtnCtrl3_Click();
    void LiteBtnCtrl5_Click();

    // Item cursor: the slot (from 1) that the next group takes first.
    int item_cursor = 1;

private:
    void build_controls();
    void generate_items(const char* query);
    bool read_boxes(qint32& per, double& percent);
    // The main window's loot table column.
    static constexpr int kLoottableColumn = 15;

    column_types::ColumnTypes coin_types_{{QStringLiteral("loottable")}};  // read on the first coin scaling
};
