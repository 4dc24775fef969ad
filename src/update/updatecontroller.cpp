/*
 * Runs the update flow in steps on one UpdateDownload. CheckUpdate fetches the description into
 * memory, and ProcessUpdateInfo compares its version with the own one and moves to usInfo or
 * usUpdateOK. StartUpdateDownload then arms TimerDown: a tick starts the winning file when the
 * download is idle, and the tick after a verified file calls InstallUpdate, which swaps the
 * executable and restarts through the optional gate. m_fetchingDescription tells downloadFinished
 * which fetch ended, and m_state decides whether a late result still counts.
 */
#include "update/updatecontroller.h"

#include "update/updateinstaller.h"
#include "update/updatelog.h"
#include "update/updatesettings.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

UpdateController::UpdateController(const QString &descriptionUrl, const QString &ownVersion,
                                   const QString &executablePath, QObject *parent)
    : QObject(parent), m_descriptionUrl(descriptionUrl), m_ownVersion(ownVersion), m_exe(executablePath),
      m_download(new UpdateDownload(this)), m_timerDown(new QTimer(this)) {
    setObjectName(QStringLiteral("UpdateController"));
    m_timerDown->setObjectName(QStringLiteral("TimerDown"));
    m_timerDown->setInterval(500);
    connect(m_timerDown, &QTimer::timeout, this, &UpdateController::TimerDownTimer);
    // Progress is passed on only while the update file is fetched, so the description fetch moves
    // no bar.
    connect(m_download, &UpdateDownload::ShowDownProgress, this, [this](qint64 position, qint64 size) {
        if (m_state == usDown)
            Q_EMIT ShowDownProgress(position, size);
    });
    connect(m_download, &UpdateDownload::DownLoadFinished, this, &UpdateController::downloadFinished);
    // Defaults for the restart and the package check; setRestarter and setPackageCheck replace
    // them.
    m_restarter = [](const QString &exe) { return QProcess::startDetached(exe, QStringList()); };
    m_packageManaged = [](const QString &exe) { return UpdateInstaller::packageManaged(exe); };
}

// Also true while the timer still runs, so the gap between two ticks counts as busy.
bool UpdateController::downloadBusy() const {
    return m_download->running() || m_timerDown->isActive();
}

void UpdateController::CheckUpdate() {
    // Drops a second check while the description fetch is still running.
    if (m_fetchingDescription && m_download->running())
        return; // one check at a time
    SetUpdateState(usCheck);
    const QUrl url = UpdateSettings::fetchableUrl(m_descriptionUrl);
    if (url.isEmpty()) {
        qCWarning(lcUpdate) << "the update description address is not an http(s) address:" << m_descriptionUrl;
        // An unusable address ends as a failed check: the empty description makes
        // ProcessUpdateInfo emit checkFailed.
        ProcessUpdateInfo(QByteArray());
        return;
    }
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        qCInfo(lcUpdate) << "the update description is fetched without TLS from" << url.host();
    m_fetchingDescription = true;
    // No local file is given, so UpdateDownload keeps the body in memory and checks no digest.
    m_download->DownLoadFileup(url.toString(), QString());
}

void UpdateController::MenuUpdateClick() {
    // A check from the menu belongs to the user, so finding nothing newer is shown too, as
    // latestVersion(true).
    m_autoCheck = false;
    // While the update itself is being fetched, the menu just brings its panel back.
    if (m_state == usDown && downloadBusy()) {
        Q_EMIT showPanel();
        return;
    }
    CheckUpdate();
}

void UpdateController::autoCheck() {
    if (UpdateSettings::automaticCheckDisabled())
        return;
    m_autoCheck = true;
    CheckUpdate();
}

void UpdateController::BtnUpdateClick() {
    // BtnUpdate means Retry on the check page, Install on the message page and Retry on the
    // download page; in the other states it does nothing.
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
    // The flag, not the state, tells a description fetch from a file fetch; if the panel has left
    // usCheck meanwhile, the description is dropped.
    if (m_fetchingDescription) {
        m_fetchingDescription = false;
        // A failed or stopped check gives no description, never a part of one.
        if (m_state == usCheck)
            ProcessUpdateInfo(state == dsOK ? data : QByteArray());
        return;
    }
    if (m_state != usDown)
        return;
    // On success only the flag is set; installing waits for the next tick, so it never runs inside
    // the download's own signal.
    if (state == dsOK) {
        m_fetched = true; // TimerDown installs on its next tick
        return;
    }
    qCWarning(lcUpdate) << "the update file failed:" << error;
    // Stopping the timer keeps any tick from fetching again until Retry starts it.
    m_timerDown->stop();
    m_info.FileIndex -= 1;
    Q_EMIT fileFailed();
}

void UpdateController::ProcessUpdateInfo(const QByteArray &description) {
    if (description.isEmpty()) {
        Q_EMIT checkFailed();
        return;
    }
    m_info = UpdateInfo::ParseUpdateInfo(description);
    const VersionNumbers own = UpdateInfo::SplitVersion(m_ownVersion);
    const VersionNumbers offered = UpdateInfo::SplitVersion(m_info.Version);
    // Only a result of 1 or more counts as newer; any other result ends the check as up to date.
    if (UpdateInfo::CompareVersion(offered, own) < 1) {
        // An automatic check that finds nothing newer passes false, so the panel stays hidden.
        Q_EMIT latestVersion(!m_autoCheck);
        SetUpdateState(usUpdateOK);
        return;
    }
    qCInfo(lcUpdate) << "version" << m_info.Version << "is offered; this is" << m_ownVersion;
    SetUpdateState(usInfo);
    Q_EMIT updateMessage(m_info.UpdateMsg);
}

void UpdateController::StartUpdateDownload() {
    // A package-managed copy is never replaced: the panel gets usNoNew and nothing is downloaded.
    if (m_packageManaged(m_exe)) {
        qCInfo(lcUpdate) << m_exe << "belongs to the system's package manager; it is not replaced";
        Q_EMIT packageManagedNotice();
        SetUpdateState(usNoNew);
        return;
    }
    // Every entry is aimed at the same executable, with the temporary file beside it, e.g.
    // prog.~tmp next to prog.
    for (TFileInfo &f : m_info.FileList) {
        f.FileName = m_exe;
        f.TempFile = m_exe + QStringLiteral(".~tmp");
        f.BackFile = UpdateInstaller::backupPath(m_exe);
    }
    m_fetched = false;
    SetUpdateState(usDown);
    // -1 means no entry is being fetched yet; the first tick, 500 ms later, picks the winning one.
    m_info.FileIndex = -1;
    m_timerDown->start();
}

void UpdateController::RetryUpdateDownload() {
    Q_EMIT downloadResumed();
    // The next tick finds m_fetched false and the download idle, so it fetches the winning file
    // again from its start.
    if (!m_timerDown->isActive())
        m_timerDown->start();
}

void UpdateController::TimerDownTimer() {
    if (m_download->running())
        return;
    if (m_fetched) {
        m_timerDown->stop();
        InstallUpdate();
        return;
    }
    // Every entry replaces the same executable; only the winning one is fetched.
    const int index = UpdateInfo::WinningFile(m_info);
    const TFileInfo *file = index >= 0 ? &m_info.FileList.at(index) : nullptr;
    // Any of these refusals stops the timer and reports fileFailed; no file is fetched without a
    // digest to check.
    QString why;
    if (!file)
        why = QStringLiteral("the description lists no file");
    else if (file->Sha256.isEmpty())
        why = QStringLiteral("the description gives no SHA-256 for ") + file->FileURL;
    else if (UpdateSettings::fetchableUrl(file->FileURL).isEmpty())
        why = QStringLiteral("not an http(s) address: ") + file->FileURL;
    if (!why.isEmpty()) {
        qCWarning(lcUpdate) << "update refused:" << why;
        m_timerDown->stop();
        Q_EMIT fileFailed();
        return;
    }
    m_info.FileIndex = index;
    m_download->DownLoadFileup(file->FileURL, file->TempFile, file->Sha256);
}

void UpdateController::InstallUpdate() {
    SetUpdateState(usUpdate);
    // The winning entry is chosen again, not read from FileIndex, which is cleared here; a
    // description without entries stays in usUpdate.
    const int index = UpdateInfo::WinningFile(m_info);
    m_info.FileIndex = -1;
    m_fetched = false;
    if (index < 0)
        return;
    const TFileInfo &file = m_info.FileList.at(index);
    const UpdateInstaller::Result result = UpdateInstaller::swapFile(file);
    if (!result.ok) {
        qCWarning(lcUpdate) << "installing the update failed:" << result.error;
        // After a failed swap the downloaded temporary file is removed.
        QFile::remove(file.TempFile);
        Q_EMIT installFinished(false);
        SetUpdateState(usUpdateOK);
        return;
    }
    qCInfo(lcUpdate) << "installed version" << m_info.Version << "over" << m_exe;
    Q_EMIT installFinished(true);
    SetUpdateState(usUpdateOK);
    // The restart is wrapped so that a gate can put it off until the window may close, or drop it.
    const auto restart = [this] {
        if (m_restarter(m_exe))
            Q_EMIT restartRequested();
        else
            qCWarning(lcUpdate) << "the new program could not be started; start it again by hand";
    };
    if (m_restartGate)
        m_restartGate(restart);
    else
        restart();
}

void UpdateController::stopDownload() {
    // The timer stops first so no tick starts a new transfer; the stopped download then reports a
    // failure, which downloadFinished turns into fileFailed or checkFailed for the current state.
    m_timerDown->stop();
    m_download->stop();
}

void UpdateController::SetUpdateState(TsvUpdateState state) {
    m_state = state;
    Q_EMIT stateChanged(state);
}
