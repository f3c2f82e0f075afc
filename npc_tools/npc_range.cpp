#include "npc_range.h"

#include "ButtonFactory.h"
#include "Copy_NPC.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "npc_id_range.h"
#include "numbers.h"

#include <QCloseEvent>

namespace {

// The number a box starts with as a 32-bit whole number, for counting; a message naming the box when it does not
// fit.
std::optional<qint32> counted_id(const QLineEdit* box, const QString& what)
{
    const auto id = npc_ids::whole(text::leading_number(box->text()));
    if (!id)
        ui::msg_box(npc_ids::too_large(what, box->text()) + QStringLiteral(" Nothing was changed."));
    return id;
}

// A range box read whole; an empty box reads as 0. A message naming the box when it holds no 32-bit whole number.
std::optional<qint32> taken_id(const QLineEdit* box, const QString& where)
{
    if (box->text().isEmpty())
        return 0;
    QString problem;
    const auto id = npc_ids::typed_id(where, box->text(), problem);
    if (!id)
        ui::msg_box(problem + QStringLiteral(" Nothing was changed."));
    return id;
}

}  // namespace

npc_range::npc_range(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Use Range of npcids for NEW NPC's"));
    setFixedSize(330, 150);
    Label1 = new QLabel(QStringLiteral("Starting   Ending"), this);
    Label1->setGeometry(20, 10, 200, 20);
    // The heading is one label: its blanks are widened so that "Ending" stands over the second box.
    QFont heading = Label1->font();
    heading.setWordSpacing((100 - Label1->fontMetrics().horizontalAdvance(QStringLiteral("Starting   "))) / 3.0);
    Label1->setFont(heading);
    minn = new QLineEdit(QStringLiteral("1000"), this);
    minn->setGeometry(20, 34, 90, 24);
    maxx = new QLineEdit(QStringLiteral("1999"), this);
    maxx->setGeometry(120, 34, 90, 24);
    LiteBtnCtrl1 = buttons::make_line_button(this, QStringLiteral("LiteBtnCtrl1"), QStringLiteral("Evaluate First"),
                                             {220, 34, 100, 24});
    t1 = new QLabel(QStringLiteral("Vantrim Uses npcid's -range based on Zone "), this);
    t1->setGeometry(20, 66, 300, 20);
    accept = buttons::make_line_button(this, QStringLiteral("accept"), QStringLiteral("Use this range!"),
                                       {20, 100, 140, 30});
    goback = buttons::make_line_button(this, QStringLiteral("goback"), QStringLiteral("Cancel"), {180, 100, 100, 30});
    connect(accept, &LiteBtnCtrl::Click, this, &npc_range::accept_Click);
    connect(goback, &LiteBtnCtrl::Click, this, &npc_range::goback_Click);
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &npc_range::LiteBtnCtrl1_Click);
}

npc_range::~npc_range() = default;

void npc_range::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void npc_range::accept_Click()
{
    const auto start = taken_id(minn, QStringLiteral("The box Starting"));
    if (!start)
        return;
    const auto end = taken_id(maxx, QStringLiteral("The box Ending"));
    if (!end)
        return;
    npc_ids::store_shared_range({*start, *end});
    // A copier that is not open yet is created hidden; its load writes the new range already.
    forms::get<Copy_NPC>()->r1->setText(npc_ids::range_text(*start, *end));
    hide();
}

void npc_range::goback_Click() { hide(); }

void npc_range::LiteBtnCtrl1_Click()
{
    const double from = text::leading_number(minn->text());
    const double to = text::leading_number(maxx->text());
    if (!counted_id(minn, QStringLiteral("The starting id")) || !counted_id(maxx, QStringLiteral("The ending id")))
        return;
    LiteBtnCtrl1->setCaption(QStringLiteral("Thinking.."));
    std::optional<qint64> count;
    std::optional<data::DbError> failure;
    {
        ui::HourglassGuard hourglass;
        ui::do_events();
        repaint();
        if (shared_db::reopen()) {
            try {
                count = Module1::find_free_ids(npc_ids::kPrefix, from, to, Module1::FreeIdsWanted::Count).count;
            } catch (const data::DbError& e) {
                failure = e;
            }
        }
    }
    LiteBtnCtrl1->setCaption(QStringLiteral("Evaluate"));
    if (failure)
        shared_db::show_failure(QStringLiteral("Evaluate First"), *failure);
    else if (count)
        ui::msg_box(QStringLiteral("Found a total of ") + QString::number(*count) +
                    QStringLiteral(" empty npcids in this range!"));
}
