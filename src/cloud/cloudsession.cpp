/*
 * Drives the cloud tab: the account check at login, folder listings, new folders, delete, rename,
 * uploads, downloads and opening a cloud file. All store work goes through request, which runs one
 * task at a time on m_tasks with a file system opened for the access of that moment, fills a
 * Reply, and reports back where setBusy(false), the done callback and startPending run in that
 * order. A request made while busy is either refused (listings) or queued (answers to questions).
 * Questions go through CloudPrompts and answer in callbacks, so each flow continues from its
 * callback and passes along what is left of its plan. Transfers are handed to CloudTransfers;
 * their end marks the listing for a refresh and may open a downloaded copy.
 */
#include "cloud/cloudsession.h"

#include "cloud/cloudlog.h"
#include "cloud/cloudmoves.h"
#include "cloud/cloudnames.h"
#include "cloud/cloudprompts.h"
#include "cloud/cloudreasons.h"
#include "cloud/cloudtransfers.h"
#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The root of all home folders, listed when no user name is given.
const QString kPrivate = QStringLiteral("Private/");

// One key of the user's home folder (its marker or any key below it).
TAliOssReturnType HomeListing(TAliOssFileSystem &fs, const QString &bucket, const QString &user) {
    // Asks for at most one key under the home prefix in a flat listing. A home with no marker and
    // nothing below it still answers 200, only with no key, which HomeExists checks for.
    TAliOssOption options;
    options.SetValue(QStringLiteral("prefix"), CloudNames::homeFolder(user));
    options.SetValue(QStringLiteral("delimiter"), QString()); // flat: a key deep below counts too
    options.SetValue(QStringLiteral("max-keys"), QStringLiteral("1"));
    return fs.oss().ListObject(bucket, &options);
}

// The account check: the account's buckets, or, when that is refused, one key of the user's home folder
// (credentials limited to that folder may read it but not list the account).
bool ListBucketRoot(TAliOssFileSystem &fs, const QString &bucket, const QString &user) {
    // An error other than 403, or no answer, fails the check at once. Only 403 tries the narrower
    // home listing, and any 200 from that passes, even one with no key in it.
    TAliOssVolumnInfoList volumns;
    if (fs.ListVolumns(volumns))
        return true;
    if (fs.lastStatus() != 403)
        return false;
    return HomeListing(fs, bucket, user).status == 200;
}

// The home folder holds at least one key (its marker or a file below it).
bool HomeExists(TAliOssFileSystem &fs, const QString &bucket, const QString &user, bool *ok) {
    // *ok reports whether the store answered; the XML reply is searched for a <Key> element.
    const TAliOssReturnType r = HomeListing(fs, bucket, user);
    *ok = r.status == 200;
    return *ok && r.body.contains("<Key>");
}

// CloudNameExists: an entry of path named name, letter case ignored; except: a name to leave out (the entry
// being renamed).
bool CloudNameExists(TAliOssFileSystem &fs, const QString &path, const QString &name, const QString &except) {
    TAliOssFileInfoList files;
    // A listing that fails counts as no clash, so the create or rename still goes ahead and
    // reports its own failure.
    if (!fs.ListDirectory(path, files, true))
        return false;
    // The match ignores letter case, so "Plans" clashes with "plans". except is compared exactly,
    // so renaming "a" to "A" is not blocked by the entry itself.
    for (const auto &f : files)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.name != except)
            return true;
    return false;
}

// CollectFolderDownloads: the keys of the files below each folder, one flat listing per folder; empty cloud
// folders add nothing (no local folder is made for them). ok stays false when a listing was refused.
template <typename Reply> void CollectFolderDownloads(TAliOssFileSystem &fs, const QStringList &folders, Reply &r) {
    // ok starts true, and a refused folder sets it false without stopping the loop, so the files
    // of the other folders are still collected. Marker keys (ending in "/") are left out, and the
    // keys are stored whole (prefix + name).
    r.ok = true;
    for (const QString &prefix : folders) {
        TAliOssFileInfoList files;
        if (!fs.ListDirectory(prefix, files, false)) {
            r.ok = false;
            continue;
        }
        for (const auto &f : files)
            if (!f.name.endsWith(QLatin1Char('/')))
                r.names << prefix + f.name;
    }
}

} // namespace

CloudSession::CloudSession(const Messages &messages, const CloudAccess &access, QObject *parent)
    : QObject(parent), m_messages(messages), m_access(access), m_transfers(new CloudTransfers(messages, this)),
      m_timerRefresh(new QTimer(this)) {
    // The transfers get the same access as the session; setAccess keeps the two in step.
    m_transfers->setAccess(access);
    m_timerRefresh->setObjectName(QStringLiteral("TimerRefreshList"));
    // Once a login or auto-login starts it, the timer ticks every 500 ms, and a tick lists again
    // only when m_refresh is set.
    m_timerRefresh->setInterval(500);
    connect(m_timerRefresh, &QTimer::timeout, this, &CloudSession::TimerRefreshListTimer);
    connect(m_transfers, &CloudTransfers::jobFinished, this, &CloudSession::onJobFinished);
}

CloudSession::~CloudSession() {
    shutDown();
}

void CloudSession::shutDown() {
    // With m_prompts null, the show and ask helpers do nothing. Queued requests are dropped and
    // the timer is stopped before the tasks and transfers shut down.
    m_prompts = nullptr;
    m_pending.clear();
    m_timerRefresh->stop();
    m_tasks.shutDown();
    m_transfers->shutDown();
}

void CloudSession::setAccess(const CloudAccess &access) {
    // Only later requests see the new access, because request copies m_access when it starts a
    // task.
    m_access = access;
    m_transfers->setAccess(access);
}

bool CloudSession::CanWriteCurrentPath() const {
    return CloudNames::canWrite(m_user, m_path);
}

void CloudSession::showMessage(const QString &key) {
    if (m_prompts)
        m_prompts->showMessage(key);
}

void CloudSession::showText(const QString &text) {
    if (m_prompts)
        m_prompts->showText(text);
}

void CloudSession::withdrawRetryMessages() {
    // Removes the hints a retry loop may have left on screen, once its request went through.
    if (!m_prompts)
        return;
    m_prompts->withdrawMessage(QStringLiteral("Exists"));
    m_prompts->withdrawMessage(QStringLiteral("PleaseFileName"));
}

void CloudSession::setBusy(bool busy) {
    // busyChanged is emitted only on a real change.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void CloudSession::setStatus(Status status, const QString &text) {
    m_status = status;
    m_statusText = text;
    Q_EMIT statusChanged(status);
}

QString CloudSession::failureText(const Reply &r) const {
    return CloudFailureReason(m_messages, r.failure);
}

bool CloudSession::request(const QString &bucket, Work work, Done done, bool queue) {
    // Refused while busy when queue is false (listPath then sets m_refresh). With queue true the
    // request is kept in m_pending and started later in arrival order.
    if (m_busy) {
        if (!queue)
            return false;
        // Carried out when the requests before it have ended: an answered question is never dropped.
        m_pending.append({bucket, std::move(work), std::move(done)});
        return true;
    }
    setBusy(true);
    // The copy lets the task work with the access of the moment it was asked, even if setAccess
    // runs in the meantime.
    const CloudAccess access = m_access;
    // The work lambda gets its own file system and captures only copies of data. l.report carries
    // the Reply back, and session state is changed only inside the reported lambda.
    const auto link = m_tasks.start([this, access, bucket, work, done](CloudTasks::Link &l) {
        Reply r;
        r.failure = CloudFailure::ofAccess(access);
        std::unique_ptr<TAliOssFileSystem> fs;
        // Missing keys or unusable settings skip the work; a file system that cannot be opened
        // counts as no account.
        if (r.failure.kind == CloudFailure::Kind::None && !(fs = OpenCloudFileSystem(access)))
            r.failure.kind = CloudFailure::Kind::NoAccount;
        if (fs) {
            // An empty bucket chooses none, which the account check of all buckets relies on only
            // when the setting is empty.
            if (!bucket.isEmpty())
                fs->ChangeVolumn(bucket);
            // The watch reports the task's cancellation to the client while it transfers.
            fs->oss().SetTransferWatch({[&l] { return l.isCancelled(); }, {}});
            work(*fs, r);
            // Unless the work kept the failure of the request that mattered.
            if (!r.ok && r.failure.kind == CloudFailure::Kind::None)
                r.failure = CloudFailure::ofFileSystem(*fs);
        }
        // Busy is cleared before done runs, so a request started inside done starts at once
        // instead of queueing. startPending then starts the next queued request only if done
        // started none.
        l.report([this, r, done] {
            setBusy(false);
            done(r);
            startPending();
        });
    });
    // The task could not be started: done still runs, with NotStarted, so every flow that waits on
    // done comes to an end.
    if (!link) {
        setBusy(false);
        Reply r;
        r.failure.kind = CloudFailure::Kind::NotStarted;
        done(r);
        startPending();
    }
    return true;
}

void CloudSession::startPending() {
    // Runs after each request ends. The next queued request goes back through request with its
    // stored bucket, work and done.
    if (m_busy || m_pending.isEmpty())
        return;
    Pending next = m_pending.takeFirst();
    request(next.bucket, std::move(next.work), std::move(next.done));
}

void CloudSession::AutoLoginThreadFun() {
    // The timer starts before the access is checked, so it is already running when a later login
    // succeeds.
    m_timerRefresh->start();
    const CloudFailure unusable = CloudFailure::ofAccess(m_access);
    if (unusable.kind != CloudFailure::Kind::None) {
        // Not set up: say why in the tab; no prompt at every start of an installation without a cloud account.
        setStatus(Status::Failed, CloudFailureReason(m_messages, unusable));
        return;
    }
    // fromLogin false: the stored user is not saved again.
    check(m_user, false);
}

void CloudSession::btnloginClick(const QString &typedUser) {
    m_timerRefresh->start();
    const QString user = typedUser.trimmed();
    // An empty name is allowed and lists Private/ itself. A non-empty one must pass isValidName,
    // so no "/" or ".." reaches the home folder's key.
    if (!user.isEmpty() && !CloudNames::isValidName(user)) {
        showMessage(QStringLiteral("PleaseFileName"));
        return;
    }
    // m_user changes even if the check then fails.
    m_user = user;
    check(user, true);
}

void CloudSession::check(const QString &user, bool fromLogin) {
    const QString bucket = m_access.settings.bucket;
    setStatus(Status::Checking);
    const bool started = request(
        bucket,
        [bucket, user](TAliOssFileSystem &fs, Reply &r) {
            // flag is only set when a user is given and the account check passed. A home listing
            // that fails leaves flag false, which later offers to create the folder.
            r.ok = ListBucketRoot(fs, bucket, user);
            if (r.ok && !user.isEmpty()) {
                bool listed = false;
                r.flag = HomeExists(fs, bucket, user, &listed); // flag: the home folder exists
            }
        },
        [this, bucket, user, fromLogin](const Reply &r) {
            if (!r.ok) {
                log(QStringLiteral("Access验证失败"));
                const QString why = failureText(r);
                setStatus(Status::Failed, why);
                // A failed check is shown, not only logged; the login controls stay usable for a retry.
                showText(m_messages.GetText(QStringLiteral("CloudLoginFailed")).arg(why));
                return;
            }
            log(QStringLiteral("Access验证成功！"));
            // The typed user is saved only after a successful check started from the login button.
            if (fromLogin && m_saveUser)
                m_saveUser(user); // SaveCurrentUser
            // From here m_bucket is non-empty, which listPath and the refresh timer require.
            m_bucket = bucket;
            m_path.clear();
            setStatus(Status::Ready);
            const QString home = user.isEmpty() ? kPrivate : CloudNames::homeFolder(user);
            // With no user, an existing home or no window to ask, the home is listed at once.
            // Otherwise the user is asked whether this is a new user, and Yes creates
            // Private/<user>.
            if (user.isEmpty() || r.flag || !m_prompts) {
                listPath(bucket, home);
                return;
            }
            // CheckNewUser
            m_prompts->confirm(m_messages.GetText(QStringLiteral("IsNewUser")), [this, bucket, user, home](bool yes) {
                if (!yes) {
                    listPath(bucket, home);
                    return;
                }
                request(
                    bucket, [user](TAliOssFileSystem &fs, Reply &r) { r.ok = fs.CreateDirectory(kPrivate + user); },
                    [this, bucket, home](const Reply &r) {
                        log(r.ok ? QStringLiteral("创建用户文件夹成功！") : QStringLiteral("创建用户文件夹失败！"));
                        if (!r.ok)
                            showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
                        // The home is listed whether or not the folder could be made.
                        listPath(bucket, home);
                    });
            });
        });
    // request refused it because the session was busy; the status falls back to Ready when a
    // bucket is already shown, else NotLoggedIn.
    if (!started)
        setStatus(m_bucket.isEmpty() ? Status::NotLoggedIn : Status::Ready);
}

void CloudSession::listPath(const QString &bucket, const QString &path, Done after) {
    // No bucket means no login yet, so there is nothing to list.
    if (bucket.isEmpty())
        return;
    const bool started = request(
        bucket, [path](TAliOssFileSystem &fs, Reply &r) { r.ok = fs.ListDirectory(path, r.files, true); },
        [this, bucket, path, after](const Reply &r) {
            if (r.ok)
                fillFileList(bucket, path, r.files);
            else
                qCDebug(lcCloud) << "listing refused, status" << r.failure.status;
            if (after)
                after(r);
        },
        false);
    // A listing asked while busy is not queued. m_refresh makes a later timer tick list m_bucket
    // and m_path, which hold the folder shown then.
    if (!started)
        m_refresh = true; // served by the next tick
}

void CloudSession::fillFileList(const QString &bucket, const QString &path, const TAliOssFileInfoList &files) {
    // The shown bucket and path change only here, after a listing succeeded, so a failed one
    // leaves the tab where it was.
    m_bucket = bucket;
    m_path = path;
    m_list.clear();
    for (const auto &f : files) {
        // Other users' home folders are not listed.
        if (path == kPrivate && f.name != m_user)
            continue;
        TListValue v;
        v.FileType = f.isDir ? TFileType::ftDir : TFileType::ftFile;
        v.FileName = f.name;
        v.ModifiedTime = f.modified;
        v.FileSize = f.size;
        v.Bucket = bucket;
        v.Path = path;
        m_list.append(v);
    }
    Q_EMIT listChanged();
}

void CloudSession::TimerRefreshListTimer() {
    // Skipped while busy, so the flag waits for a tick after the running request has ended.
    if (!m_refresh || m_busy || m_bucket.isEmpty())
        return;
    // Cleared before listing; a refused listPath sets it again.
    m_refresh = false;
    listPath(m_bucket, m_path);
}

void CloudSession::btnhomefolderClick() {
    if (!loggedIn())
        return;
    listPath(m_bucket, m_user.isEmpty() ? kPrivate : CloudNames::homeFolder(m_user));
}

void CloudSession::FileItemDblClick(const TListValue &value) {
    switch (value.FileType) {
    case TFileType::ftDir:
        // A folder is listed by its key with the trailing "/".
        listPath(value.Bucket, value.Path + value.FileName + QLatin1Char('/'));
        break;
    case TFileType::ftBucket:
        // A bucket entry lists that bucket from its root (empty path).
        listPath(value.FileName, QString());
        break;
    case TFileType::ftFile:
        // Double-clicking a file downloads it through the save dialog.
        downloadEntries({value});
        break;
    }
}

void CloudSession::BtnNewFolderClick() {
    if (m_bucket.isEmpty() || !CanWriteCurrentPath()) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    askNewFolderName(m_bucket, m_path);
}

// Asks again until a valid, unused name is given or the user cancels. An invalid name or a clash
// shows a hint and repeats the question; the hints are withdrawn once the request went through.
void CloudSession::askNewFolderName(const QString &bucket, const QString &path) {
    if (!m_prompts)
        return;
    m_prompts->askText(
        m_messages.GetText(QStringLiteral("NewFolder")), QString(), [this, bucket, path](bool ok, const QString &text) {
            if (!ok)
                return;
            const QString name = text.trimmed();
            if (!CloudNames::isValidName(name)) {
                showMessage(QStringLiteral("PleaseFileName"));
                askNewFolderName(bucket, path);
                return;
            }
            request(
                bucket,
                [path, name](TAliOssFileSystem &fs, Reply &r) {
                    // The clash check and the create run in one request, so no other request of
                    // this session comes between them.
                    r.flag = CloudNameExists(fs, path, name, QString());
                    if (!r.flag)
                        r.ok = fs.CreateDirectory(path + name);
                },
                [this, bucket, path](const Reply &r) {
                    if (r.flag) {
                        showMessage(QStringLiteral("Exists"));
                        askNewFolderName(bucket, path);
                        return;
                    }
                    withdrawRetryMessages();
                    log(r.ok ? QStringLiteral("创建文件夹成功！") : QStringLiteral("创建文件夹失败！"));
                    if (!r.ok)
                        showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
                    listPath(bucket, path);
                });
        });
}

void CloudSession::deleteEntry(const TListValue &value) {
    // Both the shown folder and the entry's own folder must lie in the user's home.
    if (!CloudNames::canWrite(m_user, m_path) || !CloudNames::canWrite(m_user, value.Path)) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    if (!m_prompts)
        return;
    m_prompts->confirm(m_messages.GetText(QStringLiteral("DeleteIt")), [this, value](bool yes) {
        if (!yes)
            return;
        // A bucket is never deleted here, even after Yes.
        if (value.FileType == TFileType::ftBucket) {
            showMessage(QStringLiteral("NoPermission"));
            return;
        }
        const bool dir = value.FileType == TFileType::ftDir;
        request(
            value.Bucket,
            [value, dir](TAliOssFileSystem &fs, Reply &r) {
                // A folder goes to RemoveDirectory by its name without "/", a file to RemoveFile
                // by its key.
                r.ok =
                    dir ? fs.RemoveDirectory(value.Path + value.FileName) : fs.RemoveFile(value.Path + value.FileName);
            },
            [this, value, dir](const Reply &r) {
                if (dir)
                    log(r.ok ? QStringLiteral("删除目录成功！") : QStringLiteral("删除目录失败！"));
                else
                    log(r.ok ? QStringLiteral("删除文件成功！") : QStringLiteral("删除文件失败！"));
                if (!r.ok)
                    showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
                // The entry's folder is listed again after either result.
                listPath(value.Bucket, value.Path);
            });
    });
}

void CloudSession::renameEntry(const TListValue &value) {
    if (!CloudNames::canWrite(m_user, m_path) || !CloudNames::canWrite(m_user, value.Path) ||
        value.FileType == TFileType::ftBucket) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    askRename(value, value.FileName);
}

void CloudSession::askRename(const TListValue &value, const QString &initial) {
    if (!m_prompts)
        return;
    m_prompts->askText(
        m_messages.GetText(QStringLiteral("NewFolder")), initial, [this, value](bool ok, const QString &text) {
            if (!ok)
                return;
            const QString name = text.trimmed();
            if (!CloudNames::isValidName(name)) {
                showMessage(QStringLiteral("PleaseFileName"));
                // After an invalid name the question restarts from the old name; after a clash it
                // restarts from the name just typed.
                askRename(value, value.FileName);
                return;
            }
            if (name == value.FileName)
                return; // the same name: nothing to do
            const bool dir = value.FileType == TFileType::ftDir;
            request(
                value.Bucket,
                [value, name, dir](TAliOssFileSystem &fs, Reply &r) {
                    // except is the entry's own name, so a change of letter case alone is not a
                    // clash.
                    r.flag = CloudNameExists(fs, value.Path, name, value.FileName);
                    if (r.flag)
                        return;
                    // A folder moves from its key (with "/") to the new name plus "/"; a file
                    // moves with one rename in its folder.
                    const CloudMoves::Result moved =
                        dir ? CloudMoves::moveFolder(fs, value.key(), value.Path + name + QLatin1Char('/'))
                            : CloudMoves::moveFile(fs, value.Path + value.FileName, value.Path + name);
                    r.ok = moved.ok;
                    r.failure = moved.failure;
                    // text records whether a failed folder move was rolled back: empty when it was
                    // undone, "partial" when keys are left split between both names.
                    r.text = moved.undone ? QString() : QStringLiteral("partial");
                },
                [this, value, name](const Reply &r) {
                    if (r.flag) {
                        showMessage(QStringLiteral("Exists"));
                        askRename(value, name);
                        return;
                    }
                    withdrawRetryMessages();
                    log(r.ok ? QStringLiteral("重命名文件成功！") : QStringLiteral("重命名文件失败！"));
                    if (!r.ok) {
                        const QString key =
                            r.text.isEmpty() ? QStringLiteral("CloudMoveUndone") : QStringLiteral("CloudMovePartial");
                        showText(m_messages.GetText(key).arg(value.FileName, failureText(r)));
                    }
                    listPath(value.Bucket, value.Path);
                });
        });
}

void CloudSession::BtnUploadClick() {
    if (!CanWriteCurrentPath()) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    if (m_prompts)
        m_prompts->chooseUploadFiles([this](const QStringList &files) { uploadFiles(files); });
}

void CloudSession::BtnthisfileClick() {
    if (!CanWriteCurrentPath()) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    // m_currentFile, when set, supplies the file; one that does not exist on disk is not uploaded.
    const QString file = m_currentFile ? m_currentFile() : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return; // no file on disk: nothing to upload
    uploadFiles({file});
}

void CloudSession::uploadFiles(const QStringList &files) {
    if (files.isEmpty() || !CanWriteCurrentPath())
        return;
    QList<QPair<QString, QString>> plan; // local file, key
    // Each file goes into the shown folder under its own file name.
    for (const QString &f : files)
        plan.append({f, m_path + QFileInfo(f).fileName()});
    uploadPlan(m_bucket, plan);
}

void CloudSession::offerUploadBack(const QString &localFile, const QString &key) {
    // Only into the user's own folder, and only once the account answers.
    const QString folder = key.left(key.lastIndexOf(QLatin1Char('/')) + 1);
    // folder is the key up to and including its last "/", or empty for a key at the root, which
    // canWrite refuses.
    if (!m_prompts || !loggedIn() || !CloudNames::canWrite(m_user, folder))
        return;
    // The configured bucket is the target, not the one shown.
    const QString bucket = m_access.settings.bucket;
    m_prompts->confirm(m_messages.GetText(QStringLiteral("CloudUploadBack")).arg(key),
                       [this, bucket, localFile, key](bool yes) {
                           if (yes)
                               uploadPlan(bucket, {{localFile, key}});
                       });
}

void CloudSession::uploadPlan(const QString &bucket, const QList<QPair<QString, QString>> &wanted) {
    // The files up to the first one over the limit go; that one and the rest do not.
    QList<QPair<QString, QString>> plan;
    bool tooLarge = false;
    for (const auto &p : wanted) {
        // A file is opened here only to read its size. A file that cannot be opened ends the whole
        // upload with a message, before anything is sent.
        QFile probe(p.first);
        if (!probe.open(QIODevice::ReadOnly)) {
            showText(m_messages.GetText(QStringLiteral("CannotReadFile")).arg(QDir::toNativeSeparators(p.first)));
            return;
        }
        // The limit is inclusive: exactly 5 MiB passes. Example: files of 1, 6 and 2 MiB upload
        // only the first, and Dnot5M shows after its question, if any.
        if (probe.size() > CloudNames::kMaxUploadBytes) {
            tooLarge = true;
            break;
        }
        plan.append(p);
    }
    // Nothing to send: when the first file was too large, only the size hint is shown.
    if (plan.isEmpty()) {
        if (tooLarge)
            showMessage(QStringLiteral("Dnot5M"));
        return;
    }
    QStringList keys;
    for (const auto &p : plan)
        keys << p.second;
    request(
        bucket,
        [keys](TAliOssFileSystem &fs, Reply &r) {
            // One request checks which target keys already exist; a FileExists that fails counts
            // as free. r.ok is set true whatever the checks gave, so confirmUploads always runs.
            for (const QString &k : keys)
                if (fs.FileExists(k))
                    r.names << k;
            r.ok = true;
        },
        [this, bucket, plan, tooLarge](const Reply &r) { confirmUploads(bucket, plan, r.names, tooLarge); });
}

// plan and existing come by value: each question's callback carries what is left and comes back
// here, so uploads start in order and each existing key gets its own Yes/No.
void CloudSession::confirmUploads(const QString &bucket, QList<QPair<QString, QString>> plan, QStringList existing,
                                  bool tooLarge) {
    while (!plan.isEmpty()) {
        const auto next = plan.takeFirst();
        // A free key is uploaded at once, without a question.
        if (!existing.contains(next.second)) {
            m_transfers->UploadCloudFile(bucket, next.first, next.second);
            continue;
        }
        // Without a window to ask, the rest of the plan is dropped.
        if (!m_prompts)
            return;
        // Asked once per file; No skips this file only.
        const QString text = m_messages.GetText(QStringLiteral("File")) + QLatin1Char(' ') + next.second +
                             QLatin1Char(' ') + m_messages.GetText(QStringLiteral("AlreadyExistsOverwrite"));
        m_prompts->confirm(text, [this, bucket, plan, existing, tooLarge, next](bool yes) {
            if (yes)
                m_transfers->UploadCloudFile(bucket, next.first, next.second);
            confirmUploads(bucket, plan, existing, tooLarge);
        });
        return;
    }
    // The size hint comes last, after every question about the files that go.
    if (tooLarge)
        showMessage(QStringLiteral("Dnot5M"));
}

void CloudSession::downloadEntries(const TListValues &given) {
    TListValues entries;
    // Only folders and files are downloaded; buckets are dropped.
    for (const TListValue &v : given)
        if (v.FileType == TFileType::ftDir || v.FileType == TFileType::ftFile)
            entries << v;
    if (entries.isEmpty() || !m_prompts)
        return;
    // One file goes through the save dialog. Anything else, several entries or a single folder,
    // goes into a chosen local folder.
    if (entries.size() == 1 && entries.first().FileType == TFileType::ftFile) {
        const TListValue v = entries.first();
        m_prompts->chooseSaveFile(CloudNames::withoutExtension(v.FileName), [this, v](const QString &chosen) {
            if (chosen.isEmpty())
                return;
            // The name as it will be written (the cloud file's extension) is the one checked for replacing.
            startDownloads(v.Bucket, {{v.Path + v.FileName, CloudNames::withCloudExtension(chosen, v.FileName)}}, false,
                           Replace::Ask);
        });
        return;
    }
    m_prompts->chooseDownloadFolder([this, entries](const QString &folder) {
        if (folder.isEmpty())
            return;
        // Every entry is downloaded from the bucket of the first.
        const QString bucket = entries.first().Bucket;
        QStringList folders;
        for (const TListValue &v : entries)
            if (v.FileType == TFileType::ftDir)
                folders << v.key();
        const auto collect = [folders](TAliOssFileSystem &fs, Reply &r) { CollectFolderDownloads(fs, folders, r); };
        const auto plan = [this, entries, folder, bucket](const Reply &r) {
            QList<QPair<QString, QString>> items; // key, local file
            QStringList refused;
            // add turns a key's path relative to the chosen folder into a local path. A part that
            // localPathBelow refuses marks the key as refused instead of writing outside the
            // folder.
            const auto add = [&](const QString &key, const QString &relative) {
                const QString local = CloudNames::localPathBelow(folder, relative.split(QLatin1Char('/')));
                if (local.isEmpty())
                    refused << key;
                else
                    items.append({key, local});
            };
            for (const TListValue &v : entries) {
                if (v.FileType == TFileType::ftFile) {
                    // A file is saved under its own name directly in the chosen folder.
                    add(v.Path + v.FileName, v.FileName);
                    continue;
                }
                // A folder's files keep their place below a local folder of the folder's name.
                // Example: folder key "Private/ann/x/" and key "Private/ann/x/y/z.tox" give
                // "x/y/z.tox".
                const QString prefix = v.key();
                for (const QString &key : r.names)
                    if (key.startsWith(prefix))
                        add(key, v.FileName + QLatin1Char('/') + key.mid(prefix.size()));
            }
            // Only one message is shown, and unsafe names take precedence over a failed listing.
            // The items that passed are downloaded either way.
            if (!refused.isEmpty())
                showText(m_messages.GetText(QStringLiteral("CloudNameUnsafe")).arg(refused.join(QStringLiteral(", "))));
            else if (!r.ok)
                showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
            // several decides whether the replace question offers Skip, ReplaceAll and SkipAll.
            startDownloads(bucket, items, items.size() > 1, Replace::Ask);
        };
        // Without folders no request is made, and the plan runs at once with ok true.
        if (folders.isEmpty()) {
            // Files only: nothing to list, nothing that could fail.
            Reply listed;
            listed.ok = true;
            plan(listed);
            return;
        }
        request(bucket, collect, plan);
    });
}

void CloudSession::startDownloads(const QString &bucket, QList<QPair<QString, QString>> plan, bool several,
                                  Replace policy) {
    // Downloads where the local file is free and asks about each taken one, unless SkipAll or
    // ReplaceAll already settled it. The question's callback resumes with the rest of the plan.
    while (!plan.isEmpty()) {
        const auto next = plan.takeFirst();
        const bool taken = QFileInfo::exists(next.second);
        if (taken && policy == Replace::SkipAll)
            continue;
        if (!taken || policy == Replace::ReplaceAll) {
            m_transfers->DownloadCloudFile(bucket, next.first, next.second);
            continue;
        }
        if (!m_prompts)
            return;
        // An existing local file is replaced only when the user says so.
        const QString text =
            m_messages.GetText(QStringLiteral("CloudReplaceLocal")).arg(QDir::toNativeSeparators(next.second));
        m_prompts->askReplace(text, several, [this, bucket, plan, several, next](Replace answer) {
            switch (answer) {
            case Replace::Ask: // not an answer: treated as Cancel
            case Replace::Cancel:
                return;
            case Replace::Skip:
                // Skip and Replace set the policy back to Ask, so the next taken file is asked
                // about again.
                startDownloads(bucket, plan, several, Replace::Ask);
                return;
            case Replace::Replace:
                m_transfers->DownloadCloudFile(bucket, next.first, next.second);
                startDownloads(bucket, plan, several, Replace::Ask);
                return;
            case Replace::ReplaceAll:
            case Replace::SkipAll:
                // ReplaceAll and SkipAll become the policy for the rest of the plan.
                if (answer == Replace::ReplaceAll)
                    m_transfers->DownloadCloudFile(bucket, next.first, next.second);
                startDownloads(bucket, plan, several, answer);
                return;
            }
        });
        return;
    }
}

void CloudSession::FileItemOpenClick(const TListValue &value) {
    if (value.FileType != TFileType::ftFile)
        return;
    // The name becomes a file name inside the temporary folder, so one holding a separator, "..",
    // or a control character is refused.
    if (!CloudNames::isValidName(value.FileName)) {
        showText(m_messages.GetText(QStringLiteral("CloudNameUnsafe")).arg(value.key()));
        return;
    }
    // Each open gets a private folder of its own, gone once its download has ended: the editor takes the list
    // with its cloud name, never the temporary file's path.
    auto dir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zeltrix-cloud-XXXXXX"));
    // The XXXXXX part is QTemporaryDir's template for a unique name; an invalid folder means it
    // could not be made.
    if (!dir->isValid()) {
        showText(m_messages.GetText(QStringLiteral("CannotWriteFile")).arg(QDir::tempPath()));
        return;
    }
    const QString key = value.Path + value.FileName;
    const QString local = QDir(dir->path()).filePath(value.FileName);
    // Only the latest open is remembered, so an earlier open still downloading is not opened when
    // it ends.
    m_openJob = m_transfers->DownloadCloudFile(value.Bucket, key, local);
    // The folder is kept by job id until the job ends.
    m_openDirs.insert(m_openJob, dir);
}

void CloudSession::onJobFinished(int id, bool ok) {
    const CloudTransfers::Job *job = m_transfers->job(id);
    // An id the transfers no longer know is ignored.
    if (!job)
        return;
    const bool upload = job->kind == CloudTransfers::Kind::Upload;
    // A cancelled transfer is neither logged nor reported as failed.
    if (job->state != CloudTransfers::State::Cancelled) {
        log((upload ? QStringLiteral("上传") : QStringLiteral("下载")) + job->RemoteFile +
            (ok ? QStringLiteral("成功！") : QStringLiteral("失败！")));
        if (!ok)
            showText(m_messages.GetText(QStringLiteral("TransferFailed")).arg(job->name(), job->reason));
    }
    // Every transfer that ends marks the listing for the next timer tick.
    m_refresh = true;
    // DownloadOver: only the last open asked for opens, and only when its download succeeded.
    const std::shared_ptr<QTemporaryDir> openDir = m_openDirs.take(id);
    if (id == m_openJob) {
        m_openJob = 0;
        if (ok) {
            // The window may ask about unsaved work before it opens the copy: the folder stays until
            // releaseOpenedCopy (or the next open).
            m_openedDir = openDir;
            // Emitted with the local copy's path and the cloud key.
            Q_EMIT openActionFile(job->LocalFile, job->RemoteFile);
        }
    }
}
