#include "Random_Field.h"

#include "BulkColumn.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"
#include "numbers.h"

#include <cmath>
#include <vector>

namespace {

// A draw in [0, 1) in single precision; a double just below 1 would round up to 1.
float single_draw()
{
    const float s = float(qv_random::rnd());
    return s < 1.0f ? s : std::nextafter(1.0f, 0.0f);
}

// A range box as a number: the whole text must read as one.
bool range_value(const QLineEdit* box, const char* what, double& out)
{
    if (text::whole_number(box->text(), out))
        return true;
    ui::msg_box(QStringLiteral("%1 must be a number (it holds \"%2\") - nothing was changed.")
                    .arg(QString::fromLatin1(what), box->text()));
    return false;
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
    if (grid.CurRow() == 0 || col == 0)
        return;
    if (bulk::changeable_column(grid, col).isEmpty())
        return;
    double lo = 0, hi = 0;
    if (!range_value(minn, "Min", lo) || !range_value(maxx, "Max", hi))
        return;
    if (!shared_db::reopen())
        return;
    const float chance = float(text::leading_number(chnce->text()));
    const bool append = opt[0]->isChecked();
    const int rows = grid.RowCount();
    std::vector<bulk::Change> changes;
    for (int i = 1; i <= rows; ++i) {
        if (!bulk::chance_hit(chance))
            continue;
        const double w = std::floor(double(single_draw()) * (hi - lo + 1));
        changes.push_back({i, append ? lo + (grid.CellNumber(i, col) + w) : lo + w});
    }
    if (!bulk::write_column(grid, col, changes, QStringLiteral("Field Randomiser"), npc_types_columns))
        return;
    ui::msg_box(QStringLiteral("Done for Entire Dataset!"));
}

void Random_Field::goback_Click() { hide(); }
