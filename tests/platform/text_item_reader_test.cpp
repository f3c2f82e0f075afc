/*
 * Writes small files and reads them back through the item reader, which splits text at commas and
 * line ends. A table of contents and expected items pins the splitting rules, and the later tests
 * cover trailing blanks, the end of the data, a missing file and whole-line reading. Item and line
 * reads share one position in the file, so they can be mixed.
 */
#include "ItemReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Owns a temporary folder holding one file. The object must outlive its readers, because the
// folder is deleted with it.
class ItemFile {
public:
    QString write(const QByteArray& content)
    {
        const QString path = dir_.filePath("items.txt");
        QFile f(path);
        // Truncate makes a second write replace the earlier content.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    // The folder starts empty and write() creates only items.txt, so this path does not exist.
    QString missing() const { return dir_.filePath("no_such_file.txt"); }

private:
    QTemporaryDir dir_;
};

// Collects items until next() returns false. An empty item still returns true, so it is kept and
// does not end the loop.
QStringList all_items(const QString& path, text::ItemReader::Blanks blanks = text::ItemReader::Blanks::Keep)
{
    text::ItemReader r(path, blanks);
    QStringList items;
    QString item;
    while (r.next(item))
        items << item;
    return items;
}

struct ItemCase {
    const char* name;
    QByteArray content;
    QStringList expected;
};

class ItemRules : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemRules, ReadsItemsAsTheRulesSay)
{
    ItemFile file;
    EXPECT_EQ(all_items(file.write(GetParam().content)), GetParam().expected);
}

// A comma promises another item but a final line end does not: "a," gives "a" and "", while
// "a,b\nc\n" gives just three items. A quote is special only at the start of an item, after any
// blanks, so ab"c stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRules,
    ::testing::Values(
        ItemCase{"comma_and_line_end", "a,b\nc\n", {"a", "b", "c"}},
        ItemCase{"no_final_line_end", "a,b", {"a", "b"}},
        ItemCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
        ItemCase{"lone_cr", "a\rb", {"a", "b"}},
        ItemCase{"blanks_before_skipped", "  a,\t b", {"a", "b"}},
        ItemCase{"blanks_after_kept", "a  ,b ", {"a  ", "b "}},
        ItemCase{"quoted_keeps_comma", "\"x, y\",z", {"x, y", "z"}},
        ItemCase{"quoted_after_blanks", "   \"q\",r", {"q", "r"}},
        ItemCase{"after_closing_quote_dropped", "\"x\" junk,z\n", {"x", "z"}},
        ItemCase{"quoted_spans_lines", "\"one\ntwo\",b", {"one\ntwo", "b"}},
        ItemCase{"unclosed_quote_runs_to_end", "\"open, still", {"open, still"}},
        ItemCase{"quote_inside_plain_item", "ab\"c,d", {"ab\"c", "d"}},
        ItemCase{"two_commas_empty_item", "a,,b", {"a", "", "b"}},
        ItemCase{"empty_line_empty_item", "a\n\nb\n", {"a", "", "b"}},
        ItemCase{"blank_line_empty_item", "a\n   \nb", {"a", "", "b"}},
        ItemCase{"comma_before_line_end", "a,\nb", {"a", "", "b"}},
        ItemCase{"comma_at_end_of_file", "a,", {"a", ""}},
        ItemCase{"empty_file", "", {}},
        ItemCase{"settings_quoted_comma", "host=h,\"password=p,w\"\r\n", {"host=h", "password=p,w"}},
        ItemCase{"settings_plain_comma_cuts", "password=p,w\r\n", {"password=p", "w"}},
        ItemCase{"utf8", "\xC3\x86r\xC3\xB8", {QString::fromUtf8("\xC3\x86r\xC3\xB8")}},
        ItemCase{"utf8_bom_dropped", "\xEF\xBB\xBFx,y", {"x", "y"}},
        ItemCase{"latin1_fallback", "\xC6r\xF8", {QString::fromUtf8("\xC3\x86r\xC3\xB8")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemReader, DropTrailingBlanksWhenAsked)
{
    ItemFile file;
    // The blanks after the plain items a and c go, including the tab, but the blank inside the
    // quotes of "b " belongs to the item and stays.
    const QString path = file.write("  a  ,\"b \" ,c\t\n");
    EXPECT_EQ(all_items(path, text::ItemReader::Blanks::DropTrailing), QStringList({"a", "b ", "c"}));
}

TEST(ItemReader, ReadingPastTheLastItemFails)
{
    ItemFile file;
    text::ItemReader r(file.write("one,two\n"));
    EXPECT_EQ(r.item(), "one");
    EXPECT_EQ(r.item(), "two");
    EXPECT_TRUE(r.at_end());
    EXPECT_THROW(r.item(), text::ReadPastEnd);
    // A preset value shows that a failed next() leaves the caller's string alone, unlike item(),
    // which throws at the same point.
    QString item = "unchanged";
    EXPECT_FALSE(r.next(item));
    EXPECT_EQ(item, "unchanged");
}

TEST(ItemReader, MissingFileReadsNoItems)
{
    ItemFile file;
    text::ItemReader r(file.missing());
    EXPECT_FALSE(r.is_open());
    QString item;
    EXPECT_FALSE(r.next(item));
    EXPECT_FALSE(r.next_line(item));
    EXPECT_THROW(r.item(), text::ReadPastEnd);
}

TEST(ItemReader, WholeLinesKeepCommasQuotesAndBlanks)
{
    ItemFile file;
    // Line reading applies none of the item rules: leading blanks and quotes survive, CR LF is
    // removed as one line end, and the empty middle line counts.
    text::ItemReader r(file.write("  first, \"line\"\r\n\nlast"));
    QStringList lines;
    QString line;
    while (r.next_line(line))
        lines << line;
    EXPECT_EQ(lines, QStringList({"  first, \"line\"", "", "last"}));
}

TEST(ItemReader, LineReadingGoesOnFromTheCurrentItem)
{
    ItemFile file;
    text::ItemReader r(file.write("key,rest, of line\nnext"));
    EXPECT_EQ(r.item(), "key");
    QString line;
    ASSERT_TRUE(r.next_line(line));
    // item() has already consumed the comma after "key", so the line begins right behind it, and
    // its own comma no longer splits anything.
    EXPECT_EQ(line, "rest, of line");
    EXPECT_EQ(r.item(), "next");
}

}  // namespace
