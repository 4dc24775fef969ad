#pragma once

#include "update/updatedownload.h"
#include "update/updateinfo.h"
#include "update/updateinstaller.h"
#include "update/updatereason.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// The state of the update panel.
enum TsvUpdateState { usCheck = 0, usInfo = 1, usDown = 2, usUpdate = 3, usNoNew = 4, usUpdateOK = 5 };

// The update check and self-replacement, without widgets: fetches the description, compares versions,
// downloads the winning file with its SHA-256 checked, swaps the executable and asks for the restart. The
// update panel observes the signals and drives it through the slots.
//
// One job at a time, whoever starts it (the check after start, the menu, the panel's button): a check or the
// file's download. A check never starts while an update is being fetched or installed, and the check after
// start stays away once anything has begun. The result of a job is taken for what that job fetched.
class UpdateController : public QObject {
    Q_OBJECT
public:
    enum class Job { None, Check, File };

    // Asked after the swap, before the new program starts: call answer(true) to let it start (the window then
    // closes through restartRequested without asking again), answer(false) to keep working in this one (the
    // new version runs from the next start). The answer may come later, after a question to the user.
    using RestartGuard = std::function<void(std::function<void(bool mayRestart)> answer)>;

    // descriptionUrl: the address of Update.ini; ownVersion: the running program's version ("1.0.0.1");
    // executablePath: the file an update replaces.
    UpdateController(const QString &descriptionUrl, const QString &ownVersion, const QString &executablePath,
                     QObject *parent = nullptr);

    TsvUpdateState FUpdateState() const { return m_state; }
    const TUpdateInfo &FUpdateInfo() const { return m_info; }
    bool UpgradeAutoCheck() const { return m_autoCheck; }
    Job job() const { return m_job; }
    UpdateDownload *download() const { return m_download; }
    QTimer *TimerDown() const { return m_timerDown; }
    const QString &executablePath() const { return m_exe; }

    // Starts the new program after a successful swap; answers whether it started. By default a detached
    // process of executablePath without arguments.
    void setRestarter(std::function<bool(const QString &)> restarter) { m_restarter = std::move(restarter); }
    // Whether this installation may replace itself; by default UpdateInstaller::replaceability.
    void setInstallCheck(std::function<UpdateInstaller::Replaceable(const QString &)> check) {
        m_replaceability = std::move(check);
    }
    // The window's "may I restart?" (unsaved work); by default the answer is yes at once.
    void setRestartGuard(RestartGuard guard) { m_restartGuard = std::move(guard); }
    // How files are renamed during the swap; by default the file system.
    void setRename(UpdateInstaller::Rename rename) { m_rename = std::move(rename); }

public Q_SLOTS:
    void CheckUpdate();
    // The user asks: the panel shows at once with the check, its result or the update under way.
    void MenuUpdateClick();
    // The check 2.5 s after start: shows the panel only when a newer version exists that this copy can install.
    void autoCheck();
    void BtnUpdateClick();
    void StartUpdateDownload();
    void RetryUpdateDownload();
    void TimerDownTimer();
    void InstallUpdate();
    // The panel or the window closes: a running download stops (and may be retried).
    void stopDownload();
    void ProcessUpdateInfo(const QByteArray &description);
    void SetUpdateState(TsvUpdateState state);

Q_SIGNALS:
    void stateChanged(TsvUpdateState state);
    // Bring the panel back as it stands.
    void showPanel();
    // The description did not arrive or cannot be fetched: the reason on the check page, Retry where it helps.
    // Quiet after the automatic check (the panel stays as it was).
    void checkFailed(UpdateReason reason, bool shown);
    // No newer version; show: the check was asked for by the user, so the panel shows the finish page.
    void latestVersion(bool show);
    // A newer version: the message for the user (after stateChanged(usInfo)).
    void updateMessage(const QString &text);
    // A newer version that this copy cannot install (after updateMessage): why, and no Upgrade button.
    void cannotInstall(UpdateReason reason);
    void ShowDownProgress(qint64 position, qint64 size);
    // The file failed or was refused: the reason on the download page, Retry where it helps.
    void fileFailed(UpdateReason reason);
    // Retry pressed on the download page.
    void downloadResumed();
    // The swap is over, as it really ended.
    void installFinished(UpdateInstaller::Outcome outcome);
    // After a successful swap: the guard kept this program running; the new version runs from the next start.
    void restartDeferred();
    // After a successful swap: the new program could not be started.
    void restartFailed();
    // The new program runs; the window should close (the guard already allowed it).
    void restartRequested();

private:
    void downloadFinished(TsvDownState state, const QByteArray &data, const QString &error);
    void failCheck(UpdateReason reason);
    void refuseFile(UpdateReason reason);
    void restart();
    bool updateUnderWay() const;

    QString m_descriptionUrl;
    QString m_ownVersion;
    QString m_exe;
    UpdateDownload *m_download;
    QTimer *m_timerDown;
    TsvUpdateState m_state = usCheck;
    TUpdateInfo m_info;
    Job m_job = Job::None;
    bool m_autoCheck = false;
    bool m_begun = false;          // a check or an update has started since the program started
    bool m_restartPending = false; // the swap is done and the guard has not answered yet
    bool m_retryHelps = false;     // the last failure of the file can change on another attempt
    std::function<bool(const QString &)> m_restarter;
    std::function<UpdateInstaller::Replaceable(const QString &)> m_replaceability;
    RestartGuard m_restartGuard;
    UpdateInstaller::Rename m_rename;
};
