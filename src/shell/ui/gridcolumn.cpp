/*
 * Names one column of a grid as a child object of its view. The "headerColumn" property is what
 * the caption applier reads, and width changes go straight to the view.
 */
#include "shell/ui/gridcolumn.h"

#include <QTableView>

GridColumn::GridColumn(QTableView *view, const QString &name, int column) : QObject(view), m_column(column) {
    setObjectName(name);
    setProperty("headerColumn", column);
}

QTableView *GridColumn::view() const { return static_cast<QTableView *>(parent()); }
int GridColumn::width() const { return view()->columnWidth(m_column); }
void GridColumn::setWidth(int w) { view()->setColumnWidth(m_column, w); }
