// Coin scaling and the item list generators of the loot and coin tool.
#include "Loot_Distribution_Tool.h"

#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"
#include "LootDistributionPlan.h"
#include "loot_cells.h"
#include "numbers.h"

#include <QStringList>

namespace {

constexpr int kBatch = 1000;  // loot tables per statement

// The scale factor when the whole text reads as a number of 0 or more ("." as decimal point, no group
// separators: "1,500" is no number); else why not.
bool read_factor(const QString& text, double& factor, QString& why)
{
    if (!text::whole_number(text, factor)) {
        why = QStringLiteral("The scale factor \"%1\" is not a number (use \".\" for decimals, e.g. 0.5 or 2). "
                             "No coin was changed.")
                  .arg(text);
        return false;
    }
    if (factor < 0) {
        why = QStringLiteral("The scale factor %1 is negative; coin cannot be below 0. No coin was changed.").arg(text);
        return false;
    }
    return true;
}

}  // namespace

void Loot_Distribution_Tool::LiteBtnCtrl8_Click()
{
    double factor = 0;
    QString why;
    if (!read_factor(SF->text(), factor, why)) {
        ui::msg_box(why);
        return;
    }
    if (!shared_db::reopen())
        return;
    data::Connection& conn = *Module1::db_conn;
    try {
        if (opt->checkState() != Qt::Unchecked) {
            conn.BeginTrans();
            conn.Execute(QStringLiteral("UPDATE loottable SET mincash = mincash * ?"), {factor});
            conn.Execute(QStringLiteral("UPDATE loottable SET maxcash = maxcash * ?"), {factor});
            conn.CommitTrans();
        } else {
            const qv::IGrid& grid = *forms::get<NPC_EDIT>()->NPCGRID;
            if (grid.RowCount() == 0) {
                ui::msg_box(QStringLiteral("You need a few NPC's first!"));
                return;
            }
            QVector<qint32> column;
            for (int r = 1; r <= grid.RowCount(); ++r)
                column << loot::cell_int(grid, r, 15);
            const QVector<qint32> tables = loot_plan::distinct_loottables(column);
            conn.BeginTrans();
            for (int from = 0; from < tables.size(); from += kBatch) {
                const int to = std::min<int>(from + kBatch, tables.size());
                QVariantList params{factor};
                for (int i = from; i < to; ++i)
                    params << qlonglong(tables[i]);
                const QString in = QStringLiteral(" WHERE id IN (") +
                                   QStringList(to - from, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
                conn.Execute(QStringLiteral("UPDATE loottable SET mincash = mincash * ?") + in, params);
                conn.Execute(QStringLiteral("UPDATE loottable SET maxcash = maxcash * ?") + in, params);
            }
            conn.CommitTrans();
        }
        conn.Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        shared_db::show_failure(QStringLiteral("The coin scaling"), e);
        return;
    }
    forms::get<NPC_EDIT>()->reload_loot_panel();
    ui::msg_box(QStringLiteral("Completed!"));
}

void Loot_Distribution_Tool::LiteBtnCtrl1_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 0 and 2) OR (awis BETWEEN 0 and 2) OR (astr BETWEEN 0 and 2)");
}

void Loot_Distribution_Tool::LiteBtnCtrl2_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 1 and 3) OR (awis BETWEEN 1 and 3) OR (astr BETWEEN 1 and 3)");
}

void Loot_Distribution_Tool::LiteBtnCtrl3_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint BETWEEN 5 and 15) OR (awis BETWEEN 5 and 15) OR (astr BETWEEN 5 and 15)");
}

void Loot_Distribution_Tool::LiteBtnCtrl5_Click()
{
    generate_items("SELECT id,name FROM items WHERE (aint >50) OR (awis >50) OR (astr >50) or (mana>100) or (hp>100)");
}

// Walks the rows in the server's order and appends about one in ten ("id,name" CR LF) to the list, at most 21.
void Loot_Distribution_Tool::generate_items(const char* query)
{
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        rs.Open(QString::fromLatin1(query), Module1::db_conn);
        int added = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (int(qv_random::rnd() * 10) == 1) {
                ids->append_text(rs.text(0) + u',' + rs.text(1) + QStringLiteral("\r\n"));
                if (++added > 20)
                    break;
            }
        }
        rs.Close();
    } catch (const data::DbError& e) {
        if (rs.is_open())
            rs.Close();
        shared_db::show_failure(QStringLiteral("The item generator"), e);
    }
}
