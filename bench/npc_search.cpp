// npc_search: times the main window's search for "%" (every NPC) and the level search for levels 1 to 75 against
// the mariadb client fetching the same rows, and reports the grid's memory and the process RSS.
// Usage: npc_search HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set)
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "npc_level_search.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {


using Settings = BenchSettings;

// A pattern of nothing but percent signs matches any name, even an empty one, and a NULL lastname
// drops no row because the name already matches. The text goes to the client as it stands, not
// through printf, so the signs are not halved.
const char* kNameQuery =
    "SELECT * FROM npc_types WHERE name LIKE '%%%' OR lastname LIKE '%%%' ORDER BY npc_types.level";
// BETWEEN includes both ends, so levels 1 and 75 are fetched too.
const char* kLevelQuery = "SELECT * FROM npc_types WHERE level BETWEEN 1 AND 75";

// The client fetching the rows of a query, its output thrown away. With `compress` it uses the compressed
// protocol, as the editor's connection string makes the driver do.
double client_ms(const Settings& s, const char* query, bool compress)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    // Starting the process and connecting are inside the measured time, as the clock runs from
    // here.
    t.start();
    QStringList args{"--no-defaults", "--batch", "--skip-column-names", "--host=" + s.host, "--user=" + s.user,
                     "--password=" + s.password, s.database};
    if (compress)
        args << "--compress";
    // The query is a single argument and no shell is involved, so its quotes and percent signs
    // reach the client unchanged.
    p.start("mariadb", args << "-e" << query);
    // -1 turns off Qt's default limit of 30 seconds, which a large fetch could exceed.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "mariadb: %s\n", p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

// The data layer alone fetching the same rows.
double data_layer_ms()
{
    // The connection is opened before the clock starts, so this figure leaves out connecting,
    // which the client's figures include.
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    QElapsedTimer t;
    t.start();
    Module1::db_rs->Open("SELECT * FROM npc_types WHERE name LIKE ? OR lastname LIKE ? ORDER BY npc_types.level",
                         Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {"%%%", "%%%"});
    const double ms = t.nsecsElapsed() / 1e6;
    // Closes the recordset it shares with the rest of the program, after the time has been taken.
    Module1::db_rs->Close();
    return ms;
}

double editor_ms(NPC_EDIT* w)
{
    // The fields are filled before the clock starts, so just the search and what it does to the
    // form are timed.
    w->npc_txt->setText("%");
    w->zone_text->setText("ALL");
    QElapsedTimer t;
    t.start();
    w->search_Click();
    return t.nsecsElapsed() / 1e6;
}

double level_search_ms()
{
    npc_level_search* search = forms::get<npc_level_search>();
    // The two boxes are the lower and upper level, matching the BETWEEN of kLevelQuery.
    search->lvl[0]->setText("1");
    search->lvl[1]->setText("75");
    QElapsedTimer t;
    t.start();
    search->find_Click();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchSettings s;
    int runs = 0;
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s))
        return 2;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->show();

    double best_editor = 1e18, best_client = 1e18, best_compressed = 1e18, best_fetch = 1e18;
    double best_level = 1e18, best_level_client = 1e18;
    int level_rows = 0;
    for (int i = 0; i < runs; ++i) {
        best_client = std::min(best_client, client_ms(s, kNameQuery, false));
        best_compressed = std::min(best_compressed, client_ms(s, kNameQuery, true));
        best_fetch = std::min(best_fetch, data_layer_ms());
        best_level_client = std::min(best_level_client, client_ms(s, kLevelQuery, true));
        best_level = std::min(best_level, level_search_ms());
        // The level search puts its rows into the main window's grid, so they have to be counted
        // here, before the name search below fills the same grid again.
        level_rows = w->NPCGRID->RowCount();
        best_editor = std::min(best_editor, editor_ms(w));
    }
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    // The name search comes last in the loop, so the grid still holds its rows here and for the
    // memory figure further down.
    std::printf("rows %d\n", w->NPCGRID->RowCount());
    std::printf("mariadb client  %.0f ms (best of %d)\n", best_client, runs);
    std::printf("  compressed    %.0f ms (best of %d; the protocol the editor's connection uses)\n", best_compressed,
                runs);
    // The editor's time less this one is roughly what the form adds to the bare fetch, mainly
    // filling the grid.
    std::printf("data layer      %.0f ms (best of %d; fetch alone)\n", best_fetch, runs);
    std::printf("editor search   %.0f ms (best of %d)\n", best_editor, runs);
    // The compressed client is the measure here: 250 ms against 200 ms prints 1.25, exactly the
    // limit. Going over it does not change the exit code.
    std::printf("ratio           %.2f to the client on the same (compressed) protocol (limit 1.25)\n",
                best_editor / best_compressed);
    std::printf("                %.2f to the client without compression\n", best_editor / best_client);
    std::printf("level search 1 to 75: %d rows\n", level_rows);
    std::printf("  mariadb client %.0f ms (best of %d; compressed)\n", best_level_client, runs);
    std::printf("  editor         %.0f ms (best of %d)\n", best_level, runs);
    std::printf("  ratio          %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                best_level / best_level_client);
    // Bytes divided by 1048576 give MB, and the KiB of the next figure are divided by 1024 for the
    // same unit. Both are read before the forms are unloaded, while the grid is still full.
    std::printf("grid memory     %.1f MB (limit 90.4, the size before the fill read from the fetch)\n",
                w->NPCGRID->MemoryBytes() / 1048576.0);
    std::printf("process RSS     %.1f MB\n", rss_kib() / 1024.0);
    forms::unload_all();
    return 0;
}
