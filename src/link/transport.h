#pragma once

#include "link/movecoalescer.h"
#include "seams/commandsink.h"
#include "seams/receivesource.h"
#include "shell/promptkind.h"

#include <QObject>
#include <QSerialPort>
#include <QStringConverter>
#include <QStringList>
#include <QTimer>

class QTcpSocket;

// The two ways to the board: a serial port (a USB-serial adapter, or any device path such as a pty) and
// a TCP connection to a network bridge. sendData() writes to whichever is open; what arrives on either is
// decoded and pushed to the receiver at once. No widgets: the window turns the signals into captions, styles and prompts.
class Transport : public QObject, public CommandSink, public ReceiveSource {
    Q_OBJECT
public:
    // A Wi-Fi bridge often needs more than a second to accept; config.ini TcpConnectTimeout changes it.
    static constexpr int DefaultConnectTimeoutMs = 2000;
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
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms > 0 ? ms : DefaultConnectTimeoutMs; }
    int connectTimeout() const { return m_connectTimeoutMs; }
    // Starts connecting and returns at once: tcpStateChanged(true) follows, or, when the peer refuses or the
    // connect time-out runs out, the "TCPConnectFailed" prompt, a fresh client and tcpConnectFailed().
    void startTcpConnect();
    bool tcpConnecting() const { return m_connectTimer.isActive(); }
    // startTcpConnect() and wait for its outcome: for the CLI and tests, never on the window's thread.
    bool tcpConnect();
    // Disconnects, or gives up a connect still running; never waits. Always false (the state afterwards).
    bool tcpDisConnect();
    // Discards the TCP client and creates a fresh one with the same host and port.
    void ReCreateTCPClient();

    // ComboBoxDeviceNameChange: the TCP entry closes the serial port; a serial entry becomes the device.
    void selectEntry(const QString &entry);

    // ToggleConnection for an entry: TCP connects or disconnects, a serial entry opens or closes.
    // Answers whether the entry's transport is open afterwards. An empty entry does nothing.
    bool toggleConnection(const QString &entry);

    // ---- Board text ----
    // The encoding of board text both ways (file names, key-map commands, MP3 names); ASCII is the same in
    // all of them. GB18030 unless config.ini's BoardEncoding names another. False (and GB18030 kept) for a
    // name the system does not know.
    static QString defaultEncoding() { return QStringLiteral("GB18030"); }
    bool setTextEncoding(const QString &name);
    QString textEncoding() const { return m_encoding; }
    QByteArray encode(const QString &text) const;

    // ---- CommandSink ----
    // SendData: to the serial port and to TCP when open, in the board text encoding. False when a write
    // failed or nothing is open; the calling operation then stops. A line WireLine refuses (a control
    // character before its CR LF, a pulse width outside 500..2500) is not written: false, a prompt.
    bool sendData(const QString &text) override;
    bool isOpen() const override;
    // A move line paced to the wire's speed (the baud rate; over TCP, the board's rate behind the bridge):
    // while a line is still on the wire it waits, and a newer move of the same channels replaces it.
    bool sendMove(const QString &line) override;
    bool wireBusy() const override { return m_moves.wireBusy(); }
    const MoveCoalescer &moveCoalescer() const { return m_moves; }
    // STOP: a move still waiting for the wire is dropped, not sent.
    void dropWaitingMove() { m_moves.dropWaiting(); }
    // Waits up to msecs until everything written has left (before a program closes the link and exits).
    bool flush(int msecs);

    // ---- ReceiveSource ----
    // Every chunk from the serial port and from TCP, as it arrives (also the last text before the peer closed).
    void setReceiver(Receiver receiver) override { m_receiver = std::move(receiver); }


Q_SIGNALS:
    void serialStateChanged(bool open);   // after open / after close (UpdatePortControls)
    void tcpStateChanged(bool connected); // IdTCPClient1Connected / IdTCPClient1Disconnected
    void tcpConnectFailed();              // after the "TCPConnectFailed" prompt
    // A prompt for the window: a message key (for GetText) or, when the key is empty, a literal text.
    void promptRequested(PromptKind kind, const QString &messageKey, const QString &literalText);
    void rxActivity();                    // serial characters received (ColorBoxRX)
    void txActivity();                    // serial characters sent (ColorBoxTX)
    void serialSent(const QString &text); // sent over the serial port (echoed to mlog in debug mode)
    void received(const QString &text);   // a chunk arrived on either transport (after the receiver had it)
    void serialError(const QString &message);

private:
    void onSerialError(QSerialPort::SerialPortError error);
    void createTcpClient();
    void deliver(const QString &text);
    qint64 writeNow(const QString &text);
    void failTcpConnect();
    bool portNumber(quint16 *port) const;

    QSerialPort m_serial;
    qint32 m_baud = DefaultBaud;
    QTcpSocket *m_socket = nullptr;
    QString m_host;
    QString m_portText;
    QTimer m_connectTimer;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    Receiver m_receiver;
    QString m_encoding = defaultEncoding();
    // One decoder per stream: a character split between two reads is decoded whole.
    QStringDecoder m_serialDecoder{"GB18030"};
    QStringDecoder m_tcpDecoder{"GB18030"};
    MoveCoalescer m_moves{[this](const QString &text) { return writeNow(text); }};
};
