// spell_finder: times the spell finder's search with an empty word (every spell of spells_new) against the
// mariadb client fetching the same rows with the same query on the same compressed protocol, in the same run.
// Usage: spell_finder HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "ButtonEx.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "spell_finder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"

namespace {

double client_ms(const BenchSettings& s)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start("mariadb", {"--no-defaults", "--batch", "--host=" + s.host, "--user=" + s.user,
                        "--password=" + s.password, "--compress", s.database, "-e",
                        "SELECT id, name FROM spells_new WHERE name LIKE '%%'"});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}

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
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST USER PASSWORD DATABASE [RUNS]\n", argv[0]);
        return 2;
    }
    const BenchSettings s{argv[1], argv[2], argv[3], argv[4]};
    const int runs = argc > 5 ? std::max(1, atoi(argv[5])) : 3;
    QTemporaryDir dir;
    if (!make_bench_workdir(dir, s))
        return 2;
    QDir::setCurrent(dir.path());
    ui::script::begin();
    Module1::read_db_ini();
    spell_finder* f = forms::get<spell_finder>();
    double best_finder = 1e300, best_client = 1e300;
    for (int r = 0; r < runs; ++r) {
        best_client = std::min(best_client, client_ms(s));
        best_finder = std::min(best_finder, finder_ms(f));
    }
    std::printf("spell finder, empty word: %d spells\n", f->splist->RowCount());
    std::printf("  editor  %8.1f ms\n  client  %8.1f ms\n  ratio   %8.2f (target <= 2)\n", best_finder, best_client,
                best_finder / best_client);
    forms::unload_all();
    return 0;
}
