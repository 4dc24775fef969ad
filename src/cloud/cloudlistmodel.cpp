/*
 * Holds the rows of the cloud list as a Qt list model and turns each new listing into as few model
 * signals as it can. setValues matches old and new rows by TListValue::key. When the folder is the
 * same and the changes fall into few runs, it removes gone rows in runs from the end, reorders the
 * rows that stay with a layout change that moves persistent indexes, inserts new rows in runs, and
 * signals dataChanged for rows whose name, size or time changed. Otherwise it resets the whole
 * model. m_rowOfKey maps each key to its row and is rebuilt from every new listing, so rowOfKey
 * stays in step with m_values.
 */
#include "cloud/cloudlistmodel.h"

#include <algorithm>
#include <numeric>

CloudListModel::CloudListModel(QObject *parent) : QAbstractListModel(parent) {}

int CloudListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invisible root has children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_values.size());
}

// Maps a type to its image in ImageListFile; the -1 after the switch is reached only by a value
// outside the three enumerators.
int CloudListModel::imageIndex(TFileType type) {
    switch (type) {
    case TFileType::ftBucket:
        return 0;
    case TFileType::ftDir:
        return 1;
    case TFileType::ftFile:
        return 2;
    }
    return -1;
}

bool CloudListModel::canOpen(const TListValue &value) {
    // toUpper makes the test blind to letter case, so "a.tox" and "A.Tox" both open; folders and
    // buckets never do.
    return value.FileType == TFileType::ftFile && value.FileName.toUpper().endsWith(QLatin1String(".TOX"));
}

QVariant CloudListModel::data(const QModelIndex &index, int role) const {
    // The row check also turns away an index whose row lies past the current end of m_values.
    if (!index.isValid() || index.row() >= m_values.size())
        return QVariant();
    const TListValue &v = m_values.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return v.FileName;
    case TypeRole:
        return int(v.FileType);
    case ImageIndexRole:
        return imageIndex(v.FileType);
    case CanOpenRole:
        return canOpen(v);
    case HasActionsRole:
        return v.FileType != TFileType::ftBucket;
    case KeyRole:
        return v.key();
    case SizeRole:
        return v.FileSize;
    case ModifiedRole:
        return v.ModifiedTime;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CloudListModel::roleNames() const {
    // Starts from the base class's roles, so the display role keeps its standard name next to the
    // custom ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TypeRole, "type");
    names.insert(ImageIndexRole, "imageIndex");
    names.insert(CanOpenRole, "canOpen");
    names.insert(HasActionsRole, "hasActions");
    names.insert(KeyRole, "key");
    names.insert(SizeRole, "size");
    names.insert(ModifiedRole, "modified");
    return names;
}

int CloudListModel::rowOfKey(const QString &key) const {
    // Gives -1 for a key that is not in the last listing. The hash is replaced by every setValues,
    // so a row found here refers to the current rows.
    return m_rowOfKey.value(key, -1);
}

bool CloudListModel::sameFolder(const TListValues &values) const {
    // Only the first entries are compared, because each listing is taken as one folder. An empty
    // list on either side counts as another folder, which makes setValues reset.
    return !m_values.isEmpty() && !values.isEmpty() && m_values.first().Bucket == values.first().Bucket &&
           m_values.first().Path == values.first().Path;
}

// Counts the separate runs of consecutive changes, scanning each list on its own: removed old keys
// are those absent from newRow, and added new keys are those absent from m_rowOfKey. Example: old
// a b c d e and new a c d f g give the removed runs "b" and "e" and the added run "f g", so 3.
int CloudListModel::changeRuns(const QStringList &oldKeys, const QStringList &newKeys,
                               const QHash<QString, int> &newRow) const {
    int runs = 0;
    bool inRun = false;
    for (const QString &key : oldKeys) {
        const bool gone = !newRow.contains(key);
        // A run starts at a changed key whose predecessor was unchanged; inRun carries that state
        // along the loop.
        runs += gone && !inRun ? 1 : 0;
        inRun = gone;
    }
    inRun = false;
    for (const QString &key : newKeys) {
        const bool added = !m_rowOfKey.contains(key);
        runs += added && !inRun ? 1 : 0;
        inRun = added;
    }
    return runs;
}

void CloudListModel::setValues(const TListValues &values) {
    // newKeys holds the new keys in listing order and newRow maps each key to its new row. A
    // duplicate key keeps only its last row in newRow, which makes newRow.size() smaller than
    // values.size().
    QStringList newKeys;
    QHash<QString, int> newRow;
    newKeys.reserve(values.size());
    newRow.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        newKeys << values.at(i).key();
        newRow.insert(newKeys.last(), i);
    }
    QStringList keys; // the key of each current row, kept in step with m_values
    keys.reserve(m_values.size());
    for (const TListValue &v : std::as_const(m_values))
        keys << v.key();
    // Another folder, keys that are not unique (no row can be matched safely), or a listing that differs in
    // many places (each run of changes moves the rows behind it): all rows anew.
    if (!sameFolder(values) || newRow.size() != values.size() || m_rowOfKey.size() != m_values.size() ||
        changeRuns(keys, newKeys, newRow) > kMaxChangeRuns) {
        // The reset also covers a previous listing with duplicate keys (m_rowOfKey smaller than
        // m_values), whose old rows cannot be matched either. newRow can be moved because nothing
        // reads it after this branch.
        beginResetModel();
        m_values = values;
        m_rowOfKey = std::move(newRow);
        endResetModel();
        return;
    }

    // Rows that are gone, in runs from the end, so the rows before a run keep their numbers.
    for (qsizetype last = m_values.size() - 1; last >= 0;) {
        // A row whose key survives is skipped, so last walks down to the bottom row of the next
        // run of gone rows.
        if (newRow.contains(keys.at(last))) {
            --last;
            continue;
        }
        // The run grows backwards while earlier keys are gone too. Example: with rows a b c d and
        // b, c gone, rows 1..2 go in one beginRemoveRows.
        qsizetype first = last;
        while (first > 0 && !newRow.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_values.remove(first, last - first + 1);
        // keys is trimmed in step with m_values, so a position means the same row in both during
        // the steps below.
        keys.remove(first, last - first + 1);
        endRemoveRows();
        // Continues just above the run; the rows before it were not touched, so their numbers
        // still hold.
        last = first - 1;
    }

    // The rows that stay, in the new listing's order (a store lists keys sorted, so this is rare).
    QList<int> target(keys.size());
    // target[i] is the new position of the surviving row i. The surviving rows already stand in
    // the new order exactly when target is sorted.
    for (qsizetype i = 0; i < keys.size(); ++i)
        target[i] = newRow.value(keys.at(i));
    // Only when the order differs: a layout change keeps persistent indexes on the same entries
    // instead of removing and inserting rows.
    if (!std::is_sorted(target.cbegin(), target.cend())) {
        Q_EMIT layoutAboutToBeChanged();
        QList<int> order(keys.size()); // order[newPosition] = oldPosition
        std::iota(order.begin(), order.end(), 0);
        // Sorting the old row numbers by their target gives order. The targets are distinct
        // because newRow holds unique keys on this path.
        std::sort(order.begin(), order.end(), [&target](int a, int b) { return target[a] < target[b]; });
        QList<int> newPosition(keys.size());
        TListValues sortedValues;
        QStringList sortedKeys;
        sortedValues.reserve(keys.size());
        sortedKeys.reserve(keys.size());
        for (int pos = 0; pos < order.size(); ++pos) {
            // newPosition is the inverse of order and is used to move persistent indexes. Example:
            // targets 2 0 1 give order 1 2 0 and newPosition 2 0 1.
            newPosition[order[pos]] = pos;
            sortedValues << m_values.at(order[pos]);
            sortedKeys << keys.at(order[pos]);
        }
        m_values = sortedValues;
        keys = sortedKeys;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to << index(newPosition.value(i.row(), i.row()), 0);
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged();
    }

    // New entries, in runs, at their places among the rows that stayed.
    qsizetype at = 0;
    // i walks the new listing and at walks the surviving rows, which now stand in the new order.
    // Both advance on a match; a new key that does not match the row at at is an entry to insert
    // before that row.
    for (qsizetype i = 0; i < values.size();) {
        if (at < keys.size() && keys.at(at) == newKeys.at(i)) {
            ++at;
            ++i;
            continue;
        }
        qsizetype end = i;
        // A run of new entries ends at the next key equal to the survivor at at, or at the end of
        // the listing. Example: rows a d and listing a b c d give at=1, i=1, end=3, so b and c go
        // in as rows 1..2.
        while (end < values.size() && !(at < keys.size() && keys.at(at) == newKeys.at(end)))
            ++end;
        beginInsertRows(QModelIndex(), int(at), int(at + end - i - 1));
        // Placeholders are inserted first and filled before endInsertRows, so views that handle
        // the signal read the new values.
        m_values.insert(at, end - i, TListValue());
        keys.insert(at, end - i, QString());
        for (qsizetype k = i; k < end; ++k) {
            m_values[at + k - i] = values.at(k);
            keys[at + k - i] = newKeys.at(k);
        }
        endInsertRows();
        // at skips the inserted rows and lands again on the survivor that ended the run.
        at += end - i;
        i = end;
    }

    // What changed inside rows that stayed (size, time).
    int firstChanged = -1, lastChanged = -1;
    // m_values now lines up with values row by row. Name, size and time are compared by position,
    // and one dataChanged covers the span from the first to the last changed row, unchanged rows
    // between them included.
    for (int i = 0; i < values.size(); ++i) {
        const TListValue &a = m_values.at(i), &b = values.at(i);
        if (a.FileSize != b.FileSize || a.ModifiedTime != b.ModifiedTime || a.FileName != b.FileName) {
            firstChanged = firstChanged < 0 ? i : firstChanged;
            lastChanged = i;
        }
    }
    m_values = values; // the same rows now; share the listing's storage
    // Rebuilt on this path too, so rowOfKey already answers with the new rows when dataChanged is
    // emitted.
    m_rowOfKey = std::move(newRow);
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
}
