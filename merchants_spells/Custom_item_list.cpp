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

// Every line that a CR LF ends becomes a buffer row: column 1 the name, column 2 the number the id
// field begins with. A line without a tab stops the paste with a message, the window staying open.
void Custom_item_list::ok_Click()
{
    QStringList lines = customlist->text().split(QStringLiteral("\r\n"));
    lines.removeLast();  // what follows the last CR LF
    Merchant_Editor* editor = forms::get<Merchant_Editor>();
    qv::IGrid* buffer = editor->buffer;
    const int first = buffer->RowCount();
    buffer->setRowCount(first + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() < 2) {
            ui::msg_box(QStringLiteral("Error - Format is itemname <tab> itemid - Please Copy/Paste from a text file"));
            return;
        }
        buffer->setCellValue(first + i + 1, 1, fields[0]);
        buffer->setCellValue(first + i + 1, 2, text::leading_number(fields[1]));
    }
    buffer->setVisible(true);
    editor->Buffer_toggle->setText(QStringLiteral("Hide Buffer"));
    close();
}
