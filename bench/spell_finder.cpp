// spell_finder: times the spell finder's search with an empty word (every spell of spells_new) against the
// mariadb client fetching the same rows with the same query on the same compressed protocol, in the same run.
// Usage: spell_finder HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "ButtonEx.h"
#include "Forms.h"
#include "spell_finder.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"

namespace {

double finder_ms(spell_finder* f)
{
    f->Text1->clear();
    QElapsedTimer t;
    t.start();
    emit f->Command1->Click();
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
    spell_finder* f = forms::get<spell_finder>();
    const QByteArray query = "SELECT id, name FROM spells_new WHERE name LIKE '%%';\n";
    double best_finder = 1e300, best_client = 1e300;
    for (int r = 0; r < runs; ++r) {
        best_client = std::min(best_client, client_script_ms(s, query, true));
        best_finder = std::min(best_finder, finder_ms(f));
    }
    std::printf("spell finder, empty word: %d spells\n", f->splist->RowCount());
    std::printf("  editor  %8.1f ms\n  client  %8.1f ms\n  ratio   %8.2f (target <= 2)\n", best_finder, best_client,
                best_finder / best_client);
    forms::unload_all();
    return 0;
}
