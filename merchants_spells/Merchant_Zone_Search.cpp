/*
 * Shows the zones in a grid, from which one can be pasted into the merchant editor or the whole
 * grid written out. The constructor fills the grid once through zone_list, and the two button
 * handlers work from what it then holds.
 */
#include "Merchant_Zone_Search.h"

#include "Forms.h"
#include "Merchant_Editor.h"
#include "MessageBox.h"
#include "Window.h"
#include "zone_list.h"

Merchant_Zone_Search::Merchant_Zone_Search()
{
    setWindowTitle(QStringLiteral("Zone Search"));
    zonegrid = new qv::IGrid(this);
    zonegrid->setGeometry(8, 8, 370, 330);
    zonegrid->setRowMode(true);
    zonegrid->setEditable(false);  // typing jumps through the list; Paste hands over the stored zone
    paste = new QPushButton(QStringLiteral("Paste"), this);
    paste->setGeometry(8, 346, 110, 28);
    save_data = new QPushButton(QStringLiteral("Save Results"), this);
    save_data->setGeometry(138, 346, 110, 28);
    done = new QPushButton(QStringLiteral("Done"), this);
    done->setGeometry(268, 346, 110, 28);
    resize(386, 382);
    connect(paste, &QPushButton::clicked, this, &Merchant_Zone_Search::paste_Click);
    connect(save_data, &QPushButton::clicked, this, &Merchant_Zone_Search::save_data_Click);
    connect(done, &QPushButton::clicked, this, &QWidget::close);

    ui::set_top_most(this);
    zone_list::add_columns(*zonegrid);
    // The "ALL" row is added only below at least one loaded zone. All three columns get the text,
    // so pasting that row yields "ALL" like any zone's column 2.
    if (zone_list::fill(*zonegrid) && zonegrid->RowCount() >= 1) {
        const int all = zonegrid->AddRow();
        for (int c = 1; c <= 3; ++c)
            zonegrid->setCellValue(all, c, QStringLiteral("ALL"));
    }
}

void Merchant_Zone_Search::paste_Click()
{
    // Row numbers start at 1; a lower value means no row is current, and the label keeps its text.
    const int row = zonegrid->CurRow();
    if (row >= 1)
        forms::get<Merchant_Editor>()->zonename->setText(zonegrid->CellText(row, 2));
}

void Merchant_Zone_Search::save_data_Click()
{
    // An empty text means there is nothing to report.
    const QString problem = zone_list::write_results(*zonegrid);
    if (!problem.isEmpty())
        ui::msg_box(problem);
}
