#pragma once

#include "link/boardsettingsstore.h"
#include "link/delayedsenders.h"
#include "shell/profilefile.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The workbench's settings in config.ini, section [Config], read once when made and held as typed values. It is
// the only code that writes the file: each setter saves its keys at once in one atomic write that keeps every
// other line (keys of other versions, comments, order) as it was, then signals changed() for each key. A value
// that cannot be used (a port "abc", a rate "-5") gives the key's default, with a log line. The window and
// zeltrix-cli each make one at start and hand it to the parts that need it.
struct CloudSettings;

class AppSettings : public QObject, public BoardSettingsStore {
    Q_OBJECT
public:
    // The keys of section [Config]; each name is spelled here and nowhere else.
    struct Keys {
        static const QString User, Lang, DelaySendTime, TcpHost, TcpPort, COM, Baud, TiltPitch, TiltRoll, TiltError,
            DonotTipAGF, ServoShowAngle, FileList, ServoSet, Baud1, Baud2, ReferPosition, HelpUrl, UpdateUrl,
            VerifyDownload, EaseStep, TcpConnectTimeout, ReadTimeout, BoardEncoding, OssEndpoint, OssBucket,
            OssPathStyle, OssProxy, RobotProfile, WindowGeometry, WindowSplitters, QuietNotices, TakeTolerance,
            TakeGamepadKeys;
        // PS2_L_U .. PS2_R_2, in the order of the board's key map.
        static const QStringList &gamepad();
        // Nrf24L01 .. Nrf24L12.
        static const QStringList &remote();
    };

    static constexpr int DefaultDelaySendMs = 10;
    static constexpr int MinDelaySendMs = DelayedSenders::MinDelaySendMs;
    static constexpr int MaxDelaySendMs = DelayedSenders::MaxDelaySendMs;
    static constexpr int DefaultTcpPort = 6000;
    // How far a kept take's rows may play a recorded channel from what was recorded, in microseconds.
    static constexpr int DefaultTakeToleranceUs = 10;
    static constexpr int MinTakeToleranceUs = 1;
    static constexpr int MaxTakeToleranceUs = 500;

    explicit AppSettings(const QString &path, QObject *parent = nullptr);

    const QString &path() const { return m_file.path(); }
    static const QString &section();
    // Reads the file again; a missing file or key gives the defaults.
    void load();
    // "path: reason" of the last save that failed; empty after one that worked.
    QString errorString() const override { return m_error; }

    const QString &user() const { return m_user; }
    const QString &language() const { return m_lang; }
    int delaySendMs() const { return m_delaySendMs; }
    const QString &tcpHost() const { return m_tcpHost; }
    int tcpPort() const { return m_tcpPort; }
    const QString &serialPort() const { return m_com; }
    int baudRate() const { return m_baud; }
    const QString &tiltPitch() const { return m_tiltPitch; }
    const QString &tiltRoll() const { return m_tiltRoll; }
    const QString &tiltError() const { return m_tiltError; }
    bool donotTipAGF() const { return m_donotTipAGF; }
    bool servoShowAngle() const { return m_servoShowAngle; }
    const QString &fileList() const { return m_fileList; }
    const QString &servoSet() const { return m_servoSet; }
    // The rate text of the board's serial port 1 or 2 as the board confirmed it.
    const QString &boardBaud(int port) const { return port == 1 ? m_baud1 : m_baud2; }
    const QStringList &gamepadKeys() const { return m_gamepad; }
    const QStringList &remoteKeys() const { return m_remote; }
    const QString &referPosition() const { return m_referPosition; }
    const QString &helpUrl() const { return m_helpUrl; }
    const QString &updateUrl() const { return m_updateUrl; }
    // The robot profile file in use (*.zrobot); empty: none. A relative path is one in the settings folder.
    const QString &robotProfile() const { return m_robotProfile; }
    // Where the profile in use is kept when no file of the user's holds it: robot-in-use.zrobot in the folder
    // of config.ini.
    QString keptProfilePath() const;
    // Finished Play, download and board-run messages go to the status bar, without a beep (default off).
    bool quietNotices() const { return m_quietNotices; }
    // The window as it was closed (QWidget::saveGeometry, the splitters' states); empty: the design size.
    const QByteArray &windowGeometry() const { return m_windowGeometry; }
    const QByteArray &windowSplitters() const { return m_windowSplitters; }
    bool verifyDownload() const { return m_verifyDownload; }
    int takeToleranceUs() const { return m_takeToleranceUs; }
    // Which board gamepad key nudges which channel by how much (GamepadNudge's text); empty: none.
    const QString &takeGamepadKeys() const { return m_takeGamepadKeys; }
    int easeStepMs() const { return m_easeStepMs; }
    int tcpConnectTimeoutMs() const { return m_tcpConnectTimeoutMs; }
    int readTimeoutMs() const { return m_readTimeoutMs; }
    const QString &boardEncoding() const { return m_boardEncoding; }
    // Where the cloud store is; empty endpoint and bucket mean the built-in ones.
    const QString &ossEndpoint() const { return m_ossEndpoint; }
    const QString &ossBucket() const { return m_ossBucket; }
    bool ossPathStyle() const { return m_ossPathStyle; }
    const QString &ossProxy() const { return m_ossProxy; }
    // The store's endpoint, bucket, addressing style and proxy, defaults where nothing is set.
    CloudSettings cloudSettings() const;

    // Each setter writes its keys in the order given and answers false (errorString()) when the file could
    // not be written; the held values then stay as they were.
    bool setUser(const QString &user);
    bool setLanguage(const QString &lang);
    bool setDelayAndAgf(int delaySendMs, bool donotTipAGF);
    // The port box's text is kept as typed; a text that is no port reads back as the default.
    bool setTcpAddress(const QString &host, const QString &port);
    bool setSerialPort(const QString &device, int baud);
    bool setTiltLimits(const QString &pitch, const QString &roll, const QString &error);
    bool setServoShowAngle(bool on);
    bool setRobotProfile(const QString &path);
    bool setQuietNotices(bool on);
    bool setServoSet(const QString &layout);
    // The close path: the panel's layout and the board file list, in one write.
    bool setLayoutAndFileList(const QString &layout, const QString &fileList);
    // The same at closing, with the window's place, size, maximised state and splitters, in one write.
    bool setCloseState(const QString &layout, const QString &fileList, const QByteArray &geometry,
                       const QByteArray &splitters);
    bool setGamepadKeys(const QStringList &keys);
    bool setRemoteKeys(const QStringList &keys);
    bool setReferPosition(const QString &refer);
    bool setVerifyDownload(bool on);
    bool setEaseStepMs(int ms);
    bool setTakeToleranceUs(int us);
    bool setTakeGamepadKeys(const QString &map);

    // The group each link's board runs at power-on, as this program set it: section OfflineGroups, one key per
    // link (serial port name or host:port), the value as BoardFiles::OfflineMark::text() writes it.
    static const QString &offlineSection();
    QList<QPair<QString, QString>> offlineMarks() const;
    // An empty text removes nothing but leaves the key empty: the board was told to run no group.
    bool setOfflineMark(const QString &link, const QString &text);

    // BoardSettingsStore: what the board confirmed.
    bool storeBoardBaud(int port, const QString &rate) override;
    bool storeBoardSettings(const SetIniSnapshot &settings) override;

    // The rules for values kept as "1" / "0": "0" is off, any other text (the empty one too) is on.
    static bool checkedUnlessZero(const QString &value) { return value != QLatin1String("0"); }
    static QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

Q_SIGNALS:
    // After a save: once for each key written, with its name as spelled in Keys.
    void changed(const QString &key);

private:
    using Pairs = QList<QPair<QString, QString>>;
    bool save(const Pairs &pairs);
    // Puts one raw value into its typed field.
    void take(const QString &key, const QString &value);
    QString raw(const QString &key, const QString &def) const;
    QString inSettingsFolder(const QString &path) const;

    ProfileFile m_file;
    QString m_error;
    Pairs m_loaded; // the file's [Config] lines while load() runs

    QString m_user;
    QString m_lang;
    int m_delaySendMs = DefaultDelaySendMs;
    QString m_tcpHost;
    int m_tcpPort = DefaultTcpPort;
    QString m_com;
    int m_baud = 0;
    QString m_tiltPitch, m_tiltRoll, m_tiltError;
    bool m_donotTipAGF = false;
    bool m_servoShowAngle = false;
    QString m_fileList;
    QString m_servoSet;
    QString m_baud1, m_baud2;
    QStringList m_gamepad;
    QStringList m_remote;
    QString m_referPosition;
    QString m_helpUrl;
    QString m_updateUrl;
    QString m_robotProfile;
    bool m_quietNotices = false;
    QByteArray m_windowGeometry;
    QByteArray m_windowSplitters;
    bool m_verifyDownload = true;
    int m_easeStepMs = 0;
    int m_takeToleranceUs = DefaultTakeToleranceUs;
    QString m_takeGamepadKeys;
    int m_tcpConnectTimeoutMs = 0;
    int m_readTimeoutMs = 0;
    QString m_boardEncoding;
    QString m_ossEndpoint, m_ossBucket;
    bool m_ossPathStyle = false;
    QString m_ossProxy;
};
