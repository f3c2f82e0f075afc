/*
 * Builds the reference texts, from fixed lines, the class table or a file, and puts them into the
 * shared references window. Each list function only returns text made by as_lines; show is the
 * step that touches the window, replacing what an earlier list left there.
 */
#include "reference_lists.h"

#include "Forms.h"
#include "ItemReader.h"
#include "MessageBox.h"
#include "Module1.h"
#include "references.h"

namespace reference_lists {

namespace {
// Used for both the read and the message, so the message names the file that was tried.
const QString kBodyTypesFile = QStringLiteral("resources/body_types.txt");
}

QString as_lines(const QStringList& lines)
{
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

QString gender_list()
{
    return as_lines({"Gender ID's and Gender", "0   Male", "1   Female", "2   Monster"});
}

QString size_list()
{
    return as_lines({"Size Info", "4 dwarf sized", "6 human sized", "8 super human sized", "20+ giant sized"});
}

QString class_list()
{
    QStringList lines{QStringLiteral("Class ID's and Class")};
    // The class table is read from row 1 up to and including class_count; row 0 is not listed.
    for (int k = 1; k <= Module1::class_count; ++k)
        lines << Module1::class_table[k][1] + "\t" + Module1::class_table[k][2];
    return as_lines(lines);
}

std::optional<QString> body_type_list()
{
    text::ItemReader in(kBodyTypesFile, text::ItemReader::Blanks::DropTrailing);
    // Checked before the heading is added, so an unreadable file gives no list, while a readable
    // empty one gives the heading alone.
    if (!in.is_open())
        return std::nullopt;
    QStringList lines{QStringLiteral("Body Type ID's and Body Type")};
    QString item;
    while (in.next(item))
        lines << item;
    return as_lines(lines);
}

QString body_type_file_missing()
{
    return QStringLiteral("The body type list cannot be shown: %1 cannot be read.").arg(kBodyTypesFile);
}

void show(const QString& text) { forms::show<references>()->output->setPlainText(text); }

void show_body_types()
{
    if (const auto list = body_type_list())
        show(*list);
    else
        ui::msg_box(body_type_file_missing());
}

}  // namespace reference_lists
