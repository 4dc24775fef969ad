/*
 * Wires a FileTab to the session's BoardFiles and ReceiveDispatcher. The file grid follows
 * filesChanged, the read-back grid follows the dispatcher's cleared, row and incomplete signals,
 * and the power-on mark follows offlineMarkChanged. Two context menus, the tab's button row and a
 * double-click start the file operations. Run, set-offline, delete and format first call the
 * PromptPanel's ask with a PendingAction id, and the same id is registered with setAction in the
 * constructor. The chosen file is looked up again when the answer's action runs.
 */
#include "link/ui/filetabcontroller.h"

#include "link/receivedispatcher.h"
#include "link/ui/filetab.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Ids that pair each ask call below with the action registered under the same id in the
// constructor.
enum PendingAction { RunGroup = 20, SetOffline = 30, Format = 100, DeleteFile = 110 };
} // namespace

// The object name lets the constructor find the action again with findChild, and addOperation
// derives its button's name from it. The menu is the action's parent.
QAction *FileTabController::addAction(QMenu *menu, const char *name, const QString &text,
                                      void (FileTabController::*slot)()) {
    auto *a = new QAction(text, menu);
    a->setObjectName(QLatin1String(name));
    menu->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

FileTabController::FileTabController(FileTab *tab, PromptPanel *prompt, const Messages &messages,
                                     BoardSession &session, LoadRows loadToCommandList, QObject *parent)
    : QObject(parent), m_tab(tab), m_prompt(prompt), m_messages(messages), m_files(session.boardFiles()),
      m_loadToCommandList(std::move(loadToCommandList)) {
    // The grids show the session's file list and the rows of the walk's file read.
    m_tab->setFiles(m_files.files());
    // Each later list from the session replaces the whole grid through setFiles.
    connect(&m_files, &BoardFiles::filesChanged, m_tab, &FileTab::setFiles);
    const ReceiveDispatcher &walk = session.dispatcher();
    connect(&walk, &ReceiveDispatcher::readBackCleared, m_tab, &FileTab::clearReadBack);
    connect(&walk, &ReceiveDispatcher::readBackRow, m_tab, &FileTab::appendReadBackRow);
    // The signal carries no value, so the lambda always passes true; only clearReadBack resets the
    // flag.
    connect(&walk, &ReceiveDispatcher::readBackIncomplete, m_tab, [this] { m_tab->setReadBackIncomplete(true); });

    m_menuFile = new QMenu(tab);
    m_menuFile->setObjectName(QStringLiteral("MenuFile"));
    addAction(m_menuFile, "menufileRefresh", QString::fromUtf8("刷新"), &FileTabController::menufileRefreshClick);
    addAction(m_menuFile, "menufilerun", QString::fromUtf8("执行"), &FileTabController::menufilerunClick);
    addAction(m_menuFile, "Menufileopen", QString::fromUtf8("读取"), &FileTabController::MenufileopenClick);
    addAction(m_menuFile, "Menufiledel", QString::fromUtf8("删除"), &FileTabController::MenufiledelClick);
    addAction(m_menuFile, "Menufiledelall", QString::fromUtf8("格式化"), &FileTabController::MenufiledelallClick);
    m_menuFile->addSeparator();
    addAction(m_menuFile, "menufilesetoffline", QString::fromUtf8("设置为脱机执行"),
              &FileTabController::menufilesetofflineClick);
    addAction(m_menuFile, "menufilenosetoffline", QString::fromUtf8("禁用脱机"),
              &FileTabController::menufilenosetofflineClick);

    // The same operations as a row of buttons above the grid, where they can be seen.
    for (const char *name : {"menufileRefresh", "Menufileopen", "menufilerun", "menufilesetoffline", "Menufiledel",
                             "Menufiledelall"})
        if (auto *a = m_menuFile->findChild<QAction *>(QLatin1String(name)))
            m_tab->addOperation(a);

    m_menuReadData = new QMenu(tab);
    m_menuReadData->setObjectName(QStringLiteral("Menureaddata"));
    addAction(m_menuReadData, "Menureadfilecopy", QString::fromUtf8("复制"), &FileTabController::MenucopyClick);
    addAction(m_menuReadData, "MenuItem13", QString::fromUtf8("清空"), &FileTabController::MenuItem13Click);

    // CustomContextMenu makes each grid emit customContextMenuRequested, with a point in viewport
    // coordinates that the lambdas below map to the screen.
    for (QTableWidget *grid : {m_tab->GridFile, m_tab->StringGrid1})
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tab->GridFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menuFile->popup(m_tab->GridFile->viewport()->mapToGlobal(p)); });
    connect(m_tab->StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menuReadData->popup(m_tab->StringGrid1->viewport()->mapToGlobal(p)); });
    // A double-click on any cell reads the selected file, the same as the read action.
    connect(m_tab->GridFile, &QTableWidget::cellDoubleClicked, this, [this] { MenufileopenClick(); });
    connect(m_tab->btnopenwithcmd, &QPushButton::clicked, this, &FileTabController::btnopenwithcmdClick);
    // The button and the menu entry share one slot.
    connect(m_tab->ButtonDisableOffline, &QToolButton::clicked, this, &FileTabController::menufilenosetofflineClick);
    // The group the board runs at power-on, as far as this program set it.
    const auto showMark = [this](const BoardFiles::OfflineMark &mark) {
        m_tab->setOfflineMark(mark.group, mark.since);
    };
    // The current mark is shown once here, and again on every offlineMarkChanged.
    showMark(m_files.offlineMark());
    connect(&m_files, &BoardFiles::offlineMarkChanged, m_tab, showMark);

    // The text entered at the prompt reaches runag and setoffineag as the times value, unchanged.
    m_prompt->setAction(RunGroup, [this](const QString &n) { runag(n); });
    m_prompt->setAction(SetOffline, [this](const QString &n) { setoffineag(n); });
    m_prompt->setAction(DeleteFile, [this](const QString &) { deleteConfirmed(); });
    m_prompt->setAction(Format, [this](const QString &) { formatConfirmed(); });
}

// The row of the first selected item is used, and the name is always taken from column 0, so a
// click on the size cell still gives the name. Returns empty when nothing is selected or the name
// cell is missing.
QString FileTabController::selectedFile() const {
    const QList<QTableWidgetItem *> sel = m_tab->GridFile->selectedItems();
    if (sel.isEmpty())
        return QString();
    const QTableWidgetItem *name = m_tab->GridFile->item(sel.first()->row(), 0);
    return name ? name->text() : QString();
}

// Returns true, after showing the Sysfilecanotdel message, when BoardFiles::mayDelete refuses the
// name. Callers stop on true.
bool FileTabController::refuseSettingsFile(const QString &name) {
    if (m_files.mayDelete(name))
        return false;
    m_prompt->showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("Sysfilecanotdel")));
    return true;
}

void FileTabController::menufileRefreshClick() { m_files.list(); }

// With nothing selected, nothing is read.
void FileTabController::MenufileopenClick() {
    const QString name = selectedFile();
    if (!name.isEmpty())
        m_files.read(name);
}

// Only a file that BoardFiles::isGroupFile accepts gets the prompt, with "1" as the suggested
// count.
void FileTabController::menufilerunClick() {
    if (!BoardFiles::isGroupFile(selectedFile()))
        return;
    m_prompt->ask(RunGroup, PromptKind::ConfirmNumber, m_messages.GetText(QStringLiteral("EnterTimes")), QStringLiteral("1"));
}

void FileTabController::menufilesetofflineClick() {
    if (!BoardFiles::isGroupFile(selectedFile()))
        return;
    m_prompt->ask(SetOffline, PromptKind::ConfirmNumber, m_messages.GetText(QStringLiteral("EnterTimes")), QStringLiteral("1"));
}

void FileTabController::menufilenosetofflineClick() { m_files.disableOffline(); }

// The selection is read at answer time, not when the prompt was asked. The prompt is closed even
// when no file is selected and nothing runs.
void FileTabController::runag(const QString &times) {
    const QString name = selectedFile();
    if (!name.isEmpty())
        m_files.run(name, times);
    m_prompt->closeshowtip();
}

void FileTabController::setoffineag(const QString &times) {
    const QString name = selectedFile();
    if (!name.isEmpty())
        m_files.setOffline(name, times);
    m_prompt->closeshowtip();
}

// Checks the open link, the selection and the protected-file rule before asking. When the link is
// closed or nothing is selected, nothing is shown at all.
void FileTabController::MenufiledelClick() {
    const QString name = selectedFile();
    if (!m_files.isOpen() || name.isEmpty() || refuseSettingsFile(name))
        return;
    m_prompt->ask(DeleteFile, PromptKind::Confirm, m_messages.GetText(QStringLiteral("DoYouDel")), QStringLiteral("1"));
}

// The selection and the protected-file rule are checked again, since the selection can change
// while the prompt is open. On a refusal this returns without closeshowtip, after
// refuseSettingsFile has shown its message.
void FileTabController::deleteConfirmed() {
    const QString name = selectedFile();
    if (name.isEmpty()) {
        m_prompt->closeshowtip();
        return;
    }
    if (refuseSettingsFile(name))
        return;
    // Once the line has gone out the session takes the file out of the list the grid shows; else the row stays.
    m_files.remove(name);
    m_prompt->closeshowtip();
}

// Nothing is asked while BoardFiles reports the link closed.
void FileTabController::MenufiledelallClick() {
    if (!m_files.isOpen())
        return;
    m_prompt->ask(Format, PromptKind::Confirm, m_messages.GetText(QStringLiteral("DoYouFormat")), QStringLiteral("1"));
}

void FileTabController::formatConfirmed() {
    m_files.format();
    m_prompt->closeshowtip();
}

// Copies the command column of the first selected row, whichever cell of that row was clicked.
// With no selection or no command cell, the clipboard is left alone.
void FileTabController::MenucopyClick() {
    const QList<QTableWidgetItem *> sel = m_tab->StringGrid1->selectedItems();
    if (sel.isEmpty())
        return;
    const QTableWidgetItem *cmd = m_tab->StringGrid1->item(sel.first()->row(), 1);
    if (cmd)
        QGuiApplication::clipboard()->setText(cmd->text());
}

void FileTabController::MenuItem13Click() { m_tab->clearReadBack(); }

// An empty grid and an incomplete read each stop with a message. Otherwise column 1 of every row
// is collected in order, with an empty string for a missing cell, and handed to the callback.
// Nothing happens when no callback was given.
void FileTabController::btnopenwithcmdClick() {
    if (m_tab->StringGrid1->rowCount() == 0) {
        m_prompt->showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("Listisempty")));
        return;
    }
    // Part of a file is not the file: the list the user has stays.
    if (m_tab->readBackIncomplete()) {
        m_prompt->showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("ReadIncomplete")));
        return;
    }
    QStringList rows;
    for (int r = 0; r < m_tab->StringGrid1->rowCount(); ++r) {
        const QTableWidgetItem *cmd = m_tab->StringGrid1->item(r, 1);
        rows << (cmd ? cmd->text() : QString());
    }
    if (m_loadToCommandList)
        m_loadToCommandList(rows);
}
