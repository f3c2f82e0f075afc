/*
 * Fills a text box by code and by insertion, and reads it back. Callers see CR LF line ends while
 * the document inside holds plain line feeds.
 */
#include "CrLfTextBox.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(CrLfTextBox, ReadsAndWritesCrLfAndShowsOneLinePerLine)
{
    ui::CrLfTextBox box;
    int changes = 0;
    QObject::connect(&box, &ui::CrLfTextBox::Change, [&] { ++changes; });
    box.setText("1001,Dagger\r\n1002,Sword\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.toPlainText(), "1001,Dagger\n1002,Sword\n");
    // The text after the final line end is an empty third block.
    EXPECT_EQ(box.document()->blockCount(), 3);
    EXPECT_EQ(box.text(), "1001,Dagger\r\n1002,Sword\r\n");
    box.append_text("1003,Axe\r\n");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.text(), "1001,Dagger\r\n1002,Sword\r\n1003,Axe\r\n");
    box.setText("");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(box.text(), "");
}

TEST(CrLfTextBox, TypedLinesReadBackWithCrLf)
{
    ui::CrLfTextBox box;
    int changes = 0;
    QObject::connect(&box, &ui::CrLfTextBox::Change, [&] { ++changes; });
    box.insertPlainText("5,a\n6,b");
    // One insertion may signal more than once, so only a minimum is checked.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(box.text(), "5,a\r\n6,b");
}

}  // namespace
