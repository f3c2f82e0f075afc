/*
 * Applies one arithmetic operation with a typed operand to a column of the NPC grid.
 * Command1_Click reads the operation, operand and chance, picks the rows by chance, and passes
 * bulk::write_column a function that works out each new value from the stored one. Unlike a plain
 * fill, the result therefore depends on each row's stored value, which stored_operand turns into a
 * number first. Every check comes before the write, and a failed one leaves the column as it was.
 */
#include "add_sub_field.h"

#include "BulkColumn.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "numbers.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The values are also the indexes into opt and into the captions in the constructor, so all three
// must keep the same order.
enum Operation { Add, Sub, Mul, Div };

// A stored value the arithmetic reads: numbers, texts that read wholly as numbers, and NULL or blank texts (0).
std::optional<double> stored_operand(const QVariant& stored)
{
    // Tested first so that a null with a text type also counts as 0.
    if (stored.isNull())
        return 0.0;
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        const QString t = stored.toString();
        double x = 0;
        if (t.trimmed().isEmpty())
            return 0.0;
        if (text::whole_number(t, x))
            return x;
        // A text such as "12abc" has no operand value. compute passes the missing value on to
        // write_column instead of working with 0 or 12.
        return std::nullopt;
    }
    return stored.toDouble();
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
    // Radio buttons with the same parent exclude each other, so one operation is chosen from the
    // start.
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
    double v = 0;
    // An operand that is zero or unreadable leaves the column out of the label, in line with
    // Command1_Click, which does nothing for either. The label is refreshed only when the window
    // is built and when GO is pressed, not while typing.
    if (grid->CurRow() != 0 && grid->CurCol() != 0 && text::whole_number(arg->text(), v) && v != 0)
        text += grid->ColHeaderText(grid->CurCol());
    field_sel->setText(text);
}

void add_sub_field::Command1_Click()
{
    show_field();
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const int col = grid.CurCol();
    if (grid.CurRow() == 0 || col == 0)
        return;
    int op = Add;
    for (int k = 0; k < 4; ++k)
        if (opt[k]->isChecked())
            op = k;
    const QString column = bulk::changeable_column(grid, col);
    // The connection is reopened only once the column is known to be changeable.
    if (column.isEmpty() || !shared_db::reopen())
        return;
    // A sum on a whole-number column is whole: the server would round each row's half its own way.
    const std::optional<bool> whole_sum =
        op == Add || op == Sub ? bulk::whole_column(npc_types_columns, column, QStringLiteral("Field Stats"))
                               : std::optional<bool>(false);
    if (!whole_sum)
        return;
    const std::optional<double> operand =
        bulk::box_number(QStringLiteral("The operand box"), arg->text(), *whole_sum, 0);
    // Leaving on 0 also protects the division in compute. Adding or subtracting 0 would change
    // nothing, and multiplying by 0 is not carried out either.
    if (!operand || *operand == 0)
        return;
    const std::optional<double> chance_box = bulk::box_number(QStringLiteral("The % Chance box"), chnce->text(), false, 0);
    if (!chance_box)
        return;
    const double v = *operand;
    const float chance = float(*chance_box);
    std::vector<bulk::Change> changes;
    for (int i = 1; i <= grid.RowCount(); ++i)
        if (bulk::chance_hit(chance))
            changes.push_back({i, 0});
    const bool negatives = neg->isChecked();
    const auto compute = [op, v, negatives](const QVariant& stored, const bulk::Change&) -> std::optional<double> {
        const std::optional<double> x = stored_operand(stored);
        if (!x)
            return std::nullopt;
        // Only DIV rounds, and always downwards: 7 / 2 gives 3 and -7 / 2 gives -4. MUL keeps its
        // fraction, so 5 * 1.5 stays 7.5 here.
        double result = op == Add ? *x + v : op == Sub ? *x - v : op == Mul ? *x * v : std::floor(*x / v);
        // Without Allow Negatives a result below zero becomes 0: 10 SUB 15 stores 0, not -5. This
        // looks at the result alone, so a stored -5 with ADD 2 becomes 0 too. The test for 0
        // catches cases such as 0 * -2, which gives -0.
        if ((result < 0 && !negatives) || result == 0)
            result = 0;  // also no -0
        return result;
    };
    if (!bulk::write_column(grid, col, changes, QStringLiteral("Field Stats"), npc_types_columns, compute))
        return;
    ui::msg_box(QStringLiteral("Done for Entire Dataset!"));
}

void add_sub_field::Command2_Click() { close(); }
