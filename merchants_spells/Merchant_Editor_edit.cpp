#include "Merchant_Editor.h"

#include "ButtonEx.h"
#include "Custom_item_list.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "Merchant_Item_Search_Form.h"
#include "Merchant_Zone_Search.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "SharedDb.h"
#include "merchant_lists.h"
#include "merchant_stored.h"
#include "numbers.h"
#include "Working.h"

#include <QAction>
#include <QSet>
#include <algorithm>

using Module1::db_conn;

namespace {

constexpr int kShrunkTwips = 10950;
constexpr int kExpandedTwips = 12120;

// Appends the selected rows of `from` (column 1 name, column 2 id) to `to`, then keeps one row per name.
void transfer(const qv::IGrid& from, qv::IGrid& to)
{
    for (int r = 1; r <= from.RowCount(); ++r) {
        if (!from.CellSelected(r, 1))
            continue;
        const int row = to.AddRow();
        to.setCellValue(row, 1, from.CellValue(r, 1));
        to.setCellValue(row, 2, from.CellValue(r, 2));
    }
    merchant::remove_duplicate_names(to);
}

}  // namespace

void Merchant_Editor::connect_controls()
{
    connect(search, &QPushButton::clicked, this, &Merchant_Editor::search_Click);
    connect(merchant_grid, &qv::IGrid::CellMouseEvent, this, &Merchant_Editor::merchant_grid_CellMouseEvent);
    connect(merchant_grid, &qv::IGrid::GridKeyEvent, this, &Merchant_Editor::merchant_grid_GridKeyEvent);
    for (qv::IGrid* g : {buffer, items_grid}) {
        connect(g, &qv::IGrid::SelectAllGesture, g, &qv::IGrid::SelectAllRows);
        connect(g, &qv::IGrid::CellMouseEvent, g, [g](int button, int, int) {
            if (button == qv::IGrid::RightButton)
                g->Clear();
        });
    }
    connect(LiteBtnCtrl7, &LiteBtnCtrl::Click, buffer, &qv::IGrid::Clear);
    connect(LiteBtnCtrl6, &LiteBtnCtrl::Click, items_grid, &qv::IGrid::Clear);
    connect(LiteBtnCtrl3, &LiteBtnCtrl::Click, this, [this] { remove_selected_rows(*buffer); });
    connect(removerow, &LiteBtnCtrl::Click, this, [this] { remove_selected_rows(*items_grid); });
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &Merchant_Editor::LiteBtnCtrl1_Click);
    connect(LiteBtnCtrl2, &LiteBtnCtrl::Click, this, &Merchant_Editor::LiteBtnCtrl2_Click);
    connect(LiteBtnCtrl4, &LiteBtnCtrl::Click, this, &Merchant_Editor::LiteBtnCtrl4_Click);
    connect(LiteBtnCtrl5, &LiteBtnCtrl::Click, this, &Merchant_Editor::LiteBtnCtrl5_Click);
    connect(Buffer_toggle, &QPushButton::clicked, this, &Merchant_Editor::Buffer_toggle_Click);
    connect(save, &QAction::triggered, this, &Merchant_Editor::save_Click);
    connect(Gapsx, &QAction::triggered, this, &Merchant_Editor::Gapsx_Click);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    connect(ButtonEx1, &ButtonEx::Click, this, &QWidget::close);
    connect(item_query, &QPushButton::clicked, this, [] { forms::show<Merchant_Item_Search_Form>(); });
    connect(paste_list, &QAction::triggered, this, [] { forms::show<Custom_item_list>(); });
    connect(zonename, &ZoneLabel::Click, this, &Merchant_Editor::zonename_Click);
    connect(zonename, &ZoneLabel::DblClick, this, &Merchant_Editor::zonename_DblClick);
}

// ---- buffer and grid actions ----

void Merchant_Editor::Buffer_toggle_Click()
{
    bool show;
    if (Buffer_toggle->text() == QLatin1String("Show Buffer"))
        show = true;
    else if (Buffer_toggle->text() == QLatin1String("Hide Buffer"))
        show = false;
    else
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{buffer, LiteBtnCtrl7, LiteBtnCtrl3, LiteBtnCtrl2})
        w->setVisible(show);
    Buffer_toggle->setText(show ? QStringLiteral("Hide Buffer") : QStringLiteral("Show Buffer"));
}

void Merchant_Editor::remove_selected_rows(qv::IGrid& grid)
{
    QVector<int> rows;
    for (int r = 1; r <= grid.RowCount(); ++r)
        if (grid.CellSelected(r, 1))
            rows << r;
    if (!rows.isEmpty())
        grid.RemoveRows(rows);
}

void Merchant_Editor::LiteBtnCtrl1_Click() { transfer(*items_grid, *buffer); }

void Merchant_Editor::LiteBtnCtrl2_Click() { transfer(*buffer, *items_grid); }

void Merchant_Editor::LiteBtnCtrl5_Click()
{
    if (LiteBtnCtrl5->Caption() == QLatin1String("Expand")) {
        set_height_twips(kExpandedTwips);
        LiteBtnCtrl5->setCaption(QStringLiteral("Shrink"));
    } else if (LiteBtnCtrl5->Caption() == QLatin1String("Shrink")) {
        set_height_twips(kShrunkTwips);
        LiteBtnCtrl5->setCaption(QStringLiteral("Expand"));
    }
}

void Merchant_Editor::zonename_Click() { forms::show<Merchant_Zone_Search>(); }

// The click before it has opened the picker: the double click closes it again.
void Merchant_Editor::zonename_DblClick()
{
    zonename->setText(QStringLiteral("ALL"));
    if (forms::loaded<Merchant_Zone_Search>())
        forms::unload<Merchant_Zone_Search>();
}

// ---- Save ----

QString Merchant_Editor::read_targets(const qv::IGrid& items, bool refuse_repeats, QVector<qint64>& lists,
                                      QVector<qint64>& ids)
{
    const merchant::ListColumns columns = merchant::list_columns(column_types_, db_conn);
    QString problem = merchant::read_selected_lists(*merchant_grid, lists, columns.merchantid);
    if (problem.isEmpty())
        problem = merchant::read_item_ids(items, 2, refuse_repeats, ids, columns.item);
    return problem;
}

// The list shown becomes the list of every selected merchant, in slots 1..n by grid row.
void Merchant_Editor::save_Click()
{
    ui::Working busy(this, [this] { show_status(QStringLiteral("WORKING..."), true); });
    bool list_changed = false;
    const QString message = save_lists(list_changed);
    if (list_changed && list_read_) {
        qint32 id = qint32(list_read_->id);
        load_sell_list(id);
    }
    busy.end();
    if (!message.isEmpty())
        ui::msg_box(message);
    show_status(QStringLiteral(">Ready"), true);
}

// Writes the list shown to every selected merchant, in one transaction; rows the grid never shows (their item
// has no `items` row) stay, after the shown ones. Returns what to tell the user, else empty; `list_changed`
// when another session changed the shown list since it was read.
QString Merchant_Editor::save_lists(bool& list_changed)
{
    const QString nothing = QStringLiteral(" Nothing was saved.");
    QVector<qint64> lists, items;
    QString problem = merchant::read_selected_lists(*merchant_grid, lists);
    if (problem.isEmpty() && !lists.isEmpty())
        problem = merchant::read_item_ids(*items_grid, 2, true, items);
    if (!problem.isEmpty())
        return problem + nothing;
    if (lists.isEmpty() || !shared_db::reopen())
        return {};
    data::Connection& c = *db_conn;
    merchant::StoredLists stored;
    try {
        problem = read_targets(*items_grid, true, lists, items);
        if (problem.isEmpty()) {
            c.BeginTrans();
            problem = refused_for_moved_merchants(nothing);
            if (problem.isEmpty()) {
                lock_lists(lists, stored);
                problem = refused_for_changed_list(stored, nothing);
                list_changed = !problem.isEmpty();
            }
            if (!problem.isEmpty()) {
                c.RollbackTrans();
                c.Close();
                return problem;
            }
            QVector<QVector<qint64>> written;
            const std::optional<column_types::Type> slot = merchant::list_columns(column_types_, db_conn).slot;
            for (int i = 0; i < stored.ids.size(); ++i) {
                written << merchant::with_unshown_items(items, stored.rows[i]);
                if (problem.isEmpty())  // the slot column must hold the slot of the list's last item
                    problem = column_types::misfit_refusal(QStringLiteral("The sell list %1").arg(stored.ids[i]),
                                                           slot, written.last().size());
            }
            for (int i = 0; i < stored.ids.size() && problem.isEmpty(); ++i)
                merchant::write_list(c, stored.ids[i], stored.rows[i], written[i]);
            c.CommitTrans();
            if (const qsizetype i = list_read_ ? stored.ids.indexOf(list_read_->id) : -1; i >= 0 && problem.isEmpty())
                list_read_ = merchant::written_list(list_read_->id, written[i]);
        }
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        stopped_part_way(QStringLiteral("Save"), e, stored);
        c.Close();
        return {};
    }
    c.Close();
    return problem.isEmpty() ? problem : problem + nothing;
}

void Merchant_Editor::lock_lists(QVector<qint64> lists, merchant::StoredLists& stored)
{
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (qint64 list : lists) {
        stored.ids << list;
        stored.rows << merchant::read_list(*db_conn, list);
    }
}

QString Merchant_Editor::refused_for_changed_list(const merchant::StoredLists& stored, const QString& nothing)
{
    const qsizetype i = list_read_ ? stored.ids.indexOf(list_read_->id) : -1;
    if (i < 0)
        return {};
    const QString how = merchant::changed_since_read(*list_read_, stored.rows[i]);
    if (how.isEmpty())
        return {};
    return QStringLiteral("Sell list %1 is not what the window read: another session changed it since (%2).")
               .arg(list_read_->id)
               .arg(how) +
           nothing + QStringLiteral(" The window now shows what is stored.");
}

// ---- Add to Selected Merchants ----

namespace {

// The items, then each pool item not among them yet that wins its draw of `chance` in 100.
QVector<qint64> with_drawn_items(QVector<qint64> working, const QVector<qint64>& pool, double chance)
{
    QSet<qint64> present(working.cbegin(), working.cend());
    for (qint64 item : pool) {
        const int draw = 1 + int(qv_random::rnd() * 100);
        if (draw <= chance && !present.contains(item)) {
            present.insert(item);
            working << item;
        }
    }
    return working;
}

}  // namespace

// Each buffer item joins each selected list with a chance of `percent` in 100, when not there yet.
void Merchant_Editor::LiteBtnCtrl4_Click()
{
    if (buffer->RowCount() < 1 || percent->text().isEmpty())
        return;
    double chance = 0;
    if (const QString refusal = text::typed_number(QStringLiteral("The box Percent of Items"), percent->text(), false,
                                                   chance);
        !refusal.isEmpty()) {
        ui::msg_box(refusal + QStringLiteral(" Nothing was added."));
        return;
    }
    if (chance < 1 || chance > 100)
        return;
    QVector<qint64> lists, pool;
    QString problem = merchant::read_selected_lists(*merchant_grid, lists);
    if (problem.isEmpty())
        problem = merchant::read_item_ids(*buffer, 2, false, pool);
    if (!problem.isEmpty()) {
        ui::msg_box(problem + QStringLiteral(" Nothing was added."));
        return;
    }
    ui::Working busy(this, [this] { show_status(QStringLiteral("WORKING..."), true); });
    if (!shared_db::reopen()) {
        show_status(QStringLiteral(">Ready"), true);
        return;
    }
    const QString message = add_to_lists(pool, chance);
    db_conn->Close();
    busy.end();
    show_status(QStringLiteral(">Ready"), true);
    if (!message.isEmpty())
        ui::msg_box(message);
}

// The buffer items drawn into every selected list, in one transaction. Returns what to tell the user, else empty.
QString Merchant_Editor::add_to_lists(QVector<qint64> pool, double chance)
{
    const QString nothing = QStringLiteral(" Nothing was added.");
    data::Connection& c = *db_conn;
    QVector<qint64> lists;
    merchant::StoredLists stored;
    try {
        if (const QString problem = read_targets(*buffer, false, lists, pool); !problem.isEmpty())
            return problem + nothing;
        c.BeginTrans();
        if (const QString refused = refused_for_moved_merchants(nothing); !refused.isEmpty()) {
            c.RollbackTrans();
            return refused;
        }
        lock_lists(lists, stored);
        QVector<QVector<qint64>> written;
        const QString problem = draw_items(pool, chance, stored, written);
        for (int i = 0; i < stored.ids.size() && problem.isEmpty(); ++i)
            merchant::write_list(c, stored.ids[i], stored.rows[i], written[i]);
        c.CommitTrans();
        return problem.isEmpty() ? problem : problem + nothing;
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        stopped_part_way(QStringLiteral("Add to Selected Merchants"), e, stored);
        return {};
    }
}

// Draws the pool's items into each selected list (`stored`, read already) giving `written`; why the slot column
// cannot hold a list's last slot, else empty.
QString Merchant_Editor::draw_items(const QVector<qint64>& pool, double chance, const merchant::StoredLists& stored,
                                    QVector<QVector<qint64>>& written)
{
    const std::optional<column_types::Type> slot = merchant::list_columns(column_types_, db_conn).slot;
    for (const QVector<merchant::ListRow>& rows : stored.rows)
        written << merchant::distinct_items(rows);
    const int n = merchant_grid->RowCount();
    for (int m = 1; m <= n; ++m) {
        show_status(QStringLiteral("WORKING ON [%1/%2]").arg(m).arg(n));
        if (!merchant_grid->CellSelected(m, 1))
            continue;
        const qint64 list = *merchant::whole_number(merchant_grid->CellValue(m, 2));
        const qsizetype i = stored.ids.indexOf(list);  // a list selected twice draws again on what it has by then
        written[i] = with_drawn_items(written[i], pool, chance);
        // the slot column must hold the slot of the list's last item
        if (QString problem =
                column_types::misfit_refusal(QStringLiteral("The sell list %1").arg(list), slot, written[i].size());
            !problem.isEmpty())
            return problem;
    }
    return {};
}

// ---- another session, tables without transactions ----

// Inside a write's transaction: the selected merchants that no longer sell from the list shown refuse the write,
// naming the first; the merchant grid then shows them as stored. Empty when every one still does.
QString Merchant_Editor::refused_for_moved_merchants(const QString& nothing)
{
    QList<merchant::ShownMerchant> shown;
    for (int r = 1; r <= merchant_grid->RowCount(); ++r)
        if (merchant_grid->CellSelected(r, 1))
            shown << merchant::ShownMerchant{r, merchant_grid->CellText(r, 1),
                                             *merchant::whole_number(merchant_grid->CellValue(r, 2))};
    const QList<merchant::MovedMerchant> moved = merchant::moved_merchants(*db_conn, shown);
    if (moved.isEmpty())
        return {};
    QVector<int> gone;
    for (const merchant::MovedMerchant& m : moved) {
        if (m.now)
            merchant_grid->setCellValue(m.shown.row, 2, *m.now);
        else
            gone << m.shown.row;
    }
    if (!gone.isEmpty())
        merchant_grid->RemoveRows(gone);
    return merchant::moved_refusal(moved.first()) + nothing + QStringLiteral(" The window now shows what is stored.");
}

// A statement of `action` was refused and its transaction rolled back. A table without transactions keeps what
// ran before: the message then says which of the lists read (`before`) stay changed, and how.
void Merchant_Editor::stopped_part_way(const QString& action, const data::DbError& refusal,
                                       const merchant::StoredLists& before)
{
    QString kept;
    if (!before.ids.isEmpty()) {
        try {
            kept = merchant::stays_changed_since(*db_conn, before);
            // What stays written of the shown list is the window's own: it counts as read.
            if (!kept.isEmpty() && list_read_ && before.ids.contains(list_read_->id)) {
                merchant::ReadList now{list_read_->id, {}};
                for (const merchant::ListRow& r : merchant::read_list(*db_conn, now.id))
                    now.rows.insert(r.item, {r.slot});
                list_read_ = now;
            }
        } catch (const data::DbError& e) {
            kept = QStringLiteral("The table merchantlist may keep part of it: what it holds could not be read "
                                  "back.\r\n%1").arg(e.message());
        }
    }
    if (kept.isEmpty()) {
        shared_db::show_failure(action, refusal,
                                action == QLatin1String("Save") ? QStringLiteral("Save again") : QStringLiteral("Run it again"));
        return;
    }
    ui::msg_box(QStringLiteral("%1 stopped part-way - the database refused a statement:\r\n%2\r\n%3")
                    .arg(action, refusal.message(), kept));
}

// ---- renumbering ----

// Every list gets each of its items once, in slots 1, 2, 3 ... in their slot order.
void Merchant_Editor::Gapsx_Click()
{
    if (ui::msg_box(QStringLiteral("This Can Take 20 Minutes to Run - ok?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    data::Connection& c = *db_conn;
    merchant::StoredLists lists;
    try {
        c.BeginTrans();
        lists = merchant::lock_all_lists(c);
        if (lists.ids.isEmpty()) {
            c.RollbackTrans();
            return;
        }
        const int n = lists.ids.size();
        for (int i = 0; i < n; ++i) {
            merchant::write_list(c, lists.ids[i], lists.rows[i], merchant::distinct_items(lists.rows[i]));
            show_status(QStringLiteral("Checking Merchants:[%1/%2]").arg(i + 1).arg(n));
        }
        c.CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        stopped_part_way(QStringLiteral("The renumbering of the merchant lists"), e, lists);
        return;
    }
    show_status(QStringLiteral("Idle>"), true);
}
