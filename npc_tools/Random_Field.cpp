/*
 * Writes a random number from Min to Max into one column of the NPC grid, or adds it to what is
 * stored there. The constructor only builds the controls and joins the two buttons to their
 * handlers. accept_Click checks the current cell, the column, the connection and the boxes in that
 * order, leaving at the first that fails. It then draws one number for each row that passes the
 * chance test, and hands the whole set to bulk::write_column in one call.
 */
#include "Random_Field.h"

#include "BulkColumn.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"
#include "numbers.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A draw in [0, 1) in single precision; a double just below 1 would round up to 1.
float single_draw()
{
    // The result must stay below 1: for a range of 0 to 5 the floor in accept_Click would turn a
    // draw of 1 into 6, one past Max.
    const float s = float(qv_random::rnd());
    return s < 1.0f ? s : std::nextafter(1.0f, 0.0f);
}

// The number Append adds to: a stored number, or the number a stored text starts with (NULL gives 0).
double stored_base(const QVariant& stored)
{
    // Tested before isNull, so a null that carries a text type takes this path too, as an empty
    // string.
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray)
        return text::leading_number(stored.toString());
    return stored.isNull() ? 0.0 : stored.toDouble();
}

}  // namespace

Random_Field::Random_Field(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Field Randomiser"));
    setFixedSize(300, 190);
    t1 = new QLabel(QStringLiteral("Populate Selected Field with New Value"), this);
    t1->setGeometry(10, 8, 280, 18);
    Label1 = new QLabel(QStringLiteral("Min           Max     %Chance"), this);
    Label1->setGeometry(10, 30, 280, 18);
    minn = new QLineEdit(QStringLiteral("0"), this);
    minn->setGeometry(10, 50, 50, 22);
    maxx = new QLineEdit(QStringLiteral("5"), this);
    maxx->setGeometry(66, 50, 50, 22);
    chnce = new QLineEdit(QStringLiteral("50"), this);
    chnce->setGeometry(122, 50, 50, 22);
    opt[0] = new QRadioButton(QStringLiteral("Append to Current Field Value"), this);
    opt[0]->setGeometry(10, 82, 280, 22);
    opt[1] = new QRadioButton(QStringLiteral("Ignore Current Field Value"), this);
    opt[1]->setGeometry(10, 106, 280, 22);
    // Radio buttons with the same parent exclude each other, so exactly one mode is on and
    // accept_Click need only look at opt[0].
    opt[1]->setChecked(true);
    accept = buttons::make_line_button(this, QStringLiteral("accept"), "Execute (No Undo)", {10, 146, 135, 30});
    goback = buttons::make_line_button(this, QStringLiteral("goback"), "Cancel", {155, 146, 135, 30});
    connect(accept, &LiteBtnCtrl::Click, this, &Random_Field::accept_Click);
    connect(goback, &LiteBtnCtrl::Click, this, &Random_Field::goback_Click);
}

void Random_Field::accept_Click()
{
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const int col = grid.CurCol();
    // Rows and columns count from 1, so 0 in either means there is no current cell.
    if (grid.CurRow() == 0 || col == 0)
        return;
    const QString column = bulk::changeable_column(grid, col);
    if (column.isEmpty())
        return;
    if (!shared_db::reopen())
        return;
    // A range for a whole-number column is whole: the server would round a fraction.
    const std::optional<bool> whole = bulk::whole_column(npc_types_columns, column, QStringLiteral("Field Randomiser"));
    if (!whole)
        return;
    // Each box is read only if the one before it gave a number, so the first refusal ends the run
    // before anything is drawn.
    const std::optional<double> lo = bulk::box_number(QStringLiteral("The Min box"), minn->text(), *whole);
    const std::optional<double> hi = lo ? bulk::box_number(QStringLiteral("The Max box"), maxx->text(), *whole)
                                        : std::nullopt;
    const std::optional<double> chance =
        hi ? bulk::box_number(QStringLiteral("The %Chance box"), chnce->text(), false, 0) : std::nullopt;
    if (!chance)
        return;
    const bool append = opt[0]->isChecked();
    std::vector<bulk::Change> changes;
    for (int i = 1; i <= grid.RowCount(); ++i) {
        // The chance is tested anew for each row; a row that misses gets no Change.
        if (!bulk::chance_hit(float(*chance)))
            continue;
        // The +1 makes Max reachable: for 2 to 5 a draw of 0.9 gives floor(0.9 * 4) = 3, so the
        // value is 2 + 3 = 5. Only the step w is whole: 0.5 to 2.5 gives 0.5, 1.5 or 2.5.
        const double w = std::floor(double(single_draw()) * (*hi - *lo + 1));
        // When appending, the Change holds only the step; Min is added later by add_to_stored.
        // With 10 stored, Min 2 and a step of 3, that gives 2 + (10 + 3) = 15.
        changes.push_back({i, append ? w : *lo + w});
    }
    const double base = *lo;
    const auto add_to_stored = [base](const QVariant& stored, const bulk::Change& c) -> std::optional<double> {
        return base + (stored_base(stored) + c.value);
    };
    // The empty function goes with Ignore mode, where each Change already holds the final value.
    if (!bulk::write_column(grid, col, changes, QStringLiteral("Field Randomiser"), npc_types_columns,
                            append ? bulk::FromStored(add_to_stored) : bulk::FromStored()))
        return;
    ui::msg_box(QStringLiteral("Done for Entire Dataset!"));
}

void Random_Field::goback_Click() { hide(); }
