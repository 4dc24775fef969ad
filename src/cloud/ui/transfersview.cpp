/*
 * Builds the transfers panel: a tree view over a CloudTransfersModel that wraps the given
 * CloudTransfers, plus a summary label and a clear button below it. A local delegate paints a
 * cancel button in the cancel column. A click on that button reads the job id from the model and
 * cancels that job; the clear button asks the model to drop finished jobs. The model's
 * summaryChanged signal drives the summary line. retranslate refreshes the texts and column widths
 * together, because the cancel column's width depends on the translated caption.
 */
#include "cloud/ui/transfersview.h"

#include "cloud/cloudtransfers.h"
#include "cloud/cloudtransfersmodel.h"
#include "cloud/ui/itembuttondelegate.h"
#include "shell/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The cancel column draws the job's cancel button; the other columns draw their text.
class TransfersDelegate : public ItemButtonDelegate {
public:
    using ItemButtonDelegate::ItemButtonDelegate;

    // Each cancel cell gets one button with the default id 0, inset 2 px horizontally and 1 px
    // vertically. Its caption is the cell's display text, and it is enabled only when
    // CanCancelRole is true, so a job that can no longer be cancelled draws a disabled button that
    // emits nothing.
    QList<Button> buttons(const QRect &itemRect, const QModelIndex &index) const override {
        if (index.column() != CloudTransfersModel::ColCancel)
            return {};
        Button b;
        b.rect = itemRect.adjusted(2, 1, -2, -1);
        b.text = index.data().toString();
        b.enabled = index.data(CloudTransfersModel::CanCancelRole).toBool();
        return {b};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        if (index.column() != CloudTransfersModel::ColCancel) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background is drawn with its text cleared, so the caption appears only on the
        // button and not behind it.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *w = opt.widget;
        w->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        paintButtons(painter, opt, index);
    }
};
} // namespace

TransfersView::TransfersView(CloudTransfers &transfers, const Messages &messages, QWidget *parent)
    : QWidget(parent), m_model(new CloudTransfersModel(transfers, messages, this)), m_messages(messages) {
    setObjectName(QStringLiteral("TransfersView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    Jobs = new QTreeView(this);
    Jobs->setObjectName(QStringLiteral("TransfersJobs"));
    Jobs->setModel(m_model);
    Jobs->setRootIsDecorated(false);
    Jobs->setUniformRowHeights(true);
    Jobs->setSelectionMode(QAbstractItemView::NoSelection);
    Jobs->setTextElideMode(Qt::ElideMiddle);
    m_delegate = new TransfersDelegate(Jobs);
    // The job id is read from the index at click time, so the click cancels whichever job is on
    // that row then. transfers is captured by reference and must outlive this view.
    connect(m_delegate, &ItemButtonDelegate::buttonClicked, this, [this, &transfers](const QModelIndex &index, int) {
        transfers.cancel(index.data(CloudTransfersModel::JobIdRole).toInt());
    });
    // Fixed widths: measuring every row's text on every change is what a thousand jobs cannot afford.
    QHeaderView *header = Jobs->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(CloudTransfersModel::ColName, QHeaderView::Interactive);
    header->setSectionResizeMode(CloudTransfersModel::ColProgress, QHeaderView::Interactive);
    header->setSectionResizeMode(CloudTransfersModel::ColState, QHeaderView::Stretch); // elided; the tip has all
    header->setSectionResizeMode(CloudTransfersModel::ColCancel, QHeaderView::Fixed);
    layout->addWidget(Jobs, 1);

    auto *line = new QHBoxLayout;
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("TransfersSummary"));
    ClearButton = new QPushButton(this);
    ClearButton->setObjectName(QStringLiteral("TransfersClear"));
    line->addWidget(Summary, 1);
    line->addWidget(ClearButton);
    layout->addLayout(line);
    connect(ClearButton, &QPushButton::clicked, m_model, &CloudTransfersModel::clearFinished);
    connect(m_model, &CloudTransfersModel::summaryChanged, this, &TransfersView::updateSummary);
    retranslate();
}

QRect TransfersView::cancelButtonRect(int row) const {
    // Id 0 is the only id the delegate hands out. An invalid row gives an invalid index and
    // therefore a null rectangle.
    return m_delegate->buttonRect(m_model->index(row, CloudTransfersModel::ColCancel), 0);
}

void TransfersView::showEvent(QShowEvent *event) {
    // Gathered changes reach the list once a frame of the screen it is on.
    if (const QScreen *s = screen(); s && s->refreshRate() >= 1)
        m_model->setUpdateInterval(std::clamp(int(1000 / s->refreshRate()), 8, 50));
    QWidget::showEvent(event);
}

void TransfersView::sizeColumns() {
    const QFontMetrics fm = Jobs->fontMetrics();
    const QLocale locale;
    // The progress column is sized for the text "999 MiB / 999 MiB" as the current locale formats
    // it, plus 16 px of padding.
    const QString sample = locale.formattedDataSize(999 * 1024 * 1024) + QStringLiteral(" / ") +
                           locale.formattedDataSize(999 * 1024 * 1024);
    Jobs->setColumnWidth(CloudTransfersModel::ColName, 130);
    Jobs->setColumnWidth(CloudTransfersModel::ColProgress, fm.horizontalAdvance(sample) + 16);
    // The cancel column fits the translated caption plus 24 px for the button frame, which is why
    // retranslate calls sizeColumns.
    Jobs->setColumnWidth(CloudTransfersModel::ColCancel,
                         fm.horizontalAdvance(m_messages.GetText(QStringLiteral("TransferCancel"))) + 24);
}

void TransfersView::updateSummary() {
    // The summary and the clear button are shown and hidden together, so while no job has ended
    // neither an empty line nor a useless button appears.
    const bool any = !m_model->summary().isEmpty();
    Summary->setText(any ? m_model->summaryText() : QString());
    Summary->setToolTip(Summary->text());
    Summary->setVisible(any);
    ClearButton->setVisible(any);
}

void TransfersView::retranslate() {
    ClearButton->setText(m_messages.GetText(QStringLiteral("TransferClear")));
    // The model is retranslated first, so sizeColumns and updateSummary both use the new
    // language's texts.
    m_model->retranslate();
    sizeColumns();
    updateSummary();
}
