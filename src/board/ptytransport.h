#pragma once

#include "board/lineframer.h"
#include "board/wirepace.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

// The board on a serial line, played over a pseudo-terminal. The workbench opens the slave side (through the
// symlink) with its serial port; the board keeps the master side. While no client has the slave open, the
// master reports a hang-up on every poll, so instead of watching it the board looks every 100 ms whether a
// client has come back; replies meanwhile are dropped, as on a serial line with nobody listening.
class PtyTransport : public QObject {
    Q_OBJECT
public:
    explicit PtyTransport(QObject *parent = nullptr);
    ~PtyTransport() override;

    // Creates the pseudo-terminal in raw mode and points link (when not empty) at its slave device. An existing
    // symlink at link is replaced; any other file there is an error.
    bool open(const QString &link, QString *error);
    QString devicePath() const { return m_devicePath; }
    bool hasClient() const { return m_clientOpen; }
    void write(const QByteArray &data);
    // Read and answer at the speed of a serial wire of this rate (0: as fast as the pty goes).
    void setBaudRate(int baud);

signals:
    void lineReceived(const QByteArray &line);
    void clientChanged(bool open);

private:
    void readMaster();
    void writePending();
    void checkClient();
    void clientGone();
    void closeAll();

    int m_master = -1;
    QString m_devicePath;
    QString m_link;
    bool m_clientOpen = false;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QTimer m_clientPoll;
    QByteArray m_unsent;
    void queueWrite(const QByteArray &data);

    LineFramer m_framer;
    WirePace m_in;
    WirePace m_out;
};
