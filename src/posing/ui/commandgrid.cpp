/*
 * A table view over CommandListModel. It shows each row's compact command text and colours the
 * time cells by speed and by own-time. Keys, double-clicks and finished edits become signals; the
 * only thing the view changes in the model itself is the selected row. The view's row selection
 * and the model's single selectedRow are kept in step both ways, and m_syncing stops each side
 * from echoing the other. It also makes the grid ignore the selection moves the selection model
 * makes by itself while rows are inserted, removed or reset. Tooltips prefer the speed warning on
 * time cells, and otherwise list the row's channels and pulses.
 */
#include "posing/ui/commandgrid.h"

#include "posing/cmdrows.h"
#include "posing/commandlistmodel.h"
#include "posing/speedwatch.h"
#include "posing/ui/speedmarks.h"
#include "shell/ui/gridcolumn.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {
// Draws the short command text and a wait that is not the row's own move time in the disabled colour; hands
// a typed time or start to the grid instead of writing it into the model.
class CommandCellDelegate : public QStyledItemDelegate {
public:
    // Giving the grid as the parent makes the grid own the delegate.
    explicit CommandCellDelegate(CommandGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // The too-fast check comes before the own-time check, so a row that is too fast gets the
    // warning colour even when its wait is not its own move time.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == CommandListModel::ColumnCmd) {
            option->text = m_grid->displayedCommand(index.row());
        } else if (index.column() == CommandListModel::ColumnTime && m_grid->tooFast(index.row())) {
            option->palette.setColor(QPalette::Text, SpeedMarks::colour());
            // A selected too-fast cell uses a fixed pale red for its text instead of the palette's
            // highlighted-text colour.
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 190, 190));
            option->font.setBold(true);
        } else if (index.column() == CommandListModel::ColumnTime &&
                   !index.data(CommandListModel::OwnTimeRole).toBool()) {
            const QColor muted = option->palette.color(QPalette::Disabled, QPalette::Text);
            option->palette.setColor(QPalette::Text, muted);
            option->palette.setColor(QPalette::HighlightedText,
                                     option->palette.color(QPalette::Disabled, QPalette::HighlightedText));
        }
    }

public:
    // Every editable column gets the same right-aligned line edit; the index is not consulted.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("GridCmdCellEditor"));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        auto *edit = static_cast<QLineEdit *>(editor);
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    }
    // The model argument is ignored: the typed text goes out through cellEdited with row and
    // column, and the model changes only if a listener writes it.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override {
        Q_EMIT m_grid->cellEdited(index.row(), index.column(), static_cast<QLineEdit *>(editor)->text());
    }

private:
    CommandGrid *m_grid;
};
} // namespace

CommandGrid::CommandGrid(CommandListModel &model, QWidget *parent) : QTableView(parent), m_model(model) {
    setObjectName(QStringLiteral("GridCmd"));
    setAccessibleName(qtTrId("win.AccCommandList"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CommandCellDelegate(this));
    // Selection is by whole rows, so Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false); // whole rows are picked: Tab goes on to the next control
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
    // These connections are made before setModel, so Qt calls them before the selection model's
    // own slots for the same signals. m_syncing is therefore already set when the selection model
    // moves the selection.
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
    // Current-row changes are taken too, because the current row can move without the set of
    // selected rows changing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CommandGrid::takeViewSelection);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowClicked(index.row());
    });
    m_columnIdent = new GridColumn(this, QStringLiteral("ColumnIdent"), CommandListModel::ColumnIdent);
    m_columnCmd = new GridColumn(this, QStringLiteral("ColumnCmd"), CommandListModel::ColumnCmd);
    m_columnTime = new GridColumn(this, QStringLiteral("ColumnTime"), CommandListModel::ColumnTime);
    m_columnStart = new GridColumn(this, QStringLiteral("ColumnStart"), CommandListModel::ColumnStart);
    // Shown as number, start, time, command: the command column takes what is left at the right.
    QHeaderView *header = horizontalHeader();
    // The command column goes to the last visual place, then the start column to place 1, right
    // after the number.
    header->moveSection(header->visualIndex(CommandListModel::ColumnCmd), CommandListModel::ColumnCount - 1);
    header->moveSection(header->visualIndex(CommandListModel::ColumnStart), 1);
    m_columnIdent->setWidth(IdentWidth);
    RecalcColumnWidth();
}

void CommandGrid::RecalcColumnWidth() {
    m_columnIdent->setWidth(IdentWidth);
    m_columnStart->setWidth(StartWidth);
    m_columnTime->setWidth(TimeWidth);
    // The command column gets what is left after the fixed columns and the reserve, clamped at 0
    // when the grid is narrower than their sum.
    m_columnCmd->setWidth(std::max(0, width() - IdentWidth - StartWidth - TimeWidth - WidthReserve));
}

QList<int> CommandGrid::selectedRowList() const {
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // With nothing selected in the view, the model's own selected row stands in. The list is
    // sorted ascending, whatever order the user picked rows in.
    if (rows.isEmpty() && m_model.hasSelection())
        rows.append(m_model.selectedRow());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString CommandGrid::displayedCommand(int row) const {
    const QString text = m_model.rowText(row);
    const QString compact = CmdRows::compactRow(text, m_names);
    // When compactRow returns nothing, the full row text is shown.
    return compact.isEmpty() ? text : compact;
}

namespace {
bool isGridKey(const QKeyEvent *key) {
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
        return true;
    // The keypad modifier is dropped, so keypad Enter counts the same as Return.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Space with Shift, or with Shift and Ctrl, is a grid key. Ctrl+Space alone is not, and goes
    // on to the window.
    if (key->key() == Qt::Key_Space &&
        (mods == Qt::ShiftModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier)))
        return true;
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}
} // namespace

bool CommandGrid::event(QEvent *event) {
    // The grid's own keys win over any shortcut of the window while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && state() != EditingState &&
        isGridKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void CommandGrid::keyPressEvent(QKeyEvent *event) {
    if (state() == EditingState || !isGridKey(event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        const QList<int> rows = selectedRowList();
        if (!rows.isEmpty())
            Q_EMIT copyRequested(rows);
    } else if (event->matches(QKeySequence::Paste)) {
        Q_EMIT pasteRequested();
    } else if (event->key() == Qt::Key_Delete) {
        const QList<int> rows = selectedRowList();
        if (!rows.isEmpty())
            Q_EMIT deleteRequested(rows);
    } else if (event->key() == Qt::Key_Space) {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Ctrl is tested first, so Shift+Ctrl+Space loops, Shift+Space plays from a row and plain
        // Space plays.
        if (mods & Qt::ControlModifier)
            Q_EMIT loopKeyPressed();
        else if (mods & Qt::ShiftModifier)
            Q_EMIT playFromKeyPressed();
        else
            Q_EMIT playKeyPressed();
    } else {
        // Enter: the current row, as a click on it.
        const QModelIndex current = currentIndex();
        // With no current index, the model's selected row is used. A row outside 0..count-1,
        // including -1, is ignored.
        const int row = current.isValid() ? current.row() : m_model.selectedRow();
        if (row >= 0 && row < m_model.count()) {
            m_model.setSelectedRow(row);
            Q_EMIT rowClicked(row);
        }
    }
    // Every grid key is consumed here, so the parent never sees it.
    event->accept();
}

void CommandGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    RecalcColumnWidth();
}

void CommandGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The index is taken before the base handler runs, because the base handler may open an editor
    // on that cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    const bool timeCell = index.isValid() && (index.column() == CommandListModel::ColumnTime ||
                                              index.column() == CommandListModel::ColumnStart);
    if (!timeCell) {
        // A double-click outside the time and start cells reports its row, or -1 on empty space
        // below the rows.
        Q_EMIT rowDoubleClicked(index.isValid() ? index.row() : -1);
        return;
    }
    // An editable cell has its editor open now; a fixed one is offered as it stands, for the editor to say why
    // it cannot change.
    if (!(m_model.flags(index) & Qt::ItemIsEditable))
        Q_EMIT cellEdited(index.row(), index.column(), index.data().toString());
}

// Returns empty for a row out of range or a row readRowPose cannot read. The first line is the raw
// row, then one line per channel, for example "S3 1500" without a name or "S3 Arm 1500" with one.
QString CommandGrid::rowToolTip(int row) const {
    const QStringList &texts = m_model.texts();
    if (row < 0 || row >= texts.size())
        return QString();
    const std::optional<CmdRows::RowPose> pose = CmdRows::readRowPose(texts.at(row));
    if (!pose)
        return QString();
    QStringList lines{texts.at(row)};
    for (const auto &[channel, pulse] : pose->pulses) {
        const QString name = m_names ? m_names(channel) : QString();
        lines << (name.isEmpty() ? QStringLiteral("S%1 %2").arg(channel).arg(pulse)
                                 : QStringLiteral("S%1 %2 %3").arg(channel).arg(name).arg(pulse));
    }
    return lines.join(QLatin1Char('\n'));
}

// A null watch turns the marks off: tooFast and speedToolTip then give false and empty.
void CommandGrid::setSpeedMarks(const SpeedWatch *watch, const Messages *messages) {
    m_speed = watch;
    m_messages = messages;
    if (watch)
        connect(watch, &SpeedWatch::changed, viewport(), qOverload<>(&QWidget::update));
    viewport()->update();
}

bool CommandGrid::tooFast(int row) const {
    return m_speed && m_speed->check().tooFastRow(row);
}

QString CommandGrid::speedToolTip(int row) const {
    return m_speed && m_messages ? SpeedMarks::rowTip(m_speed->check(), row, *m_messages) : QString();
}

// Only time cells ask for the speed tip, and any cell falls back to the row tip. Every ToolTip
// event is consumed. Passing the cell's rect lets Qt hide the tip when the mouse leaves that cell.
bool CommandGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        QString text = index.isValid() && index.column() == CommandListModel::ColumnTime ? speedToolTip(index.row())
                                                                                         : QString();
        if (text.isEmpty() && index.isValid())
            text = rowToolTip(index.row());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Returns at once while a row change is in progress. During the update it sets m_syncing, so the
// selection signals it fires are not taken back as the user's. A negative row clears the view; any
// other row becomes the only selected row and the current one.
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

// The current row wins when it is selected; otherwise the first selected row is used, and -1 when
// none is. m_syncing around setSelectedRow stops selectedRowChanged from re-selecting the view in
// the middle of the user's change.
void CommandGrid::takeViewSelection() {
    if (m_syncing)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Of several rows, the one the user moved to last is the selected row.
    const QModelIndex current = currentIndex();
    int row = rows.isEmpty() ? -1 : rows.first().row();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
        row = current.row();
    m_syncing = true;
    m_model.setSelectedRow(row);
    m_syncing = false;
}

void CommandGrid::changeEvent(QEvent *event) {
    // The accessible name comes from the translation catalogue, so it is set again when the
    // language changes.
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(qtTrId("win.AccCommandList"));
    QTableView::changeEvent(event);
}
