#pragma once

#include <QWidget>

class CloudTransfers;
class CloudTransfersModel;
class ItemButtonDelegate;
class Messages;
class QLabel;
class QPushButton;
class QTreeView;

// The transfers the user can see: a list `TransfersJobs` with one row per waiting, running or failed job (its
// name, bytes done of total, its state with the reason of a failure, and a cancel button while it can still
// be cancelled), and below it the summary line `TransfersSummary` of the jobs that ended, with `TransfersClear`
// to forget them.
class TransfersView : public QWidget {
    Q_OBJECT
public:
    TransfersView(CloudTransfers &transfers, const Messages &messages, QWidget *parent = nullptr);

    CloudTransfersModel &model() const { return *m_model; }
    // The cancel button of a row, in the coordinates of the list's viewport (null when the row has none);
    // a click on its centre there cancels the job.
    QRect cancelButtonRect(int row) const;
    void retranslate();

    QTreeView *Jobs;
    QLabel *Summary;
    QPushButton *ClearButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateSummary();
    void sizeColumns();

    CloudTransfersModel *m_model;
    ItemButtonDelegate *m_delegate;
    const Messages &m_messages;
};
