/*
 * Copies the NPC selected in the main grid into npc_types a given number of times, each copy under
 * a free id of the typed range. GO_Click takes the source values from the grid row, not from the
 * database, checks them against the column types and then, for each copy, gets an id, runs one
 * INSERT and adds a grid row. It opens no transaction around the run, so a stop part-way leaves
 * the earlier copies in place. The lower part of the window only looks up the next free id of the
 * same range box. GO_Click does nothing until src_id names an NPC.
 */
#include "Copy_NPC.h"

#include "ButtonEx.h"
#include "Forms.h"
#include "FreeIds.h"
#include "Labels.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Twips.h"
#include "Window.h"
#include "npc_id_range.h"
#include "numbers.h"
#include "tool_pictures.h"
#include "Working.h"

namespace {

constexpr int kWidth = 330;
// At 15 twips per pixel this is 174 pixels, just above the lower controls, which start at y = 180.
// They are not hidden, only outside the window until it grows.
constexpr int kOpenClientHeight = 2610;  // twips: the upper part only
constexpr int kMoreHeight = 3825;        // twips, outer
constexpr int kLessHeight = 2985;        // twips, outer
// GO_Click takes this text in src_id to mean that no NPC is chosen.
const QString kNone = QStringLiteral("0000");

// One copy's values from the source row: the grid's captions from column 2 to `last` and the row's cells (an
// empty cell is NULL; texts and numbers keep their kind). False (with a message) for a caption that is not a
// column the main grid knows.
bool read_source(const qv::IGrid& g, int row, int last, QStringList& columns, QVariantList& values)
{
    // The captions become column names inside the INSERT text, where no bound parameter can stand,
    // so only names from the known list may get that far.
    const QStringList& known = npc_grid_captions();
    for (int c = 2; c <= last; ++c) {
        const QString caption = g.ColHeaderText(c);
        if (!known.contains(caption)) {
            ui::msg_box(QStringLiteral("The NPC list has a column \"%1\" that is not an NPC column. Nothing was copied.")
                            .arg(caption));
            return false;
        }
        columns << caption;
        // Column 3 gets this text instead of the source's own; add_grid_copy puts the same text
        // into the grid.
        if (c == 3)
            values << QStringLiteral("Copy");
        else
            values << (g.CellIsEmpty(row, c) ? QVariant() : g.CellValue(row, c));
    }
    return true;
}

// The copy as a new grid row directly below the source row.
void add_grid_copy(qv::IGrid& g, int source, qint32 id)
{
    const QVariant name = g.CellValue(source, 2);
    // Either way the new row must end up at source + 1: source 5 of 5 rows appends row 6, source 5
    // of 9 rows inserts at 6.
    if (g.RowCount() == 1 || source == g.RowCount())
        g.AddRow();
    else
        g.AddRow(source + 1);
    const int copy = source + 1;
    // The whole row is copied first, the source's id included, so the new id and the text of
    // column 3 must be set after this loop.
    for (int c = 1; c <= g.ColCount(); ++c)
        g.setCellValue(copy, c, g.CellValue(source, c));
    g.setCellSetting(copy, 1, 0);
    g.setCellValue(copy, 1, QString::number(id));
    g.setCellValue(copy, 2, name);
    g.setCellValue(copy, 3, QStringLiteral("Copy"));
}

// What a copy run stopped part-way leaves: the copies made before.
QString copies_kept(int made)
{
    return made == 0   ? QString()
           : made == 1 ? QStringLiteral("The copy made before it stays.")
                       : QStringLiteral("The %1 copies made before it stay.").arg(made);
}

}  // namespace

Copy_NPC::Copy_NPC(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("NPC COPY TOOL"));
    build_controls();
    resize(kWidth, ui::twips(kOpenClientHeight));
    ui::set_top_most(this);
    Module1::set_window_alpha(this, 240);
    // Replaces the 1000 set in build_controls with the range held in Module1.
    r1->setText(npc_ids::range_text(Module1::new_npc_id_start, Module1::new_npc_id_end));
}

Copy_NPC::~Copy_NPC() = default;

void Copy_NPC::build_controls()
{
    Label1 << ui::caption_label(this, QStringLiteral("NPC to be Copyied:"), {10, 10, 130, 22});
    src_id = ui::caption_label(this, kNone, {140, 10, 90, 22});
    src_id->setStyleSheet(QStringLiteral("font-weight: bold;"));
    help = ui::caption_label(this, QStringLiteral(">"), {232, 10, 92, 22});
    Label1 << ui::caption_label(this, QStringLiteral("How Many Copies"), {10, 44, 130, 22});
    copy_num = new QLineEdit(QStringLiteral("1"), this);
    copy_num->setGeometry(140, 44, 60, 24);
    GO = new ButtonEx(tool_pictures::picture_button(QStringLiteral("GO"), QSize(84, 40),
                                                    QStringLiteral("Make the copies")),
                      this);
    GO->move(222, 36);
    Label1 << ui::caption_label(this, QStringLiteral("Single or Range "), {10, 84, 130, 22});
    r1 = new QLineEdit(QStringLiteral("1000"), this);
    r1->setGeometry(140, 84, 166, 24);
    Label1 << ui::caption_label(this, QStringLiteral("Valid format: 1000 or 1000-1999 as range ok"), {10, 112, 310, 20});
    ButtonExSettings m = ButtonExSettings::newButton();
    m.Caption = QStringLiteral("More ...");
    more = new ButtonEx(m, this);
    more->setGeometry(10, 140, 90, 26);
    // The lower part, shown by "More ...".
    Label1 << ui::caption_label(this, QStringLiteral("Find a Free id within Range"), {10, 184, 180, 22});
    free_id = new ButtonEx(tool_pictures::picture_button(QStringLiteral("?"), QSize(40, 30),
                                                         QStringLiteral("Show the next free id of the range")),
                           this);
    free_id->move(196, 180);
    help2 = ui::caption_label(this, QStringLiteral(">"), {10, 214, 310, 22});
    connect(more, &ButtonEx::Click, this, &Copy_NPC::more_Click);
    connect(free_id, &ButtonEx::Click, this, &Copy_NPC::free_id_Click);
    connect(GO, &ButtonEx::Click, this, &Copy_NPC::GO_Click);
}

// The window's outer height (with its title bar) in twips.
void Copy_NPC::set_outer_height(int twips)
{
    // resize() sets the height without the frame, so the frame's share is taken off first: an
    // outer height of 255 pixels with a 31 pixel frame leaves 224.
    const int frame = frameGeometry().height() - height();
    resize(width(), ui::twips(twips) - frame);
}

void Copy_NPC::more_Click()
{
    // The button's caption is the only record of whether the lower part is open, so this text must
    // match the one set in build_controls.
    if (more->Caption() == QStringLiteral("More ...")) {
        more->setCaption(QStringLiteral("Less ..."));
        set_outer_height(kMoreHeight);
    } else {
        more->setCaption(QStringLiteral("More ..."));
        set_outer_height(kLessHeight);
    }
}

void Copy_NPC::free_id_Click()
{
    QString problem;
    const auto range = npc_ids::parse_range_text(r1->text(), problem);
    if (!range) {
        ui::msg_box(problem);
        return;
    }
    npc_ids::store_shared_range(*range);
    help2->setText(QStringLiteral("Evaluating.."));
    if (!shared_db::reopen())
        return;
    try {
        const auto free = Module1::find_free_ids(npc_ids::kPrefix, range->start, range->end,
                                                 Module1::FreeIdsWanted::First);
        help2->setText(free.first ? QStringLiteral("Next Empty id:") + QString::number(*free.first)
                                  : QStringLiteral("No Empty ids!"));
    } catch (const data::DbError& e) {
        // Takes back the "Evaluating.." text, since no result will replace it.
        help2->setText(QStringLiteral(">"));
        shared_db::show_failure(QStringLiteral("Find a Free id"), e);
    }
}

// Why a value of the source row does not fit its column (empty when they all fit). Reading the types may throw.
QString Copy_NPC::misfit_of_source(const QStringList& columns, const QVariantList& values)
{
    // Starts at 1 because entry 0 is the id, which is still null here and is filled in for each
    // copy.
    for (qsizetype i = 1; i < columns.size(); ++i)
        if (const QString refused = npc_types_columns.refusal(Module1::db_conn, QStringLiteral("npc_types"),
                                                              columns[i], values[i], QStringLiteral("The NPC to copy"));
            !refused.isEmpty())
            return refused + QStringLiteral(" Nothing was copied.");
    return {};
}

// The number of copies the box asks for, read whole; false (a refusal said) when there is nothing to copy.
bool Copy_NPC::copies_wanted(double& copies) const
{
    // An empty box and a zero end the run without a message; text that is not a whole number gets
    // one.
    if (copy_num->text().isEmpty())
        return false;
    if (const QString refused = text::typed_number(QStringLiteral("The box How Many Copies"), copy_num->text(), true,
                                                   copies);
        !refused.isEmpty()) {
        ui::msg_box(refused + QStringLiteral(" Nothing was copied."));
        return false;
    }
    return copies != 0;
}

void Copy_NPC::GO_Click()
{
    // The main window must be loaded already, because forms::get would create one that is not, and
    // a new window has no selected row to copy.
    if (src_id->text() == kNone || !forms::loaded<NPC_EDIT>())
        return;
    NPC_EDIT* main = forms::get<NPC_EDIT>();
    qv::IGrid& g = *main->NPCGRID;
    const int source = g.CurRow();
    if (source < 1)
        return;
    double copies = 0;
    if (!copies_wanted(copies))
        return;
    // A refill of the list can leave another NPC in the current row: copy only the NPC that src_id names.
    if (g.CellText(source, 1) != src_id->text()) {
        ui::msg_box(QStringLiteral("The NPC selected in the list is not NPC %1: select the NPC to copy in the list "
                                   "again. Nothing was copied.")
                        .arg(src_id->text()));
        return;
    }
    QString problem;
    const auto range = npc_ids::parse_range_text(r1->text(), problem);
    if (!range) {
        ui::msg_box(problem);
        return;
    }
    npc_ids::store_shared_range(*range);
    // With bots off, the grid's last column is left out of the INSERT, though add_grid_copy still
    // copies its cell.
    const int last = Module1::bots_enabled ? g.ColCount() : g.ColCount() - 1;
    // Both lists run in parallel, with the id at index 0 and the grid's columns from 2 on after
    // it.
    QStringList columns{QStringLiteral("id")};
    QVariantList values{QVariant()};
    if (!read_source(g, source, last, columns, values))
        return;
    // Columns id, a and b give (`id`,`a`,`b`) VALUES (?,?,?). The text serves the whole run; only
    // values[0] changes from copy to copy.
    const QString insert = QStringLiteral("INSERT INTO npc_types (%1) VALUES (%2)")
                               .arg(u'`' + columns.join(QStringLiteral("`,`")) + u'`',
                                    QStringList(columns.size(), QStringLiteral("?")).join(u','));
    const QString before = help->text();
    // False only for a negative count, as copies_wanted has turned zero away: no connection is
    // opened here and the loop does not run.
    const bool copying = copies >= 1;
    ui::Working busy(this);
    if (copying && !shared_db::reopen())
        return;
    try {
        const QString refused = copying ? misfit_of_source(columns, values) : QString();
        if (!refused.isEmpty()) {
            // Closed before the message, so that no connection stays open behind it.
            Module1::db_conn->Close();
            ui::msg_box(refused);
            return;
        }
    } catch (const data::DbError& e) {
        Module1::db_conn->Close();
        shared_db::show_failure(QStringLiteral("NPC copy"), e);
        return;
    }
    QList<qint64> free;  // the next free ids of the range, searched for the copies still to make
    // In the handlers below, made is the number of copies already finished: a failure on the third
    // copy finds it at 2.
    for (int made = 0; made + 1 <= copies; ++made) {
        help->setText(QStringLiteral("WORKING..."));
        // The loop does not return to the event loop between copies, so the new text is painted at
        // once.
        help->repaint();
        try {
            // The first callable hands out the next candidate id, the second tries the INSERT with
            // it. No id in the result means that the range has none left.
            const auto id = free_ids::make_with_free_id(
                [&]() -> std::optional<qint64> {
                    if (free.isEmpty())
                        free = smallest_free_ids(Module1::db_conn, id_kinds::npc, int(std::min(copies - made, 1e6)),
                                                 range->start, range->end);
                    if (free.isEmpty())
                        return std::nullopt;
                    return free.takeFirst();
                },
                [&](qint64 id) {
                    values[0] = id;
                    try {
                        Module1::db_conn->Execute(insert, values);
                    } catch (const data::DbError&) {
                        free.clear();  // another session may have taken more of them: search again
                        // Passed on so that make_with_free_id learns that this id was not used.
                        throw;
                    }
                });
            if (!id) {
                help->setText(QStringLiteral("BAD/USED ID"));
                Module1::db_conn->Close();
                return;
            }
            // Added only after the INSERT went through, so the grid shows no copy that was
            // refused. Each copy goes directly below the source, pushing earlier ones down: ids 5,
            // 6, 7 end up listed as 7, 6, 5, and the source's row number stays valid.
            add_grid_copy(g, source, qint32(*id));
        } catch (const free_ids::Taken& t) {
            help->setText(before);
            Module1::db_conn->Close();
            if (made > 0)
                main->show_npc_count();
            ui::msg_box(shared_db::id_taken_text(QStringLiteral("NPC copy"), QStringLiteral("NPC"), t.id,
                                                 copies_kept(made), QStringLiteral("Copy again")));
            return;
        } catch (const data::DbError& e) {
            // The refused copy left no row; copies made before it stay.
            help->setText(before);
            Module1::db_conn->Close();
            if (made > 0)
                main->show_npc_count();
            ui::msg_box(
                shared_db::failure_text(QStringLiteral("NPC copy"), e, copies_kept(made), QStringLiteral("Copy again")));
            return;
        }
    }
    if (copying)
        Module1::db_conn->Close();
    help->setText(QStringLiteral("DONE!"));
    main->show_npc_count();
}
