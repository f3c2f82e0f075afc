/*
 * Decodes a whole file into content_ when constructed, then walks it with one position, pos_, that
 * next(), item() and next_line() all advance. next() skips blanks, lets the first character choose
 * between read_quoted() and read_plain(), and then consumes the separator at which those two stop.
 * Calls for items and for lines can be mixed, each going on where the last one ended.
 */
#include "ItemReader.h"

#include <QFile>
#include <QStringDecoder>

namespace text {

ReadPastEnd::ReadPastEnd(const QString& path)
    : std::runtime_error(("read past the end of " + path).toStdString())
{
}

namespace {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    // A mark left in place would become part of the first item and hide its opening quote.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

ItemReader::ItemReader(const QString& path, Blanks trailing) : path_(path), trailing_(trailing)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    content_ = decode(f.readAll());
    open_ = true;
}

bool ItemReader::at_line_end() const
{
    return pos_ < content_.size() && (content_[pos_] == u'\n' || content_[pos_] == u'\r');
}

void ItemReader::skip_line_end()
{
    // CR LF is taken as one line end, while LF CR would need two calls.
    if (pos_ < content_.size() && content_[pos_] == u'\r')
        ++pos_;
    if (pos_ < content_.size() && content_[pos_] == u'\n')
        ++pos_;
}

void ItemReader::skip_blanks()
{
    while (pos_ < content_.size() && is_blank(content_[pos_]))
        ++pos_;
}

bool ItemReader::next(QString& item)
{
    if (!open_ || at_end())
        return false;
    // After "a," at the end of the file this call starts with pos_ at the end and reads one empty
    // item; with the flag cleared, the next call returns false.
    pending_empty_ = false;
    skip_blanks();
    item = (pos_ < content_.size() && content_[pos_] == u'"') ? read_quoted() : read_plain();
    // The item's end: a comma, a line end or the end of the file.
    if (pos_ < content_.size() && content_[pos_] == u',') {
        ++pos_;
        if (pos_ >= content_.size())
            pending_empty_ = true;  // "a," at the very end: one more, empty item
    } else {
        // A final line end adds no item: after "a\n" the position is at the end and no flag is
        // set.
        skip_line_end();
    }
    return true;
}

QString ItemReader::read_quoted()
{
    ++pos_;  // opening quote
    qsizetype close = content_.indexOf(u'"', pos_);
    // An unclosed quote takes the rest of the file as its item. The qMin below then keeps pos_
    // from going one past the end.
    if (close < 0)
        close = content_.size();
    QString item = content_.mid(pos_, close - pos_);
    pos_ = qMin(close + 1, content_.size());
    while (pos_ < content_.size() && content_[pos_] != u',' && !at_line_end())
        ++pos_;
    return item;
}

QString ItemReader::read_plain()
{
    const qsizetype start = pos_;
    while (pos_ < content_.size() && content_[pos_] != u',' && !at_line_end())
        ++pos_;
    qsizetype end = pos_;
    // Only unquoted items are trimmed; blanks inside quotes stay in either mode.
    if (trailing_ == Blanks::DropTrailing)
        while (end > start && is_blank(content_[end - 1]))
            --end;
    return content_.mid(start, end - start);
}

QString ItemReader::item()
{
    QString s;
    if (!next(s))
        throw ReadPastEnd(path_);
    return s;
}

bool ItemReader::next_line(QString& line)
{
    if (!open_ || pos_ >= content_.size())
        return false;
    const qsizetype start = pos_;
    while (pos_ < content_.size() && !at_line_end())
        ++pos_;
    line = content_.mid(start, pos_ - start);
    skip_line_end();
    return true;
}

}  // namespace text
