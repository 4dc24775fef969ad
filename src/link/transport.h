#pragma once

#include "link/commandsink.h"
#include "link/receivesource.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>

class QTcpSocket;

// The two ways to the board: a serial port (a USB-serial adapter, or any device path such as a pty) and
// a TCP connection to a network bridge. sendData() writes to whichever is open; takeReceived() hands the
// poll what arrived on both. No widgets: the window turns the signals into captions, styles and prompts.
class Transport : public QObject, public CommandSink, public ReceiveSource {
    Q_OBJECT
public:
    // Received TCP text not yet taken by the poll is bounded like the poll's own buffer.
    static constexpr int MaxPending = 64 * 1024;
    static constexpr int ConnectTimeoutMs = 50;
    static constexpr qint32 DefaultBaud = 115200; // the design selection of the baud box

    explicit Transport(QObject *parent = nullptr);
    ~Transport() override;

    // ---- Port list ----
    // ComboBoxDeviceNameClick: the system's serial devices (by path on Unix), then "TCP".
    static QStringList portList();
    static QString tcpEntry() { return QStringLiteral("TCP"); }
    // The entry selects TCP; every other non-empty entry is a serial device (a name or a typed path).
    static bool isTcpEntry(const QString &entry);
    static bool isSerialEntry(const QString &entry);
    // The first serial entry that holds the configured COM value as a substring, else the first serial entry;
    // -1 when there is none.
    static int preselect(const QStringList &entries, const QString &configured);

    // ---- Serial ----
    // ComboBoxDeviceNameChange with a serial entry (a port name such as ttyUSB0, or a device path).
    void setSerialPortName(const QString &entry);
    QString serialPortName() const;
    // ComboBoxDeviceBaudChange: any rate, applied at once to an open port. False when an open port refused it.
    bool setBaudRate(qint32 rate);
    qint32 baudRate() const { return m_baud; }
    bool openSerial(); // failure: the port stays closed, nothing is shown
    void closeSerial();
    bool isSerialOpen() const;
    // Why the last serial open or transfer failed, in the serial library's words.
    QString serialErrorString() const { return m_serial.errorString(); }

    // ---- TCP ----
    // The texts of EditHost and Editport; applied before every connect and connected test.
    void setTcpAddress(const QString &host, const QString &port);
    QString tcpHost() const { return m_host; }
    QString tcpPortText() const { return m_portText; }
    // Whether the client is connected; consumes nothing. A port text that is not a number counts as
    // not connected.
    bool tcpConnected() const;
    // Connects within 50 ms; on failure requests the "TCPConnectFailed" prompt and recreates the client.
    bool tcpConnect();
    // Disconnects; always false (the connection state after the call).
    bool tcpDisConnect();
    // Discards the TCP client and creates a fresh one with the same host and port.
    void ReCreateTCPClient();
    // TCP text delivered and not yet taken by the poll.
    const QString &tcpdatatemp() const { return m_tcpdatatemp; }

    // ComboBoxDeviceNameChange: the TCP entry closes the serial port; a serial entry becomes the device.
    void selectEntry(const QString &entry);

    // ToggleConnection for an entry: TCP connects or disconnects, a serial entry opens or closes.
    // Answers whether the entry's transport is open afterwards. An empty entry does nothing.
    bool toggleConnection(const QString &entry);

    // ---- CommandSink ----
    // SendData: to the serial port (ANSI bytes) and to TCP (7-bit ASCII) when open. False when a write
    // failed or nothing is open; the calling operation then stops.
    bool sendData(const QString &text) override;
    bool SendData(const QString &text) { return sendData(text); }
    bool isOpen() const override;
    // Waits up to msecs until everything written has left (before a program closes the link and exits).
    bool flush(int msecs);

    // ---- ReceiveSource ----
    // Everything waiting on the serial port, then the TCP text; both are kept when both are open, and TCP
    // text that arrived just before the peer closed is kept too.
    bool takeReceived(QString *chunk) override;

    // Encoding helpers, public for tests.
    static QByteArray toAnsi(const QString &text);
    static QByteArray toAscii7(const QString &text);

Q_SIGNALS:
    void serialStateChanged(bool open);   // after open / after close (UpdatePortControls)
    void tcpStateChanged(bool connected); // IdTCPClient1Connected / IdTCPClient1Disconnected
    // A prompt for the window: a message key (for GetText) or, when the key is empty, a literal text.
    void promptRequested(int kind, const QString &messageKey, const QString &literalText);
    void rxActivity();                    // serial characters received (ColorBoxRX)
    void txActivity();                    // serial characters sent (ColorBoxTX)
    void serialSent(const QString &text); // sent over the serial port (echoed to mlog in debug mode)
    void dataReceived();                  // anything arrived on either transport; a poll may run at once
    void serialError(const QString &message);

private:
    void onSerialError(QSerialPort::SerialPortError error);
    void createTcpClient();
    bool portNumber(quint16 *port) const;

    QSerialPort m_serial;
    qint32 m_baud = DefaultBaud;
    bool m_serialFailed = false;
    QTcpSocket *m_socket = nullptr;
    QString m_host;
    QString m_portText;
    QString m_tcpdatatemp;
};
