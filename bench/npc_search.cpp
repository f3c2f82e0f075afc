// npc_search: times the main window's search for "%" (every NPC) against the mariadb client fetching the same
// rows, and reports the grid's memory and the process RSS.
// Usage: npc_search HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set)
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"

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

// The client fetching the rows of the name search for "%", its output thrown away. With `compress` it uses
// the compressed protocol, as the editor's connection string makes the driver do.
double client_ms(const Settings& s, bool compress)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    QStringList args{"--no-defaults", "--batch", "--skip-column-names", "--host=" + s.host, "--user=" + s.user,
                     "--password=" + s.password, s.database};
    if (compress)
        args << "--compress";
    p.start("mariadb", args << "-e" <<
                        "SELECT * FROM npc_types WHERE name LIKE '%%%' OR lastname LIKE '%%%' ORDER BY npc_types.level");
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "mariadb: %s\n", p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

// The data layer alone fetching the same rows.
double data_layer_ms()
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    QElapsedTimer t;
    t.start();
    Module1::db_rs->Open("SELECT * FROM npc_types WHERE name LIKE ? OR lastname LIKE ? ORDER BY npc_types.level",
                         Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {"%%%", "%%%"});
    const double ms = t.nsecsElapsed() / 1e6;
    Module1::db_rs->Close();
    return ms;
}

double editor_ms(NPC_EDIT* w)
{
    w->npc_txt->setText("%");
    w->zone_text->setText("ALL");
    QElapsedTimer t;
    t.start();
    w->search_Click();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST USER PASSWORD DATABASE [RUNS]\n", argv[0]);
        return 2;
    }
    const Settings s{argv[1], argv[2], argv[3], argv[4]};
    const int runs = argc > 5 ? std::max(1, atoi(argv[5])) : 3;
    QTemporaryDir dir;
    // The main window loads its reference tables from resources/ when it opens.
    if (!make_bench_workdir(dir, s))
        return 2;
    QDir::setCurrent(dir.path());
    ui::script::begin();  // no dialog waits for an answer
    Module1::read_db_ini();
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->show();

    double best_editor = 1e18, best_client = 1e18, best_compressed = 1e18, best_fetch = 1e18;
    for (int i = 0; i < runs; ++i) {
        best_client = std::min(best_client, client_ms(s, false));
        best_compressed = std::min(best_compressed, client_ms(s, true));
        best_fetch = std::min(best_fetch, data_layer_ms());
        best_editor = std::min(best_editor, editor_ms(w));
    }
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    std::printf("rows %d\n", w->NPCGRID->RowCount());
    std::printf("mariadb client  %.0f ms (best of %d)\n", best_client, runs);
    std::printf("  compressed    %.0f ms (best of %d; the protocol the editor's connection uses)\n", best_compressed,
                runs);
    std::printf("data layer      %.0f ms (best of %d; fetch alone)\n", best_fetch, runs);
    std::printf("editor search   %.0f ms (best of %d)\n", best_editor, runs);
    std::printf("ratio           %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                best_editor / best_compressed);
    std::printf("                %.2f to the client without compression\n", best_editor / best_client);
    std::printf("grid memory     %.1f MB (limit 400)\n", w->NPCGRID->MemoryBytes() / 1048576.0);
    std::printf("process RSS     %.1f MB\n", rss_kib() / 1024.0);
    forms::unload_all();
    return 0;
}
