#pragma once

#include "cloud/cloudlistvalue.h"
#include "cloud/cloudprompts.h"
#include "shell/promptkind.h"

#include <QWidget>

#include <functional>

class CloudListDelegate;
class CloudListModel;
class CloudSession;
class Messages;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QProgressBar;
class QPushButton;
class TransfersView;

// The cloud tab `Tabyun`: the tool bar `PanelControl` (new folder, uploads, home folder, user name, login),
// the list `ListBoxFile` of one cloud folder with its pop-up menu `MenuAliyum`, what the tab shows while it
// has no list (not logged in, no connection, an empty folder), a busy indicator while a request runs, and the
// transfers view. The logic is the session's; this widget shows it and asks the user what it needs.
class CloudTab : public QWidget, public CloudPrompts {
    Q_OBJECT
public:
    // showTip: the prompt panel (kind 1 centred message, 2 left-aligned text).
    using ShowTip = std::function<void(PromptKind kind, const QString &text)>;
    // The file dialogs, replaceable (tests give paths). Each answers empty when cancelled; an unset one is the
    // program's modeless file dialog, answering when it closes.
    struct FileDialogs {
        std::function<QStringList()> openFiles;                     // OpenDialog1, several files
        std::function<QString(const QString &proposal)> saveFile;   // SaveDialog1
        std::function<QString(const QString &proposal)> saveFolder; // SaveDialog1 asking for a folder
    };

    CloudTab(CloudSession &session, const Messages &messages, ShowTip showTip, QWidget *parent = nullptr);
    ~CloudTab() override;

    void setDialogs(const FileDialogs &dialogs) { m_dialogs = dialogs; }
    // Closes the prompt panel when it still shows text (a message that no longer holds).
    void setWithdrawTip(std::function<void(const QString &text)> withdraw) { m_withdrawTip = std::move(withdraw); }
    // The user name loaded from config.ini.
    void setUser(const QString &user);
    CloudSession &session() const { return m_session; }

    QWidget *Rectangleyun;
    QWidget *PanelControl;
    QPushButton *BtnNewFolder, *BtnUpload, *Btnthisfile, *btnhomefolder, *btnlogin, *BtnUpLevel, *BtnBucketList;
    QLineEdit *edityunname;
    QListView *ListBoxFile;
    CloudListModel *ListModel;       // the rows of ListBoxFile
    CloudListDelegate *ListDelegate; // draws them, with their buttons
    QMenu *MenuAliyum;
    QAction *MenuItemRename, *MenuItemDel, *MenuItemDown, *MenuItemRefresh;
    QLabel *CloudState;
    QProgressBar *CloudBusy;
    TransfersView *Transfers;

    // The values of the selected rows in list order.
    TListValues selectedValues() const;

    // CloudPrompts
    void showMessage(const QString &key) override;
    void showText(const QString &text) override;
    void withdrawMessage(const QString &key) override;
    void askReplace(const QString &text, bool several, std::function<void(Replace answer)> answer) override;
    void confirm(const QString &text, std::function<void(bool yes)> answer) override;
    void askText(const QString &caption, const QString &initial,
                 std::function<void(bool ok, const QString &text)> answer) override;
    void chooseUploadFiles(std::function<void(const QStringList &files)> answer) override;
    void chooseSaveFile(const QString &proposal, std::function<void(const QString &path)> answer) override;
    void chooseDownloadFolder(std::function<void(const QString &folder)> answer) override;

public Q_SLOTS:
    void MenuItemRenameClick();
    void MenuItemDelClick();
    void MenuItemDownClick();
    void PanelControlDblClick();
    void FileItemDownClick(const TListValue &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *e) override;

private:
    QWidget *buildToolBar();
    QWidget *buildListAndTransfers();
    void buildMenu();
    void connectControls();
    void connectSession();
    void FillFileList();
    // A row's open, download or delete button was clicked.
    void rowButtonClicked(const QModelIndex &index, int button);
    void updateState();
    int firstSelectedRow() const; // -1: none

    CloudSession &m_session;
    const Messages &m_messages;
    ShowTip m_showTip;
    std::function<void(const QString &text)> m_withdrawTip;
    FileDialogs m_dialogs;
};
