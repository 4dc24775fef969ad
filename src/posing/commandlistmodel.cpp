#include "posing/commandlistmodel.h"

#include "posing/cmdrows.h"

CommandListModel::CommandListModel(QObject *parent) : QAbstractTableModel(parent) {}

int CommandListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int CommandListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant CommandListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == EasingRole)
        return int(rowEasing(index.row()));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return index.column() == ColumnIdent ? rowNumber(index.row()) : m_rows.at(index.row());
}

QVariant CommandListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == ColumnIdent ? m_identHeader : m_cmdHeader;
}

void CommandListModel::setHeaderTexts(const QString &ident, const QString &cmd) {
    m_identHeader = ident;
    m_cmdHeader = cmd;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 1);
}

bool CommandListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    if (section == ColumnIdent)
        m_identHeader = value.toString();
    else if (section == ColumnCmd)
        m_cmdHeader = value.toString();
    else
        return false;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

QString CommandListModel::rowNumber(int row) const {
    return CmdRows::rowNumber(row + 1);
}

int CommandListModel::AddCmd(const QString &text) {
    insertRowText(m_rows.size(), text);
    return m_rows.size() - 1;
}

void CommandListModel::insertRowText(int index, const QString &text) {
    index = qBound(0, index, int(m_rows.size()));
    beginInsertRows(QModelIndex(), index, index);
    m_rows.insert(index, text);
    m_easings.insert(index, Easing::Linear);
    endInsertRows();
    if (index + 1 < m_rows.size()) // the rows that moved down carry new numbers
        Q_EMIT dataChanged(this->index(index + 1, ColumnIdent), this->index(m_rows.size() - 1, ColumnIdent));
    if (m_selected >= index)
        setSelectedRow(m_selected + 1);
}

void CommandListModel::setRowText(int row, const QString &text) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = text;
    Q_EMIT dataChanged(index(row, ColumnCmd), index(row, ColumnCmd));
}

void CommandListModel::removeRowAt(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_easings.removeAt(row);
    endRemoveRows();
    if (row < m_rows.size())
        Q_EMIT dataChanged(index(row, ColumnIdent), index(m_rows.size() - 1, ColumnIdent));
    if (m_selected >= m_rows.size())
        setSelectedRow(m_rows.size() - 1);
}

void CommandListModel::setTexts(const QStringList &texts) {
    setRows(texts, QVector<Easing>());
}

void CommandListModel::setRows(const QStringList &texts, const QVector<Easing> &easings, int select) {
    beginResetModel();
    m_rows = texts;
    m_easings = easings;
    m_easings.resize(m_rows.size()); // missing easings are linear
    endResetModel();
    setSelectedRow(select);
}

void CommandListModel::setRowEasing(int row, Easing easing) {
    if (row < 0 || row >= m_rows.size() || m_easings.at(row) == easing)
        return;
    m_easings[row] = easing;
    Q_EMIT dataChanged(index(row, ColumnCmd), index(row, ColumnCmd), {EasingRole});
}

void CommandListModel::clear() {
    setTexts(QStringList());
}

void CommandListModel::setSelectedRow(int row) {
    if (row < 0 || row >= m_rows.size())
        row = -1;
    if (row == m_selected)
        return;
    m_selected = row;
    Q_EMIT selectedRowChanged(row);
}
