/*
 * Builds the item search window and runs its queries. A search turns the typed text into a
 * statement on ids or names, runs it on the recordset shared through Module1 and fills the items
 * grid. The buttons then work on the rows selected there: they copy them into a grid of the
 * merchant editor, list the NPCs whose lists hold them, or delete them from those lists. Each
 * database action first calls shared_db::reopen and gives up when that fails.
 */
#include "Merchant_Item_Search_Form.h"

#include "Forms.h"
#include "ItemSearchQuery.h"
#include "Merchant_Editor.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "loot_db.h"
#include "merchant_lists.h"
#include "Working.h"

#include <QHash>
#include <optional>

using Module1::db_conn;
using Module1::db_rs;

namespace {

const QString kCheckInput = QStringLiteral("Please check the input");

// A bound of the id forms: a whole number, blanks before or after it allowed.
std::optional<qint64> whole(const QString& text)
{
    // Trimming lets "1001 - 1200" through, whose halves after the split are "1001 " and " 1200".
    const QString t = text.trimmed();
    // Blank text is no number, so "-5", which splits into "" and "5", is refused for its missing
    // lower bound.
    if (t.isEmpty())
        return std::nullopt;
    return merchant::whole_number(t);
}

}  // namespace

Merchant_Item_Search_Form::Merchant_Item_Search_Form()
{
    setWindowTitle(QStringLiteral("Item Search"));
    labelA = new QLabel(QStringLiteral("Partial name/id# Search:"), this);
    labelA->setGeometry(8, 10, 150, 22);
    srch = new QLineEdit(QStringLiteral("rusty"), this);
    srch->setGeometry(160, 8, 170, 24);
    search = new QPushButton(QStringLiteral("Search"), this);
    search->setGeometry(338, 7, 80, 26);
    pos = new QLabel(this);
    pos->setGeometry(428, 4, 150, 64);
    pos->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    adv = new QLineEdit(QStringLiteral("and HP>200"), this);
    adv->setGeometry(8, 40, 410, 24);
    adv->setToolTip(QStringLiteral("Extra SQL condition on items columns, e.g. and HP>200"));
    adv->setVisible(false);
    items = new qv::IGrid(this);
    items->setGeometry(8, 72, 270, 330);
    items->setRowMode(true);
    items->setMultiSelect(true);
    // Each entry points at a button member, and the loop below stores the new widget through that
    // pointer. The members are unset before it has run, so the setEnabled and connect calls have
    // to follow it.
    const struct {
        QPushButton** button;
        const char* caption;
    } buttons[] = {
        {&Command1, "Add to Buffer List"},
        {&Command2, "Add to Merchant List"},
        {&Command3, "Find All Merchants Selling Item"},
        {&Command4, "Delete Item From All Merchants"},
        {&Command5, "ADV Filter"},
        {&done, "Done"},
    };
    int top = 72;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setGeometry(288, top, 290, 30);
        // Command4 is followed by a wider gap: the tops are 72, 110, 148 and 186, then 246 and
        // 284.
        top += b.button == &Command4 ? 60 : 38;
    }
    resize(586, 410);

    // Opening
    ui::set_top_most(this);
    items->AddCol(QStringLiteral("id"), 48);
    items->AddCol(QStringLiteral("Name"), 195);
    // Both buttons act on found items, so they stay off until a search has returned rows.
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    pos->setText(QStringList{QStringLiteral("Allowable Searches:"), QStringLiteral("RUSTY"), QStringLiteral("1001"),
                             QStringLiteral("1001-1200")}
                     .join(QStringLiteral("\r\n")));

    connect(search, &QPushButton::clicked, this, &Merchant_Item_Search_Form::search_Click);
    connect(Command1, &QPushButton::clicked, this, &Merchant_Item_Search_Form::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Merchant_Item_Search_Form::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Merchant_Item_Search_Form::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Merchant_Item_Search_Form::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Merchant_Item_Search_Form::Command5_Click);
    connect(done, &QPushButton::clicked, this, &QWidget::close);
}

// A name part, an id ("1001") or an id range ("1001-1200"); a text starting with a character up to "9"
// is an id form.
void Merchant_Item_Search_Form::search_Click()
{
    const QString text = srch->text();
    // An empty search text leaves the earlier results in place; any other text clears them first,
    // even when it is then refused.
    if (text.isEmpty())
        return;
    items->Clear();
    if (!shared_db::reopen()) {
        ui::msg_box(kCheckInput);
        return;
    }
    // The extra condition counts only while its field is shown, so the preset text has no effect
    // before ADV Filter is pressed. isVisibleTo asks about the field itself, whether or not the
    // window is on screen.
    const QString extra = adv->isVisibleTo(this) ? adv->text() : QString();
    item_search::Statement st;
    // This compares character codes, so a leading blank or hyphen also leads to the id branch: "
    // 1001" is found as 1001, while " rusty" is not searched as a name.
    if (text[0].unicode() <= u'9') {
        if (text.contains(u'-')) {
            const QStringList bounds = text.split(u'-');
            const auto lo = whole(bounds[0]), hi = whole(bounds[1]);
            if (!lo || !hi) {
                ui::msg_box(kCheckInput);
                return;
            }
            // BETWEEN includes both ends, so "1001-1200" finds 1001 and 1200 too. Reversed bounds
            // match no row and end in "Nothing Returned".
            st = item_search::build(QStringLiteral("id BETWEEN ? AND ?"), {*lo, *hi}, extra);
        } else {
            const auto id = whole(text);
            if (!id) {
                ui::msg_box(kCheckInput);
                return;
            }
            st = item_search::build(QStringLiteral("id = ?"), {*id}, extra);
        }
    } else {
        st = item_search::by_name(text, extra);
    }
    if (st.refused()) {
        ui::msg_box(kCheckInput);
        return;
    }
    // Kept outside the try block so that the recordset is closed before the outcome is reported.
    bool matched = false;
    try {
        db_rs->Open(st.sql, db_conn, data::CursorType::Static, data::LockType::Optimistic, st.params);
        Module1::record_count = db_rs->RecordCount();
        matched = Module1::record_count > 0;
        if (matched)
            item_search::fill_grid(*items, *db_rs);
        db_rs->Close();
    } catch (const data::DbError&) {
        // The failure may come after Open, for example while the grid is being filled. The
        // recordset is shared, so it must not stay open for the next user.
        if (db_rs->is_open())
            db_rs->Close();
        // Drops rows that were added before the failure, so that no partial result is left to
        // select from.
        items->Clear();
        ui::msg_box(kCheckInput);
        return;
    }
    if (!matched) {
        ui::msg_box(QStringLiteral("Nothing Returned"));
        return;
    }
    Command3->setEnabled(true);
    Command4->setEnabled(true);
}

// The selected rows (column 1 name, column 2 id) appended to the target grid, each name then kept once.
void Merchant_Item_Search_Form::add_selected_to(qv::IGrid& target)
{
    for (int r = 1; r <= items->RowCount(); ++r) {
        if (!items->CellSelected(r, 1))
            continue;
        const int row = target.AddRow();
        target.setCellValue(row, 1, items->CellValue(r, 2));
        target.setCellValue(row, 2, items->CellValue(r, 1));
    }
    merchant::remove_duplicate_names(target);
}

void Merchant_Item_Search_Form::Command1_Click() { add_selected_to(*forms::get<Merchant_Editor>()->buffer); }

void Merchant_Item_Search_Form::Command2_Click() { add_selected_to(*forms::get<Merchant_Editor>()->items_grid); }

// Collects column 1 of the selected rows from top to bottom. The result serves directly as the
// parameter list of an IN condition, one placeholder per id, and is empty when nothing is
// selected, which both callers check before building their SQL.
QVariantList Merchant_Item_Search_Form::selected_ids() const
{
    QVariantList ids;
    for (int r = 1; r <= items->RowCount(); ++r)
        if (items->CellSelected(r, 1))
            ids << items->CellValue(r, 1);
    return ids;
}

// Every merchant whose list holds a selected item: NPC name and list id, grouped by item in selection order.
void Merchant_Item_Search_Form::Command3_Click()
{
    Merchant_Editor* editor = forms::get<Merchant_Editor>();
    // Both editor grids are emptied before the checks, so a run without a selection or connection
    // leaves them empty rather than showing an earlier result.
    editor->merchant_grid->Clear();
    editor->items_grid->Clear();
    const QVariantList ids = selected_ids();
    if (ids.isEmpty() || !shared_db::reopen())
        return;
    try {
        db_rs->Open(QStringLiteral("SELECT npc_types.name, merchantlist.merchantid, merchantlist.item FROM merchantlist "
                                   "JOIN npc_types ON npc_types.merchant_id = merchantlist.merchantid "
                                   "WHERE merchantlist.item IN (%1)")
                        .arg(loot::placeholders(ids.size())),
                    db_conn, data::CursorType::Static, data::LockType::ReadOnly, ids);
        // The query has no ORDER BY, so the first pass only notes which result rows belong to
        // which item. With ids 7 and 3 selected and rows for items 3, 7, 3, the hash holds 3 -> 0,
        // 2 and 7 -> 1, and the grid is filled from rows 1, 0, 2.
        QHash<QString, QList<int>> rows_of;  // item id -> result rows, in the server's order
        for (int i = 0; !db_rs->Eof(); db_rs->MoveNext(), ++i)
            rows_of[db_rs->text(2)] << i;
        qv::IGrid* grid = editor->merchant_grid;
        for (const QVariant& id : ids) {
            for (int i : rows_of.value(id.toString())) {
                // Jumps back to a row already passed, using the zero-based position counted in the
                // first loop.
                db_rs->Move(i);
                const int row = grid->AddRow();
                grid->setCellUtf8(row, 1, db_rs->bytes(0));
                grid->setCellValue(row, 2, db_rs->Fields(1));
            }
        }
        db_rs->Close();
    } catch (const data::DbError& e) {
        if (db_rs->is_open())
            db_rs->Close();
        shared_db::show_failure(QStringLiteral("Find All Merchants Selling Item"), e);
    }
}

// Removes the selected items from every sell list, all or nothing.
void Merchant_Item_Search_Form::Command4_Click()
{
    if (items->RowCount() < 1)
        return;
    if (ui::msg_box(QStringLiteral("Are you sure?"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Lives until the method returns, so it also covers the message boxes below.
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    const QVariantList ids = selected_ids();
    if (!ids.isEmpty()) {
        data::Connection& c = *db_conn;
        try {
            c.BeginTrans();
            c.Execute(QStringLiteral("DELETE FROM merchantlist WHERE item IN (%1)").arg(loot::placeholders(ids.size())),
                      ids);
            c.CommitTrans();
        } catch (const data::DbError& e) {
            // The rollback comes before the message box, so the transaction does not stay open
            // while the user reads it.
            shared_db::roll_back();
            ui::msg_box(shared_db::one_delete_failure_text(QStringLiteral("Delete Item From All Merchants"), e));
            return;
        }
    }
    Merchant_Editor* editor = forms::get<Merchant_Editor>();
    // The editor may still show entries that were just deleted, so both grids are emptied.
    editor->merchant_grid->Clear();
    editor->items_grid->Clear();
    ui::msg_box(QStringLiteral("Done!"));
}

void Merchant_Item_Search_Form::Command5_Click() { adv->setVisible(!adv->isVisibleTo(this)); }
