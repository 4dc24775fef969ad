/*
 * Owns the board link: a serial port and a TCP socket, each of which may be open. Received bytes
 * are decoded in the configured text encoding and passed to deliver, which feeds the receiver
 * callback and the received signal. sendData and sendMove hand text to m_moves. writeNow checks
 * each line with WireLine and writes it to every open link. A TCP connect is bounded by
 * m_connectTimer. On failure the socket is discarded and recreated, so signals from the old socket
 * no longer reach this object.
 */
#include "link/transport.h"

#include "link/linklog.h"
#include "link/serialdevices.h"
#include "seams/wireline.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <QTcpSocket>

Transport::Transport(QObject *parent) : QObject(parent) {
    // m_moves gets the starting baud rate here and the new rate on every setBaudRate.
    m_moves.setParent(this);
    m_moves.setBaudRate(m_baud);
    m_serial.setParent(this);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &Transport::onSerialError);
    // Serial and TCP each have their own stateful decoder, so a multi-byte character split across
    // two reads is held until it is complete.
    connect(&m_serial, &QSerialPort::readyRead, this, [this] {
        Q_EMIT rxActivity();
        deliver(m_serialDecoder.decode(m_serial.readAll()));
    });
    connect(&m_serial, &QSerialPort::bytesWritten, this, [this] { Q_EMIT txActivity(); });
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &Transport::failTcpConnect);
    createTcpClient();
}

Transport::~Transport() {
    // Closing notifications would reach a window that is going away.
    blockSignals(true);
    if (m_serial.isOpen())
        m_serial.close();
    if (m_socket)
        m_socket->abort();
}

// ---- Port list ----

QStringList Transport::portList() {
    return SerialDevices::entries(SerialDevices::systemDevices(), QString());
}

bool Transport::isTcpEntry(const QString &entry) {
    return entry == tcpEntry();
}

bool Transport::isSerialEntry(const QString &entry) {
    return !entry.isEmpty() && !isTcpEntry(entry);
}

int Transport::preselect(const QStringList &entries, const QString &configured) {
    return SerialDevices::preselect(entries, configured);
}

// ---- Serial ----

void Transport::setSerialPortName(const QString &entry) {
    // Switching to another name closes the open port first; the new name takes effect on the next
    // open.
    if (m_serial.isOpen() && m_serial.portName() != entry)
        closeSerial();
    m_serial.setPortName(entry);
}

QString Transport::serialPortName() const {
    return m_serial.portName();
}

// The rate is kept even while the port is closed, and openSerial applies it. False means a
// non-positive rate, or an open port that rejected the rate.
bool Transport::setBaudRate(qint32 rate) {
    if (rate <= 0)
        return false;
    m_baud = rate;
    m_moves.setBaudRate(rate);
    if (!m_serial.isOpen())
        return true;
    return m_serial.setBaudRate(rate);
}

bool Transport::openSerial() {
    if (m_serial.isOpen())
        return true;
    if (m_serial.portName().isEmpty())
        return false;
    m_serial.setBaudRate(m_baud);
    if (!m_serial.open(QIODevice::ReadWrite)) {
        qCDebug(lcLink) << "cannot open" << m_serial.portName() << m_serial.errorString();
        // A failed open is closed in case the port was left half open, so isOpen answers false
        // afterwards.
        if (m_serial.isOpen())
            m_serial.close();
        return false;
    }
    m_serial.setBaudRate(m_baud);
    m_moves.reset();
    qCDebug(lcLink) << "serial open" << m_serial.portName() << m_baud;
    Q_EMIT serialStateChanged(true);
    return true;
}

void Transport::closeSerial() {
    if (!m_serial.isOpen())
        return;
    m_serial.close();
    m_moves.reset();
    qCDebug(lcLink) << "serial closed" << m_serial.portName();
    Q_EMIT serialStateChanged(false);
}

bool Transport::isSerialOpen() const {
    return m_serial.isOpen();
}

void Transport::onSerialError(QSerialPort::SerialPortError error) {
    // NoError, time-outs and unsupported operations are ignored; any other error closes the port
    // and is reported once.
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError: // DTR/RTS on a pty: harmless
        return;
    default:
        break;
    }
    const QString message = m_serial.errorString();
    qCDebug(lcLink) << "serial error" << error << message;
    m_serial.clearError();
    // Closed here: an unplugged device otherwise reports the same error again and again.
    closeSerial();
    Q_EMIT serialError(message);
}

// ---- TCP ----

void Transport::createTcpClient() {
    // A new socket starts with a fresh decoder state, so bytes half-decoded from the previous
    // socket do not prefix its text.
    m_tcpDecoder.resetState();
    m_socket = new QTcpSocket(this);
    // The lambda reads from the socket it was made for, not from whatever m_socket holds later.
    connect(m_socket, &QTcpSocket::readyRead, this, [this, s = m_socket] {
        deliver(m_tcpDecoder.decode(s->readAll()));
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        // Only a connect whose time-out is still running counts; a connected signal after the
        // timer stopped is ignored.
        if (!m_connectTimer.isActive())
            return;
        m_connectTimer.stop();
        m_moves.reset();
        // Short command lines go out at once, not held back to be joined with the next one.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        qCDebug(lcLink) << "TCP connected to" << m_host.trimmed() << m_portText.trimmed();
        Q_EMIT tcpStateChanged(true);
    });
    // Socket errors matter here only while a connect is pending.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_connectTimer.isActive())
            failTcpConnect();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        qCDebug(lcLink) << "TCP disconnected";
        m_moves.reset();
        Q_EMIT tcpStateChanged(false);
    });
}

void Transport::setTcpAddress(const QString &host, const QString &port) {
    m_host = host;
    m_portText = port;
}

// Example: " 8080" trims to 8080 and is accepted; "0", "70000" and "80x" are refused and *port is
// left unchanged.
bool Transport::portNumber(quint16 *port) const {
    bool ok = false;
    const uint value = m_portText.trimmed().toUInt(&ok, 10);
    if (!ok || value == 0 || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

// An invalid port text makes this false even when the socket is connected.
bool Transport::tcpConnected() const {
    quint16 port = 0;
    if (!portNumber(&port))
        return false;
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void Transport::startTcpConnect() {
    quint16 port = 0;
    const bool validPort = portNumber(&port);
    // Already connected, or tcpConnecting(): nothing is done, so a repeated click does not restart
    // the attempt. An invalid port fails at once through the same path as a time-out.
    if ((validPort && m_socket->state() == QAbstractSocket::ConnectedState) || tcpConnecting())
        return;
    if (!validPort) {
        failTcpConnect();
        return;
    }
    m_connectTimer.start(m_connectTimeoutMs);
    m_socket->connectToHost(m_host.trimmed(), port);
}

// Reached from the timer, a socket error during a connect, a blocking wait that ran out, or an
// invalid port. The socket is replaced so the next attempt starts from a new one.
void Transport::failTcpConnect() {
    m_connectTimer.stop();
    qCDebug(lcLink) << "TCP connect failed" << m_host << m_portText << m_socket->errorString();
    Q_EMIT promptRequested(PromptKind::Message, QStringLiteral("TCPConnectFailed"), QString());
    ReCreateTCPClient();
    Q_EMIT tcpConnectFailed();
}

bool Transport::tcpConnect() {
    startTcpConnect();
    // The blocking variant waits up to the connect time-out. A connect that ended during the wait
    // (tcpConnecting false) is not failed a second time.
    if (tcpConnecting() && !m_socket->waitForConnected(m_connectTimeoutMs) && tcpConnecting())
        failTcpConnect();
    return tcpConnected();
}

bool Transport::tcpDisConnect() {
    // A pending connect has nothing to disconnect, so it is cancelled by replacing the socket; the
    // answer is false either way.
    if (tcpConnecting()) {
        m_connectTimer.stop();
        ReCreateTCPClient();
        return false;
    }
    // Whatever is still being written goes out first; the disconnected notification follows.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->disconnectFromHost();
    return false;
}

void Transport::ReCreateTCPClient() {
    QTcpSocket *old = m_socket;
    // The state is read before abort so that listeners hear of a lost connection. After
    // disconnect(this), the old socket's own disconnected signal no longer reaches this object.
    const bool wasConnected = old->state() == QAbstractSocket::ConnectedState;
    old->disconnect(this);
    old->abort();
    // deleteLater is used because this can run inside one of the old socket's signal handlers
    // (errorOccurred via failTcpConnect).
    old->deleteLater();
    createTcpClient();
    if (wasConnected)
        Q_EMIT tcpStateChanged(false);
}

void Transport::selectEntry(const QString &entry) {
    // Choosing TCP closes the serial port; an empty entry changes nothing.
    if (isTcpEntry(entry))
        closeSerial();
    else if (isSerialEntry(entry))
        setSerialPortName(entry);
}

bool Transport::toggleConnection(const QString &entry) {
    // For TCP the answer is the state right after the call. A connect started here is usually
    // still pending, so it reads false, and tcpStateChanged reports the outcome.
    if (isTcpEntry(entry)) {
        if (tcpConnected() || tcpConnecting())
            tcpDisConnect();
        else
            startTcpConnect();
        return tcpConnected();
    }
    if (!isSerialEntry(entry))
        return false;
    if (m_serial.isOpen()) {
        closeSerial();
        return false;
    }
    if (m_serial.portName() != entry)
        m_serial.setPortName(entry);
    return openSerial();
}

// ---- Sending and receiving ----

bool Transport::setTextEncoding(const QString &name) {
    // The name must work for both decoding and encoding. An unknown or empty name keeps the
    // current encoding and both decoders. Replacing the decoders drops any bytes that were partly
    // decoded.
    const QByteArray encoded = name.trimmed().toLatin1();
    QStringDecoder probe(encoded.constData());
    QStringEncoder probeOut(encoded.constData());
    if (encoded.isEmpty() || !probe.isValid() || !probeOut.isValid()) {
        qCWarning(lcLink) << "unknown board text encoding" << name << "- keeping" << m_encoding;
        return false;
    }
    m_encoding = QString::fromLatin1(encoded);
    m_serialDecoder = QStringDecoder(encoded.constData());
    m_tcpDecoder = QStringDecoder(encoded.constData());
    return true;
}

QByteArray Transport::encode(const QString &text) const {
    // A fresh encoder is made on each call, so no state carries over from one line to the next.
    QStringEncoder encoder(m_encoding.toLatin1().constData());
    return encoder.encode(text);
}

bool Transport::isOpen() const {
    return m_serial.isOpen() || tcpConnected();
}

bool Transport::sendData(const QString &text) {
    return m_moves.send(text);
}

bool Transport::sendMove(const QString &line) {
    if (!isOpen())
        return false;
    return m_moves.sendMove(line);
}

qint64 Transport::writeNow(const QString &text) {
    // Every line leaves here: one line of printable text, no pulse width outside the servo range.
    if (const WireLine::Refusal refusal = WireLine::check(text); refusal != WireLine::Refusal::None) {
        qCWarning(lcLink) << "refused a line:" << WireLine::messageKey(refusal) << WireLine::shown(text, 200);
        Q_EMIT promptRequested(PromptKind::Message, WireLine::messageKey(refusal), QString());
        return -1;
    }
    // When both links are open, both are written. size is the byte count of the last link written.
    // A failure on either link returns -1 even if the other took the text; only a TCP failure
    // raises a prompt.
    bool sent = false;
    qint64 size = 0;
    if (m_serial.isOpen()) {
        const QByteArray bytes = encode(text);
        if (m_serial.write(bytes) != bytes.size()) {
            qCDebug(lcLink) << "serial write failed" << m_serial.errorString();
            return -1;
        }
        sent = true;
        size = bytes.size();
        Q_EMIT serialSent(text);
    }
    if (tcpConnected()) {
        const QByteArray bytes = encode(text);
        if (m_socket->write(bytes) != bytes.size()) {
            const QString message = m_socket->errorString();
            qCDebug(lcLink) << "TCP write failed" << message;
            Q_EMIT promptRequested(PromptKind::Message, QString(), message);
            return -1;
        }
        sent = true;
        size = bytes.size();
    }
    return sent ? size : -1;
}

bool Transport::flush(int msecs) {
    // One deadline covers m_moves, the serial port and the socket, so the whole wait stays within
    // msecs. True only when a serial port that is open and the socket have nothing left to write.
    QDeadlineTimer deadline(msecs);
    if (!m_moves.releaseNow())
        return false;
    while (m_serial.isOpen() && m_serial.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_serial.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() > 0 &&
           !deadline.hasExpired()) {
        if (!m_socket->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return (!m_serial.isOpen() || m_serial.bytesToWrite() == 0) && m_socket->bytesToWrite() == 0;
}

void Transport::deliver(const QString &text) {
    // A chunk that decodes to nothing, such as one ending part-way through a character, is not
    // passed on.
    if (text.isEmpty())
        return;
    if (m_receiver)
        m_receiver(text);
    Q_EMIT received(text);
}
