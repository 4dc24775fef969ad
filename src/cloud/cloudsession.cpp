#include "cloud/cloudsession.h"

#include "cloud/cloudlog.h"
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
const QString kPrivate = QStringLiteral("Private/");

// One key of the user's home folder (its marker or any key below it).
TAliOssReturnType HomeListing(TAliOssFileSystem &fs, const QString &bucket, const QString &user) {
    TAliOssOption options;
    options.SetValue(QStringLiteral("prefix"), CloudNames::homeFolder(user));
    options.SetValue(QStringLiteral("delimiter"), QString()); // flat: a key deep below counts too
    options.SetValue(QStringLiteral("max-keys"), QStringLiteral("1"));
    return fs.oss().ListObject(bucket, &options);
}

// The account check: the account's buckets, or, when that is refused, one key of the user's home folder
// (credentials limited to that folder may read it but not list the account).
bool ListBucketRoot(TAliOssFileSystem &fs, const QString &bucket, const QString &user) {
    TAliOssVolumnInfoList volumns;
    if (fs.ListVolumns(volumns))
        return true;
    if (fs.lastStatus() != 403)
        return false;
    return HomeListing(fs, bucket, user).status == 200;
}

// The home folder holds at least one key (its marker or a file below it).
bool HomeExists(TAliOssFileSystem &fs, const QString &bucket, const QString &user, bool *ok) {
    const TAliOssReturnType r = HomeListing(fs, bucket, user);
    *ok = r.status == 200;
    return *ok && r.body.contains("<Key>");
}

// CloudNameExists: an entry of path named name, letter case ignored; except: a name to leave out (the entry
// being renamed).
bool CloudNameExists(TAliOssFileSystem &fs, const QString &path, const QString &name, const QString &except) {
    TAliOssFileInfoList files;
    if (!fs.ListDirectory(path, files, true))
        return false;
    for (const auto &f : files)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.name != except)
            return true;
    return false;
}

// CollectFolderDownloads: the keys of the files below each folder, one flat listing per folder; empty cloud
// folders add nothing (no local folder is made for them). ok stays false when a listing was refused.
template <typename Reply> void CollectFolderDownloads(TAliOssFileSystem &fs, const QStringList &folders, Reply &r) {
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

// Moves every key below from to below to; on a failure moves back what was moved and answers false.
bool MoveFolder(TAliOssFileSystem &fs, const QString &from, const QString &to, bool *undone, int *status,
                QString *code) {
    *undone = true;
    TAliOssFileInfoList files;
    if (!fs.ListDirectory(from, files, false))
        return false;
    QString marker = to;
    marker.chop(1);
    if (!fs.CreateDirectory(marker))
        return false;
    QStringList moved;
    for (const auto &f : files) {
        if (f.name.endsWith(QLatin1Char('/'))) {
            // An inner folder marker: recreate it, and remove the old one afterwards.
            QString inner = to + f.name;
            inner.chop(1);
            if (fs.CreateDirectory(inner) && fs.RemoveFile(from + f.name)) {
                moved << f.name;
                continue;
            }
        } else if (fs.RenameFile(from + f.name, to + f.name)) {
            moved << f.name;
            continue;
        }
        *status = fs.lastStatus();
        *code = fs.lastErrorCode();
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            if (it->endsWith(QLatin1Char('/'))) {
                QString inner = from + *it;
                inner.chop(1);
                *undone = fs.CreateDirectory(inner) && fs.RemoveFile(to + *it) && *undone;
            } else {
                *undone = fs.RenameFile(to + *it, from + *it) && *undone;
            }
        }
        *undone = fs.RemoveFile(to) && *undone;
        return false;
    }
    return fs.RemoveFile(from);
}
} // namespace

CloudSession::CloudSession(const Messages &messages, const CloudAccess &access, QObject *parent)
    : QObject(parent), m_messages(messages), m_access(access), m_transfers(new CloudTransfers(messages, this)),
      m_timerRefresh(new QTimer(this)) {
    m_transfers->setAccess(access);
    m_timerRefresh->setObjectName(QStringLiteral("TimerRefreshList"));
    m_timerRefresh->setInterval(500);
    connect(m_timerRefresh, &QTimer::timeout, this, &CloudSession::TimerRefreshListTimer);
    connect(m_transfers, &CloudTransfers::jobFinished, this, &CloudSession::onJobFinished);
}

CloudSession::~CloudSession() {
    shutDown();
}

void CloudSession::shutDown() {
    m_prompts = nullptr;
    m_timerRefresh->stop();
    m_tasks.shutDown();
    m_transfers->shutDown();
}

void CloudSession::setAccess(const CloudAccess &access) {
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

void CloudSession::setBusy(bool busy) {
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
    if (r.noAccess)
        return m_messages.GetText(QStringLiteral("CloudNoAccount"));
    return CloudFailureReason(m_messages, r.status, r.code);
}

bool CloudSession::request(const QString &bucket, Work work, Done done) {
    if (m_busy)
        return false;
    setBusy(true);
    const CloudAccess access = m_access;
    const auto link = m_tasks.start([this, access, bucket, work, done](CloudTasks::Link &l) {
        Reply r;
        if (std::unique_ptr<TAliOssFileSystem> fs = OpenCloudFileSystem(access)) {
            if (!bucket.isEmpty())
                fs->ChangeVolumn(bucket);
            fs->oss().SetTransferWatch({[&l] { return l.isCancelled(); }, {}});
            work(*fs, r);
            if (r.status == 0) { // unless the work kept the status of the request that failed
                r.status = fs->lastStatus();
                r.code = fs->lastErrorCode();
            }
        } else {
            r.noAccess = true;
        }
        l.report([this, r, done] {
            setBusy(false);
            done(r);
        });
    });
    if (!link) {
        setBusy(false);
        Reply r;
        done(r);
    }
    return true;
}

void CloudSession::AutoLoginThreadFun() {
    m_timerRefresh->start();
    if (!m_access.ready()) {
        // Not set up: say so in the tab; no prompt at every start of an installation without a cloud account.
        setStatus(Status::Failed, m_messages.GetText(QStringLiteral("CloudNoAccount")));
        return;
    }
    check(m_user, false);
}

void CloudSession::btnloginClick(const QString &typedUser) {
    m_timerRefresh->start();
    const QString user = typedUser.trimmed();
    if (!user.isEmpty() && !CloudNames::isValidName(user)) {
        showMessage(QStringLiteral("PleaseFileName"));
        return;
    }
    m_user = user;
    check(user, true);
}

void CloudSession::check(const QString &user, bool fromLogin) {
    const QString bucket = m_access.settings.bucket;
    setStatus(Status::Checking);
    const bool started = request(
        bucket,
        [bucket, user](TAliOssFileSystem &fs, Reply &r) {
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
            if (fromLogin && m_saveUser)
                m_saveUser(user); // SaveCurrentUser
            m_bucket = bucket;
            m_path.clear();
            setStatus(Status::Ready);
            const QString home = user.isEmpty() ? kPrivate : CloudNames::homeFolder(user);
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
                        listPath(bucket, home);
                    });
            });
        });
    if (!started)
        setStatus(m_bucket.isEmpty() ? Status::NotLoggedIn : Status::Ready);
}

void CloudSession::listPath(const QString &bucket, const QString &path, Done after) {
    if (bucket.isEmpty())
        return;
    const bool started = request(
        bucket, [path](TAliOssFileSystem &fs, Reply &r) { r.ok = fs.ListDirectory(path, r.files, true); },
        [this, bucket, path, after](const Reply &r) {
            if (r.ok)
                fillFileList(bucket, path, r.files);
            else
                qCDebug(lcCloud) << "listing refused, status" << r.status;
            if (after)
                after(r);
        });
    if (!started)
        m_refresh = true; // served by the next tick
}

void CloudSession::fillFileList(const QString &bucket, const QString &path, const TAliOssFileInfoList &files) {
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
    if (!m_refresh || m_busy || m_bucket.isEmpty())
        return;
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
        listPath(value.Bucket, value.Path + value.FileName + QLatin1Char('/'));
        break;
    case TFileType::ftBucket:
        listPath(value.FileName, QString());
        break;
    case TFileType::ftFile:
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
                    log(r.ok ? QStringLiteral("创建文件夹成功！") : QStringLiteral("创建文件夹失败！"));
                    if (!r.ok)
                        showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
                    listPath(bucket, path);
                });
        });
}

void CloudSession::deleteEntry(const TListValue &value) {
    if (!CloudNames::canWrite(m_user, m_path) || !CloudNames::canWrite(m_user, value.Path)) {
        showMessage(QStringLiteral("NoPermission"));
        return;
    }
    if (!m_prompts)
        return;
    m_prompts->confirm(m_messages.GetText(QStringLiteral("DeleteIt")), [this, value](bool yes) {
        if (!yes)
            return;
        if (value.FileType == TFileType::ftBucket) {
            showMessage(QStringLiteral("NoPermission"));
            return;
        }
        const bool dir = value.FileType == TFileType::ftDir;
        request(
            value.Bucket,
            [value, dir](TAliOssFileSystem &fs, Reply &r) {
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
                askRename(value, value.FileName);
                return;
            }
            if (name == value.FileName)
                return; // the same name: nothing to do
            const bool dir = value.FileType == TFileType::ftDir;
            request(
                value.Bucket,
                [value, name, dir](TAliOssFileSystem &fs, Reply &r) {
                    r.flag = CloudNameExists(fs, value.Path, name, value.FileName);
                    if (r.flag)
                        return;
                    if (!dir) {
                        r.ok = fs.RenameFile(value.Path + value.FileName, value.Path + name);
                        return;
                    }
                    bool undone = true;
                    r.ok =
                        MoveFolder(fs, value.key(), value.Path + name + QLatin1Char('/'), &undone, &r.status, &r.code);
                    r.text = undone ? QString() : QStringLiteral("partial");
                },
                [this, value, name](const Reply &r) {
                    if (r.flag) {
                        showMessage(QStringLiteral("Exists"));
                        askRename(value, name);
                        return;
                    }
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
    const QString file = m_currentFile ? m_currentFile() : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return; // no file on disk: nothing to upload
    uploadFiles({file});
}

void CloudSession::uploadFiles(const QStringList &files) {
    if (files.isEmpty() || !CanWriteCurrentPath())
        return;
    const QString bucket = m_bucket;
    const QString path = m_path;
    // The files up to the first one over the limit go; that one and the rest do not.
    QList<QPair<QString, QString>> plan; // local file, key
    bool tooLarge = false;
    for (const QString &f : files) {
        QFile probe(f);
        if (!probe.open(QIODevice::ReadOnly)) {
            showText(m_messages.GetText(QStringLiteral("CannotReadFile")).arg(QDir::toNativeSeparators(f)));
            return;
        }
        if (probe.size() > CloudNames::kMaxUploadBytes) {
            tooLarge = true;
            break;
        }
        plan.append({f, path + QFileInfo(f).fileName()});
    }
    if (plan.isEmpty()) {
        if (tooLarge)
            showMessage(QStringLiteral("Dnot5M"));
        return;
    }
    QStringList keys;
    for (const auto &p : plan)
        keys << p.second;
    const bool started = request(
        bucket,
        [keys](TAliOssFileSystem &fs, Reply &r) {
            for (const QString &k : keys)
                if (fs.FileExists(k))
                    r.names << k;
            r.ok = true;
        },
        [this, bucket, plan, tooLarge](const Reply &r) { confirmUploads(bucket, plan, r.names, tooLarge); });
    if (!started)
        showMessage(QStringLiteral("CloudBusy"));
}

void CloudSession::confirmUploads(const QString &bucket, QList<QPair<QString, QString>> plan, QStringList existing,
                                  bool tooLarge) {
    while (!plan.isEmpty()) {
        const auto next = plan.takeFirst();
        if (!existing.contains(next.second)) {
            m_transfers->UploadCloudFile(bucket, next.first, next.second);
            continue;
        }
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
    if (tooLarge)
        showMessage(QStringLiteral("Dnot5M"));
}

void CloudSession::downloadEntries(const TListValues &given) {
    TListValues entries;
    for (const TListValue &v : given)
        if (v.FileType == TFileType::ftDir || v.FileType == TFileType::ftFile)
            entries << v;
    if (entries.isEmpty() || !m_prompts)
        return;
    if (entries.size() == 1 && entries.first().FileType == TFileType::ftFile) {
        const TListValue v = entries.first();
        m_prompts->chooseSaveFile(CloudNames::withoutExtension(v.FileName), [this, v](const QString &chosen) {
            if (chosen.isEmpty())
                return;
            m_transfers->DownloadCloudFile(v.Bucket, v.Path + v.FileName,
                                           CloudNames::withCloudExtension(chosen, v.FileName));
        });
        return;
    }
    m_prompts->chooseDownloadFolder([this, entries](const QString &folder) {
        if (folder.isEmpty())
            return;
        const QString bucket = entries.first().Bucket;
        QStringList folders;
        for (const TListValue &v : entries)
            if (v.FileType == TFileType::ftDir)
                folders << v.key();
        const auto collect = [folders](TAliOssFileSystem &fs, Reply &r) { CollectFolderDownloads(fs, folders, r); };
        const auto plan = [this, entries, folder, bucket](const Reply &r) {
            QList<QPair<QString, QString>> items; // key, local file
            QStringList refused;
            const auto add = [&](const QString &key, const QString &relative) {
                const QString local = CloudNames::localPathBelow(folder, relative.split(QLatin1Char('/')));
                if (local.isEmpty())
                    refused << key;
                else
                    items.append({key, local});
            };
            for (const TListValue &v : entries) {
                if (v.FileType == TFileType::ftFile) {
                    add(v.Path + v.FileName, v.FileName);
                    continue;
                }
                const QString prefix = v.key();
                for (const QString &key : r.names)
                    if (key.startsWith(prefix))
                        add(key, v.FileName + QLatin1Char('/') + key.mid(prefix.size()));
            }
            downloadPlan(items, bucket);
            if (!refused.isEmpty())
                showText(m_messages.GetText(QStringLiteral("CloudNameUnsafe")).arg(refused.join(QStringLiteral(", "))));
            else if (!r.ok)
                showText(m_messages.GetText(QStringLiteral("CloudRequestFailed")).arg(failureText(r)));
        };
        if (folders.isEmpty()) {
            plan(Reply{});
            return;
        }
        if (!request(bucket, collect, plan))
            showMessage(QStringLiteral("CloudBusy"));
    });
}

void CloudSession::downloadPlan(const QList<QPair<QString, QString>> &plan, const QString &bucket) {
    for (const auto &p : plan)
        m_transfers->DownloadCloudFile(bucket, p.first, p.second);
}

void CloudSession::FileItemOpenClick(const TListValue &value) {
    if (value.FileType != TFileType::ftFile)
        return;
    if (!CloudNames::isValidName(value.FileName)) {
        showText(m_messages.GetText(QStringLiteral("CloudNameUnsafe")).arg(value.key()));
        return;
    }
    // Each open gets a private folder of its own; the file keeps its cloud name there.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zeltrix-cloud-XXXXXX"));
    if (!dir->isValid()) {
        showText(m_messages.GetText(QStringLiteral("CannotWriteFile")).arg(QDir::tempPath()));
        return;
    }
    m_openPath = QDir(dir->path()).filePath(value.FileName);
    m_openDirs.push_back(std::move(dir));
    m_openJob = m_transfers->DownloadCloudFile(value.Bucket, value.Path + value.FileName, m_openPath);
}

void CloudSession::onJobFinished(int id, bool ok) {
    const CloudTransfers::Job *job = m_transfers->job(id);
    if (!job)
        return;
    const bool upload = job->kind == CloudTransfers::Kind::Upload;
    if (job->state != CloudTransfers::State::Cancelled) {
        log((upload ? QStringLiteral("上传") : QStringLiteral("下载")) + job->RemoteFile +
            (ok ? QStringLiteral("成功！") : QStringLiteral("失败！")));
        if (!ok)
            showText(m_messages.GetText(QStringLiteral("TransferFailed")).arg(job->name(), job->reason));
    }
    m_refresh = true;
    // DownloadOver: only the last open asked for opens, and only when its download succeeded.
    if (id == m_openJob) {
        m_openJob = 0;
        if (ok)
            Q_EMIT openActionFile(m_openPath);
    }
}
