#pragma once

#include "cloud/cloudtransfers.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

class Messages;

// The transfers as the user sees them: one row per job that is waiting, running or failed (with its reason),
// and a summary of the jobs that ended well or were cancelled, which leave the rows. A job's row is found by
// its id in constant time; what the jobs report is gathered and handed to the views at most once per update
// interval (the screen's frame by default), so a thousand jobs cost the window no more than a few.
class CloudTransfersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColProgress, ColState, ColCancel, ColumnCount };
    enum Role {
        JobIdRole = Qt::UserRole + 1, // any column
        DoneRole,                     // bytes done
        TotalRole,                    // bytes in all, -1 while unknown
        StateRole,                    // int(CloudTransfers::State)
        CanCancelRole                 // the job has not ended
    };
    // The jobs that left the rows (done, cancelled) and the failed ones, since the last clear.
    struct Summary {
        int done = 0;
        int failed = 0;
        int cancelled = 0;
        qint64 doneBytes = 0;
        bool isEmpty() const { return done == 0 && failed == 0 && cancelled == 0; }
    };

    CloudTransfersModel(CloudTransfers &transfers, const Messages &messages, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int jobId(int row) const { return m_rows.value(row); }
    // The row of a job, -1 when it has none (not shown yet, or folded into the summary).
    int rowOfJob(int id) const { return m_rowOf.value(id, -1); }
    const Summary &summary() const { return m_summary; }
    QString summaryText() const;
    // The text of a state, as the rows show it.
    static QString stateText(const Messages &messages, CloudTransfers::State state, const QString &reason);

    // How often gathered changes reach the views, in ms.
    void setUpdateInterval(int ms) { m_timer.setInterval(ms); }
    int updateInterval() const { return m_timer.interval(); }
    // Hands what was gathered to the views now.
    void flush();
    // Forgets every ended job: the failed rows go, the summary starts again, the transfers drop them.
    void clearFinished();
    // The texts of the current language.
    void retranslate();

Q_SIGNALS:
    void summaryChanged();

private:
    void schedule();

    CloudTransfers &m_transfers;
    const Messages &m_messages;
    QList<int> m_rows;       // job ids, in the order the jobs were made
    QHash<int, int> m_rowOf; // job id -> row
    QList<int> m_added;      // jobs made since the last flush
    QList<int> m_ended;      // jobs ended since the last flush
    QSet<int> m_changed;     // jobs whose figures or state changed since the last flush
    Summary m_summary;
    QTimer m_timer;
};
