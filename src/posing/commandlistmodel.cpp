/*
 * Holds the action rows, one easing per row and the selected row as a flat table model. The time
 * and start cells are derived from the row texts. Waits and starts are cached in m_waits and
 * m_starts for rows below m_timed. Each edit lowers m_timed to its first changed row, and
 * ensureTimes fills the cache forward when a cell asks for it. Inserts and removals send the row
 * signals, then dataChanged for the rows below, whose numbers and starts depend on position. After
 * that they move the selection through setSelectedRow, which emits selectedRowChanged.
 */
#include "posing/commandlistmodel.h"

#include "posing/cmdrows.h"

#include <algorithm>

CommandListModel::CommandListModel(QObject *parent) : QAbstractTableModel(parent) {}

int CommandListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int CommandListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommandListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int row = index.row();
    // The easing is answered for every column; OwnTimeRole is answered only on ColumnTime.
    if (role == EasingRole)
        return int(rowEasing(row));
    if (role == OwnTimeRole && index.column() == ColumnTime)
        return CmdRows::hasEditableTime(m_rows.at(row)) && CmdRows::rowTime(m_rows.at(row)).has_value();
    if (role == Qt::TextAlignmentRole && (index.column() == ColumnTime || index.column() == ColumnStart))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case ColumnIdent:
        return rowNumber(row);
    case ColumnTime:
        return QString::number(rowWait(row));
    case ColumnStart:
        return QString::number(rowStart(row));
    // Column 1, the command text, and any other column show the raw row text.
    default:
        return m_rows.at(row);
    }
}

Qt::ItemFlags CommandListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.row() >= m_rows.size())
        return f;
    const int row = index.row();
    // A start is set by changing the time of the row before, so the start cell is editable only
    // when that row's time is. Row 0 always starts at 0.
    if ((index.column() == ColumnTime && CmdRows::hasEditableTime(m_rows.at(row))) ||
        (index.column() == ColumnStart && row > 0 && CmdRows::hasEditableTime(m_rows.at(row - 1))))
        f |= Qt::ItemIsEditable;
    return f;
}

int CommandListModel::rowWait(int row) const {
    if (row < 0 || row >= m_rows.size())
        return 0;
    ensureTimes(row);
    return m_waits.at(row);
}

qint64 CommandListModel::rowStart(int row) const {
    if (row < 0 || row >= m_rows.size())
        return 0;
    ensureTimes(row);
    return m_starts.at(row);
}

// Each start is the previous start plus the previous wait, and each wait gets the previous wait to
// fall back on. Example: waits 1000 and 500 give starts 0, 1000 and 1500. Rows below m_timed are
// kept as they are.
void CommandListModel::ensureTimes(int row) const {
    if (row < m_timed)
        return;
    m_waits.resize(m_rows.size());
    m_starts.resize(m_rows.size());
    for (int i = m_timed; i <= row; ++i) {
        const int before = i > 0 ? m_waits.at(i - 1) : 0;
        m_starts[i] = i > 0 ? m_starts.at(i - 1) + before : 0;
        m_waits[i] = CmdRows::rowWait(m_rows.at(i), before);
    }
    m_timed = row + 1;
}

QVariant CommandListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case ColumnIdent:
        return m_identHeader;
    case ColumnTime:
        return m_timeHeader;
    case ColumnStart:
        return m_startHeader;
    default:
        return m_cmdHeader;
    }
}

void CommandListModel::setHeaderTexts(const QString &ident, const QString &cmd) {
    m_identHeader = ident;
    m_cmdHeader = cmd;
    // Only sections 0 and 1 change here.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 1);
}

bool CommandListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    if (section == ColumnIdent)
        m_identHeader = value.toString();
    else if (section == ColumnCmd)
        m_cmdHeader = value.toString();
    else if (section == ColumnTime)
        m_timeHeader = value.toString();
    else if (section == ColumnStart)
        m_startHeader = value.toString();
    else
        return false;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

QString CommandListModel::rowNumber(int row) const {
    // The number is 1-based: row 0 shows CmdRows::rowNumber(1).
    return CmdRows::rowNumber(row + 1);
}

int CommandListModel::AddCmd(const QString &text) {
    insertRowText(m_rows.size(), text);
    return m_rows.size() - 1;
}

void CommandListModel::insertRowText(int index, const QString &text) {
    insertRowTexts(index, QStringList{text});
}

void CommandListModel::insertRowTexts(int index, const QStringList &texts) {
    if (texts.isEmpty())
        return;
    // An index past the end appends. Example: index 7 on 3 rows inserts at 3.
    index = qBound(0, index, int(m_rows.size()));
    const int n = int(texts.size());
    beginInsertRows(QModelIndex(), index, index + n - 1);
    for (int i = 0; i < n; ++i)
        m_rows.insert(index + i, texts.at(i));
    m_easings.insert(index, n, Easing::Linear);
    dropTimesFrom(index);
    endInsertRows();
    renumberFrom(index + n); // the rows that moved down carry new numbers and starts
    // A selection at or below the insert point moves down by n, so it stays on the same row. No
    // selection (-1) is left alone.
    if (m_selected >= index)
        setSelectedRow(m_selected + n);
}

void CommandListModel::renumberFrom(int row) {
    // The range runs from ColumnIdent to ColumnStart, so it covers all four columns of every row
    // from `row` to the end.
    if (row < m_rows.size())
        Q_EMIT dataChanged(index(row, ColumnIdent), index(m_rows.size() - 1, ColumnStart));
}

// The text and the derived cells are announced apart because a new wait also moves the start of
// every later row.
void CommandListModel::setRowText(int row, const QString &text) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = text;
    dropTimesFrom(row);
    Q_EMIT dataChanged(index(row, ColumnCmd), index(row, ColumnCmd));
    // Its wait, and with it the starts below, may have changed.
    Q_EMIT dataChanged(index(row, ColumnTime), index(m_rows.size() - 1, ColumnStart));
}

void CommandListModel::removeRowAt(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_easings.removeAt(row);
    dropTimesFrom(row);
    endRemoveRows();
    renumberFrom(row);
    // The selection is only pulled back when it falls past the end, and it becomes -1 when the
    // list is empty. A selection below the removed row keeps its index.
    if (m_selected >= m_rows.size())
        setSelectedRow(m_rows.size() - 1);
}

void CommandListModel::removeRowsAt(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Sorting, removing duplicates and trimming out-of-range indices come before any removal. Runs
    // of rows are then taken from the highest down.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    while (!rows.isEmpty() && rows.last() >= m_rows.size())
        rows.removeLast();
    while (!rows.isEmpty() && rows.first() < 0)
        rows.removeFirst();
    if (rows.isEmpty())
        return;
    // Runs of neighbouring rows go at once, the lowest first so that the indices above stay good.
    for (int end = int(rows.size()) - 1; end >= 0;) {
        int begin = end;
        while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
            --begin;
        const int first = rows.at(begin), last = rows.at(end);
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.remove(first, last - first + 1);
        m_easings.remove(first, last - first + 1);
        dropTimesFrom(first);
        endRemoveRows();
        end = begin - 1;
    }
    renumberFrom(rows.first());
    if (m_selected >= m_rows.size())
        setSelectedRow(m_rows.size() - 1);
}

void CommandListModel::setTexts(const QStringList &texts) {
    setRows(texts, QVector<Easing>());
}

// Easings are padded with Linear or cut to the row count, and m_timed = 0 drops every cached time.
// If `select` equals the old selection, no selectedRowChanged is sent.
void CommandListModel::setRows(const QStringList &texts, const QVector<Easing> &easings, int select) {
    beginResetModel();
    m_rows = texts;
    m_easings = easings;
    m_easings.resize(m_rows.size()); // missing easings are linear
    m_timed = 0;
    endResetModel();
    setSelectedRow(select);
}

void CommandListModel::setRowEasing(int row, Easing easing) {
    // An unchanged easing sends no dataChanged, so nothing is recorded.
    if (row < 0 || row >= m_rows.size() || m_easings.at(row) == easing)
        return;
    m_easings[row] = easing;
    Q_EMIT dataChanged(index(row, ColumnCmd), index(row, ColumnCmd), {EasingRole});
}

void CommandListModel::clear() {
    setTexts(QStringList());
}

void CommandListModel::setSelectedRow(int row) {
    // Any out-of-range row becomes -1. The signal is sent only when the value actually changes.
    if (row < 0 || row >= m_rows.size())
        row = -1;
    if (row == m_selected)
        return;
    m_selected = row;
    Q_EMIT selectedRowChanged(row);
}
