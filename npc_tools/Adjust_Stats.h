#pragma once

#include "ButtonEx.h"
#include "ColumnTypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <array>

// "Stat Adjuster": sets sixteen combat stats of the selected NPC, or of every listed NPC, to the average of
// the NPCs of its level times a factor.
class Adjust_Stats : public QWidget {
    Q_OBJECT
public:
    explicit Adjust_Stats(QWidget* parent = nullptr);

    std::array<QRadioButton*, 4> Option1;  // Average, Above, Uber, Godly
    QCheckBox* Check1;                     // For ALL NPC inZONE
    std::array<ButtonEx*, 2> ButtonEx1;    // GO, GO BACK
    std::array<QLabel*, 2> Label1;

    double stat_factor = 1;
    int stat_row = 0;
    int stat_level = 0;

    void ButtonEx1_Click(int index);
    // Adjusts row stat_row to the averages of level stat_level times stat_factor, grid and database.
    // The shared connection must be open. False (the reason shown) when the database refused the write.
    bool update_fix();

private:
    void go();
    QString misfit_of_row(const QVariantList& params);
    QStringList skipped_;  // NPCs left unchanged: no averages for their level, or no whole level
    // What npc_types' columns hold, read once while the window is open.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
