/*
 * Searches npc_types and fills the NPC grid with the result. A click goes one of three ways: text
 * that starts with a digit is looked up as an id, a zone other than ALL lists that zone, and
 * otherwise the name is matched by pattern. Id and name rows stream from the fetch into the grid,
 * while a zone takes two statements, a list of ids and then the full records matched to it. These
 * paths share db_conn, db_rs, record_count and the grid, and need the connection opened first, as
 * search_Click does.
 */
#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "LabelProgress.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NpcRowFill.h"
#include "numbers.h"

#include <QHash>

#include <optional>

using Module1::db_conn;
using Module1::db_rs;
using Module1::record_count;
using Module1::write_log;

namespace {

const QString kIdStatement = QStringLiteral("SELECT * FROM npc_types WHERE id = ?");
const QString kNameStatement =
    QStringLiteral("SELECT * FROM npc_types WHERE name LIKE ? OR lastname LIKE ? ORDER BY npc_types.level");

// Joins that place an NPC in a zone; the zone is the first parameter.
const QString kZoneJoins = QStringLiteral(
    " FROM spawnentry"
    " JOIN npc_types ON spawnentry.npcID = npc_types.id"
    " JOIN spawngroup ON spawnentry.spawngroupID = spawngroup.id"
    " JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID"
    " WHERE spawn2.zone = ?");
// Goes after kZoneJoins, so its two parameters, the same pattern twice, follow the zone in the
// list.
const QString kNameFilter = QStringLiteral(" AND (npc_types.name LIKE ? OR npc_types.lastname LIKE ?)");

QString zone_list_statement(bool name_filter)
{
    // An NPC reached through several spawn groups or spawn points joins to several rows; DISTINCT
    // folds them so that it takes one grid row.
    return QStringLiteral("SELECT DISTINCT spawnentry.npcID, npc_types.name, spawn2.zone") + kZoneJoins +
           (name_filter ? kNameFilter : QString()) + QStringLiteral(" ORDER BY spawnentry.npcID");
}

// Every column of the NPCs of the zone list, in one statement.
QString zone_npcs_statement(bool name_filter)
{
    // Takes the same parameters in the same order as zone_list_statement, so one list serves both.
    // IN gives each NPC once however often the joins repeat its id.
    return QStringLiteral("SELECT npc_types.* FROM npc_types WHERE npc_types.id IN (SELECT spawnentry.npcID") +
           kZoneJoins + (name_filter ? kNameFilter : QString()) + QStringLiteral(") ORDER BY npc_types.id");
}

// The statement as run, with its parameters, for the log.
QString logged_statement(const QString& sql, const QVariantList& params)
{
    // The quotes are for reading the log only; the statement itself runs with bound parameters. A
    // name search for rat ends in ['%rat%', '%rat%'].
    QStringList values;
    for (const QVariant& v : params)
        values << "'" + v.toString() + "'";
    return sql + " [" + values.join(", ") + "]";
}

// Case does not matter, but an empty text is not ALL, which is why run_search writes ALL into
// empty boxes before it tests them.
bool is_all(const QString& text) { return text.toUpper() == QLatin1String("ALL"); }

void ensure_result_set()
{
    if (!db_rs)
        db_rs = std::make_shared<data::Recordset>();
}

// Shows "i/n" in a label, painted at most at screen rate.
class Progress {
public:
    Progress(QLabel* label, int total) : paint_(label), total_(QString::number(total)) {}
    void show(int i)
    {
        // The text is built only when a paint is due, so a long fill does not format a string for
        // every row.
        if (paint_.due())
            paint_.show(QString::number(i) + "/" + total_);
    }

private:
    LabelProgress paint_;
    QString total_;
};

}  // namespace

// To be called once: Qt keeps duplicate connections, so a second call would run each handler twice
// per click.
void NPC_EDIT::setup_search()
{
    connect(search, &ButtonEx::Click, this, &NPC_EDIT::search_Click);
    connect(NPCGRID, &qv::IGrid::CellEditRequested, this, &NPC_EDIT::NPCGRID_CellEditRequested);
    connect(NPCGRID, &qv::IGrid::CellEditCommitting, this, &NPC_EDIT::NPCGRID_CellEditCommitting);
    connect(NPCGRID, &qv::IGrid::CellEditCommitted, this, &NPC_EDIT::NPCGRID_CellEditCommitted);
    connect(NPCGRID, &qv::IGrid::CellMouseEvent, this, &NPC_EDIT::NPCGRID_CellMouseEvent);
    connect(NPCGRID, &qv::IGrid::GridKeyEvent, this, &NPC_EDIT::NPCGRID_GridKeyEvent);
    connect(ButtonEx1, &ButtonEx::Click, this, &NPC_EDIT::ButtonEx1_Click);
    if (class_listx) {
        connect(class_listx, &QAction::triggered, this, &NPC_EDIT::class_listx_Click);
        class_listx->setEnabled(true);
    }
}

void NPC_EDIT::search_Click()
{
    // Written back to the box because the search paths read the box again and must see the trimmed
    // text.
    npc_txt->setText(npc_txt->text().trimmed());
    write_log(QStringLiteral("User pressed SEARCH"));
    NPCGRID->Clear();
    push_search_reset_to_copier();
    Module1::open_db_connection(db_rs, db_conn);
    // Reports failures of the id and name searches. The zone search catches its own, so one
    // failure gives one message.
    try {
        run_search();
    } catch (const data::DbError& e) {
        report_db_failure(e.message());
    }
}

// Steps after the connection: id, name or zone search.
void NPC_EDIT::run_search()
{
    const QString search_text = npc_txt->text();
    ensure_result_set();
    // Only the first character decides: 12 and 12abc both go to the id statement, and a name that
    // starts with a digit is never matched by pattern. The zone plays no part here, so its box is
    // emptied.
    if (!search_text.isEmpty() && search_text.at(0) >= QLatin1Char('0') && search_text.at(0) <= QLatin1Char('9')) {
        zone_text->setText(QString());
        const QVariantList params{search_text};
        write_log(QStringLiteral("User pressed SEARCH criteria:") + logged_statement(kIdStatement, params));
        stream_search_result(kIdStatement, params);
        return;
    }
    if (zone_text->text().isEmpty())
        zone_text->setText(QStringLiteral("ALL"));
    if (search_text.isEmpty())
        npc_txt->setText(QStringLiteral("ALL"));
    // Without a name or a zone to narrow it, the search would fetch the whole table, so it stops
    // before any statement runs.
    if (is_all(npc_txt->text()) && is_all(zone_text->text())) {
        ui::msg_box(QStringLiteral("This Query Returns Too Many Results - Refine Query"));
        return;
    }
    // From here at least one box is not ALL. A zone wins over the name, which then only filters
    // the zone's list; rat with zone ALL falls through to the pattern %rat%.
    if (!is_all(zone_text->text())) {
        find_all_npcs_in_zone();
        return;
    }
    empty_loot_panel();
    const QString pattern = "%" + npc_txt->text() + "%";
    const QVariantList params{pattern, pattern};
    write_log(QStringLiteral("User pressed SEARCH criteria:") + logged_statement(kNameStatement, params));
    stream_search_result(kNameStatement, params);
}

// The id or name search: the rows go from the fetch straight into the grid, block by block. A value too long
// for the fetch's buffers makes it read the result again through the shared result set.
void NPC_EDIT::stream_search_result(const QString& sql, const QVariantList& params)
{
    // These wait for the first callback, because the field names and the expected count are known
    // only then.
    std::optional<NpcRowFill> fill;
    std::optional<Progress> progress;
    std::optional<qv::RedrawOff> redraw_off;
    bool populating = false;
    // Called from several places, but the flag lets the log line out once per search.
    const auto start_populating = [&] {
        if (!populating)
            write_log(QStringLiteral("Polulating GRID -started"));
        populating = true;
    };
    int row = 0;
    bool whole = false;
    try {
        whole = data::stream_rows(
            db_conn, sql, params,
            [&](const QStringList& names, long long expected) {
                write_log(QStringLiteral("Connection made and returned Results ok"));
                redraw_off.emplace(NPCGRID);
                // A count of 0 leaves the start line to the first block, if one comes. A negative
                // count is treated as unknown: the grid is not sized ahead and grows as rows
                // arrive.
                if (expected != 0)
                    start_populating();
                if (expected > 0)
                    NPCGRID->setRowCount(int(expected));
                fill.emplace(names, *NPCGRID);
                progress.emplace(help, int(std::max<long long>(expected, 0)));
                // Tells the fetch which fields have a grid column.
                return fill->used_fields(int(names.size()));
            },
            [&](const data::RowBlock& block) {
                start_populating();
                for (int r = 0; r < block.rows(); ++r) {
                    // row counts on across blocks while r restarts in each. With 100 rows
                    // expected, the 101st makes the grid grow by one.
                    if (++row > NPCGRID->RowCount())
                        NPCGRID->setRowCount(row);
                    progress->show(row);
                    fill->fill(block, r, row);
                }
            });
    } catch (const data::DbError&) {
        redraw_off.reset();
        NPCGRID->Clear();  // no half-filled list
        throw;
    }
    // The second read starts at grid row 1 again, so rows already streamed are cleared. The redraw
    // guard is released first, as fill_grid_from_result holds its own.
    if (!whole) {
        start_populating();
        redraw_off.reset();
        NPCGRID->Clear();
        db_rs->Open(sql, db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
        show_search_result();
        return;
    }
    // Fewer rows may arrive than expected: with 10 announced and 8 delivered, the last two would
    // stay as blank rows.
    if (row < NPCGRID->RowCount())
        NPCGRID->setRowCount(row);
    // Painting resumes before a message box can open.
    redraw_off.reset();
    record_count = row;
    if (row == 0) {
        ui::msg_box(QStringLiteral("No NPC Match This Search"));
        return;
    }
    show_npc_count();
    write_log(QStringLiteral("Polulating GRID -Completed OK"));
    help->setText(QString());
}

// The id or name search's result into the grid.
// After the log lines of the stream, which got as far as the rows.
void NPC_EDIT::show_search_result()
{
    record_count = db_rs->RecordCount();
    if (record_count == 0) {
        ui::msg_box(QStringLiteral("No NPC Match This Search"));
        return;
    }
    fill_grid_from_result();
    write_log(QStringLiteral("Polulating GRID -Completed OK"));
    db_rs->Close();
    help->setText(QString());
}

void NPC_EDIT::fill_grid_from_result()
{
    const int count = db_rs->RecordCount();
    qv::RedrawOff redraw_off(NPCGRID);
    NPCGRID->setRowCount(count);
    if (count > 0)
        db_rs->MoveFirst();
    // Columns are matched once for the whole loop. fill reads the record the result set stands on,
    // so MoveNext has to come after it.
    const NpcRowFill fill(*db_rs, *NPCGRID);
    Progress progress(help, count);
    for (int i = 1; i <= count; ++i) {
        progress.show(i);
        fill.fill(i);
        db_rs->MoveNext();
    }
    show_npc_count();
}

// Handles its own database errors and does not pass them on, so a caller needs no try block, only
// an open connection.
void NPC_EDIT::find_all_npcs_in_zone()
{
    try {
        ensure_result_set();
        list_zone_npcs();
    } catch (const data::DbError& e) {
        report_db_failure(e.message());
    }
}

void NPC_EDIT::list_zone_npcs()
{
    write_log(QStringLiteral("User pressed SEARCH all NPC in ZONE"));
    const QString search_text = npc_txt->text();
    const QString zone = zone_text->text();
    empty_loot_panel();
    // ALL in the name box means no filter. The parameters are then the zone alone, otherwise the
    // zone and the pattern twice, to match the placeholders.
    const bool name_filter = !is_all(search_text);
    QVariantList params{zone};
    if (name_filter)
        params << "%" + search_text + "%" << "%" + search_text + "%";
    const QString list_sql = zone_list_statement(name_filter);
    write_log(QStringLiteral("User pressed SEARCH-Criteria:") + logged_statement(list_sql, params));
    db_rs->Open(list_sql, db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
    write_log(QStringLiteral("User pressed SEARCH-Criteria:ok"));
    record_count = db_rs->RecordCount();
    if (record_count == 0) {
        ui::msg_box(QStringLiteral("No NPC Within This Zone"));
        db_rs->Close();
        return;
    }
    qv::RedrawOff redraw_off(NPCGRID);
    db_rs->MoveFirst();
    NPCGRID->setRowCount(record_count);
    // Column 1 is the key by which fill_rows_by_id finds each row's record, so the ids must be in
    // place before it runs.
    for (int i = 1; i <= record_count; ++i, db_rs->MoveNext())
        NPCGRID->setCellValue(i, 1, db_rs->text(0));
    // db_rs is reused for the second statement; the list lives on only as the ids in the grid.
    db_rs->Close();
    write_log(QStringLiteral("Populating GRID:Started"));
    db_rs->Open(zone_npcs_statement(name_filter), db_conn, data::CursorType::Static, data::LockType::Optimistic,
                params);
    fill_rows_by_id();
    db_rs->Close();
    write_log(QStringLiteral("Populating GRID:Done Ok"));
    help->setText(QString());
}

// Fills each listed row from the record with the id in its column 1.
void NPC_EDIT::fill_rows_by_id()
{
    // Maps an id's text to its 0-based record position, which spares a scan of the records for
    // each row. If the grid lists 5, 9, 12 and the second statement returns 5 and 12, the
    // positions are 0 and 1: row 2 finds -1 and keeps just its id, and row 3 moves to position 1.
    QHash<QString, int> position_of_id;
    for (int pos = 0; pos < db_rs->RecordCount(); ++pos) {
        db_rs->Move(pos);
        position_of_id.insert(db_rs->text(0), pos);
    }
    const NpcRowFill fill(*db_rs, *NPCGRID);
    Progress progress(help, record_count);
    for (int i = 1; i <= record_count; ++i) {
        progress.show(i);
        const int pos = position_of_id.value(NPCGRID->CellText(i, 1), -1);
        if (pos < 0)
            continue;  // the NPC went away between the two statements
        db_rs->Move(pos);
        fill.fill(i);
    }
    show_npc_count();
}

// db_rs must already stand on the record to show. The columns are matched anew on each call, so
// the loops above keep one NpcRowFill instead.
void NPC_EDIT::fill_npc_grid_row(int row)
{
    NpcRowFill(*db_rs, *NPCGRID).fill(row);
    show_npc_count();
}

void NPC_EDIT::show_npc_count()
{
    npcnum->setText(QString::number(NPCGRID->RowCount()) + QStringLiteral(" npc loaded"));
}

// The name and zone searches show no loot.
void NPC_EDIT::empty_loot_panel()
{
    lootid->Clear();
    lootstuff->Clear();
    loot_items_of = -1;
    curr_NPC->setText(QString());
    mincash->setText(QStringLiteral("0"));
    maxcash->setText(QStringLiteral("0"));
}

// A failed statement ends the action; a connection that did not open has shown its message already.
void NPC_EDIT::report_db_failure(const QString& message)
{
    if (db_conn && db_conn->is_open())
        ui::msg_box(QStringLiteral("The database refused a statement: ") + message);
}

void NPC_EDIT::push_search_reset_to_copier()
{
    // The wiring sets the copier's src_id to "0000" and its help to ">".
    emit copier_reset_pushed();
}
