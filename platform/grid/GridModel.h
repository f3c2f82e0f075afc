#pragma once
// The Qt model behind IGrid (internal to platform/grid): columns, drop-down lists and the cell store.

#include "CellStore.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace qv {

class IGrid;

struct GridColumn {
    QString header;
    int width = 64;
    int flag = 0;
    int typeFlag = 0;
    int cellType = 0;
    QString comboList;
};

struct GridComboList {
    QString name;
    QStringList items;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(IGrid* grid);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // operations of IGrid (0-based)
    void addColumn(const GridColumn& col);
    void setColumnHeader(int c, const QString& text);
    void insertEmptyRows(int at, int count);
    void removeRowsAt(int at, int count);
    void clearRows();
    void removeRowsWhere(const std::vector<char>& remove); // one model reset
    void cellChanged(int r, int c);      // notifies the view unless redraw is off
    void setNotify(bool on);             // off during a bulk fill; on again refreshes everything
    void sortRows(const std::vector<int>& newOrder);

    grid_detail::CellStore store;
    QVector<GridColumn> columns;
    QVector<GridComboList> combos;

private:
    IGrid* grid_;
    bool notify_ = true;
};

} // namespace qv
