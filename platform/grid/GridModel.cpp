/*
 * Presents the cell store and the column records to Qt's views and wraps each change of shape in
 * the signals Qt requires. IGrid calls the mutators with 0-based positions it has checked; edits
 * travel the other way, from the view's editor through setData into IGrid::commitEdit, which
 * writes to the store. While notify_ is off, cell changes are silent and setNotify(true) makes up
 * for them with one refresh, but changes of rows and columns are still announced.
 */
#include "GridModel.h"

#include "IGrid.h"

namespace qv {

GridModel::GridModel(IGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store.rows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store.cols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The editor starts from the very text shown, which lets commitEdit recognise an edit that
    // changed nothing by comparing texts.
    case Qt::EditRole: return store.text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the view's editor writes through here: it is the user's commit.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // IGrid counts from 1, hence the shift. False comes back when a handler refuses the edit.
    return grid_->commitEdit(index.row() + 1, index.column() + 1, value.toString());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column's tooltip is its whole caption, which a narrow column cuts short.
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return section >= 0 && section < columns.size() ? columns[section].header : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns.size() ? columns[section].header : QVariant();
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->Editable())
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::addColumn(const GridColumn& col)
{
    const int c = store.cols();
    beginInsertColumns(QModelIndex(), c, c);
    // The column record and the store's width change together between the two signals, so
    // `columns` and store.cols() agree whenever the view asks again.
    columns.push_back(col);
    store.setCols(c + 1);
    endInsertColumns();
}

void GridModel::setColumnHeader(int c, const QString& text)
{
    columns[c].header = text;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void GridModel::insertEmptyRows(int at, int count)
{
    // A count of 0 would announce a range that ends before it starts, which Qt's begin/end calls
    // do not allow.
    if (count <= 0)
        return;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    store.insertRows(at, count);
    endInsertRows();
}

void GridModel::removeRowsAt(int at, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    store.removeRows(at, count);
    endRemoveRows();
}

void GridModel::clearRows()
{
    beginResetModel();
    store.removeRows(0, store.rows());
    store.clear();
    endResetModel();
}

void GridModel::removeRowsWhere(const std::vector<char>& remove)
{
    // One reset replaces a signal pair per run of rows, but it costs the view its selection and
    // current cell. IGrid::RemoveRows saves and restores them around this call.
    beginResetModel();
    store.removeRowsWhere(remove);
    endResetModel();
}

void GridModel::cellChanged(int r, int c)
{
    if (notify_) {
        QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::setNotify(bool on)
{
    if (on == notify_)
        return;
    notify_ = on;
    // The range covers the whole grid, since nothing recorded which cells changed meanwhile. An
    // empty grid has no valid corner indexes, so it is left out.
    if (on && store.rows() > 0 && store.cols() > 0)
        emit dataChanged(index(0, 0), index(store.rows() - 1, store.cols() - 1));
}

void GridModel::sortRows(const std::vector<int>& newOrder)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as those of the selection and the current cell, must follow their
    // rows, so `newOrder` is inverted: order {2, 0, 1} gives newPos {1, 2, 0}, and an index on old
    // row 2 moves to row 0.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPos(newOrder.size());
    for (size_t i = 0; i < newOrder.size(); ++i)
        newPos[newOrder[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.push_back(index(newPos[i.row()], i.column()));
    store.permuteRows(newOrder);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace qv
