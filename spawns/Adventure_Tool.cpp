/*
 * Builds the tool's window, keeps its log and runs the report on a zone's versions. The report is
 * the first step: the copy button and the new version box start disabled and are enabled only when
 * a report has run to its end without a database error. Log lines collect in pending_ and reach
 * the text box through flush, at most every 16 ms as timed by painted_, so code that logs must end
 * with a flush. Database work goes through the shared connection and recordset of Module1, which
 * must be reopened before a version box is checked.
 */
#include "Adventure_Tool.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "loot_db.h"
#include "numbers.h"
#include "zone_version.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRule = QString(67, u'-');

// The parent widget owns the label. Text interaction is switched off, so its text cannot be
// selected or its links clicked.
QLabel* label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

}  // namespace

Adventure_Tool::Adventure_Tool(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zone & Adventure Tool"));
    zone_select = new QLineEdit(QStringLiteral("mmca"), this);
    version_select = new QLineEdit(QStringLiteral("1"), this);
    version_new = new QLineEdit(QStringLiteral("20"), this);
    // Stays disabled, like startx below, until ButtonEx2_Click has finished a report.
    version_new->setEnabled(false);
    startx = buttons::make_button(this, QStringLiteral("copy npc's"), 150);
    startx->setEnabled(false);
    ButtonEx2 = buttons::make_button(this, QStringLiteral("Identify all Version of This Zone && Check DB Integrity"), 420);
    ButtonEx1 = buttons::make_button(this, QStringLiteral("CLEAR LOG"), 100);
    out = new ui::CrLfTextBox(this);
    out->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    out->setText(QStringLiteral("LOG:"));
    Text2 = new QLineEdit(QStringLiteral("mmca"), this);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    del_npc = new QPushButton(QStringLiteral("Delete NPCs/Spawn2/Spawnentry/Spawngroup  from this ZONE and Version#"), this);
    Label1 = label(this, QStringLiteral("ZONE(shortname)"));
    Label2 = label(this, QStringLiteral("Source Version#"));
    Label3 = label(this, QStringLiteral("New Version#"));
    Label4 = label(this, QStringLiteral("BETA VERSION: PLEASE MAKE BACKUPS FIRST. "));
    Label5 = label(this, QStringLiteral("<<RUN FIRST>>"));
    Label5->setStyleSheet(QStringLiteral("color: red"));
    Label6 = label(this, QStringLiteral("DO NOT OVERWRITE EXISTING VERSION!-- USE DELETE FIRST"));

    auto* inputs = new QGridLayout;
    inputs->addWidget(Label1, 0, 0);
    inputs->addWidget(Label2, 0, 1);
    inputs->addWidget(Label3, 0, 2);
    inputs->addWidget(Label4, 0, 4, Qt::AlignRight);
    inputs->addWidget(zone_select, 1, 0);
    inputs->addWidget(version_select, 1, 1);
    inputs->addWidget(version_new, 1, 2);
    inputs->addWidget(startx, 1, 3);
    inputs->addWidget(Label6, 2, 3, 1, 2);
    auto* report = new QHBoxLayout;
    report->addWidget(Label5);
    report->addStretch(1);
    auto* report_row = new QHBoxLayout;
    report_row->addWidget(ButtonEx2);
    report_row->addStretch(1);
    report_row->addWidget(ButtonEx1, 0, Qt::AlignBottom);
    auto* del = new QHBoxLayout;
    del->addWidget(Text2);
    del->addWidget(Text1);
    del->addWidget(del_npc);
    del->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(report);
    layout->addLayout(report_row);
    layout->addWidget(out, 1);
    layout->addLayout(del);
    resize(820, 600);

    connect(ButtonEx1, &ButtonEx::Click, this, &Adventure_Tool::ButtonEx1_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &Adventure_Tool::ButtonEx2_Click);
    connect(startx, &ButtonEx::Click, this, &Adventure_Tool::startx_Click);
    connect(del_npc, &QPushButton::clicked, this, &Adventure_Tool::del_npc_Click);
    // Shown each time the window is constructed, after the layout and the connections are in
    // place.
    ui::msg_box(QStringLiteral("This tool can also be used for making backups of NORMAL zones when version #=0"));
}

Adventure_Tool::~Adventure_Tool() = default;

void Adventure_Tool::ButtonEx1_Click() { out->setText(QString()); }

// Lines still pending from an earlier run are dropped. Invalidating the timer makes the first log
// line of the new run paint at once instead of waiting for the 16 ms to pass.
void Adventure_Tool::start_log()
{
    out->setText(QString());
    pending_.clear();
    painted_.invalidate();
}

void Adventure_Tool::log(const QString& line)
{
    pending_ += line + kCrLf;
    // A line that arrives sooner than 16 ms after the last paint waits in pending_ until a later
    // log, caption or flush call. Lines logged at 0, 5 and 20 ms give two paints: the first alone,
    // then the other two together.
    if (!painted_.isValid() || painted_.elapsed() >= 16)
        flush();
}

void Adventure_Tool::caption(const QString& text, bool now)
{
    // Unlike a log line, a caption that comes too early is dropped, not kept for later. Pass `now`
    // for a text that must appear, such as the last one of a loop.
    if (now || !painted_.isValid() || painted_.elapsed() >= 16) {
        startx->setCaption(text);
        flush();
    }
}

void Adventure_Tool::flush()
{
    out->append_text(pending_);
    pending_.clear();
    // The work runs inside a click handler, so the event loop cannot paint in the meantime;
    // repaint() draws at once, where update() would only queue a paint.
    out->repaint();
    startx->Refresh();
    painted_.restart();
}

// Returns false after showing its own message, so the caller just returns. `version` is set only
// when the text is a number and the version column of every listed table can hold it.
bool Adventure_Tool::read_version_box(QLineEdit* box, const QString& name, const QStringList& tables,
                                      qint64& version)
{
    double typed = 0;
    const QString problem = text::typed_number(QStringLiteral("The box ") + name, box->text(), true, typed);
    if (!problem.isEmpty()) {
        ui::msg_box(problem + QStringLiteral(" Nothing was read or written."));
        return false;
    }
    try {
        for (const QString& table : tables) {
            // The column types come from the server through types_, which is why this can throw
            // and why the connection has to be open already.
            const QString refusal = types_.refusal(Module1::db_conn, table, QStringLiteral("version"), typed,
                                                   QStringLiteral("\"%1\" (%2)").arg(name, table));
            if (!refusal.isEmpty()) {
                ui::msg_box(refusal + QStringLiteral(" Nothing was read or written."));
                return false;
            }
        }
        version = qint64(typed);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("The version check"), e);
        return false;
    }
    return true;
}

void Adventure_Tool::ButtonEx2_Click()
{
    if (!shared_db::reopen())
        return;
    qint64 v = 0;
    if (!read_version_box(version_select, QStringLiteral("Source Version#"), {QStringLiteral("spawn2")}, v))
        return;
    const QString z = zone_select->text();
    start_log();
    // One shared recordset serves the three queries in turn, so each result is read to its end
    // into a local container and closed before the next Open.
    auto& rs = *Module1::db_rs;
    try {
        log(QStringLiteral("Showing ALL VERSIONS from Zone:") + z);
        // Versions with their spawn point counts, and the NPC count of each version.
        QMap<qint64, qint64> points, npcs;
        rs.Open(QStringLiteral("SELECT version, COUNT(*) FROM spawn2 WHERE zone = ? GROUP BY version ORDER BY version"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {z});
        for (; !rs.Eof(); rs.MoveNext())
            points.insert(rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong());
        rs.Close();
        // COUNT(DISTINCT) counts an NPC once per version, even if it is in several groups. The
        // inner joins leave out members whose NPC row or group row is missing.
        rs.Open(QStringLiteral("SELECT spawn2.version, COUNT(DISTINCT spawnentry.npcID) FROM spawnentry "
                               "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                               "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                               "JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID "
                               "WHERE spawn2.zone = ? GROUP BY spawn2.version"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {z});
        for (; !rs.Eof(); rs.MoveNext())
            npcs.insert(rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong());
        rs.Close();
        // Versions are taken from the spawn points. One that has points but no NPC found by the
        // joins has no entry in npcs, and value() then gives 0.
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            log(QStringLiteral("Version -- %1 exists with %2 NPC'S ").arg(it.key()).arg(npcs.value(it.key())));
        log(QString());
        log(QStringLiteral("Next, How Many Spawngroups (SPAWN2--ref, duplicates exist) Exists PER Version?"));
        log(QStringLiteral("Version# -- SpawnGroup Count"));
        // The number printed is the count of spawn2 rows, so two spawn points that share a group
        // count twice.
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            log(QStringLiteral("%1\t%2").arg(it.key()).arg(it.value()));
        log(QString());
        log(QStringLiteral("DETAILS of ZONE:") + z + QStringLiteral("  -- VERSION:") + QString::number(v));

        // The group list with, for each group, whether its group row and members exist.
        struct Check {
            qint64 id;
            bool group;
            bool members;
        };
        QList<Check> checks;
        // The inner SELECT DISTINCT reduces the version's spawn points to one row per group id,
        // and each EXISTS yields 1 or 0. A group 12 with a group row but no members comes back as
        // 12, 1, 0: it is logged as OK for Spawngroup and MISSING! for Spawnentry, and pass
        // becomes false.
        rs.Open(QStringLiteral("SELECT g.id, EXISTS (SELECT 1 FROM spawngroup WHERE spawngroup.id = g.id), "
                               "EXISTS (SELECT 1 FROM spawnentry WHERE spawnentry.spawngroupID = g.id) FROM "
                               "(SELECT DISTINCT spawn2.spawngroupID AS id FROM spawn2 WHERE spawn2.zone = ? AND "
                               "spawn2.version = ?) g ORDER BY g.id"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {z, v});
        for (; !rs.Eof(); rs.MoveNext())
            checks << Check{rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong() != 0, rs.Fields(2).toLongLong() != 0};
        rs.Close();
        bool pass = true;
        // Without this case an empty version would pass, since the loop below would find nothing
        // missing.
        if (checks.isEmpty()) {
            log(QStringLiteral("No Spawngroups for this ZONE and Version# --You cannot use this tool"));
            log(QString());
            log(QStringLiteral("ERROR -- There are NO SPAWNGROUPS -- Probably an empty zone?"));
            pass = false;
        }
        log(kRule);
        log(QStringLiteral("Next, Showing Link Integrity for Spawngroups in Spawngroup and Spawnentry"));
        log(QStringLiteral("Anytime you see MISSING! anywhere means a spawngroup is missing for that table"));
        log(QStringLiteral("Ultimately the ideal scenerio is to see all OK"));
        log(QStringLiteral("Tool will not work right when missing links exist!"));
        log(kRule);
        const QString ok = QStringLiteral(" OK "), missing = QStringLiteral("MISSING!");
        for (const Check& c : checks) {
            log(QStringLiteral("Spawn2 Spawngroup ok:%1\t -- Spawngroup:%2\t Spawnentry:%3")
                    .arg(c.id)
                    .arg(c.group ? ok : missing, c.members ? ok : missing));
            pass = pass && c.group && c.members;
        }
        log(kRule);
        log(pass ? QStringLiteral("It Appears With this [ZONE and Version#], the tool should work fine")
                 : QStringLiteral("It Appears With this [ZONE and Version#], the tool will FAIL!"));
        log(QStringLiteral("End of Report"));
        // The last lines may still be waiting for their 16 ms, and no later log call would bring
        // them out.
        flush();
    } catch (const data::DbError& e) {
        // Shows the lines gathered so far before the failure message. The return below then leaves
        // the copy button and the new version box as they were.
        flush();
        shared_db::show_failure(QStringLiteral("The report"), e);
        return;
    }
    // Reached whether the links were complete or not: the verdict in the log informs the user but
    // does not block the copy.
    startx->setEnabled(true);
    version_new->setEnabled(true);
}
