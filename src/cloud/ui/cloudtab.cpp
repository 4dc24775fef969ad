#include "cloud/ui/cloudtab.h"

#include "cloud/cloudsession.h"
#include "cloud/cloudtransfers.h"
#include "cloud/ui/listboxfileitem.h"
#include "cloud/ui/transfersview.h"
#include "shell/messages.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton *panelButton(QWidget *parent, const char *name, const char *text) {
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QIcon imageListFile(QWidget *w, TFileType type) {
    switch (type) {
    case TFileType::ftBucket:
        return w->style()->standardIcon(QStyle::SP_DriveNetIcon);
    case TFileType::ftDir:
        return w->style()->standardIcon(QStyle::SP_DirIcon);
    case TFileType::ftFile:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    }
    return QIcon();
}
} // namespace

CloudTab::CloudTab(CloudSession &session, const Messages &messages, ShowTip showTip, QWidget *parent)
    : QWidget(parent), m_session(session), m_messages(messages), m_showTip(std::move(showTip)),
      m_dialogs(standardDialogs(this, messages)) {
    setObjectName(QStringLiteral("Tabyun"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Rectangleyun = new QWidget(this);
    Rectangleyun->setObjectName(QStringLiteral("Rectangleyun"));
    outer->addWidget(Rectangleyun);
    auto *layout = new QVBoxLayout(Rectangleyun);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    PanelControl = new QWidget(Rectangleyun);
    PanelControl->setObjectName(QStringLiteral("PanelControl"));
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
    layout->addWidget(PanelControl);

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
    ListBoxFile = new QListWidget(left);
    ListBoxFile->setObjectName(QStringLiteral("ListBoxFile"));
    ListBoxFile->setSelectionMode(QAbstractItemView::ExtendedSelection); // Ctrl and Shift
    ListBoxFile->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(ListBoxFile, 1);
    Transfers = new TransfersView(session.transfers(), messages, split);
    split->addWidget(left);
    split->addWidget(Transfers);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    MenuAliyum = new QMenu(this);
    MenuAliyum->setObjectName(QStringLiteral("MenuAliyum"));
    const auto entry = [this](const char *name, const char *text) {
        QAction *a = MenuAliyum->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MenuItemRename = entry("MenuItemRename", "重命名");
    MenuItemDel = entry("MenuItemDel", "删除");
    MenuItemDown = entry("MenuItemDown", "下载");
    MenuItemRefresh = entry("MenuItemRefresh", "刷新");
    connect(ListBoxFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAliyum->popup(ListBoxFile->viewport()->mapToGlobal(p)); });

    connect(MenuItemRename, &QAction::triggered, this, &CloudTab::MenuItemRenameClick);
    connect(MenuItemDel, &QAction::triggered, this, &CloudTab::MenuItemDelClick);
    connect(MenuItemDown, &QAction::triggered, this, &CloudTab::MenuItemDownClick);
    connect(MenuItemRefresh, &QAction::triggered, &m_session, &CloudSession::MenuItemRefreshClick);
    connect(BtnNewFolder, &QPushButton::clicked, &m_session, &CloudSession::BtnNewFolderClick);
    connect(BtnUpload, &QPushButton::clicked, &m_session, &CloudSession::BtnUploadClick);
    connect(Btnthisfile, &QPushButton::clicked, &m_session, &CloudSession::BtnthisfileClick);
    connect(btnhomefolder, &QPushButton::clicked, &m_session, &CloudSession::btnhomefolderClick);
    connect(btnlogin, &QPushButton::clicked, this, [this] { m_session.btnloginClick(edityunname->text()); });
    connect(ListBoxFile, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (TListBoxFileItem *row = rowOf(item))
            m_session.FileItemDblClick(row->ListValue()); // a copy: a refresh cannot pull it away
    });

    connect(&m_session, &CloudSession::listChanged, this, &CloudTab::FillFileList);
    connect(&m_session, &CloudSession::busyChanged, this, &CloudTab::updateState);
    connect(&m_session, &CloudSession::statusChanged, this, [this](CloudSession::Status status) {
        if (status == CloudSession::Status::Ready)
            edityunname->setEnabled(false); // PanelControlDblClick unlocks it again
        updateState();
    });
    m_session.setPrompts(this);
    ListBoxFile->clear();
    updateState();
}

CloudTab::~CloudTab() {
    m_session.setPrompts(nullptr);
}

void CloudTab::setUser(const QString &user) {
    m_session.setUser(user);
    edityunname->setText(m_session.FCurrentUser());
}

CloudTab::FileDialogs CloudTab::standardDialogs(QWidget *parent, const Messages &messages) {
    FileDialogs d;
    d.openFiles = [parent] { return QFileDialog::getOpenFileNames(parent); };
    // The session asks before replacing, about the name as it is written (with the cloud file's extension).
    d.saveFile = [parent](const QString &proposal) {
        return QFileDialog::getSaveFileName(parent, QString(), proposal, QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    d.saveFolder = [parent, &messages](const QString &) {
        return QFileDialog::getExistingDirectory(parent, messages.GetText(QStringLiteral("SelectFolder")));
    };
    return d;
}

TListBoxFileItem *CloudTab::rowOf(QListWidgetItem *item) const {
    return item ? qobject_cast<TListBoxFileItem *>(ListBoxFile->itemWidget(item)) : nullptr;
}

TListValues CloudTab::selectedValues() const {
    TListValues out;
    for (int i = 0; i < ListBoxFile->count(); ++i)
        if (ListBoxFile->item(i)->isSelected())
            if (TListBoxFileItem *row = rowOf(ListBoxFile->item(i)))
                out << row->ListValue();
    return out;
}

QListWidgetItem *CloudTab::firstSelected() const {
    for (int i = 0; i < ListBoxFile->count(); ++i)
        if (ListBoxFile->item(i)->isSelected())
            return ListBoxFile->item(i);
    return nullptr;
}

void CloudTab::FillFileList() {
    ListBoxFile->clear();
    for (const TListValue &v : m_session.list())
        AddFileItem(v);
    updateState();
}

void CloudTab::AddFileItem(const TListValue &value) {
    auto *item = new QListWidgetItem(ListBoxFile);
    item->setIcon(imageListFile(this, value.FileType));
    item->setSizeHint(QSize(0, 24));
    auto *row = new TListBoxFileItem;
    row->UpdateValue(value);
    ListBoxFile->setItemWidget(item, row);
    // Each handler takes the row's value now; the row itself may be gone when a question is answered.
    connect(row->ButtonDown(), &QPushButton::clicked, this, [this, item, value] {
        if (item->isSelected())
            m_session.downloadEntries(selectedValues());
        else
            m_session.downloadEntries({value});
    });
    connect(row->ButtonDelete(), &QPushButton::clicked, this, [this, value] { m_session.deleteEntry(value); });
    connect(row->ButtonOpen(), &QPushButton::clicked, this, [this, value] { m_session.FileItemOpenClick(value); });
}

void CloudTab::FileItemDownClick(const TListValue &value) {
    m_session.downloadEntries({value});
}

void CloudTab::MenuItemRenameClick() {
    if (TListBoxFileItem *row = rowOf(firstSelected()))
        m_session.renameEntry(row->ListValue());
}

void CloudTab::MenuItemDelClick() {
    if (TListBoxFileItem *row = rowOf(firstSelected()))
        m_session.deleteEntry(row->ListValue());
}

void CloudTab::MenuItemDownClick() {
    const TListValues selected = selectedValues();
    if (!selected.isEmpty())
        m_session.downloadEntries(selected);
}

void CloudTab::PanelControlDblClick() {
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
        state = m_messages.GetText(QStringLiteral("CloudNotConnected")).arg(m_session.statusText());
        break;
    case CloudSession::Status::Ready:
        if (m_session.list().isEmpty() && !busy)
            state = m_messages.GetText(QStringLiteral("CloudEmptyFolder"));
        break;
    }
    CloudState->setText(state);
    CloudState->setVisible(!state.isEmpty());
    ListBoxFile->setToolTip(m_session.FCurrentPath());
}

bool CloudTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == PanelControl && event->type() == QEvent::MouseButtonDblClick)
        PanelControlDblClick();
    return QWidget::eventFilter(watched, event);
}

void CloudTab::changeEvent(QEvent *e) {
    if (e->type() == QEvent::LanguageChange) {
        Transfers->retranslate();
        updateState();
    }
    QWidget::changeEvent(e);
}

void CloudTab::showMessage(const QString &key) {
    if (m_showTip)
        m_showTip(PromptKind::Message, m_messages.GetText(key));
}

void CloudTab::showText(const QString &text) {
    if (m_showTip)
        m_showTip(PromptKind::LongMessage, text);
}

void CloudTab::withdrawMessage(const QString &key) {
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
    QHash<QAbstractButton *, Replace> answers;
    answers.insert(button("CloudReplaceOne", "CloudReplace", QMessageBox::YesRole), Replace::Replace);
    if (several) {
        answers.insert(button("CloudSkipOne", "CloudSkip", QMessageBox::NoRole), Replace::Skip);
        answers.insert(button("CloudReplaceAll", "CloudReplaceAll", QMessageBox::YesRole), Replace::ReplaceAll);
        answers.insert(button("CloudSkipAll", "CloudSkipAll", QMessageBox::NoRole), Replace::SkipAll);
    }
    QPushButton *cancel = button("CloudReplaceCancel", "TransferCancel", QMessageBox::RejectRole);
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    connect(box, &QMessageBox::finished, this, [box, answers, answer = std::move(answer)](int) {
        box->setObjectName(QString()); // answered: tests look for the next one
        answer(answers.value(box->clickedButton(), Replace::Cancel));
    });
    box->open();
}

void CloudTab::confirm(const QString &text, std::function<void(bool yes)> answer) {
    // Parented to the window, not the tab: the prompt panel may have disabled the work area meanwhile.
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No, window());
    box->setObjectName(QStringLiteral("CloudConfirm"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)](int) {
        box->setObjectName(QString()); // answered: tests look for the next one
        answer(box->result() == QMessageBox::Yes);
    });
    box->open();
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
        answer(result == QDialog::Accepted, dialog->textValue());
    });
    dialog->open();
}

void CloudTab::chooseUploadFiles(std::function<void(const QStringList &files)> answer) {
    answer(m_dialogs.openFiles ? m_dialogs.openFiles() : QStringList());
}

void CloudTab::chooseSaveFile(const QString &proposal, std::function<void(const QString &path)> answer) {
    answer(m_dialogs.saveFile ? m_dialogs.saveFile(proposal) : QString());
}

void CloudTab::chooseDownloadFolder(std::function<void(const QString &folder)> answer) {
    answer(m_dialogs.saveFolder ? m_dialogs.saveFolder(QString()) : QString());
}
