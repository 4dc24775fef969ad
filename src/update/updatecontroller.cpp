#include "update/updatecontroller.h"

#include "update/updatelog.h"
#include "update/updatesettings.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

UpdateController::UpdateController(const QString &descriptionUrl, const QString &ownVersion,
                                   const QString &executablePath, QObject *parent)
    : QObject(parent), m_descriptionUrl(descriptionUrl), m_ownVersion(ownVersion), m_exe(executablePath),
      m_download(new UpdateDownload(this)), m_timerDown(new QTimer(this)) {
    setObjectName(QStringLiteral("UpdateController"));
    m_timerDown->setObjectName(QStringLiteral("TimerDown"));
    m_timerDown->setInterval(500);
    m_timerDown->setSingleShot(true);
    connect(m_timerDown, &QTimer::timeout, this, &UpdateController::TimerDownTimer);
    connect(m_download, &UpdateDownload::ShowDownProgress, this, [this](qint64 position, qint64 size) {
        if (m_job == Job::File)
            Q_EMIT ShowDownProgress(position, size);
    });
    connect(m_download, &UpdateDownload::DownLoadFinished, this, &UpdateController::downloadFinished);
    m_restarter = [](const QString &exe) { return QProcess::startDetached(exe, QStringList()); };
    m_replaceability = [](const QString &exe) { return UpdateInstaller::replaceability(exe); };
    m_restartGuard = [](const std::function<void(bool)> &answer) { answer(true); };
}

bool UpdateController::updateUnderWay() const {
    return m_timerDown->isActive() || m_state == usUpdate || m_restartPending;
}

void UpdateController::CheckUpdate() {
    if (m_job != Job::None || updateUnderWay())
        return; // one job at a time, and an update under way is never replaced by a check
    m_begun = true;
    SetUpdateState(usCheck);
    const QUrl url = UpdateSettings::fetchableUrl(m_descriptionUrl);
    if (url.isEmpty()) {
        qCWarning(lcUpdate) << "the update description address is not an http(s) address:" << m_descriptionUrl;
        failCheck(UpdateReason::BadDescriptionAddress);
        return;
    }
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        qCInfo(lcUpdate) << "the update description is fetched without TLS from" << url.host();
    m_job = Job::Check;
    if (!m_download->DownLoadFileup(url.toString(), QString())) {
        m_job = Job::None;
        failCheck(UpdateReason::ServerUnreachable);
    }
}

void UpdateController::MenuUpdateClick() {
    if (m_job == Job::Check) {
        m_autoCheck = false; // the running check now answers the user
    } else if (m_job == Job::None && !updateUnderWay()) {
        m_autoCheck = false;
        CheckUpdate();
    }
    Q_EMIT showPanel();
}

void UpdateController::autoCheck() {
    if (UpdateSettings::automaticCheckDisabled() || m_begun)
        return; // turned off, or the user got there first
    if (m_replaceability(m_exe) != UpdateInstaller::Replaceable::Yes) {
        qCInfo(lcUpdate) << m_exe << "cannot replace itself; no check at start (the menu still checks)";
        return;
    }
    m_autoCheck = true;
    CheckUpdate();
}

void UpdateController::BtnUpdateClick() {
    switch (m_state) {
    case usCheck:
        CheckUpdate();
        break;
    case usInfo:
        StartUpdateDownload();
        break;
    case usDown:
        RetryUpdateDownload();
        break;
    default:
        break;
    }
}

void UpdateController::downloadFinished(TsvDownState state, const QByteArray &data, const QString &error) {
    // The result belongs to the job that started the download, whatever was asked meanwhile.
    const Job job = m_job;
    m_job = Job::None;
    const DownFailure failure = m_download->lastFailure();
    if (job == Job::Check) {
        if (state == dsOK) {
            ProcessUpdateInfo(data);
            return;
        }
        qCInfo(lcUpdate) << "the update description did not arrive:" << error;
        failCheck(failure == DownFailure::Stopped   ? UpdateReason::Stopped
                  : failure == DownFailure::Address ? UpdateReason::BadDescriptionAddress
                                                    : UpdateReason::ServerUnreachable);
        return;
    }
    if (job != Job::File || m_state != usDown)
        return;
    if (state == dsOK) {
        InstallUpdate(); // at once: nothing verified is left waiting beside the program
        return;
    }
    qCWarning(lcUpdate) << "the update file failed:" << error;
    switch (failure) {
    case DownFailure::Digest:
        refuseFile(UpdateReason::DigestMismatch);
        break;
    case DownFailure::Address:
        refuseFile(UpdateReason::BadFileAddress);
        break;
    case DownFailure::TooLarge:
        refuseFile(UpdateReason::FileTooLarge);
        break;
    case DownFailure::Write:
        refuseFile(UpdateReason::CannotWrite);
        break;
    case DownFailure::Stopped:
        refuseFile(UpdateReason::Stopped);
        break;
    case DownFailure::Transfer:
    case DownFailure::None:
        refuseFile(UpdateReason::FileUnreachable);
        break;
    }
}

void UpdateController::failCheck(UpdateReason reason) {
    // A check stopped by closing the panel does not bring it back.
    Q_EMIT checkFailed(reason, !m_autoCheck && reason != UpdateReason::Stopped);
}

void UpdateController::refuseFile(UpdateReason reason) {
    m_timerDown->stop();
    m_retryHelps = UpdateReasons::retryHelps(reason);
    m_info.FileIndex = -1;
    Q_EMIT fileFailed(reason);
}

void UpdateController::ProcessUpdateInfo(const QByteArray &description) {
    if (description.isEmpty()) {
        failCheck(UpdateReason::ServerUnreachable);
        return;
    }
    m_info = UpdateInfo::ParseUpdateInfo(description);
    const VersionNumbers own = UpdateInfo::SplitVersion(m_ownVersion);
    const VersionNumbers offered = UpdateInfo::SplitVersion(m_info.Version);
    if (UpdateInfo::CompareVersion(offered, own) < 1) {
        Q_EMIT latestVersion(!m_autoCheck);
        SetUpdateState(usUpdateOK);
        return;
    }
    qCInfo(lcUpdate) << "version" << m_info.Version << "is offered; this is" << m_ownVersion;
    const UpdateInstaller::Replaceable replaceable = m_replaceability(m_exe);
    if (replaceable != UpdateInstaller::Replaceable::Yes && m_autoCheck)
        return; // no offer this copy cannot carry out
    SetUpdateState(usInfo);
    Q_EMIT updateMessage(m_info.UpdateMsg);
    if (replaceable == UpdateInstaller::Replaceable::SystemFolder)
        Q_EMIT cannotInstall(UpdateReason::SystemFolder);
    else if (replaceable == UpdateInstaller::Replaceable::ReadOnlyFolder)
        Q_EMIT cannotInstall(UpdateReason::ReadOnlyFolder);
}

void UpdateController::StartUpdateDownload() {
    if (m_job != Job::None || updateUnderWay())
        return;
    switch (m_replaceability(m_exe)) {
    case UpdateInstaller::Replaceable::SystemFolder:
        Q_EMIT cannotInstall(UpdateReason::SystemFolder);
        return;
    case UpdateInstaller::Replaceable::ReadOnlyFolder:
        Q_EMIT cannotInstall(UpdateReason::ReadOnlyFolder);
        return;
    case UpdateInstaller::Replaceable::Yes:
        break;
    }
    for (TFileInfo &f : m_info.FileList) {
        f.FileName = m_exe;
        f.TempFile = UpdateInstaller::downloadPath(m_exe);
        f.BackFile = UpdateInstaller::backupPath(m_exe);
    }
    SetUpdateState(usDown);
    m_info.FileIndex = -1;
    m_timerDown->start();
}

void UpdateController::RetryUpdateDownload() {
    if (m_state != usDown || m_job != Job::None || m_timerDown->isActive() || !m_retryHelps)
        return; // a running download is not started twice, and a refusal is not fetched again
    Q_EMIT downloadResumed();
    m_timerDown->start();
}

void UpdateController::TimerDownTimer() {
    m_timerDown->stop();
    if (m_state != usDown || m_job != Job::None)
        return;
    // Every entry replaces the same executable; only the winning one is fetched.
    const int index = UpdateInfo::WinningFile(m_info);
    const TFileInfo *file = index >= 0 ? &m_info.FileList.at(index) : nullptr;
    if (!file) {
        qCWarning(lcUpdate) << "update refused: the description lists no file";
        refuseFile(UpdateReason::NoFile);
        return;
    }
    if (file->Sha256.isEmpty()) {
        qCWarning(lcUpdate) << "update refused: the description gives no SHA-256 for" << file->FileURL;
        refuseFile(UpdateReason::NoDigest);
        return;
    }
    if (UpdateSettings::fetchableUrl(file->FileURL).isEmpty()) {
        qCWarning(lcUpdate) << "update refused: not an http(s) address:" << file->FileURL;
        refuseFile(UpdateReason::BadFileAddress);
        return;
    }
    m_info.FileIndex = index;
    m_job = Job::File;
    if (!m_download->DownLoadFileup(file->FileURL, file->TempFile, file->Sha256)) {
        m_job = Job::None;
        refuseFile(UpdateReason::FileUnreachable);
    }
}

void UpdateController::InstallUpdate() {
    const int index = UpdateInfo::WinningFile(m_info);
    if (index < 0)
        return;
    SetUpdateState(usUpdate);
    m_info.FileIndex = -1;
    const TFileInfo &file = m_info.FileList.at(index);
    const UpdateInstaller::Result result = UpdateInstaller::swapFile(file, m_rename);
    switch (result.outcome) {
    case UpdateInstaller::Outcome::Installed:
        qCInfo(lcUpdate) << "installed version" << m_info.Version << "over" << m_exe;
        break;
    case UpdateInstaller::Outcome::NotInstalled:
    case UpdateInstaller::Outcome::Restored:
        qCWarning(lcUpdate) << "installing the update failed:" << result.error;
        QFile::remove(file.TempFile);
        break;
    case UpdateInstaller::Outcome::NotRestored:
        // Both files stay for the user to put one in place by hand.
        qCCritical(lcUpdate) << "installing the update failed:" << result.error;
        break;
    }
    Q_EMIT installFinished(result.outcome);
    SetUpdateState(usUpdateOK);
    if (result.ok())
        restart();
}

void UpdateController::restart() {
    m_restartPending = true;
    QPointer<UpdateController> self(this);
    m_restartGuard([self](bool mayRestart) {
        if (!self || !self->m_restartPending)
            return; // answered once already
        self->m_restartPending = false;
        if (!mayRestart) {
            qCInfo(lcUpdate) << "the restart was declined; the new version runs from the next start";
            Q_EMIT self->restartDeferred();
            return;
        }
        if (self->m_restarter(self->m_exe)) {
            Q_EMIT self->restartRequested();
            return;
        }
        qCWarning(lcUpdate) << "the new program could not be started; start it again by hand";
        Q_EMIT self->restartFailed();
    });
}

void UpdateController::stopDownload() {
    if (m_timerDown->isActive() && m_state == usDown)
        refuseFile(UpdateReason::Stopped); // stopped before the download began: Retry starts it
    m_timerDown->stop();
    m_download->stop(); // a running job ends through downloadFinished
}

void UpdateController::SetUpdateState(TsvUpdateState state) {
    m_state = state;
    Q_EMIT stateChanged(state);
}
