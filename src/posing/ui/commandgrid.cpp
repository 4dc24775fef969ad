#include "posing/ui/commandgrid.h"

#include "posing/cmdrows.h"
#include "posing/commandlistmodel.h"
#include "shell/ui/gridcolumn.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

CommandGrid::CommandGrid(CommandListModel &model, QWidget *parent) : QTableView(parent), m_model(model) {
    setObjectName(QStringLiteral("GridCmd"));
    setAccessibleName(qtTrId("win.AccCommandList"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);

    // While the model changes its rows the selection model moves the view's selection on its own; those
    // moves are not the user's. These guards run before the selection model sees the change...
    const auto hold = [this] { m_syncing = true; };
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    setModel(&model);
    // ...and these after it, putting the model's selection back on the view.
    const auto release = [this] {
        m_syncing = false;
        showModelSelection();
    };
    connect(&model, &QAbstractItemModel::rowsInserted, this, release);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, release);
    connect(&model, &QAbstractItemModel::modelReset, this, release);
    connect(&model, &CommandListModel::selectedRowChanged, this, &CommandGrid::showModelSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CommandGrid::takeViewSelection);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowClicked(index.row());
    });
    m_columnIdent = new GridColumn(this, QStringLiteral("ColumnIdent"), CommandListModel::ColumnIdent);
    m_columnCmd = new GridColumn(this, QStringLiteral("ColumnCmd"), CommandListModel::ColumnCmd);
    m_columnIdent->setWidth(IdentWidth);
    RecalcColumnWidth();
}

void CommandGrid::RecalcColumnWidth() {
    m_columnIdent->setWidth(IdentWidth);
    m_columnCmd->setWidth(std::max(0, width() - IdentWidth - WidthReserve));
}

void CommandGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    RecalcColumnWidth();
}

void CommandGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    Q_EMIT rowDoubleClicked(index.isValid() ? index.row() : -1);
}

QString CommandGrid::rowToolTip(int row) const {
    const QStringList &texts = m_model.texts();
    if (row < 0 || row >= texts.size())
        return QString();
    const std::optional<CmdRows::RowPose> pose = CmdRows::readRowPose(texts.at(row));
    if (!pose)
        return QString();
    QStringList lines;
    for (const auto &[channel, pulse] : pose->pulses) {
        const QString name = m_names ? m_names(channel) : QString();
        lines << (name.isEmpty() ? QStringLiteral("S%1 %2").arg(channel).arg(pulse)
                                 : QStringLiteral("S%1 %2 %3").arg(channel).arg(name).arg(pulse));
    }
    return lines.join(QLatin1Char('\n'));
}

bool CommandGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? rowToolTip(index.row()) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void CommandGrid::showModelSelection() {
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_model.selectedRow();
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_model.index(row, CommandListModel::ColumnIdent);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_syncing = false;
}

void CommandGrid::takeViewSelection() {
    if (m_syncing)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    m_syncing = true;
    m_model.setSelectedRow(rows.isEmpty() ? -1 : rows.first().row());
    m_syncing = false;
}

void CommandGrid::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(qtTrId("win.AccCommandList"));
    QTableView::changeEvent(event);
}
