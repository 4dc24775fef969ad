#pragma once

#include <QTreeWidget>

class CloudTransfers;
class Messages;

// The transfers the user can see: one row per job with its name, bytes done of total, its state (waiting,
// running, done, failed with the reason, cancelled) and a cancel button while it can still be cancelled.
class TransfersView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { ColName, ColProgress, ColState, ColCancel };

    TransfersView(CloudTransfers &transfers, const Messages &messages, QWidget *parent = nullptr);

    QTreeWidgetItem *rowOf(int id) const;
    // The text of a state, as the view shows it.
    static QString stateText(const Messages &messages, int state, const QString &reason);
    void retranslate();

private:
    void addRow(int id);
    void updateRow(int id);

    CloudTransfers &m_transfers;
    const Messages &m_messages;
};
