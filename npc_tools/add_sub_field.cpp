#include "add_sub_field.h"

#include "BulkColumn.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "loot_cells.h"
#include "numbers.h"

#include <cmath>
#include <vector>

namespace {

enum Operation { Add, Sub, Mul, Div };

// The cells the arithmetic reads: numbers, texts that read wholly as numbers, and empty cells (0).
bool cell_operand(const qv::IGrid& grid, int row, int col, double& x)
{
    x = 0;
    if (grid.CellIsEmpty(row, col) || grid.CellText(row, col).trimmed().isEmpty())
        return true;
    return loot::cell_number(grid, row, col, x);
}

}  // namespace

add_sub_field::add_sub_field(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Field Stats"));
    setFixedSize(300, 200);
    t1 = new QLabel(QStringLiteral("+,-,*,/ Selected Field with New Value"), this);
    t1->setGeometry(10, 8, 280, 18);
    const char* names[] = {"ADD", "SUB", "MUL", "DIV"};
    for (int i = 0; i < 4; ++i) {
        opt[i] = new QRadioButton(QString::fromLatin1(names[i]), this);
        opt[i]->setGeometry(10, 32 + 24 * i, 60, 22);
    }
    opt[Add]->setChecked(true);
    arg = new QLineEdit(QStringLiteral("1"), this);
    arg->setGeometry(80, 32, 90, 22);
    chnce = new QLineEdit(QStringLiteral("100"), this);
    chnce->setGeometry(80, 60, 50, 22);
    Label1 = new QLabel(QStringLiteral("% Chance"), this);
    Label1->setGeometry(136, 60, 80, 22);
    neg = new QCheckBox(this);
    neg->setGeometry(80, 88, 20, 22);
    Label2 = new QLabel(QStringLiteral("Allow Negatives"), this);
    Label2->setGeometry(102, 88, 120, 22);
    field_sel = new QLabel(QStringLiteral("FIELD SELECTED:"), this);
    field_sel->setGeometry(10, 132, 280, 20);
    Command1 = new QPushButton(QStringLiteral("GO (No Undo)"), this);
    Command1->setGeometry(10, 162, 130, 28);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setGeometry(160, 162, 130, 28);
    setTabOrder(opt[Add], arg);
    connect(Command1, &QPushButton::clicked, this, &add_sub_field::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &add_sub_field::Command2_Click);
    show_field();
}

// "FIELD SELECTED: " and, with a current cell and an operand, the current column's caption.
void add_sub_field::show_field()
{
    const qv::IGrid* grid = bulk::main_window().NPCGRID;
    QString text = QStringLiteral("FIELD SELECTED: ");
    if (grid->CurRow() != 0 && grid->CurCol() != 0 && text::leading_number(arg->text()) != 0)
        text += grid->ColHeaderText(grid->CurCol());
    field_sel->setText(text);
}

void add_sub_field::Command1_Click()
{
    show_field();
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const int col = grid.CurCol();
    const double v = text::leading_number(arg->text());
    if (grid.CurRow() == 0 || col == 0 || v == 0)
        return;
    const QString column = bulk::changeable_column(grid, col);
    if (column.isEmpty())
        return;
    const int rows = grid.RowCount();
    std::vector<double> x(size_t(rows) + 1, 0.0);
    for (int i = 1; i <= rows; ++i) {
        if (!cell_operand(grid, i, col, x[size_t(i)])) {
            ui::msg_box(QStringLiteral("The column %1 holds text that is not a number (row %2: \"%3\") - "
                                       "nothing was changed.")
                            .arg(column)
                            .arg(i)
                            .arg(grid.CellText(i, col)));
            return;
        }
    }
    if (!shared_db::reopen())
        return;
    const float chance = float(text::leading_number(chnce->text()));
    int op = Add;
    for (int k = 0; k < 4; ++k)
        if (opt[k]->isChecked())
            op = k;
    std::vector<bulk::Change> changes;
    for (int i = 1; i <= rows; ++i) {
        if (!bulk::chance_hit(chance))
            continue;
        const double xi = x[size_t(i)];
        double result = op == Add ? xi + v : op == Sub ? xi - v : op == Mul ? xi * v : std::floor(xi / v);
        if ((result < 0 && !neg->isChecked()) || result == 0)
            result = 0;  // also no -0
        changes.push_back({i, result});
    }
    if (!bulk::write_column(grid, col, changes, QStringLiteral("Field Stats"), npc_types_columns))
        return;
    ui::msg_box(QStringLiteral("Done for Entire Dataset!"));
}

void add_sub_field::Command2_Click() { close(); }
