/*
 * Reads two level boxes, runs one range query on the shared recordset and lets the main window
 * fill its list from the result. Both boxes are checked before the connection is reopened, so bad
 * input costs no database work. The current list is replaced only once at least one row is found.
 */
#include "npc_level_search.h"

#include "BulkColumn.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"

#include <cmath>

using Module1::db_conn;
using Module1::db_rs;

namespace {

// A level box as a whole number.
bool level_value(const QLineEdit* box, qlonglong& out)
{
    double v = 0;
    // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing; the floor test
    // keeps a fraction such as 55.5 out.
    if (text::whole_number(box->text(), v) && std::floor(v) == v && std::fabs(v) < 1e15) {
        out = qlonglong(v);
        return true;
    }
    ui::msg_box(QStringLiteral("A level must be a whole number (\"%1\") - the list was not changed.").arg(box->text()));
    return false;
}

}  // namespace

npc_level_search::npc_level_search(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("NPC Search By Level Range"));
    setFixedSize(330, 150);
    Label1 = new QLabel(QStringLiteral("This will Identify and Load ALL NPC's within a Specified Level Range"), this);
    Label1->setGeometry(10, 8, 310, 36);
    Label1->setWordWrap(true);
    lvl[0] = new QLineEdit(QStringLiteral("55"), this);
    lvl[0]->setGeometry(40, 56, 90, 24);
    Label2 = new QLabel(QStringLiteral("TO"), this);
    Label2->setGeometry(150, 56, 30, 24);
    Label2->setAlignment(Qt::AlignCenter);
    lvl[1] = new QLineEdit(QStringLiteral("75"), this);
    lvl[1]->setGeometry(200, 56, 90, 24);
    find = buttons::make_line_button(this, QStringLiteral("find"), "FIND", {10, 102, 150, 34});
    LiteBtnCtrl1 = buttons::make_line_button(this, QStringLiteral("LiteBtnCtrl1"), "BACK", {170, 102, 150, 34});
    connect(find, &LiteBtnCtrl::Click, this, &npc_level_search::find_Click);
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &npc_level_search::LiteBtnCtrl1_Click);
}

void npc_level_search::find_Click()
{
    qlonglong low = 0, high = 0;
    // The test stops at the first bad box, so the user gets one message, not two.
    if (!level_value(lvl[0], low) || !level_value(lvl[1], high))
        return;
    NPC_EDIT& w = bulk::main_window();
    if (!shared_db::reopen())
        return;
    try {
        // The recordset is shared by the program and may not exist yet, so it is created on first
        // use.
        if (!db_rs)
            db_rs = std::make_shared<data::Recordset>();
        // BETWEEN includes both ends: 55 and 75 also list levels 55 and 75. A lowest level above
        // the highest matches no row.
        db_rs->Open(QStringLiteral("SELECT * FROM npc_types WHERE level BETWEEN ? AND ?"), db_conn,
                    data::CursorType::Static, data::LockType::Optimistic, {low, high});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("NPC Search By Level Range"), e);
        return;
    }
    Module1::record_count = db_rs->RecordCount();
    if (Module1::record_count == 0) {
        db_rs->Close();
        ui::msg_box(QStringLiteral("No NPC Match This Search"));
        return;
    }
    {
        ui::HourglassGuard hourglass;
        // The fill takes no argument, so db_rs is closed only after it has returned.
        w.push_search_reset_to_copier();
        w.fill_grid_from_result();
        db_rs->Close();
        w.help->setText(QString());
    }
    w.npc_txt->setText(QStringLiteral("ALL"));
    w.zone_text->setText(QStringLiteral("ALL"));
}

void npc_level_search::LiteBtnCtrl1_Click() { close(); }
