#pragma once

#include "update/updatedownload.h"
#include "update/updateinfo.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// The state of the update panel.
enum TsvUpdateState { usCheck = 0, usInfo = 1, usDown = 2, usUpdate = 3, usNoNew = 4, usUpdateOK = 5 };

// The update check and self-replacement, without widgets: fetches the description, compares versions,
// downloads the winning file with its SHA-256 checked, swaps the executable and asks for the restart. The
// update panel observes the signals and drives it through the slots.
class UpdateController : public QObject {
    Q_OBJECT
public:
    // descriptionUrl: the address of Update.ini; ownVersion: the running program's version ("1.0.0.1");
    // executablePath: the file an update replaces.
    UpdateController(const QString &descriptionUrl, const QString &ownVersion, const QString &executablePath,
                     QObject *parent = nullptr);

    TsvUpdateState FUpdateState() const { return m_state; }
    const TUpdateInfo &FUpdateInfo() const { return m_info; }
    bool UpgradeAutoCheck() const { return m_autoCheck; }
    UpdateDownload *download() const { return m_download; }
    QTimer *TimerDown() const { return m_timerDown; }
    const QString &executablePath() const { return m_exe; }

    // Starts the new program after a successful swap; answers whether it started. By default a detached
    // process of executablePath without arguments.
    void setRestarter(std::function<bool(const QString &)> restarter) { m_restarter = std::move(restarter); }
    // Asked before the new program starts: calls restart once the window may go (unsaved work kept or given
    // up), or never. Without a gate the restart follows at once.
    void setRestartGate(std::function<void(std::function<void()> restart)> gate) { m_restartGate = std::move(gate); }
    // Whether this installation may replace itself; by default UpdateInstaller::packageManaged.
    void setPackageCheck(std::function<bool(const QString &)> managed) { m_packageManaged = std::move(managed); }

public Q_SLOTS:
    void CheckUpdate();
    void MenuUpdateClick();
    // The check 2.5 s after start: shows the panel only when a newer version exists.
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
    // Bring the panel back as it stands (the menu during a running download).
    void showPanel();
    // The description did not arrive: failure on the check page, Retry offered.
    void checkFailed();
    // No newer version; show: the check was asked for by the user, so the panel shows the finish page.
    void latestVersion(bool show);
    // A newer version: the message for the user (after stateChanged(usInfo)).
    void updateMessage(const QString &text);
    void ShowDownProgress(qint64 position, qint64 size);
    // The file failed (not received, refused by its digest): failure on the download page, Retry offered.
    void fileFailed();
    // Retry pressed on the download page.
    void downloadResumed();
    // This installation is updated by the system's package manager; nothing is downloaded.
    void packageManagedNotice();
    // The swap is over: ok, or the program was left (or put back) as it was.
    void installFinished(bool ok);
    // The new program runs; the window should close.
    void restartRequested();

private:
    void downloadFinished(TsvDownState state, const QByteArray &data, const QString &error);
    bool downloadBusy() const;

    QString m_descriptionUrl;
    QString m_ownVersion;
    QString m_exe;
    UpdateDownload *m_download;
    QTimer *m_timerDown;
    TsvUpdateState m_state = usCheck;
    TUpdateInfo m_info;
    bool m_autoCheck = false;
    bool m_fetchingDescription = false;
    bool m_fetched = false; // the winning file is downloaded and verified
    std::function<bool(const QString &)> m_restarter;
    std::function<void(std::function<void()>)> m_restartGate;
    std::function<bool(const QString &)> m_packageManaged;
};
