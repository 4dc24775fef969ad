#pragma once

#include "board/boardcommands.h"
#include "board/grouprunner.h"
#include "seams/downloadcapacity.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class BoardStore;

struct BoardEngineConfig {
    int ackDelayMs = 0;     // delay of every download acknowledgement
    int noAckAfter = -1;    // acknowledge only this many rows of a download (-1: all)
    int lateAckMs = -1;     // with noAckAfter: the first withheld acknowledgement goes out alone this much later
    int formatMs = 3000;    // time from "Format+Start" to "Format+OK"
    int tiltPeriodMs = 100; // period of the tilt-sensor stream
    int maxRows = DownloadCapacity::MaxRows;                // rows of one download; later rows are not acknowledged
    int maxDownloadBytes = int(DownloadCapacity::MaxBytes); // bytes of one download, likewise
    int wrongRow = 0; // > 0: row N (1-based) of every download is stored altered, as a failing store would
};

// The board's side of the protocol: takes one received line at a time, keeps the servo pulses, the download
// state and the store up to date, and answers through reply(). Nothing here knows the transports, so it can
// be driven directly.
class BoardEngine : public QObject {
    Q_OBJECT
public:
    BoardEngine(BoardStore *store, const BoardEngineConfig &config, QObject *parent = nullptr);

    void handleLine(const QByteArray &line);
    static QByteArray alteredRow(const QByteArray &row);

    int pulse(int channel) const; // channel 1..32
    QList<int> pulses() const;
    bool isDownloading() const { return m_downloading; }
    bool isFormatting() const { return m_formatting; }
    bool isRunningGroup() const { return m_runner.isRunning(); }
    bool isStreamingTilt() const { return m_tiltTimer.isActive(); }
    QString offlineGroup() const { return m_offline; }

    // Unasked traffic of a real board, on demand.
    void sendKeyEvent(const QString &key, bool down);
    void sendLoneAck();
    void setTiltValues(int pitch, int roll, int yaw);
    void sendLine(const QByteArray &text); // text + CR LF, as it is

signals:
    void lineReceived(const QByteArray &line);
    void reply(const QByteArray &data, int delayMs);

private:
    void handleDownloadLine(const QByteArray &line);
    bool handleStoreCommand(const QByteArray &line);
    bool handleSettingsCommand(const QByteArray &line);
    void startDownload();
    void acknowledgeRow();
    void finishDownload();
    void fileList();
    void readFile(const QString &name);
    void deleteFile(const QString &name);
    void startFormat();
    void finishFormat();
    void runGroup(const BoardCommands::Run &run);
    void enableOffline(const BoardCommands::Run &run);
    void applyMove(const BoardCommands::Move &move);
    bool storeKeyMap(const QStringList &keys, const QStringList &commands);
    void send(const QByteArray &data, int delayMs = 0) { emit reply(data, delayMs); }

    BoardStore *m_store;
    BoardEngineConfig m_config;
    QList<int> m_pulses;

    bool m_downloading = false;
    int m_downloadId = 0;
    bool m_lateAckPending = false;
    QList<QByteArray> m_rows;
    qsizetype m_rowBytes = 0;

    bool m_formatting = false;
    QTimer m_formatTimer;
    GroupRunner m_runner;
    QString m_offline;

    QTimer m_tiltTimer;
    int m_pitch = 0;
    int m_roll = 0;
    int m_yaw = 0;
};
