/*
 * Takes rows out of the NPC grid when one of their columns meets a condition; the condition
 * describes what goes, not what stays. The quick-pick labels fill in the column name through
 * eventFilter and filtertypes_Click. accept_Click finds the column, tests each row with meets,
 * removes all the matches in one call, refreshes the NPC count and closes the window. It works on
 * the grid's rows and runs no database statement itself.
 */
#include "filter.h"

#include "BulkColumn.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "Window.h"
#include "numbers.h"

#include <QEvent>
#include <QVector>

namespace {

// The combo box is filled in this order and its index is used directly as the operator, so this
// list and the enum below must change together.
const char* const kOperators[] = {">", "<", "LIKE", "NOT LIKE", ">=", "<=", "=", "<>"};
enum { Greater, Less, Like, NotLike, GreaterEqual, LessEqual, Equal, NotEqual };

// Quick picks: the caption shown and the column it puts into `field`.
struct Pick {
    const char* caption;
    const char* column;
};
// The position sets where each label stands, and filtertypes_Click gives index 0 special
// treatment, so version has to stay first.
const Pick kPicks[16] = {
    {"version", "version"},   {"hp", "hp"},
    {"level", "level"},       {"name", "name"},
    {"race", "race"},         {"class", "class"},
    {"mindmg", "mindmg"},     {"maxdmg", "maxdmg"},
    {"npcspecialattks", "special_abilities"},
    {"aggroradius", "aggroradius"},
    {"runspeed", "runspeed"}, {"see_invis", "see_invis"},
    {"ac", "AC"},             {"isbot", "isbot"},
    {"npc_faction_id", "npc_faction_id"},
    {"loottable_id", "loottable_id"},
};

// Whether the cell meets the condition; a cell with no value (a database NULL) meets none.
bool meets(const qv::IGrid& grid, int row, int col, int op, const QString& t, double tv)
{
    if (grid.CellIsEmpty(row, col))
        return false;
    // These four compare text. "=" is exact and case-sensitive, so a cell showing "15.0" does not
    // equal "15". LIKE looks for the text anywhere in the cell, ignoring case, and a % in it is an
    // ordinary character.
    switch (op) {
    case Equal:
        return grid.CellText(row, col) == t;
    case NotEqual:
        return grid.CellText(row, col) != t;
    case Like:
        return grid.CellText(row, col).contains(t, Qt::CaseInsensitive);
    case NotLike:
        return !grid.CellText(row, col).contains(t, Qt::CaseInsensitive);
    default:
        break;
    }
    // The remaining operators compare numbers: with > and 15, a cell of 20 is removed and one of
    // 15 stays.
    const double x = grid.CellNumber(row, col);
    switch (op) {
    case Greater:
        return x > tv;
    case Less:
        return x < tv;
    case GreaterEqual:
        return x >= tv;
    case LessEqual:
        return x <= tv;
    }
    // An operator index outside the list meets nothing, so no row would be removed.
    return false;
}

}  // namespace

filter::filter(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Filter Criteria"));
    setFixedSize(420, 330);
    t1 = new QLabel(QStringLiteral("Remove NPC's which have"), this);
    t1->setGeometry(10, 8, 240, 20);
    Label1 = new QLabel(QStringLiteral("field name"), this);
    Label1->setGeometry(10, 34, 120, 18);
    field = new QLineEdit(QStringLiteral("hp"), this);
    field->setGeometry(10, 54, 120, 24);
    Label2 = new QLabel(QStringLiteral("conditional"), this);
    Label2->setGeometry(140, 34, 100, 18);
    condition = new QComboBox(this);
    condition->setGeometry(140, 54, 100, 24);
    Label3 = new QLabel(QStringLiteral("condition value"), this);
    Label3->setGeometry(250, 34, 160, 18);
    field2 = new QLineEdit(QStringLiteral("15"), this);
    field2->setGeometry(250, 54, 160, 24);
    for (int k = 0; k < 16; ++k) {
        auto* l = new QLabel(QString::fromLatin1(kPicks[k].caption), this);
        // Two columns of eight: k = 9 goes to x 180 and y 92 + 22 * 1 = 114.
        l->setGeometry(k < 8 ? 20 : 180, 92 + 22 * (k % 8), 150, 20);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: #000080; text-decoration: underline;"));
        // QLabel has no signal for a plain click, so the window watches the labels' mouse events
        // in eventFilter.
        l->installEventFilter(this);
        filtertypes[k] = l;
    }
    accept = buttons::make_line_button(this, QStringLiteral("accept"), "Accept", {10, 286, 195, 32});
    goback = buttons::make_line_button(this, QStringLiteral("goback"), "Cancel", {215, 286, 195, 32});
    connect(accept, &LiteBtnCtrl::Click, this, &filter::accept_Click);
    connect(goback, &LiteBtnCtrl::Click, this, &filter::goback_Click);
    ui::set_top_most(this);
    for (const char* op : kOperators)
        condition->addItem(QString::fromLatin1(op));
    condition->setCurrentIndex(Greater);
}

bool filter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int k = 0; k < 16; ++k)
            if (watched == filtertypes[k]) {
                filtertypes_Click(k);
                // Returning true ends the event here; anything else goes on to the base class.
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void filter::filtertypes_Click(int index)
{
    field->setText(QString::fromLatin1(kPicks[index].column));
    // version also sets the condition to "= 1". The other picks change only the field name and
    // leave the operator and value as they are.
    if (index == 0) {
        field2->setText(QStringLiteral("1"));
        condition->setCurrentIndex(Equal);
    }
}

void filter::accept_Click()
{
    NPC_EDIT& w = bulk::main_window();
    qv::IGrid& grid = *w.NPCGRID;
    const int rows = grid.RowCount();
    if (rows == 0)
        return;
    const int col = grid.ColIndex(field->text());
    // Columns count from 1, so 0 means the name was not found. The window stays open so that the
    // name can be corrected.
    if (col == 0) {
        ui::msg_box(QStringLiteral("No column of the NPC list is named \"%1\" - no NPC was removed.").arg(field->text()));
        return;
    }
    const int op = condition->currentIndex();
    const QString t = field2->text();
    // Worked out once for all rows; only the number comparisons in meets use it, while the text
    // ones use t.
    const double tv = text::leading_number(t);
    // Row numbers are gathered first and removed together. Removing inside the loop would move the
    // later rows up, and the loop would skip some and run past the end.
    QVector<int> gone;
    for (int i = 1; i <= rows; ++i)
        if (meets(grid, i, col, op, t, tv))
            gone << i;
    grid.RemoveRows(gone);
    w.show_npc_count();
    close();
}

void filter::goback_Click() { close(); }
