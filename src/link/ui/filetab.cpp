/*
 * Builds the File tab: a fixed-width grid of board files (name, size), a read-back grid of
 * numbered commands with a note and an import button below it, and a button row above both that
 * takes action buttons through addOperation. setFiles rebuilds the file grid and then reapplies
 * the power-on mark kept in m_offlineGroup and m_offlineSince. setReadBackIncomplete greys the
 * read-back rows and shows the note. Texts from qtTrId are rebuilt from the stored flags on a
 * language change, and the command column is resized on each resize of the tab.
 */
#include "link/ui/filetab.h"

#include "shell/ui/gridcolumn.h"

#include <QResizeEvent>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each grid starts with no rows and two columns, selects whole rows one at a time and cannot be
// edited in place. The vertical header is hidden, so rowHeight only sets the height of each row.
QTableWidget *makeGrid(QWidget *parent, const char *name, int rowHeight) {
    auto *g = new QTableWidget(0, 2, parent);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(rowHeight);
    return g;
}
} // namespace

FileTab::FileTab(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tabfile"));
    GridFile = makeGrid(this, "GridFile", 21);
    GridFile->setFixedWidth(313);
    GridFile->horizontalHeader()->setSectionsMovable(true);
    colfilename = new GridColumn(GridFile, QStringLiteral("colfilename"), 0);
    colfilesize = new GridColumn(GridFile, QStringLiteral("colfilesize"), 1);
    GridFile->setHorizontalHeaderLabels({QString::fromUtf8("文件名"), QString::fromUtf8("大小")});
    colfilename->setWidth(150);
    colfilesize->setWidth(70);

    StringGrid1 = makeGrid(this, "StringGrid1", 20);
    StringColumn1 = new GridColumn(StringGrid1, QStringLiteral("StringColumn1"), 0);
    StringColumn2 = new GridColumn(StringGrid1, QStringLiteral("StringColumn2"), 1);
    StringGrid1->setHorizontalHeaderLabels({QString::fromUtf8("序号"), QString::fromUtf8("命令")});
    StringGrid1->setColumnWidth(0, 41);

    btnopenwithcmd = new QPushButton(QString::fromUtf8("导入到命令列表"), this);
    btnopenwithcmd->setObjectName(QStringLiteral("btnopenwithcmd"));
    labReadState = new QLabel(this);
    labReadState->setObjectName(QStringLiteral("labReadState"));
    labReadState->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    labReadState->setWordWrap(true);
    labReadState->hide();

    FileButtons = new QWidget(this);
    FileButtons->setObjectName(QStringLiteral("FileButtons"));
    m_buttons = new QHBoxLayout(FileButtons);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(4);
    labFileState = new QLabel(FileButtons);
    labFileState->setObjectName(QStringLiteral("labFileState"));
    labFileState->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    m_buttons->addStretch(1);
    m_buttons->addWidget(labFileState);
    // Disabling the power-on run needs no selected file: its button stands apart from the file operations.
    ButtonDisableOffline = new QToolButton(FileButtons);
    ButtonDisableOffline->setObjectName(QStringLiteral("ButtonDisableOffline"));
    ButtonDisableOffline->setText(QString::fromUtf8("禁用脱机"));
    ButtonDisableOffline->setToolTip(QString::fromUtf8("控制板上电后不再自动执行动作组（发送 #Disable）"));
    ButtonDisableOffline->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_buttons->addWidget(ButtonDisableOffline);

    auto *right = new QVBoxLayout;
    right->addWidget(StringGrid1, 1);
    right->addWidget(labReadState);
    right->addWidget(btnopenwithcmd, 0, Qt::AlignRight);
    auto *grids = new QHBoxLayout;
    grids->addWidget(GridFile);
    grids->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(FileButtons);
    layout->addLayout(grids, 1);
    // The tab starts as not connected, so labFileState shows its note until setConnected(true)
    // clears it.
    setConnected(false);
}

// The button belongs to FileButtons and shows the action's caption as text only; setDefaultAction
// makes clicks trigger the action.
void FileTab::addOperation(QAction *action) {
    auto *b = new QToolButton(FileButtons);
    b->setObjectName(action->objectName() + QStringLiteral("Button"));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_buttons->insertWidget(m_buttons->count() - 2, b); // before the stretch and the note
}

// The flag is kept so that changeEvent can rebuild the translated note for the same state.
void FileTab::setConnected(bool connected) {
    m_connected = connected;
    labFileState->setText(connected ? QString() : qtTrId("win.FileTabNotConnected"));
}

// Every text this tab takes from qtTrId depends on stored state (connection, incomplete read,
// offline mark), so each is recomputed from that state on a language change.
void FileTab::changeEvent(QEvent *e) {
    if (e->type() == QEvent::LanguageChange) {
        setConnected(m_connected);
        setReadBackIncomplete(m_readIncomplete);
        showOfflineMark();
    }
    QWidget::changeEvent(e);
}

// Reads the grid back row by row. A missing cell gives an empty string rather than skipping the
// row, so the list always has one entry per grid row, in grid order.
QList<Protocol::BoardFile> FileTab::files() const {
    QList<Protocol::BoardFile> files;
    for (int r = 0; r < GridFile->rowCount(); ++r) {
        const auto *name = GridFile->item(r, 0);
        const auto *size = GridFile->item(r, 1);
        files.append({name ? name->text() : QString(), size ? size->text() : QString()});
    }
    return files;
}

QString FileTab::fileListText() const { return Protocol::fileListText(files()); }

// Setting the row count to zero drops the old rows first, and each file then appends one row. The
// new items start unbold, so the power-on mark is applied again at the end.
void FileTab::setFiles(const QList<Protocol::BoardFile> &files) {
    GridFile->setRowCount(0);
    for (const auto &f : files) {
        const int r = GridFile->rowCount();
        GridFile->insertRow(r);
        GridFile->setItem(r, 0, new QTableWidgetItem(f.name));
        GridFile->setItem(r, 1, new QTableWidgetItem(f.size));
    }
    showOfflineMark();
}

// Stores the mark and redraws it at once over the rows already in the grid; setFiles keeps it on
// later lists.
void FileTab::setOfflineMark(const QString &group, const QDateTime &since) {
    m_offlineGroup = group;
    m_offlineSince = since;
    showOfflineMark();
}

// Reads the mark from what the grid shows: showOfflineMark makes the name cell bold exactly when
// the row is marked. A row without a name item counts as unmarked.
bool FileTab::rowMarkedOffline(int row) const {
    const QTableWidgetItem *name = GridFile->item(row, 0);
    return name && name->font().bold();
}

// The marked group's rows are bold, with a play sign and a tip saying where the mark comes from: the board
// cannot be asked, so the mark is what this program set, and when.
void FileTab::showOfflineMark() {
    // The tip is built once for all marked rows. A since value that is not valid shows as "?" in
    // place of the local short date and time.
    QString tip;
    if (!m_offlineGroup.isEmpty()) {
        const QString when = m_offlineSince.isValid()
                                 ? QLocale().toString(m_offlineSince.toLocalTime(), QLocale::ShortFormat)
                                 : QStringLiteral("?");
        tip = qtTrId("win.OfflineMarkTip").arg(m_offlineGroup, when);
    }
    for (int r = 0; r < GridFile->rowCount(); ++r) {
        QTableWidgetItem *name = GridFile->item(r, 0);
        if (!name)
            continue;
        // A row is marked only when a group is set, its name contains ".txt", and
        // Protocol::groupOf of the name equals the stored group. With no group set, every row
        // comes out unmarked.
        const bool marked = !m_offlineGroup.isEmpty() && name->text().contains(QLatin1String(".txt")) &&
                            Protocol::groupOf(name->text()) == m_offlineGroup;
        // Each cell is set both ways, bold with the tip or plain with no tip, so moving the mark
        // to another group, or clearing it, also resets the rows marked before.
        for (int c = 0; c < GridFile->columnCount(); ++c) {
            QTableWidgetItem *item = GridFile->item(r, c);
            if (!item)
                continue;
            QFont f = item->font();
            f.setBold(marked);
            item->setFont(f);
            item->setToolTip(marked ? tip : QString());
        }
        name->setIcon(marked ? style()->standardIcon(QStyle::SP_MediaPlay) : QIcon());
    }
}

// The new row goes at the end, with the number in column 0 and the command in column 1.
void FileTab::appendReadBackRow(const QString &number, const QString &command) {
    const int r = StringGrid1->rowCount();
    StringGrid1->insertRow(r);
    StringGrid1->setItem(r, 0, new QTableWidgetItem(number));
    StringGrid1->setItem(r, 1, new QTableWidgetItem(command));
}

void FileTab::clearReadBack() {
    StringGrid1->setRowCount(0);
    setReadBackIncomplete(false);
}

// The flag is kept for readBackIncomplete and for changeEvent. The rows present now are greyed
// with the palette's disabled text brush, and the note text becomes their tooltip. Passing false
// sets a default QBrush and an empty tooltip, which returns the rows to normal.
void FileTab::setReadBackIncomplete(bool incomplete) {
    m_readIncomplete = incomplete;
    labReadState->setText(incomplete ? qtTrId("msg.ReadIncomplete") : QString());
    labReadState->setVisible(incomplete);
    const QBrush text = incomplete ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush();
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        for (int c = 0; c < StringGrid1->columnCount(); ++c) {
            if (QTableWidgetItem *item = StringGrid1->item(r, c)) {
                item->setForeground(text);
                item->setToolTip(labReadState->text());
            }
        }
    }
}

// For example, a grid 300 pixels wide gives the command column 300 - 41 - 25 = 234. A grid 80
// pixels wide would give 14, so the floor of 40 applies instead.
void FileTab::RecalcColumnWidth() {
    // StringColumn2 takes the read-back grid's width less the number column and a scroll-bar's room.
    StringColumn2->setWidth(qMax(40, StringGrid1->width() - 41 - 25));
}

// The base handler runs first, then the command column is fitted on every resize of the tab.
void FileTab::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    RecalcColumnWidth(); // StringGrid1Resize
}
