#pragma once

#include "cloud/cloudaccess.h"
#include "cloud/cloudlistvalue.h"
#include "cloud/cloudprompts.h"
#include "cloud/cloudreasons.h"
#include "cloud/cloudtasks.h"
#include "cloud/oss/aliossfileinfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CloudTransfers;
class Messages;
class QTemporaryDir;
class QTimer;
class TAliOssFileSystem;

// The cloud tab's logic: the account check, the user's home folder, the listing of one folder at a time,
// new folder, rename, delete, and the planning of uploads, downloads and opening a cloud action file, which
// the transfers run. Every request runs as a background task with a client of its own, one at a time: an
// action asked for while one runs waits for it and is carried out after it (refreshes wait for the next tick
// instead). Row values are copied before any request or question, so a listing arriving meanwhile cannot
// change what a handler works on.
class CloudSession : public QObject {
    Q_OBJECT
public:
    // What the tab shows when it has no list to show.
    enum class Status { NotLoggedIn, Checking, Failed, Ready };

    CloudSession(const Messages &messages, const CloudAccess &access, QObject *parent = nullptr);
    ~CloudSession() override;

    void setPrompts(CloudPrompts *prompts) { m_prompts = prompts; }
    // SaveCurrentUser writes the user name through this (config.ini, key User).
    void setUserStore(std::function<void(const QString &)> store) { m_saveUser = std::move(store); }
    // The editor's current action file (FFileName) for BtnthisfileClick.
    void setCurrentFileProvider(std::function<QString()> provider) { m_currentFile = std::move(provider); }
    void setAccess(const CloudAccess &access);

    CloudTransfers &transfers() const { return *m_transfers; }
    const QString &FCurrentUser() const { return m_user; }
    const QString &FCurrentBucket() const { return m_bucket; }
    const QString &FCurrentPath() const { return m_path; }
    bool RefreshListFlag() const { return m_refresh; }
    const TListValues &list() const { return m_list; }
    bool busy() const { return m_busy; }
    Status status() const { return m_status; }
    QString statusText() const { return m_statusText; } // the reason of a failed check
    bool loggedIn() const { return m_status == Status::Ready; }
    bool CanWriteCurrentPath() const;
    QTimer *TimerRefreshList() const { return m_timerRefresh; }

    // The user name as loaded from config.ini at start.
    void setUser(const QString &user) { m_user = user.trimmed(); }

    // Cancels every request and transfer and waits for their tasks; nothing is reported afterwards.
    void shutDown();
    // The window has opened the copy handed by openActionFile (or decided not to): its folder goes.
    void releaseOpenedCopy() { m_openedDir.reset(); }

public Q_SLOTS:
    // Timer1Timer: the start-up check with the stored user name, and the refresh timer.
    void AutoLoginThreadFun();
    void btnloginClick(const QString &typedUser);
    void btnhomefolderClick();
    void FileItemDblClick(const TListValue &value);
    void BtnNewFolderClick();
    void deleteEntry(const TListValue &value);
    void renameEntry(const TListValue &value);
    void MenuItemRefreshClick() { m_refresh = true; }
    void TimerRefreshListTimer();
    void BtnUploadClick();
    void BtnthisfileClick();
    // The files a dialog chose, in its order, uploaded into the current folder.
    void uploadFiles(const QStringList &files);
    // MenuItemDownClick / FileItemDownClick with the entries to fetch (the selection or the one row).
    void downloadEntries(const TListValues &entries);
    void FileItemOpenClick(const TListValue &value);
    // A list opened from the cloud as key was saved to localFile: offers to upload it back to key (asking
    // before replacing what is there).
    void offerUploadBack(const QString &localFile, const QString &key);

Q_SIGNALS:
    void listChanged();
    void busyChanged(bool busy);
    void statusChanged(CloudSession::Status status);
    // A line for the debug log (AddLog).
    void logLine(const QString &text);
    // A cloud action file has arrived at path (a private temporary copy, removed once this returns) and is to
    // be opened in the editor as the list of the cloud file key.
    // The copy at path stays until releaseOpenedCopy() (or the next open): the window may ask first.
    void openActionFile(const QString &path, const QString &key);

private:
    struct Reply {
        bool ok = false;
        bool flag = false;
        CloudFailure failure; // why it failed (ok false)
        QString text;
        TAliOssFileInfoList files;
        QStringList names;
    };
    using Work = std::function<void(TAliOssFileSystem &fs, Reply &reply)>;
    using Done = std::function<void(const Reply &reply)>;

    using Replace = CloudPrompts::Replace;
    struct Pending {
        QString bucket;
        Work work;
        Done done;
    };

    // Runs work on a task; while another request runs it waits its turn, or (queue false) is not started and
    // false is answered.
    bool request(const QString &bucket, Work work, Done done, bool queue = true);
    void startPending();
    // The "exists" or "no name" message of an asked-again name no longer holds once a name went through.
    void withdrawRetryMessages();
    void setBusy(bool busy);
    void setStatus(Status status, const QString &text = QString());
    void check(const QString &user, bool fromLogin);
    void listPath(const QString &bucket, const QString &path, Done after = {});
    void fillFileList(const QString &bucket, const QString &path, const TAliOssFileInfoList &files);
    void log(const QString &text) { Q_EMIT logLine(text); }
    QString failureText(const Reply &r) const;
    void showMessage(const QString &key);
    void showText(const QString &text);
    void askNewFolderName(const QString &bucket, const QString &path);
    void askRename(const TListValue &value, const QString &initial);
    void confirmUploads(const QString &bucket, QList<QPair<QString, QString>> plan, QStringList existing,
                        bool tooLarge);
    void uploadPlan(const QString &bucket, const QList<QPair<QString, QString>> &plan); // local file, key
    // Starts the downloads of plan (key, local file); an existing local file is replaced only when the user
    // says so (several: the question offers replace all and skip all).
    void startDownloads(const QString &bucket, QList<QPair<QString, QString>> plan, bool several, Replace policy);
    void onJobFinished(int id, bool ok);

    const Messages &m_messages;
    CloudAccess m_access;
    CloudPrompts *m_prompts = nullptr;
    std::function<void(const QString &)> m_saveUser;
    std::function<QString()> m_currentFile;
    CloudTransfers *m_transfers;
    QTimer *m_timerRefresh;
    CloudTasks m_tasks;

    QString m_user;
    QString m_bucket;
    QString m_path;
    bool m_refresh = false;
    bool m_busy = false;
    Status m_status = Status::NotLoggedIn;
    QString m_statusText;
    TListValues m_list;
    QList<Pending> m_pending; // actions waiting for the running request

    int m_openJob = 0; // the download of the last cloud action file asked for; it alone opens
    QHash<int, std::shared_ptr<QTemporaryDir>> m_openDirs; // private folders of cloud files being opened, by job
    std::shared_ptr<QTemporaryDir> m_openedDir; // the copy last handed to the window to open
};
