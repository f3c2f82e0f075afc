/*
 * Runs the merchant window: it lists merchants, shows the sell list of the chosen one and, while
 * opening, repairs merchants that have no usable list. The constructor builds and shows the
 * controls before it starts the repair. search_Click then fills merchant_grid, and a click or key
 * on one of its rows leads through load_sell_list to items_grid and list_read_, the memory of the
 * rows as read. Database work goes through the shared db_conn and db_rs, so each of these steps
 * reopens the connection first and closes the recordset before its next use.
 */
#include "Merchant_Editor.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Custom_item_list.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Twips.h"
#include "Window.h"
#include "numbers.h"
#include "merchant_lists.h"
#include "merchant_pictures.h"
#include "loot_db.h"
#include "Working.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

using merchant::merchant_class;
using merchant::placeholder_item;
using Module1::db_conn;
using Module1::db_rs;
using Module1::record_count;

namespace {

constexpr int kClientWidthTwips = 12885;
// The height the constructor gives the window, in twips like the width above.
constexpr int kShrunkTwips = 10950;
// The designed window height counts the title bar, which the client area does not have.
constexpr int kTitleBar = 30;
// Rows per statement where one statement carries many rows.
constexpr int kChunk = 1000;

const QString kHelpText = QStringLiteral(
    "Selected Merchants will recieve a %probability of any/some/all items in the Buffer list. The percent chance is "
    "indicated by the 'Percent of Items' input. If you choose 100%, then all items in buffer will be asigned to "
    "selected merchants. In this way you can randomly vary items in their inventories!");

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #f0e0c0;"));
    return l;
}

// Repeats SQL text for statements with many rows: "(?, 1, ?)" with n = 2 gives "(?, 1, ?), (?, 1,
// ?)". The values are bound separately and must follow in the same order. With n = 0 the text is
// empty, which would not form a valid statement, so callers pass at least 1.
QString tuples(const QString& tuple, int n, const QString& separator = QStringLiteral(", "))
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << tuple;
    return parts.join(separator);
}

// Adds the placeholder row to each list, a few hundred rows per statement.
void insert_placeholders(data::Connection& c, const QVector<qint64>& lists)
{
    // 2500 lists go out as 1000, 1000 and 500 rows; with no lists, no statement is run.
    for (int start = 0; start < lists.size(); start += kChunk) {
        const int n = std::min<int>(kChunk, lists.size() - start);
        QVariantList values;
        for (int i = start; i < start + n; ++i)
            values << lists[i] << placeholder_item;
        c.Execute(QStringLiteral("INSERT INTO merchantlist (merchantid, slot, item) VALUES %1")
                      .arg(tuples(QStringLiteral("(?, 1, ?)"), n)),
                  values);
    }
}

// The merchants among `candidates` (found without a lock) that are still stored without a list, locked by their
// primary key in ascending order, so that one another session gave a list meanwhile keeps it and no other NPC row
// is locked.
QVector<qint64> lock_merchants_without_list(data::Connection& c, const QVector<qint64>& candidates)
{
    // The candidates must come in ascending order: ORDER BY sorts only within one statement, so
    // the order across chunks rests on the caller's.
    QVector<qint64> still;
    for (int start = 0; start < candidates.size(); start += kChunk) {
        const int n = std::min<int>(kChunk, candidates.size() - start);
        QVariantList values;
        for (int i = start; i < start + n; ++i)
            values << candidates[i];
        // The class is bound last, because its placeholder follows the id list.
        values << merchant_class;
        data::Recordset rs;
        // The class and merchant_id=0 are tested again here because the candidates were read
        // without a lock and may have changed since. The locks last until the caller's transaction
        // ends.
        rs.Open(QStringLiteral("SELECT id FROM npc_types WHERE id IN (%1) AND class=? AND merchant_id=0 ORDER BY id "
                               "FOR UPDATE")
                    .arg(loot::placeholders(n)),
                c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly, values);
        for (; !rs.Eof(); rs.MoveNext())
            still << rs.Fields(0).toLongLong();
    }
    return still;
}

}  // namespace

// ---- ZoneLabel ----

void ZoneLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt reports a double click as press, release, double click, release. The first release emits
    // Click, the double click emits DblClick, and the last release is swallowed through
    // after_double_, so a double click gives one Click and one DblClick.
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (after_double_) {
        after_double_ = false;
        return;
    }
    emit Click();
}

void ZoneLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the signal goes out, so the flag already stands if a slot lets further events
    // through.
    after_double_ = true;
    emit DblClick();
}

// ---- the window's load ----

Merchant_Editor::Merchant_Editor()
{
    setWindowTitle(QStringLiteral("MERCHANT EDITOR"));
    // The order matters: the layout places the controls made here, and the connections need them
    // to exist.
    build_controls();
    build_layout();
    connect_controls();
    // 1. the grid columns
    merchant_grid->AddCol(QStringLiteral("NAME"), 120);
    merchant_grid->AddCol(QStringLiteral("Merchant_Id"), 90);
    // load_sell_list fills these four columns by number, in the order item name, item id, slot,
    // list id; a column put in between would shift them.
    items_grid->AddCol(QStringLiteral("Item"), 190);
    items_grid->AddCol(QStringLiteral("itemid"), 60, 0);
    items_grid->AddCol(QStringLiteral("slot"), 60, 0);
    items_grid->AddCol(QStringLiteral("merchid"), 60, 0);
    buffer->AddCol(QStringLiteral("name"), 190);
    buffer->AddCol(QStringLiteral("id"), 60, 0);
    // 2. to 5.: shown and drawn before the repair
    set_height_twips(kShrunkTwips);
    show();
    repaint();
    // Copied once while the window opens; search_Click later reads the zone from this label, not
    // from the NPC window.
    zonename->setText(forms::get<NPC_EDIT>()->zone_text->text());
    // Lets waiting events, paints among them, be handled before the repair keeps the thread busy.
    ui::do_events();
    // 6.
    repair_merchant_lists();
}

Merchant_Editor::~Merchant_Editor() = default;

void Merchant_Editor::build_controls()
{
    scroll_ = new QScrollArea(this);
    // Made without a parent; the scroll area takes ownership when build_layout calls setWidget.
    canvas_ = new QWidget;
    auto* background = new QLabel(canvas_);
    // build_layout finds the label again by this name, so both places must use the same one.
    background->setObjectName(QStringLiteral("background"));
    QWidget* c = canvas_;

    merchant_grid = new qv::IGrid(c);
    items_grid = new qv::IGrid(c);
    buffer = new qv::IGrid(c);
    for (qv::IGrid* g : {merchant_grid, items_grid, buffer}) {
        g->setRowMode(true);
        g->setMultiSelect(true);
    }
    // The buffer starts hidden, which matches the "Show Buffer" caption of Buffer_toggle; whoever
    // shows the grid must change the caption too, as the pasted item list does.
    buffer->setVisible(false);

    Label8 = label(QStringLiteral("Zone Name"), c);
    zonename = new ZoneLabel(QStringLiteral("ALL"), c);
    zonename->setAutoFillBackground(false);
    zonename->setStyleSheet(QStringLiteral("color: #ffe890; font-weight: bold;"));
    zonename->setToolTip(QStringLiteral("Dbl Click = \"ALL\""));
    search = new QPushButton(QStringLiteral("Load"), c);
    status = label(QStringLiteral("Ready>"), c);
    Label3 = label(QStringLiteral("Item Query"), c);
    Label1 = label(QStringLiteral("Item Buffer"), c);
    item_query = new QPushButton(QStringLiteral("Search for ITEM"), c);
    Buffer_toggle = new QPushButton(QStringLiteral("Show Buffer"), c);

    removerow = buttons::make_line_button(c, QStringLiteral("removerow"), QStringLiteral("Remove Items"));
    LiteBtnCtrl6 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl6"), QStringLiteral("X"));
    LiteBtnCtrl1 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl1"), QStringLiteral("Add to Buffer"));
    LiteBtnCtrl3 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl3"), QStringLiteral("Remove Items"));
    LiteBtnCtrl7 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl7"), QStringLiteral("X"));
    LiteBtnCtrl2 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl2"), QStringLiteral("Add to Merchant"));
    LiteBtnCtrl5 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl5"), QStringLiteral("Expand"));
    LiteBtnCtrl4 = buttons::make_line_button(c, QStringLiteral("LiteBtnCtrl4"), QStringLiteral("Add to Selected Merchants"));
    percent = new QLineEdit(QStringLiteral("100"), c);
    Label2 = label(QStringLiteral("Percent of Items"), c);
    Label4 = label(kHelpText, c);
    Label4->setWordWrap(true);
    QFont small = Label4->font();
    small.setPixelSize(10);
    Label4->setFont(small);

    ButtonExSettings go_back = ButtonExSettings::newButton();
    go_back.Caption.clear();
    go_back.Appearance = 2;  // skin mode
    // Picture 0 serves the up, focus and disabled states, 1 the pointer over the button and 2 the
    // pressed button.
    go_back.SkinUp = merchant::go_back_picture(0);
    go_back.SkinOver = merchant::go_back_picture(1);
    go_back.SkinDown = merchant::go_back_picture(2);
    go_back.SkinFocus = merchant::go_back_picture(0);
    go_back.SkinDisabled = merchant::go_back_picture(0);
    ButtonEx1 = new ButtonEx(go_back, c);

    QMenuBar* bar = menuBar();
    quit = bar->addAction(QStringLiteral("Quit"));
    save = bar->addAction(QStringLiteral("Save"));
    Gapsx = bar->addAction(QStringLiteral("Check and Fix Merchant List Order Gaps"));
    paste_list = bar->addAction(QStringLiteral("Paste Item List"));
}

void Merchant_Editor::build_layout()
{
    // Positions are relative to canvas_, not to the window, so they scroll with it. A control left
    // out of this table keeps Qt's default place.
    const struct {
        QWidget* w;
        QRect r;
    } places[] = {
        {merchant_grid, ui::twips_rect(240, 1320, 4815, 7575)},
        {items_grid, ui::twips_rect(5160, 1320, 3735, 7575)},
        {buffer, ui::twips_rect(9120, 1320, 3135, 7575)},
        {ButtonEx1, ui::twips_rect(450, 180, 1305, 345)},
        {Label8, ui::twips_rect(450, 600, 1335, 225)},
        {zonename, ui::twips_rect(1860, 600, 1935, 225)},
        {search, ui::twips_rect(3900, 525, 1050, 375)},
        {status, ui::twips_rect(5160, 600, 3735, 225)},
        {Label3, ui::twips_rect(5160, 1020, 1350, 225)},
        {item_query, ui::twips_rect(6600, 960, 2295, 330)},
        {Label1, ui::twips_rect(9120, 1020, 1350, 225)},
        {Buffer_toggle, ui::twips_rect(10560, 960, 1695, 330)},
        {removerow, ui::twips_rect(5400, 8970, 1500, 300)},
        {LiteBtnCtrl6, ui::twips_rect(7020, 8970, 330, 300)},
        {LiteBtnCtrl1, ui::twips_rect(7410, 8970, 1440, 300)},
        {LiteBtnCtrl3, ui::twips_rect(9210, 8970, 1350, 300)},
        {LiteBtnCtrl7, ui::twips_rect(10560, 8970, 390, 300)},
        {LiteBtnCtrl2, ui::twips_rect(10980, 8970, 1620, 300)},
        {LiteBtnCtrl5, ui::twips_rect(510, 9720, 1200, 300)},
        {Label4, ui::twips_rect(6360, 10320, 6375, 1095)},
        {LiteBtnCtrl4, ui::twips_rect(270, 10680, 2340, 375)},
        {percent, ui::twips_rect(2640, 10680, 735, 375)},
        {Label2, ui::twips_rect(3480, 10740, 1800, 255)},
    };
    // The places of these four texts are handed to the background painter along with the panel
    // size, so moving one of them in the table moves its frame too.
    QVector<QRect> frames;
    for (const auto& p : places) {
        p.w->setGeometry(p.r);
        if (p.w == Label8 || p.w == zonename || p.w == status || p.w == Label4)
            frames << p.r;
    }
    auto* background = canvas_->findChild<QLabel*>(QStringLiteral("background"));
    background->setPixmap(QPixmap::fromImage(merchant::textured_panel(QSize(861, 774), frames)));
    background->setGeometry(0, 0, 861, 774);
    // Keeps the picture beneath its sibling controls, which it would otherwise cover.
    background->lower();
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(canvas_);
    setCentralWidget(scroll_);
}

void Merchant_Editor::set_height_twips(int t)
{
    height_twips_ = t;
    const int menu = menuBar()->sizeHint().height();
    // The menu bar takes its height from the design as well. If the design height converts to 730
    // and the menu is 22 high, the canvas gets 730 - 30 - 22 = 678 and the window's content 700.
    const int canvas_height = ui::twips(t) - kTitleBar - menu;
    const int width = ui::twips(kClientWidthTwips);
    canvas_->setFixedSize(width, canvas_height);
    // On a screen shorter than the design the window takes the room there is and its content scrolls.
    int room = canvas_height + menu;
    int extra = 0;
    // Falls back to the primary screen; with no screen at all the designed size is used.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const int available = screen->availableGeometry().height() - kTitleBar;
        if (available > 0 && room > available) {
            room = available;
            // A shortened window needs a vertical scroll bar. It is widened by the bar's width, so
            // that the bar does not cover the canvas and bring up a horizontal one.
            extra = scroll_->verticalScrollBar()->sizeHint().width();
        }
    }
    resize(width + extra, room);
}

void Merchant_Editor::show_status(const QString& text, bool final)
{
    // Made on first use and kept, so that due() can judge one message against those before it.
    if (!status_paint_)
        status_paint_.emplace(status);
    // A final text is shown whatever due() says. Other texts that are not due only change the
    // label, which Qt draws when it next handles paint events; this keeps long loops from
    // repainting at every step.
    if (final || status_paint_->due())
        status_paint_->show(text);
    else
        status->setText(text);
}

// ---- repair ----

// Gives every merchant without a list a new one, and every list that merchants use but that has no rows
// its placeholder row.
void Merchant_Editor::repair_merchant_lists()
{
    // Stays for the whole method, early returns included, and ends with it.
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    data::Connection& c = *db_conn;
    QString refusal;
    try {
        // New lists, the links to them and the placeholders belong together, so they share one
        // transaction.
        c.BeginTrans();
        // This read takes no lock and only finds candidates; the ascending order is what
        // lock_merchants_without_list relies on.
        db_rs->Open(QStringLiteral("SELECT id FROM npc_types WHERE class=? AND merchant_id=0 ORDER BY id"), db_conn,
                    data::CursorType::Static, data::LockType::ReadOnly, {merchant_class});
        QVector<qint64> npcs;
        for (; !db_rs->Eof(); db_rs->MoveNext())
            npcs << db_rs->Fields(0).toLongLong();
        db_rs->Close();
        // From here on npcs holds only merchants that are locked and still have no list.
        npcs = lock_merchants_without_list(c, npcs);
        if (!npcs.isEmpty()) {
            const QVector<qint64> lists = new_list_ids(npcs.size(), refusal);
            // new_list_ids may give fewer ids than asked for. Cutting npcs to the same length
            // keeps npcs[i] paired with lists[i]: with 5 merchants and 3 ids, the first three get
            // a list and the last two keep merchant_id 0.
            npcs.resize(lists.size());
            // The lists get their rows before any merchant points to them.
            insert_placeholders(c, lists);
            for (int start = 0; start < npcs.size(); start += kChunk) {
                const int n = std::min<int>(kChunk, npcs.size() - start);
                QVariantList values;
                // The values follow the placeholders: first the pairs for CASE, then the ids for
                // IN. For two merchants that is npc0, list0, npc1, list1, npc0, npc1.
                for (int i = start; i < start + n; ++i)
                    values << npcs[i] << lists[i];
                for (int i = start; i < start + n; ++i)
                    values << npcs[i];
                // The WHERE must name the same ids as the CASE: a row that matches no WHEN would
                // get NULL, as there is no ELSE.
                c.Execute(QStringLiteral("UPDATE npc_types SET merchant_id = CASE id %1 END WHERE id IN (%2)")
                              .arg(tuples(QStringLiteral("WHEN ? THEN ?"), n, QStringLiteral(" ")),
                                   loot::placeholders(n)),
                          values);
            }
        }
        // List 0 is no list: a merchant left without one (or given one by another session meanwhile) needs none.
        db_rs->Open(QStringLiteral("SELECT n.merchant_id, EXISTS (SELECT 1 FROM merchantlist m WHERE m.merchantid = "
                                   "n.merchant_id) FROM (SELECT DISTINCT merchant_id FROM npc_types WHERE class=? AND merchant_id<>0) n"),
                    db_conn, data::CursorType::Static, data::LockType::ReadOnly, {merchant_class});
        const int n = db_rs->RecordCount();
        QVector<qint64> empty;
        for (int i = 1; !db_rs->Eof(); db_rs->MoveNext(), ++i) {
            if (i % 100 == 0)
                show_status(QStringLiteral("Finding bad Merchants:[%1/%2]").arg(i).arg(n));
            // The lists made above already have their placeholder row, which this transaction
            // sees, so they are not taken for empty ones here.
            if (db_rs->Fields(1).toLongLong() == 0)
                empty << db_rs->Fields(0).toLongLong();
        }
        db_rs->Close();
        for (int k = 100; k <= empty.size(); k += 100)
            show_status(QStringLiteral("Fixing bad Merchants:[%1/%2]").arg(k).arg(empty.size()));
        insert_placeholders(c, empty);
        c.CommitTrans();
    } catch (const data::DbError& e) {
        // Rolling back comes before the report, so the transaction and its locks are over by then.
        shared_db::roll_back();
        shared_db::show_failure(QStringLiteral("The repair of the merchant lists"), e);
    }
    // Closed after success and failure alike; the methods that use the database later call
    // shared_db::reopen first.
    c.Close();
    show_status(QStringLiteral(">Ready"), true);
    // Held back until the transaction has ended and the connection is closed, so that no lock
    // waits for the user to answer the box.
    if (!refusal.isEmpty())
        ui::msg_box(refusal);
}

// Above every list id in use, also those of merchants whose list has no rows yet (other NPCs' merchant_id
// names no list). The largest stored list is read with a lock, which keeps other sessions from adding lists
// above it until the repair ends. Ids the list id columns cannot hold are not given: that is said once.
QVector<qint64> Merchant_Editor::new_list_ids(int count, QString& refusal)
{
    // With 40 as the largest stored list and a merchant pointing to an empty list 55, the first
    // new id is 56; with neither it is 0 + 1 = 1. Each MAX needs its COALESCE, since it is NULL
    // over no rows and GREATEST gives NULL when either argument is NULL.
    const qint64 first =
        loot::scalar(QStringLiteral("SELECT GREATEST(COALESCE(MAX(m.merchantid), 0), "
                                    "COALESCE((SELECT MAX(merchant_id) FROM npc_types WHERE class=?), 0)) + 1 "
                                    "FROM merchantlist m FOR UPDATE"),
                     {merchant_class})
            .toLongLong();
    // A new id is written to both columns, so it has to fit both.
    const std::optional<column_types::Type> columns[] = {
        column_types_.of(db_conn, QStringLiteral("merchantlist"), QStringLiteral("merchantid")),
        column_types_.of(db_conn, QStringLiteral("npc_types"), QStringLiteral("merchant_id"))};
    QVector<qint64> lists;
    // The ids run on from the first without gaps and stop at the first one that does not fit. With
    // count 5, first 65533 and a column that ends at 65535, three ids are returned and the refusal
    // speaks of 5 - 3 = 2 merchants.
    for (int i = 0; i < count; ++i) {
        for (const auto& type : columns)
            if (const QString why = column_types::misfit_refusal(QStringLiteral("the next list id"), type, first + i);
                !why.isEmpty()) {
                refusal = QStringLiteral("%1 merchants without a sell list were left without one: %2")
                              .arg(count - i)
                              .arg(why);
                return lists;
            }
        lists << first + i;
    }
    return lists;
}

// ---- Load ----

void Merchant_Editor::search_Click()
{
    show_status(QStringLiteral("WORKING..."), true);
    // Both grids are emptied before the connection is tried, so a failed load leaves no rows of
    // the previous zone.
    merchant_grid->Clear();
    items_grid->Clear();
    // Goes together with clearing items_grid: the memory must not describe a list that is no
    // longer shown.
    list_read_.reset();
    if (!shared_db::reopen()) {
        show_status(QStringLiteral(">Ready"), true);
        return;
    }
    try {
        if (zonename->text() == QLatin1String("ALL")) {
            db_rs->Open(QStringLiteral("SELECT DISTINCT name, merchant_id FROM npc_types WHERE class=?"), db_conn,
                        data::CursorType::Static, data::LockType::Optimistic, {merchant_class});
        } else {
            // The zone is stored with the spawn point, so the way from a merchant to it leads
            // through its spawn group. The group columns are part of the DISTINCT row, so a
            // merchant in two groups of the zone comes back twice.
            db_rs->Open(QStringLiteral(
                            "SELECT DISTINCT spawnentry.spawngroupID AS entry_group, spawnentry.npcID AS entry_npc, "
                            "npc_types.id AS npc_id, npc_types.name AS name, npc_types.merchant_id AS merchant_id, "
                            "spawngroup.id AS group_id, spawngroup.name AS group_name, spawn2.zone AS zone "
                            "FROM npc_types JOIN spawnentry ON spawnentry.npcID = npc_types.id "
                            "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                            "JOIN spawn2 ON spawn2.spawngroupID = spawngroup.id "
                            "WHERE npc_types.class=? AND spawn2.zone=?"),
                        db_conn, data::CursorType::Static, data::LockType::Optimistic, {merchant_class, zonename->text()});
        }
        record_count = db_rs->RecordCount();
        if (record_count == 0) {
            // Closed before the message box, so the shared recordset is not left open while the
            // box waits.
            db_rs->Close();
            ui::msg_box(QStringLiteral("No Merchants Found!"));
            show_status(QStringLiteral(">Ready"), true);
            return;
        }
        // The two queries place these columns differently: name is field 0 for "ALL" and field 3
        // for a zone, merchant_id is 1 or 4. Looking them up by name lets one loop serve both.
        const int name = db_rs->field_index(QStringLiteral("name"));
        const int list = db_rs->field_index(QStringLiteral("merchant_id"));
        {
            // Holds back redrawing while the rows are filled; the inner block ends it before the
            // duplicates are removed.
            qv::RedrawOff off(merchant_grid);
            merchant_grid->setRowCount(record_count);
            for (int r = 1; !db_rs->Eof(); db_rs->MoveNext(), ++r) {
                merchant_grid->setCellUtf8(r, 1, db_rs->bytes(name));
                merchant_grid->setCellValue(r, 2, db_rs->Fields(list));
            }
            db_rs->Close();
        }
        // Needs the filled grid, as it works on the rows shown and not on the query.
        merchant::remove_duplicate_names(*merchant_grid);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Load"), e);
    }
    show_status(QStringLiteral(">Ready"), true);
}

// ---- the sell list ----

void Merchant_Editor::load_sell_list(qint32& list_id)
{
    show_status(QStringLiteral("WORKING..."), true);
    if (!shared_db::reopen()) {
        show_status(QStringLiteral(">Ready"), true);
        return;
    }
    try {
        // The inner join leaves out list rows whose item has no row in items, so they appear
        // neither in the grid nor in list_read_. The order by slot becomes the order of the grid
        // rows.
        db_rs->Open(QStringLiteral("SELECT items.Name, items.id, merchantlist.slot, merchantlist.merchantid "
                                   "FROM merchantlist JOIN items ON items.id = merchantlist.item "
                                   "WHERE merchantlist.merchantid=? ORDER BY merchantlist.slot"),
                    db_conn, data::CursorType::Static, data::LockType::Optimistic, {list_id});
        record_count = db_rs->RecordCount();
        // Cleared only once the query has succeeded: a failed one leaves the earlier list on
        // screen together with its matching list_read_.
        items_grid->Clear();
        // Set even when the list has no rows, so an empty list that was read differs from no list
        // read at all.
        list_read_ = merchant::ReadList{list_id, {}};
        {
            qv::RedrawOff off(items_grid);
            items_grid->setRowCount(record_count);
            for (int r = 1; !db_rs->Eof(); db_rs->MoveNext(), ++r) {
                items_grid->setCellUtf8(r, 1, db_rs->bytes(0));
                // Grid columns count from 1 and fields from 0: itemid in column 2 comes from field
                // 1, slot from field 2 and merchid from field 3.
                for (int c = 2; c <= 4; ++c)
                    items_grid->setCellValue(r, c, db_rs->Fields(c - 1));
                // The slot is remembered under its item id, alongside the row in the grid.
                list_read_->rows.insert(db_rs->Fields(1).toLongLong(), {db_rs->Fields(2).toLongLong()});
            }
        }
        db_rs->Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the sell list"), e);
    }
    show_status(QStringLiteral(">Ready"), true);
}

void Merchant_Editor::merchant_grid_CellMouseEvent(int /*button*/, int row, int /*col*/)
{
    // Rows count from 1, so this turns away events outside the merchant rows, including those on
    // an empty grid.
    if (row < 1 || row > merchant_grid->RowCount())
        return;
    // A cell that holds no whole number, or one outside 32 bits such as 3000000000, loads nothing
    // and leaves the shown list as it is.
    const auto id = merchant::whole_number(merchant_grid->CellValue(row, 2));
    qint32 list = 0;
    if (id && text::to_int32(double(*id), list))
        load_sell_list(list);
}

void Merchant_Editor::merchant_grid_GridKeyEvent()
{
    // Keys take the same path as the mouse for the current row. The button and column are passed
    // as 0, since the mouse handler ignores both.
    const int row = merchant_grid->CurRow();
    if (row >= 1)
        merchant_grid_CellMouseEvent(0, row, 0);
}
