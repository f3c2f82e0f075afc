/*
 * Adds one lootdrop to the loot tables of all NPCs listed in the main window, shows the items of a
 * lootdrop, and deletes such links again. Added links carry probability 99, and the deletion
 * selects by that value alone, so the two must stay in step. Adding collects the loot tables from
 * the main grid, checks the typed id, then tests the lootdrop and inserts the links within one
 * transaction. Adding and deleting both finish by closing the shared connection and reloading the
 * main window's loot panel.
 */
#include "loot_tool.h"

#include "ButtonFactory.h"
#include "CrLfTextBox.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "loot_db.h"
#include "numbers.h"

#include <QGridLayout>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

using Module1::db_conn;
using Module1::db_rs;

namespace {

const QString kDone = QStringLiteral("DONE!");
const QString kRunAgain = QStringLiteral("Run it again");

// The distinct loot tables of the main grid's listed NPCs, each at the place of its first occurrence;
// empty cells and 0 are left out.
QList<qint64> listed_loottables(const qv::IGrid& grid)
{
    // Column 0 stands for not found, as grid columns count from 1. The search covers at most the
    // first 59 columns and does not stop at a match, so the last matching header wins.
    int col = 0;
    for (int c = 1; c <= std::min(59, grid.ColCount()); ++c)
        if (grid.ColHeaderText(c) == QLatin1String("loottable_id"))
            col = c;
    QList<qint64> out;
    if (col == 0)
        return out;
    // The set answers whether an id was met before, while the list keeps the order: cells 12,
    // empty, 0, 7, 12 give 12 and 7.
    QSet<qint64> seen;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (grid.CellIsEmpty(r, col))
            continue;
        const qint64 id = qRound64(grid.CellNumber(r, col));
        if (id != 0 && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

// Links the lootdrop into each loot table with probability 99, a link already there left as it is.
void insert_links(const QList<qint64>& tables, qint64 lootdrop)
{
    // Each statement takes at most kLinksPerStatement rows, and the last takes what remains. An
    // empty list sends no statement at all.
    for (qsizetype start = 0; start < tables.size(); start += loot_tool::kLinksPerStatement) {
        const qsizetype n = std::min<qsizetype>(loot_tool::kLinksPerStatement, tables.size() - start);
        QStringList rows;
        QVariantList params;
        for (qsizetype i = 0; i < n; ++i) {
            // Each row takes two parameters, the loot table and the lootdrop, so they must be
            // appended in that order. The fixed values are multiplier 1, probability 99, droplimit
            // 1 and mindrop 0; the 99 is what Execute DELETE looks for.
            rows << QStringLiteral("(?,?,1,99,1,0)");
            params << tables[start + i] << lootdrop;
        }
        // IGNORE makes the server skip a row whose key already exists instead of failing the whole
        // statement.
        db_conn->Execute(QStringLiteral("INSERT IGNORE INTO loottable_entries (loottable_id, lootdrop_id, multiplier, "
                                        "probability, droplimit, mindrop) VALUES ") +
                             rows.join(u','),
                         params);
    }
}

}  // namespace

loot_tool::loot_tool(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("LOOTDROP Distribution Tool v1.1"));
    Loot_id = new QLineEdit(QStringLiteral("1"), this);
    Label1 = new QLabel(QStringLiteral("LOOTDROP ID"), this);
    loot_contents = new ui::CrLfTextBox(this);
    loot_contents->setText(QStringLiteral("EMPTY"));
    // The box only displays the result of View LOOT Content.
    loot_contents->setReadOnly(true);
    help = new QLabel(this);
    help->setWordWrap(true);
    accept = buttons::make_light_button(this, QStringLiteral("accept"), QStringLiteral("Execute ADD"));
    LiteBtnCtrl2 = buttons::make_light_button(this, QStringLiteral("LiteBtnCtrl2"), QStringLiteral("View LOOT Content"));
    LiteBtnCtrl3 = buttons::make_light_button(this, QStringLiteral("LiteBtnCtrl3"), QStringLiteral("Execute DELETE"));
    LiteBtnCtrl1 = buttons::make_light_button(this, QStringLiteral("LiteBtnCtrl1"), QStringLiteral("Cancel"));
    for (LiteBtnCtrl* b : {accept, LiteBtnCtrl2, LiteBtnCtrl3, LiteBtnCtrl1})
        b->setFixedSize(140, 26);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Loot_id, 0, 1);
    grid->addWidget(LiteBtnCtrl2, 0, 2);
    grid->addWidget(loot_contents, 1, 0, 1, 3);
    grid->addWidget(help, 2, 0, 1, 3);
    auto* row = new QHBoxLayout;
    row->addWidget(accept);
    row->addWidget(LiteBtnCtrl3);
    row->addStretch();
    row->addWidget(LiteBtnCtrl1);
    grid->addLayout(row, 3, 0, 1, 3);
    Loot_id->setMaximumWidth(100);
    loot_contents->setMinimumSize(360, 160);
    resize(420, 320);

    connect(accept, &LiteBtnCtrl::Click, this, &loot_tool::accept_Click);
    connect(LiteBtnCtrl2, &LiteBtnCtrl::Click, this, &loot_tool::LiteBtnCtrl2_Click);
    connect(LiteBtnCtrl3, &LiteBtnCtrl::Click, this, &loot_tool::LiteBtnCtrl3_Click);
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &loot_tool::LiteBtnCtrl1_Click);

    help->setText(QStringLiteral("The selected LOOTDROP_ID will be given as a drop to ALL NPC's in the Main NPC "
                                 "LIST. You can ADD then and then DELETE this as well"));
}

// The lootdrop id typed in its box, read whole; an empty box is lootdrop 0. An id no lootdrop row can have is
// left to the check that the lootdrop exists. False after saying why not.
bool loot_tool::read_lootdrop_id(qint64& lootdrop)
{
    const QString typed = Loot_id->text();
    double id = 0;
    // An empty box skips the parsing and leaves id at 0.
    if (!typed.isEmpty()) {
        const QString why = text::typed_number(QStringLiteral("The box LOOTDROP ID"), typed, true, id);
        if (!why.isEmpty()) {
            ui::msg_box(why + QStringLiteral(" Nothing was changed."));
            return false;
        }
    }
    // Doubles represent every whole number up to 2 to the power 53, about 9.007e15, so the limit
    // lies just below that. It also keeps the cast to qint64 within range.
    if (std::fabs(id) >= 9.0e15) {  // beyond the whole numbers a double holds exactly
        ui::msg_box(QStringLiteral("The LOOTDROP ID %1 is too large for a lootdrop id: nothing was added.")
                        .arg(text::quoted(typed)));
        return false;
    }
    lootdrop = qint64(id);
    return true;
}

// "Execute ADD"
void loot_tool::accept_Click()
{
    const qv::IGrid& grid = *forms::get<NPC_EDIT>()->NPCGRID;
    if (grid.RowCount() == 0) {
        ui::msg_box(QStringLiteral("No NPC's in Main GRID- run a search first"));
        return;
    }
    // The loot tables are taken from the grid as it is listed now, not from a new search, so the
    // rows on screen decide who gets the drop.
    const QList<qint64> tables = listed_loottables(grid);
    qint64 lootdrop = 0;
    // A rejected id ends here, before a connection is opened.
    if (!read_lootdrop_id(lootdrop))
        return;
    if (!shared_db::reopen())
        return;
    ui::HourglassGuard hourglass;
    data::Connection& c = *db_conn;
    bool exists = false;
    try {
        // The share lock on the lootdrop row lasts only as long as the transaction, so the test
        // and the inserts must both be inside it. It also means that a failure in a later batch
        // undoes the earlier ones.
        c.BeginTrans();
        // A link to a lootdrop without its row is corrupt loot: a typed id must name an existing lootdrop, which
        // stays until the links are committed.
        exists = loot::scalar(QStringLiteral("SELECT COUNT(*) FROM lootdrop WHERE id = ? LOCK IN SHARE MODE"),
                              {lootdrop})
                     .toLongLong() > 0;
        if (exists)
            insert_links(tables, lootdrop);
        if (exists)
            c.CommitTrans();
        else
            c.RollbackTrans();
    } catch (const data::DbError& e) {
        // Rolled back before the message box, so no locks are held while the user reads it.
        shared_db::roll_back();
        ui::msg_box(shared_db::failure_text(QStringLiteral("Execute ADD"), e, {}, kRunAgain));
        return;
    }
    c.Close();
    if (!exists) {
        ui::msg_box(QStringLiteral("Lootdrop %1 does not exist (there is no lootdrop row with that id): nothing "
                                   "was linked.")
                        .arg(lootdrop));
        return;
    }
    c.Close();
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(kDone);
}

// "View LOOT Content"
void loot_tool::LiteBtnCtrl2_Click()
{
    if (!shared_db::reopen())
        return;
    const QString typed = Loot_id->text();
    const QString query = QStringLiteral(
        "SELECT lootdrop_entries.item_id, items.name FROM lootdrop_entries INNER JOIN items ON items.id = "
        "lootdrop_entries.item_id WHERE lootdrop_entries.lootdrop_id = ");
    // The logged text only shows what was asked; the statement itself carries the id as a parameter.
    QString quoted = typed;
    // Quotes are doubled as in an SQL literal, so an apostrophe in the typed text does not appear
    // to end the string in the log.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    Module1::write_log(QStringLiteral("User pressed SEARCH criteria:") + query + u'\'' + quoted + u'\'');
    try {
        // The same query text is used for the log and the statement; here it ends in a placeholder
        // that the typed text fills.
        db_rs->Open(query + u'?', db_conn, data::CursorType::Static, data::LockType::Optimistic, {typed});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("View LOOT Content"), e);
        return;
    }
    if (db_rs->RecordCount() > 0) {
        QString names;
        // Field 1 is the item name, and each name goes on a line of its own.
        for (db_rs->MoveFirst(); !db_rs->Eof(); db_rs->MoveNext())
            names += db_rs->text(1) + QLatin1String("\r\n");
        loot_contents->setText(names);
    } else {
        loot_contents->setText(QStringLiteral("LOOTDROP id DOES NOT EXIST"));
    }
    db_rs->Close();
}

// "Execute DELETE": takes out every link marked with probability 99, whoever added it.
void loot_tool::LiteBtnCtrl3_Click()
{
    if (!shared_db::reopen())
        return;
    try {
        // The probability is the only condition, so this needs neither the typed id nor the rows
        // of the main grid.
        db_conn->Execute(QStringLiteral("DELETE FROM loottable_entries WHERE probability = 99"));
    } catch (const data::DbError& e) {
        ui::msg_box(shared_db::failure_text(QStringLiteral("Execute DELETE"), e, {}, kRunAgain));
        return;
    }
    db_conn->Close();
    // The panel may be showing links that were just deleted, so it is read again before the user
    // is told.
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(kDone);
}

// "Cancel"
void loot_tool::LiteBtnCtrl1_Click() { close(); }
