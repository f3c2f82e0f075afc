// zone_version: times the zone version tool copying version 0 of one zone of the large database into a new
// version and deleting that version again, against the mariadb client making and removing the same rows with
// set-based statements in one transaction (written from the tables' column lists); prints the statements sent
// and the process RSS.
// Usage: zone_version HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set)
#include "Adventure_Tool.h"
#include "ButtonEx.h"
#include "Connection.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "loot_db.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {

// Both SQL scripts and count_of put this name between single quotes without escaping, so it must
// not contain a quote.
const QString kZone = QStringLiteral("oasis");
// The two versions differ because both copies exist at the same time within a run, and count_of
// must tell them apart.
constexpr int kEditorVersion = 50, kClientVersion = 51;

// The select list copying `table`'s columns, with some replaced.
QString select_list(const QString& table, const QMap<QString, QString>& replaced)
{
    // The lookup lower-cases the column name, so keys in replaced must be lower case: "npcid"
    // matches the column npcID, while "npcID" as a key would never match. Columns without a
    // replacement are read from the alias src, which the FROM clause has to define. Replacements
    // go in as raw SQL.
    QStringList out;
    for (const QString& c : loot::column_names(table))
        out << replaced.value(c.toLower(), "src.`" + c + "`");
    return out.join(',');
}

// Walks the same column_names list as select_list, so the n-th name here lines up with the n-th
// expression there. INSERT ... SELECT pairs them by position, so the two loops must keep the same
// order.
QString column_list(const QString& table)
{
    QStringList out;
    for (const QString& c : loot::column_names(table))
        out << "`" + c + "`";
    return out.join(',');
}

// The copy of version 0 into `version`, set-based, in one transaction.
QString client_copy(int version)
{
    const QString v = QString::number(version), z = "'" + kZone + "'";
    // Three temporary tables map old ids to new ones: nm for NPCs, gm for spawn groups and pm for
    // spawn points, the last also carrying the new group. An id is the old maximum plus a row
    // number, so with a highest NPC id of 900 the third NPC copied becomes 903. The maps must
    // exist before the first INSERT, as the inserted rows join to them. An entry whose NPC has no
    // row in npc_types is missing from nm, and COALESCE keeps its old npcID. The temporary names
    // are not dropped, so the script needs a database session of its own.
    return "START TRANSACTION;"
           "SET @nb = (SELECT MAX(id) FROM npc_types); SET @gb = (SELECT MAX(id) FROM spawngroup);"
           "SET @pb = (SELECT MAX(id) + 1 FROM spawn2);"
           "CREATE TEMPORARY TABLE nm (PRIMARY KEY (old_id)) AS SELECT id AS old_id, @nb + ROW_NUMBER() OVER (ORDER BY id) AS new_id FROM "
           "(SELECT DISTINCT se.npcID AS id FROM spawnentry se JOIN npc_types n ON n.id = se.npcID JOIN spawngroup g "
           "ON g.id = se.spawngroupID JOIN spawn2 s ON s.spawngroupID = se.spawngroupID WHERE s.zone = " + z +
           " AND s.version = 0) x;"
           "CREATE TEMPORARY TABLE gm (PRIMARY KEY (old_id)) AS SELECT id AS old_id, @gb + ROW_NUMBER() OVER (ORDER BY id) AS new_id FROM "
           "(SELECT DISTINCT spawngroupID AS id FROM spawn2 WHERE zone = " + z + " AND version = 0) x;"
           "CREATE TEMPORARY TABLE pm (PRIMARY KEY (old_id)) AS SELECT s.id AS old_id, @pb + ROW_NUMBER() OVER (ORDER BY s.spawngroupID, s.id) "
           "AS new_id, gm.new_id AS new_group FROM spawn2 s JOIN gm ON gm.old_id = s.spawngroupID WHERE s.zone = " + z +
           " AND s.version = 0;"
           "INSERT INTO npc_types (" + column_list("npc_types") + ") SELECT " +
           select_list("npc_types", {{"id", "m.new_id"}, {"version", v}}) +
           " FROM npc_types src JOIN nm m ON src.id = m.old_id;"
           "INSERT INTO spawngroup (" + column_list("spawngroup") + ") SELECT " +
           select_list("spawngroup", {{"id", "m.new_id"}, {"name", "CONCAT(" + z + ", '--" + v +
                                                                  " copy_of_', src.id)"}}) +
           " FROM spawngroup src JOIN gm m ON src.id = m.old_id;"
           "INSERT INTO spawn2 (" + column_list("spawn2") + ") SELECT " +
           select_list("spawn2", {{"id", "m.new_id"}, {"spawngroupid", "m.new_group"}, {"version", v}}) +
           " FROM spawn2 src JOIN pm m ON src.id = m.old_id;"
           "INSERT INTO spawnentry (" + column_list("spawnentry") + ") SELECT " +
           select_list("spawnentry", {{"spawngroupid", "g.new_id"}, {"npcid", "COALESCE(n.new_id, src.npcID)"}}) +
           " FROM spawnentry src JOIN gm g ON src.spawngroupID = g.old_id LEFT JOIN nm n ON n.old_id = src.npcID;"
           "COMMIT;";
}

// Collects the version's groups in dg and their NPCs in dn before deleting anything, because the
// spawn2 and spawnentry rows that lead to them are removed too. NPCs are chosen through the
// entries and not by their version, so this relies on client_copy having given the version its own
// NPCs and groups.
QString client_delete(int version)
{
    const QString v = QString::number(version), z = "'" + kZone + "'";
    return "START TRANSACTION;"
           "CREATE TEMPORARY TABLE dg (PRIMARY KEY (id)) AS SELECT DISTINCT spawngroupID AS id FROM spawn2 WHERE zone = " + z +
           " AND version = " + v + ";"
           "CREATE TEMPORARY TABLE dn (PRIMARY KEY (id)) AS SELECT DISTINCT e.npcID AS id FROM spawnentry e JOIN dg ON dg.id = "
           "e.spawngroupID;"
           "DELETE n FROM npc_types n JOIN dn ON dn.id = n.id;"
           "DELETE FROM spawn2 WHERE zone = " + z + " AND version = " + v + ";"
           "DELETE e FROM spawnentry e JOIN dg ON dg.id = e.spawngroupID;"
           "DELETE g FROM spawngroup g JOIN dg ON dg.id = g.id;"
           "COMMIT;";
}

// The NPC figure counts that version number across all zones, since the query filters npc_types by
// version alone; the spawn point figure is limited to kZone. The first arg call fills both %1
// places and the second fills %2.
QString count_of(int version)
{
    return loot::scalar(QString("SELECT CONCAT((SELECT COUNT(*) FROM npc_types WHERE version = %1), ' NPCs, ', "
                                "(SELECT COUNT(*) FROM spawn2 WHERE zone = '%2' AND version = %1), ' spawn points')")
                            .arg(version)
                            .arg(kZone))
        .toString();
}

}  // namespace

// Each run goes editor copy, client copy, editor delete, client delete, so the next run starts
// with both target versions removed again. The counts are taken between the copies and the
// deletes, outside the timed parts.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchSettings s;
    int runs = 3;
    QTemporaryDir dir;
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s))
        return 2;
    // The form is filled once and reused by the runs. Text1 gets the same number as version_new,
    // so the delete step removes what the copy step made.
    Adventure_Tool* t = forms::get<Adventure_Tool>();
    t->show();
    t->zone_select->setText(kZone);
    t->version_select->setText("0");
    t->version_new->setText(QString::number(kEditorVersion));
    t->Text2->setText(kZone);
    t->Text1->setText(QString::number(kEditorVersion));

    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    // Built once before the loop, so reading the column lists is not charged to the client's time.
    const QString copy_sql = client_copy(kClientVersion), delete_sql = client_delete(kClientVersion);
    // Starting far above a real duration lets the first run replace these values through std::min.
    double editor_copy = 1e18, editor_delete = 1e18, best_client_copy = 1e18, best_client_delete = 1e18;
    long long copy_statements = 0, delete_statements = 0;
    QString copied, client_copied;
    for (int i = 0; i < runs; ++i) {
        // Emptied so that the comparison after the click sees the messages of this copy and none
        // from an earlier step.
        ui::script::shown().clear();
        long long before = data::statements_sent();
        QElapsedTimer timer;
        timer.start();
        // Emitting the signal runs directly connected slots before it returns, so the timer spans
        // their whole work.
        emit t->startx->Click();
        // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5. The time kept is the best run's,
        // while the statement count below is overwritten and ends up as the last run's.
        editor_copy = std::min(editor_copy, timer.nsecsElapsed() / 1e6);
        copy_statements = data::statements_sent() - before;
        // Success is exactly one message with this text. Anything else is printed to stderr and
        // the run carries on, so check stderr before relying on the figures.
        if (ui::script::shown() != QStringList{"Completed ok!"})
            std::fprintf(stderr, "copy: %s\n", qPrintable(ui::script::shown().join(" | ")));
        // The statement count has already been taken, so reconnecting and counting rows do not add
        // to it.
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        copied = count_of(kEditorVersion);
        best_client_copy = std::min(best_client_copy, client_script_ms(s, copy_sql.toUtf8(), true));
        client_copied = count_of(kClientVersion);

        // The delete is measured like the copy, with its own message list, statement count and
        // restarted timer.
        ui::script::shown().clear();
        before = data::statements_sent();
        timer.restart();
        emit t->del_npc->clicked();
        editor_delete = std::min(editor_delete, timer.nsecsElapsed() / 1e6);
        delete_statements = data::statements_sent() - before;
        if (ui::script::shown() != QStringList{"Completed!"})
            std::fprintf(stderr, "delete: %s\n", qPrintable(ui::script::shown().join(" | ")));
        best_client_delete = std::min(best_client_delete, client_script_ms(s, delete_sql.toUtf8(), true));
    }
    // These counts show whether the deletes worked: spawn points above 0 mean that rows remain in
    // the zone under that version.
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    std::printf("copied          editor %s; client %s\n", qPrintable(copied), qPrintable(client_copied));
    std::printf("left after      editor %s; client %s\n", qPrintable(count_of(kEditorVersion)),
                qPrintable(count_of(kClientVersion)));
    std::printf("copy            editor %.0f ms, %lld statements; client %.0f ms (best of %d)\n", editor_copy,
                copy_statements, best_client_copy, runs);
    // For example, 300 ms against 120 ms prints 2.50. The limit is printed for the reader and not
    // enforced; the exit code stays 0 when it is exceeded.
    std::printf("                ratio %.2f (limit 3.00)\n", editor_copy / best_client_copy);
    std::printf("delete          editor %.0f ms, %lld statements; client %.0f ms (best of %d)\n", editor_delete,
                delete_statements, best_client_delete, runs);
    std::printf("                ratio %.2f (limit 2.00)\n", editor_delete / best_client_delete);
    std::printf("process RSS     %.1f MB\n", rss_kib() / 1024.0);
    forms::unload_all();
    return 0;
}
