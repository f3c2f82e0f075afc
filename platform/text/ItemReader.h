#pragma once

#include <QString>
#include <stdexcept>

namespace text {

// Thrown by ItemReader::item() when no further item is left.
class ReadPastEnd : public std::runtime_error {
public:
    explicit ReadPastEnd(const QString& path);
};

// Reads a text file item by item, or line by line.
// An item ends at a comma or a line end (LF, CRLF or CR); blanks (spaces and
// tabs) before an item are skipped; an item that begins with a double quote
// runs to the next double quote and is taken without the quotes (it may hold
// commas and line ends); what follows the closing quote up to the comma or
// line end is dropped. An empty line, or two commas in a row, give an empty
// item; a comma at the end of a line or of the file is followed by an empty
// item. Blanks after an unquoted item are kept unless DropTrailing is asked.
// The file is read as UTF-8, or as Latin-1 when it is not valid UTF-8.
class ItemReader {
public:
    enum class Blanks { Keep, DropTrailing };

    explicit ItemReader(const QString& path, Blanks trailing = Blanks::Keep);

    bool is_open() const { return open_; }
    bool at_end() const { return pos_ >= content_.size() && !pending_empty_; }

    // False when no further item is left (also when the file could not be opened).
    bool next(QString& item);
    // The next item; throws ReadPastEnd past the last one.
    QString item();
    // The rest of the current line, without its line end.
    bool next_line(QString& line);

private:
    QString read_quoted();
    QString read_plain();
    void skip_blanks();
    void skip_line_end();
    bool at_line_end() const;

    QString path_;
    QString content_;
    qsizetype pos_ = 0;
    bool open_ = false;
    bool pending_empty_ = false;  // a comma ended the file: one empty item left
    Blanks trailing_;
};

}  // namespace text
