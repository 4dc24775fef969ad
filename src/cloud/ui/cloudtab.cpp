/*
 * Builds the cloud tab's widgets (a tool bar, the folder list with its row delegate, and the
 * transfers view beside it) and wires them to a CloudSession. User actions reach the session
 * either directly or through small handlers that first copy the affected rows' values. The
 * session's signals come back into FillFileList and updateState, which derive every enabled flag
 * and status text from the session. The tab also registers itself as the session's prompt object,
 * answering through modeless dialogs whose callbacks fire when they close, and clears that
 * registration in its destructor.
 */
#include "cloud/ui/cloudtab.h"

#include "cloud/cloudlistmodel.h"
#include "cloud/cloudsession.h"
#include "cloud/cloudtransfers.h"
#include "cloud/ui/cloudlistdelegate.h"
#include "cloud/ui/transfersview.h"
#include "shell/messages.h"
#include "shell/ui/modeless.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Gives each button an object name so it can be found by name. The text is taken from the UTF-8
// source as it is.
QPushButton *panelButton(QWidget *parent, const char *name, const char *text) {
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

CloudTab::CloudTab(CloudSession &session, const Messages &messages, ShowTip showTip, QWidget *parent)
    : QWidget(parent), m_session(session), m_messages(messages), m_showTip(std::move(showTip)) {
    setObjectName(QStringLiteral("Tabyun"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Rectangleyun = new QWidget(this);
    Rectangleyun->setObjectName(QStringLiteral("Rectangleyun"));
    outer->addWidget(Rectangleyun);
    auto *layout = new QVBoxLayout(Rectangleyun);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildListAndTransfers(), 1);
    // The build steps come first because buildMenu, the connections and updateState all use the
    // widgets they create. updateState runs last to set the initial enabled flags and status text
    // before any session signal arrives.
    buildMenu();
    connectControls();
    connectSession();
    updateState();
}

// PanelControl: new folder, uploads and home folder on the left; the busy indicator, the user name and login
// on the right. Up a level and the bucket list stay hidden.
QWidget *CloudTab::buildToolBar() {
    PanelControl = new QWidget(Rectangleyun);
    PanelControl->setObjectName(QStringLiteral("PanelControl"));
    // The filter lets eventFilter see double-clicks on the panel, which toggle whether the user
    // name can be edited.
    PanelControl->installEventFilter(this);
    auto *bar = new QHBoxLayout(PanelControl);
    bar->setContentsMargins(0, 0, 0, 0);
    BtnNewFolder = panelButton(PanelControl, "BtnNewFolder", "新建文件夹");
    BtnNewFolder->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    BtnUpload = panelButton(PanelControl, "BtnUpload", "上传文件");
    Btnthisfile = panelButton(PanelControl, "Btnthisfile", "上传当前文件");
    btnhomefolder = panelButton(PanelControl, "btnhomefolder", "用户目录");
    edityunname = new QLineEdit(PanelControl);
    edityunname->setObjectName(QStringLiteral("edityunname"));
    edityunname->setAlignment(Qt::AlignCenter);
    edityunname->setStyleSheet(QStringLiteral("color: blue;"));
    edityunname->setMaximumWidth(160);
    btnlogin = panelButton(PanelControl, "btnlogin", "登陆");
    BtnUpLevel = panelButton(PanelControl, "BtnUpLevel", "向上");
    BtnBucketList = panelButton(PanelControl, "BtnBucketList", "根目录");
    BtnUpLevel->hide();
    BtnBucketList->hide();
    CloudBusy = new QProgressBar(PanelControl);
    CloudBusy->setObjectName(QStringLiteral("CloudBusy"));
    CloudBusy->setRange(0, 0); // a busy indicator, no figure
    CloudBusy->setMaximumWidth(80);
    CloudBusy->setTextVisible(false);
    CloudBusy->hide();
    for (QWidget *w : {static_cast<QWidget *>(BtnNewFolder), static_cast<QWidget *>(BtnUpload),
                       static_cast<QWidget *>(Btnthisfile), static_cast<QWidget *>(btnhomefolder)})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(CloudBusy);
    bar->addWidget(edityunname);
    bar->addWidget(btnlogin);
    return PanelControl;
}

// The folder's list (or, while there is none, what the tab says instead) beside the transfers.
QWidget *CloudTab::buildListAndTransfers() {
    auto *split = new QSplitter(Qt::Horizontal, Rectangleyun);
    split->setObjectName(QStringLiteral("CloudSplitter"));
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    CloudState = new QLabel(left);
    CloudState->setObjectName(QStringLiteral("CloudState"));
    CloudState->setAlignment(Qt::AlignCenter);
    CloudState->setWordWrap(true);
    leftLayout->addWidget(CloudState);
    ListBoxFile = new QListView(left);
    ListBoxFile->setObjectName(QStringLiteral("ListBoxFile"));
    // Parented to the list view, so the model is deleted with it.
    ListModel = new CloudListModel(ListBoxFile);
    ListBoxFile->setModel(ListModel);
    ListBoxFile->setUniformItemSizes(true);                              // rows are laid out without asking each one
    ListBoxFile->setSelectionMode(QAbstractItemView::ExtendedSelection); // Ctrl and Shift
    ListBoxFile->setContextMenuPolicy(Qt::CustomContextMenu);
    ListDelegate = new CloudListDelegate(ListBoxFile);
    leftLayout->addWidget(ListBoxFile, 1);
    // Reads the session's transfer list directly; the tab itself never forwards transfer updates
    // to it.
    Transfers = new TransfersView(m_session.transfers(), m_messages, split);
    split->addWidget(left);
    split->addWidget(Transfers);
    // Extra width is shared 3 to 2 between the list and the transfers.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

// MenuAliyum, the list's pop-up menu.
void CloudTab::buildMenu() {
    MenuAliyum = new QMenu(this);
    MenuAliyum->setObjectName(QStringLiteral("MenuAliyum"));
    // Creates an entry with its object name; the caller keeps the returned action to connect it.
    const auto entry = [this](const char *name, const char *text) {
        QAction *a = MenuAliyum->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MenuItemRename = entry("MenuItemRename", "重命名");
    MenuItemDel = entry("MenuItemDel", "删除");
    MenuItemDown = entry("MenuItemDown", "下载");
    MenuItemRefresh = entry("MenuItemRefresh", "刷新");
    // A list view reports the request position in viewport coordinates, so the position is mapped
    // from the viewport, not from the view.
    connect(ListBoxFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAliyum->popup(ListBoxFile->viewport()->mapToGlobal(p)); });
}

// The menu entries, buttons and rows go to this tab's handlers or straight to the session.
void CloudTab::connectControls() {
    connect(MenuItemRename, &QAction::triggered, this, &CloudTab::MenuItemRenameClick);
    connect(MenuItemDel, &QAction::triggered, this, &CloudTab::MenuItemDelClick);
    connect(MenuItemDown, &QAction::triggered, this, &CloudTab::MenuItemDownClick);
    // Refresh needs no row, so it goes straight to the session.
    connect(MenuItemRefresh, &QAction::triggered, &m_session, &CloudSession::MenuItemRefreshClick);
    connect(BtnNewFolder, &QPushButton::clicked, &m_session, &CloudSession::BtnNewFolderClick);
    connect(BtnUpload, &QPushButton::clicked, &m_session, &CloudSession::BtnUploadClick);
    connect(Btnthisfile, &QPushButton::clicked, &m_session, &CloudSession::BtnthisfileClick);
    connect(btnhomefolder, &QPushButton::clicked, &m_session, &CloudSession::btnhomefolderClick);
    // Login reads the name box at click time, so the session receives whatever is typed at that
    // moment.
    connect(btnlogin, &QPushButton::clicked, this, [this] { m_session.btnloginClick(edityunname->text()); });
    connect(ListBoxFile, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_session.FileItemDblClick(ListModel->value(index.row())); // a copy: a refresh cannot pull it away
    });
    connect(ListDelegate, &ItemButtonDelegate::buttonClicked, this, &CloudTab::rowButtonClicked);
}

// What the session reports shows in the list and the tool bar; its questions come to this tab.
void CloudTab::connectSession() {
    connect(&m_session, &CloudSession::listChanged, this, &CloudTab::FillFileList);
    connect(&m_session, &CloudSession::busyChanged, this, &CloudTab::updateState);
    connect(&m_session, &CloudSession::statusChanged, this, [this](CloudSession::Status status) {
        if (status == CloudSession::Status::Ready)
            edityunname->setEnabled(false); // PanelControlDblClick unlocks it again
        updateState();
    });
    // The session gets this tab as its prompt object. The destructor sets it back to null so the
    // session keeps no pointer to a destroyed tab.
    m_session.setPrompts(this);
}

CloudTab::~CloudTab() {
    m_session.setPrompts(nullptr);
}

void CloudTab::setUser(const QString &user) {
    m_session.setUser(user);
    // Shows the name the session holds afterwards, not the argument, so the box matches whatever
    // the session made of it.
    edityunname->setText(m_session.FCurrentUser());
}

TListValues CloudTab::selectedValues() const {
    QList<int> rows;
    for (const QModelIndex &index : ListBoxFile->selectionModel()->selectedRows())
        rows << index.row();
    // Sorting by row hands the session the values in list order, not in click order. If rows 4, 1
    // and 2 are selected in that order, the result holds rows 1, 2 and 4.
    std::sort(rows.begin(), rows.end());
    TListValues out;
    out.reserve(rows.size());
    for (int row : std::as_const(rows))
        out << ListModel->value(row);
    return out;
}

int CloudTab::firstSelectedRow() const {
    // Stays -1 when nothing is selected; otherwise it ends as the topmost selected row, the one
    // that rename and delete from the menu act on.
    int first = -1;
    for (const QModelIndex &index : ListBoxFile->selectionModel()->selectedRows())
        first = first < 0 ? index.row() : std::min(first, index.row());
    return first;
}

void CloudTab::FillFileList() {
    ListModel->setValues(m_session.list()); // the same folder keeps its selection and scroll position
    updateState();
}

void CloudTab::rowButtonClicked(const QModelIndex &index, int button) {
    if (!index.isValid())
        return;
    // The handlers take the row's value now; the row may be gone when a question is answered.
    const TListValue value = ListModel->value(index.row());
    switch (button) {
    case CloudListDelegate::ButtonDown:
        // FileItemDownClick: a selected row takes the whole selection along.
        if (ListBoxFile->selectionModel()->isSelected(index))
            m_session.downloadEntries(selectedValues());
        else
            FileItemDownClick(value);
        break;
    case CloudListDelegate::ButtonDelete:
        // Delete acts on the clicked row alone, even when that row is part of a larger selection.
        m_session.deleteEntry(value); // FileItemDeleteClick
        break;
    case CloudListDelegate::ButtonOpen:
        m_session.FileItemOpenClick(value);
        break;
    }
}

// The single-row download, used when the clicked row is outside the selection.
void CloudTab::FileItemDownClick(const TListValue &value) {
    m_session.downloadEntries({value});
}

void CloudTab::MenuItemRenameClick() {
    // Rename takes only the topmost selected row; with no selection, the menu entry does nothing.
    if (const int row = firstSelectedRow(); row >= 0)
        m_session.renameEntry(ListModel->value(row));
}

void CloudTab::MenuItemDelClick() {
    if (const int row = firstSelectedRow(); row >= 0)
        m_session.deleteEntry(ListModel->value(row));
}

void CloudTab::MenuItemDownClick() {
    const TListValues selected = selectedValues();
    // An empty selection sends nothing to the session.
    if (!selected.isEmpty())
        m_session.downloadEntries(selected);
}

void CloudTab::PanelControlDblClick() {
    // Toggles the name box; the statusChanged handler disables it again once a login reaches
    // Ready.
    edityunname->setEnabled(!edityunname->isEnabled());
}

void CloudTab::updateState() {
    const bool ready = m_session.loggedIn();
    const bool busy = m_session.busy();
    // The login controls stay usable whatever happened; the rest waits for a working connection.
    for (QWidget *w :
         {static_cast<QWidget *>(BtnNewFolder), static_cast<QWidget *>(BtnUpload), static_cast<QWidget *>(Btnthisfile),
          static_cast<QWidget *>(btnhomefolder), static_cast<QWidget *>(ListBoxFile)})
        w->setEnabled(ready && !busy);
    // Login stays clickable whenever the session is not busy, whatever the status, so a failed
    // login can be retried.
    btnlogin->setEnabled(!busy);
    CloudBusy->setVisible(busy);
    QString state;
    switch (m_session.status()) {
    case CloudSession::Status::NotLoggedIn:
        state = m_messages.GetText(QStringLiteral("CloudNotLoggedIn"));
        break;
    case CloudSession::Status::Checking:
        state = m_messages.GetText(QStringLiteral("CloudChecking"));
        break;
    case CloudSession::Status::Failed:
        // The failure message is filled with the session's status text through arg.
        state = m_messages.GetText(QStringLiteral("CloudNotConnected")).arg(m_session.statusText());
        break;
    case CloudSession::Status::Ready:
        // An empty folder is announced only once loading is over; while the session is busy, the
        // label stays empty and hidden.
        if (m_session.list().isEmpty() && !busy)
            state = m_messages.GetText(QStringLiteral("CloudEmptyFolder"));
        break;
    }
    CloudState->setText(state);
    // An empty text hides the label entirely, so only the list shows.
    CloudState->setVisible(!state.isEmpty());
    // The list's tooltip shows the session's current path and is refreshed on every state change.
    ListBoxFile->setToolTip(m_session.FCurrentPath());
}

bool CloudTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == PanelControl && event->type() == QEvent::MouseButtonDblClick)
        PanelControlDblClick();
    // The double-click is observed, not consumed: returning the base filter's answer lets the
    // panel still receive it.
    return QWidget::eventFilter(watched, event);
}

void CloudTab::changeEvent(QEvent *e) {
    if (e->type() == QEvent::LanguageChange) {
        // On a language change, the transfers view and the status texts are rebuilt from the
        // messages.
        Transfers->retranslate();
        updateState();
    }
    QWidget::changeEvent(e);
}

void CloudTab::showMessage(const QString &key) {
    // Without a tip callback, the message is dropped.
    if (m_showTip)
        m_showTip(PromptKind::Message, m_messages.GetText(key));
}

void CloudTab::showText(const QString &text) {
    if (m_showTip)
        m_showTip(PromptKind::LongMessage, text);
}

void CloudTab::withdrawMessage(const QString &key) {
    // When no withdraw callback is set, nothing happens; otherwise the callback receives the
    // message's text, not its key.
    if (m_withdrawTip)
        m_withdrawTip(m_messages.GetText(key));
}

void CloudTab::askReplace(const QString &text, bool several, std::function<void(Replace answer)> answer) {
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("CloudReplace"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    const auto button = [this, box](const char *name, const char *key, QMessageBox::ButtonRole role) {
        QPushButton *b = box->addButton(m_messages.GetText(QLatin1String(key)), role);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Maps each button to its answer. A single question offers only Replace and Cancel; several
    // add Skip, Replace all and Skip all.
    QHash<QAbstractButton *, Replace> answers;
    answers.insert(button("CloudReplaceOne", "CloudReplace", QMessageBox::YesRole), Replace::Replace);
    if (several) {
        answers.insert(button("CloudSkipOne", "CloudSkip", QMessageBox::NoRole), Replace::Skip);
        answers.insert(button("CloudReplaceAll", "CloudReplaceAll", QMessageBox::YesRole), Replace::ReplaceAll);
        answers.insert(button("CloudSkipAll", "CloudSkipAll", QMessageBox::NoRole), Replace::SkipAll);
    }
    QPushButton *cancel = button("CloudReplaceCancel", "TransferCancel", QMessageBox::RejectRole);
    // Cancel is both the escape and the default button, so pressing Escape or Enter without a
    // choice gives Replace::Cancel.
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    connect(box, &QMessageBox::finished, this, [box, answers, answer = std::move(answer)](int) {
        box->setObjectName(QString()); // answered: tests look for the next one
        // A button not in the map, Cancel included, gives Replace::Cancel, and so does a box
        // closed with no click, because clickedButton is then null.
        answer(answers.value(box->clickedButton(), Replace::Cancel));
    });
    Modeless::show(box); // STOP stays within reach
}

void CloudTab::confirm(const QString &text, std::function<void(bool yes)> answer) {
    // Parented to the window, not the tab: the prompt panel may have disabled the work area meanwhile.
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No, window());
    box->setObjectName(QStringLiteral("CloudConfirm"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)](int) {
        box->setObjectName(QString()); // answered: tests look for the next one
        // Anything but Yes answers false.
        answer(box->result() == QMessageBox::Yes);
    });
    Modeless::show(box); // STOP stays within reach
}

void CloudTab::askText(const QString &caption, const QString &initial,
                       std::function<void(bool ok, const QString &text)> answer) {
    auto *dialog = new QInputDialog(window());
    dialog->setObjectName(QStringLiteral("CloudInput"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(caption);
    dialog->setLabelText(QString());
    dialog->setTextValue(initial);
    connect(dialog, &QInputDialog::finished, this, [dialog, answer = std::move(answer)](int result) {
        dialog->setObjectName(QString());
        // The entered text is passed even when the dialog was cancelled, so callers check ok
        // first.
        answer(result == QDialog::Accepted, dialog->textValue());
    });
    Modeless::show(dialog); // STOP stays within reach
}

void CloudTab::chooseUploadFiles(std::function<void(const QStringList &files)> answer) {
    // When a replacement for the file dialog is set, the answer comes back at once, before this
    // method returns; otherwise it comes later through the modeless chooser.
    if (m_dialogs.openFiles) {
        answer(m_dialogs.openFiles());
        return;
    }
    Modeless::FileChoice choice;
    choice.name = QStringLiteral("OpenDialog1");
    choice.title = m_messages.GetText(QStringLiteral("OpenFile"));
    choice.mode = QFileDialog::ExistingFiles;
    // The chooser's second value is ignored; only the chosen files are passed on.
    Modeless::chooseFile(window(), choice, this,
                         [answer = std::move(answer)](const QStringList &files, const QString &) { answer(files); });
}

void CloudTab::chooseSaveFile(const QString &proposal, std::function<void(const QString &path)> answer) {
    if (m_dialogs.saveFile) {
        answer(m_dialogs.saveFile(proposal));
        return;
    }
    // The session asks before replacing, about the name as it is written (with the cloud file's extension).
    Modeless::FileChoice choice;
    choice.name = QStringLiteral("SaveDialog1");
    choice.title = m_messages.caption(QStringLiteral("MenuItemDown.Text"));
    choice.proposal = proposal;
    choice.accept = QFileDialog::AcceptSave;
    choice.mode = QFileDialog::AnyFile;
    choice.options = QFileDialog::DontConfirmOverwrite;
    // files.value(0) gives an empty path when nothing was chosen, which is how a cancel reaches
    // the session.
    Modeless::chooseFile(
        window(), choice, this,
        [answer = std::move(answer)](const QStringList &files, const QString &) { answer(files.value(0)); });
}

void CloudTab::chooseDownloadFolder(std::function<void(const QString &folder)> answer) {
    if (m_dialogs.saveFolder) {
        // The replacement is asked with no proposal for the folder.
        answer(m_dialogs.saveFolder(QString()));
        return;
    }
    Modeless::FileChoice choice;
    choice.name = QStringLiteral("SaveDialog1");
    choice.title = m_messages.GetText(QStringLiteral("SelectFolder"));
    choice.mode = QFileDialog::Directory;
    choice.options = QFileDialog::ShowDirsOnly;
    // As with the save file, a cancelled choice arrives as an empty folder path.
    Modeless::chooseFile(
        window(), choice, this,
        [answer = std::move(answer)](const QStringList &files, const QString &) { answer(files.value(0)); });
}
