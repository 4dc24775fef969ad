#include "cloud/ui/transfersview.h"

#include "cloud/cloudtransfers.h"
#include "shell/messages.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>

TransfersView::TransfersView(CloudTransfers &transfers, const Messages &messages, QWidget *parent)
    : QTreeWidget(parent), m_transfers(transfers), m_messages(messages) {
    setObjectName(QStringLiteral("TransfersView"));
    setColumnCount(4);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(ColName, QHeaderView::Interactive);
    header()->setSectionResizeMode(ColProgress, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(ColState, QHeaderView::Stretch); // long reasons are elided; the tip has all
    header()->setSectionResizeMode(ColCancel, QHeaderView::ResizeToContents);
    setColumnWidth(ColName, 130);
    retranslate();
    for (const CloudTransfers::Job &j : transfers.jobs())
        addRow(j.id);
    connect(&transfers, &CloudTransfers::jobAdded, this, &TransfersView::addRow);
    connect(&transfers, &CloudTransfers::jobChanged, this, &TransfersView::updateRow);
}

QTreeWidgetItem *TransfersView::rowOf(int id) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(ColName, Qt::UserRole).toInt() == id)
            return topLevelItem(i);
    return nullptr;
}

QString TransfersView::stateText(const Messages &m, int state, const QString &reason) {
    switch (CloudTransfers::State(state)) {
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

void TransfersView::retranslate() {
    setHeaderLabels({m_messages.GetText(QStringLiteral("TransferColName")),
                     m_messages.GetText(QStringLiteral("TransferColProgress")),
                     m_messages.GetText(QStringLiteral("TransferColState")), QString()});
    for (int i = 0; i < topLevelItemCount(); ++i)
        updateRow(topLevelItem(i)->data(ColName, Qt::UserRole).toInt());
}

void TransfersView::addRow(int id) {
    auto *item = new QTreeWidgetItem(this);
    item->setData(ColName, Qt::UserRole, id);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("TransferCancel"));
    cancel->setProperty("jobId", id);
    connect(cancel, &QPushButton::clicked, this, [this, id] { m_transfers.cancel(id); });
    setItemWidget(item, ColCancel, cancel);
    updateRow(id);
    scrollToItem(item);
}

void TransfersView::updateRow(int id) {
    const CloudTransfers::Job *job = m_transfers.job(id);
    QTreeWidgetItem *item = rowOf(id);
    if (!job || !item)
        return;
    const bool up = job->kind == CloudTransfers::Kind::Upload;
    item->setText(ColName, (up ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + job->name());
    item->setToolTip(ColName, job->RemoteFile);
    const QLocale locale;
    const QString total = job->total >= 0 ? locale.formattedDataSize(job->total) : QStringLiteral("?");
    item->setText(ColProgress, locale.formattedDataSize(job->done) + QStringLiteral(" / ") + total);
    item->setData(ColProgress, Qt::UserRole, job->done);
    item->setData(ColProgress, Qt::UserRole + 1, job->total);
    item->setText(ColState, stateText(m_messages, int(job->state), job->reason));
    item->setData(ColState, Qt::UserRole, int(job->state));
    item->setToolTip(ColState, item->text(ColState));
    if (auto *cancel = qobject_cast<QPushButton *>(itemWidget(item, ColCancel))) {
        cancel->setText(m_messages.GetText(QStringLiteral("TransferCancel")));
        cancel->setEnabled(!CloudTransfers::isFinished(job->state));
    }
}
