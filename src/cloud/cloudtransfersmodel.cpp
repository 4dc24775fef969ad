/*
 * Presents the jobs of CloudTransfers as a table model. The transfers' signals only record ids in
 * m_added, m_changed and m_ended and arm a single-shot timer. flush() then applies the records in
 * one pass: jobs that ended well or were cancelled are counted into the summary and lose their
 * rows, failed jobs are counted and keep theirs, new jobs get rows at the end, and one dataChanged
 * covers the changed rows. m_rows and m_rowOf are kept as inverse maps between row and id through
 * every removal and insertion.
 */
#include "cloud/cloudtransfersmodel.h"

#include "shell/messages.h"

#include <QLocale>

#include <algorithm>
#include <climits>

CloudTransfersModel::CloudTransfersModel(CloudTransfers &transfers, const Messages &messages, QObject *parent)
    : QAbstractTableModel(parent), m_transfers(transfers), m_messages(messages) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &CloudTransfersModel::flush);
    // Jobs that already exist are taken in as added, and those that already ended also as ended,
    // so the first flush folds or counts them like any later job. This flush runs before the
    // signals are connected.
    for (const CloudTransfers::Job &j : transfers.jobs()) {
        m_added << j.id;
        if (CloudTransfers::isFinished(j.state))
            m_ended << j.id;
    }
    flush();
    connect(&transfers, &CloudTransfers::jobAdded, this, [this](int id) {
        m_added << id;
        schedule();
    });
    connect(&transfers, &CloudTransfers::jobChanged, this, [this](int id) {
        m_changed.insert(id);
        schedule();
    });
    // The ok flag is not used, because flush() reads the job's state.
    connect(&transfers, &CloudTransfers::jobFinished, this, [this](int id) {
        m_ended << id;
        schedule();
    });
}

int CloudTransfersModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CloudTransfersModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString CloudTransfersModel::stateText(const Messages &m, CloudTransfers::State state, const QString &reason) {
    switch (state) {
    case CloudTransfers::State::Waiting:
        return m.GetText(QStringLiteral("TransferWaiting"));
    case CloudTransfers::State::Running:
        return m.GetText(QStringLiteral("TransferRunning"));
    case CloudTransfers::State::Done:
        return m.GetText(QStringLiteral("TransferDone"));
    case CloudTransfers::State::Failed:
        return m.GetText(QStringLiteral("TransferFailedState")).arg(reason);
    case CloudTransfers::State::Cancelled:
        return m.GetText(QStringLiteral("TransferCancelled"));
    }
    return QString();
}

QVariant CloudTransfersModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // Each call looks the job up by id, so a row always shows the job's current figures. A job the
    // transfers no longer know gives an empty value.
    const CloudTransfers::Job *job = m_transfers.job(m_rows.at(index.row()));
    if (!job)
        return QVariant();
    switch (role) {
    // The custom roles answer for every column, not only one.
    case JobIdRole:
        return job->id;
    case DoneRole:
        return job->done;
    case TotalRole:
        return job->total;
    case StateRole:
        return int(job->state);
    case CanCancelRole:
        return !CloudTransfers::isFinished(job->state);
    case Qt::ToolTipRole:
        if (index.column() == ColName)
            return job->RemoteFile;
        if (index.column() == ColState)
            return stateText(m_messages, job->state, job->reason);
        return QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return QVariant();
    }
    switch (index.column()) {
    case ColName:
        // Uploads get an up arrow and downloads a down arrow before the key's last part.
        return (job->kind == CloudTransfers::Kind::Upload ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + job->name();
    case ColProgress: {
        const QLocale locale;
        // Both sizes are formatted for the locale, and an unknown total of -1 shows as "?".
        const QString total = job->total >= 0 ? locale.formattedDataSize(job->total) : QStringLiteral("?");
        return locale.formattedDataSize(job->done) + QStringLiteral(" / ") + total;
    }
    case ColState:
        return stateText(m_messages, job->state, job->reason);
    case ColCancel:
        return m_messages.GetText(QStringLiteral("TransferCancel"));
    }
    return QVariant();
}

QVariant CloudTransfersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColName:
        return m_messages.GetText(QStringLiteral("TransferColName"));
    case ColProgress:
        return m_messages.GetText(QStringLiteral("TransferColProgress"));
    case ColState:
        return m_messages.GetText(QStringLiteral("TransferColState"));
    }
    // Columns without a title, such as the cancel column, get an empty header.
    return QString();
}

QString CloudTransfersModel::summaryText() const {
    // The message's placeholders take, in this order, the number done, the bytes done, the number
    // failed and the number cancelled.
    return m_messages.GetText(QStringLiteral("TransferSummary"))
        .arg(m_summary.done)
        .arg(QLocale().formattedDataSize(m_summary.doneBytes))
        .arg(m_summary.failed)
        .arg(m_summary.cancelled);
}

void CloudTransfersModel::schedule() {
    // A running timer is not restarted. Changes therefore still reach the views once per interval
    // even while they never stop.
    if (!m_timer.isActive())
        m_timer.start();
}

void CloudTransfersModel::flush() {
    // Stopped so that a direct call leaves no pending flush behind.
    m_timer.stop();
    // Ended jobs: done and cancelled ones fold into the summary; failed ones keep their row.
    QSet<int> fold;
    const bool summary = !m_ended.isEmpty();
    for (int id : std::as_const(m_ended)) {
        const CloudTransfers::Job *j = m_transfers.job(id);
        if (!j)
            continue;
        if (j->state == CloudTransfers::State::Done) {
            ++m_summary.done;
            m_summary.doneBytes += j->done;
            fold.insert(id);
        } else if (j->state == CloudTransfers::State::Cancelled) {
            ++m_summary.cancelled;
            fold.insert(id);
        } else {
            ++m_summary.failed;
            // A failed job keeps its row; marking it as changed refreshes its state and reason.
            m_changed.insert(id);
        }
    }
    m_ended.clear();

    QList<int> gone; // rows to remove, from the last one up
    for (int id : std::as_const(fold)) {
        const int row = m_rowOf.value(id, -1);
        if (row >= 0)
            gone << row;
    }
    // Sorted from the bottom up, so removing one run does not shift the rows of the runs still to
    // remove. For example, rows {7, 6, 5, 2} become two removals: rows 5 to 7, then row 2.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (qsizetype i = 0; i < gone.size();) {
        qsizetype j = i + 1; // the run of adjacent rows gone[i], gone[i] - 1, ...
        while (j < gone.size() && gone.at(j) == gone.at(j - 1) - 1)
            ++j;
        const int first = gone.at(j - 1), last = gone.at(i);
        beginRemoveRows(QModelIndex(), first, last);
        for (int row = first; row <= last; ++row)
            m_rowOf.remove(m_rows.at(row));
        m_rows.remove(first, last - first + 1);
        // Every row below the removed run moves up by the run's length; for example, removing rows
        // 5 to 7 turns row 8 into row 5.
        for (int row = first; row < m_rows.size(); ++row) // the rows below move up
            m_rowOf[m_rows.at(row)] = row;
        endRemoveRows();
        i = j;
    }

    // New jobs go to the end (ids only grow), unless they ended and folded before they were shown.
    QList<int> add;
    for (int id : std::as_const(m_added))
        if (!fold.contains(id) && !m_rowOf.contains(id) && m_transfers.job(id))
            add << id;
    m_added.clear();
    if (!add.isEmpty()) {
        // For example, with 3 rows and 2 new jobs, the inserted range is rows 3 to 4.
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + add.size() - 1));
        for (int id : std::as_const(add)) {
            m_rowOf.insert(id, int(m_rows.size()));
            m_rows << id;
        }
        endInsertRows();
    }

    // One signal spans the lowest to the highest changed row across all columns; for example,
    // changes on rows 2 and 9 refresh rows 2 to 9. Ids without a row, such as folded jobs, are
    // skipped.
    int low = INT_MAX, high = -1;
    for (int id : std::as_const(m_changed)) {
        const int row = m_rowOf.value(id, -1);
        if (row >= 0) {
            low = std::min(low, row);
            high = std::max(high, row);
        }
    }
    m_changed.clear();
    if (high >= 0)
        Q_EMIT dataChanged(index(low, 0), index(high, ColumnCount - 1));
    if (summary)
        Q_EMIT summaryChanged();
}

void CloudTransfersModel::clearFinished() {
    // Flushed first, so ended jobs still waiting in the lists are counted and their rows handled
    // before the reset.
    flush();
    QList<int> keep;
    for (int id : std::as_const(m_rows))
        if (const CloudTransfers::Job *j = m_transfers.job(id); j && !CloudTransfers::isFinished(j->state))
            keep << id;
    beginResetModel();
    m_rows = keep;
    m_rowOf.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowOf.insert(m_rows.at(row), row);
    endResetModel();
    m_summary = Summary();
    // The model drops its finished rows before the transfers drop the jobs, so no row is left
    // pointing to a removed job.
    m_transfers.clearFinished();
    Q_EMIT summaryChanged();
}

void CloudTransfersModel::retranslate() {
    // Every header and cell is asked for again, so the views pick up the texts of the new
    // language.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    Q_EMIT summaryChanged();
}
