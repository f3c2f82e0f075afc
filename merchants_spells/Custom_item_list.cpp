#include "Custom_item_list.h"

#include "Forms.h"
#include "Merchant_Editor.h"
#include "MessageBox.h"
#include "CrLfTextBox.h"
#include "Twips.h"
#include "merchant_pictures.h"
#include "numbers.h"

#include <QLabel>

Custom_item_list::Custom_item_list()
{
    setWindowTitle(QStringLiteral("List of Items"));
    setFixedSize(ui::twips(5610), ui::twips(4605));
    auto* background = new QLabel(this);
    // The picture keeps its own size behind the text box; the buttons sit below it on the plain window.
    background->setPixmap(QPixmap::fromImage(merchant::riveted_panel(QSize(373, 268))));
    background->setGeometry(0, 0, 373, 268);
    customlist = new ui::CrLfTextBox(this);
    customlist->setFont(QFont(QStringLiteral("Verdana")));
    customlist->setLineWrapMode(QPlainTextEdit::NoWrap);
    customlist->setGeometry(ui::twips_rect(240, 240, 5175, 3615));
    ok = new QPushButton(QStringLiteral("GO"), this);
    ok->setGeometry(ui::twips_rect(360, 4080, 495, 495));
    Command2 = new QPushButton(QStringLiteral("Nevermind"), this);
    Command2->setGeometry(ui::twips_rect(1440, 4080, 1095, 495));
    Command1 = new QPushButton(QStringLiteral("Clear List"), this);
    Command1->setGeometry(ui::twips_rect(3000, 4080, 1095, 495));
    connect(ok, &QPushButton::clicked, this, &Custom_item_list::ok_Click);
    connect(Command1, &QPushButton::clicked, customlist, &QPlainTextEdit::clear);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

namespace {

// The refusal of the first line before any line without a tab whose item id is not wholly a whole number; empty
// when there is none. `tabless` gets the index of the first line without a tab (the line count when none).
QString refused_id(const QStringList& lines, qsizetype& tabless)
{
    for (tabless = 0; tabless < lines.size(); ++tabless) {
        const QStringList fields = lines[tabless].split(u'\t');
        if (fields.size() < 2)
            return {};
        QString shown = lines[tabless];
        shown.replace(u'\t', QStringLiteral("<tab>"));
        double id = 0;
        const QString why = text::typed_number(
            QStringLiteral("The item id of line %1, %2,").arg(tabless + 1).arg(text::quoted(shown)), fields[1], true,
            id);
        if (!why.isEmpty())
            return why + QStringLiteral(" Nothing from the list was added to the buffer.");
    }
    return {};
}

}  // namespace

// Every line that a CR LF ends becomes a buffer row: column 1 the name, column 2 the item id, read whole. A line
// whose id is not a whole number stops the paste before any row is added; a line without a tab stops it with
// the rows before it filled and the others left empty. Either way the window stays open.
void Custom_item_list::ok_Click()
{
    QStringList lines = customlist->text().split(QStringLiteral("\r\n"));
    lines.removeLast();  // what follows the last CR LF
    qsizetype tabless = 0;
    if (const QString refused = refused_id(lines, tabless); !refused.isEmpty()) {
        ui::msg_box(refused);
        return;
    }
    Merchant_Editor* editor = forms::get<Merchant_Editor>();
    qv::IGrid* buffer = editor->buffer;
    const int first = buffer->RowCount();
    buffer->setRowCount(first + int(lines.size()));
    for (int i = 0; i < tabless; ++i) {
        const QStringList fields = lines[i].split(u'\t');
        double id = 0;
        text::whole_number(fields[1], id);
        buffer->setCellValue(first + i + 1, 1, fields[0]);
        buffer->setCellValue(first + i + 1, 2, id);
    }
    if (tabless < lines.size()) {
        ui::msg_box(QStringLiteral("Error - Format is itemname <tab> itemid - Please Copy/Paste from a text file"));
        return;
    }
    buffer->setVisible(true);
    editor->Buffer_toggle->setText(QStringLiteral("Hide Buffer"));
    close();
}
