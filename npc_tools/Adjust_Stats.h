#pragma once

#include "ButtonEx.h"
#include "Adjust_Stats_plan.h"
#include "ColumnTypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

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
    // Works out row stat_row's new stats, the averages of level stat_level times stat_factor, as the database
    // will store them, each checked against its column. Nothing is sent here: GO writes every NPC at once,
    // after the last row was worked out. False when a value does not fit its column; GO shows why once its
    // transaction has ended.
    bool update_fix();

private:
    // One adjusted row and its new stats as they will be stored.
    struct Fix {
        int row;
        QVariant id;
        stat_plan::Values values;
    };

    void go();
    bool adjust(int first, int last);
    bool read_plan(int first, int last);
    bool fix_rows(int first, int last);
    bool write_fixes();
    QString what_stays_changed();
    QString misfit_of_row(int k, double value);

    QString refusal_;      // why GO stopped, shown once its transaction has ended
    QStringList skipped_;  // NPCs left unchanged: no averages for their level, or no whole level
    std::optional<stat_plan::Plan> plan_;
    std::vector<Fix> fixes_;
    QHash<QString, stat_plan::Values> read_;  // the adjusted NPCs' stats as read, by id
    // What npc_types' columns hold, read once while the window is open.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
