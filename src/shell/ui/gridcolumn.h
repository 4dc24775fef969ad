#pragma once

#include <QObject>
#include <QString>

class QTableView;

// A named column of a grid (`ColumnCmd`, `colfilename`…): a small object under the view, so that the caption
// table and tests find columns by name like any other control.
class GridColumn : public QObject {
    Q_OBJECT
public:
    GridColumn(QTableView *view, const QString &name, int column);
    int column() const { return m_column; }
    QTableView *view() const;
    int width() const;
    void setWidth(int w);

private:
    int m_column;
};
