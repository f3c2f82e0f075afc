#pragma once

#include "Connection.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace data {

enum class CursorType { ForwardOnly, Keyset, Dynamic, Static };
enum class LockType { ReadOnly, Pessimistic, Optimistic, BatchOptimistic };
enum class FieldKind { Integer, Real, Text };

// Counts the rows every Recordset of this process has read, so that tests can hold how much an action reads.
long long rows_fetched();

// Room for a number written out as text.
using NumberText = std::array<char, 40>;

// A block of rows as the fetch holds them, handed to a reader for the length of one call.
class RowBlock {
public:
    explicit RowBlock(const void* block) : block_(block) {}
    int rows() const;
    bool is_null(int row, int field) const;
    // A text field's bytes as fetched, or a number field written out into `room`; null view for NULL.
    QByteArrayView text(int row, int field, NumberText& room) const;
    // A number field's value (a single-precision value as the double its shortest text reads as);
    // false for NULL and for text fields.
    bool number(int row, int field, double& value) const;

private:
    const void* block_;
};

// Runs a query and hands its rows to `read` block by block, without keeping them, so that a reader copying
// them where they belong does not hold them twice. `start` gets the field names and the row count the driver
// reports (-1 when unknown) before the first block, and says which fields to fetch: the others cost nothing.
// False when a value was longer than its buffer: the blocks handed over until then stand, and the caller
// reads the result through a Recordset instead.
bool stream_rows(const ConnectionPtr& conn, const QString& sql, const QVariantList& params,
                 const std::function<std::vector<char>(const QStringList& names, long long expected)>& start,
                 const std::function<void(const RowBlock&)>& read);

// A client-side result set: the whole result is fetched when it opens, so
// RecordCount is known at once and the rows can be walked freely.
class Recordset {
public:
    Recordset() = default;

    void Open(const QString& sql, const ConnectionPtr& conn, CursorType = CursorType::Static,
              LockType = LockType::Optimistic, const QVariantList& params = {});
    void Close();
    bool is_open() const { return open_; }

    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void Move(int n);  // counted from the first row
    int position() const { return pos_; }

    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList field_names() const;
    int field_index(const QString& name) const;  // -1 when absent; ignores case
    FieldKind field_kind(int index) const;

    // Value of a field of the current row; null QVariant for NULL.
    QVariant Fields(int index) const;
    QVariant Fields(const QString& name) const;
    // Every field of the current row, in order.
    QVariantList row() const;
    bool is_null(int index) const;
    // Raw text of a field (empty for NULL); cheap, no conversion.
    QString text(int index) const;
    // The field's UTF-8 bytes as fetched (null view for NULL); valid while the set is open.
    QByteArrayView bytes(int index) const;

    // Insert one row into the table of the (empty) query this set was opened on.
    void AddNew();
    void set_field(const QString& name, const QVariant& value);
    void Update();

private:
    void require_open() const;
    void require_row() const;
    const char* cell(int row, int col, int* len) const;
    void clear_rows();
    void append_cell(const char* data, long long length);  // length < 0: NULL
    void append_binary(const char* data, long long ind, long long width);
    bool fetch_bound(void* stmt, const std::vector<long long>& widths);
    void fetch_each(void* stmt, const std::vector<long long>& widths);

    ConnectionPtr conn_;
    bool open_ = false;
    QString table_;
    QStringList names_;
    std::vector<FieldKind> kinds_;
    std::vector<char> blob_;
    // Per cell, row by row: where its text ends in blob_ (it starts where the previous cell ends);
    // the top bit marks NULL.
    std::vector<quint32> ends_;
    int rows_ = 0;
    int pos_ = 0;
    bool adding_ = false;
    std::vector<std::pair<QString, QVariant>> pending_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace data
