// item_search: times the item finder's search for a broad name pattern, a narrow one and an id against the
// mariadb client running the same query, reports the grid's memory and the process RSS, and times the item
// stat sheet over a spell file of 40,000 lines of 200 fields.
// Usage: item_search HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set; the items table made by bench/make_large_items.py)
#include "Forms.h"
#include "Item_Search.h"
#include "Item_Stats.h"
#include "MessageBox.h"
#include "Module1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {

double finder_ms(Item_Search* f, const QString& name, const QString& id)
{
    f->item_name->setText(name);
    f->item_id->setText(id);
    QElapsedTimer t;
    t.start();
    f->search_Click();
    return t.nsecsElapsed() / 1e6;
}

// 40,000 spell lines of 200 "^"-separated fields.
bool write_spell_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray tail;
    for (int k = 3; k <= 200; ++k)
        tail += "^" + QByteArray::number(k * 3);
    for (int id = 1; id <= 40000; ++id)
        f.write(QByteArray::number(id) + "^Spell number " + QByteArray::number(id) + tail + "\r\n");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchSettings s;
    int runs = 0;
    QTemporaryDir dir;
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s) ||
        !write_spell_file(dir.filePath("resources/spells.txt")))
        return 2;
    Item_Search* f = forms::get<Item_Search>();
    f->show();

    struct Case {
        const char* label;
        QString name, id;
        QByteArray query;
    };
    const Case cases[] = {
        {"broad \"of\"", "of", "", "SELECT id, name FROM items WHERE name LIKE '%of%'"},
        {"narrow \"Wyrmfang\"", "Wyrmfang", "", "SELECT id, name FROM items WHERE name LIKE '%Wyrmfang%'"},
        {"id 50000", "", "50000", "SELECT id, name FROM items WHERE id = '50000'"},
    };
    for (const Case& c : cases) {
        double best_client = 1e18, best_compressed = 1e18, best_finder = 1e18;
        for (int i = 0; i < runs; ++i) {
            best_client = std::min(best_client, client_script_ms(s, c.query + ";\n", false));
            best_compressed = std::min(best_compressed, client_script_ms(s, c.query + ";\n", true));
            best_finder = std::min(best_finder, finder_ms(f, c.name, c.id));
        }
        std::printf("%-20s rows %6d  finder %6.0f ms  client %6.0f ms  compressed %6.0f ms  ratio %.2f (limit 2.00)\n",
                    c.label, f->itemgrid->RowCount(), best_finder, best_client, best_compressed,
                    best_finder / best_compressed);
        if (c.id.isEmpty() && c.name == "of") {
            std::printf("grid memory          %.1f MB for %d rows (%.1f MB per 100,000 rows; limit 32)\n",
                        f->itemgrid->MemoryBytes() / 1048576.0, f->itemgrid->RowCount(),
                        f->itemgrid->MemoryBytes() / 1048576.0 * 100000.0 / std::max(1, f->itemgrid->RowCount()));
            std::printf("process RSS          %.1f MB\n", rss_kib() / 1024.0);
        }
    }

    Item_Stats* sheet = forms::get<Item_Stats>();
    const int calls = 20;
    double total = 0, worst = 0;
    for (int i = 0; i < calls; ++i) {
        qint16 kind = 0;
        QElapsedTimer t;
        t.start();
        sheet->show_stats(1, kind);
        const double ms = t.nsecsElapsed() / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("show_stats           %.1f ms average, %.1f ms worst over %d calls (limit 100); title \"%s\"\n",
                total / calls, worst, calls, qPrintable(sheet->ITSname->text()));
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    forms::unload_all();
    return 0;
}
