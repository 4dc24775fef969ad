#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A serial wire of a given baud rate (ten bits a byte) in one direction: bytes pushed in come out when they
// would have crossed the wire, each line as soon as its last byte has. Without a rate, bytes pass at once.
// The bytes still on the wire are bounded by capacity(); a reader takes no more than room() and reads on
// after drained().
class WirePace : public QObject {
    Q_OBJECT
public:
    explicit WirePace(QObject *parent = nullptr);

    void setBaudRate(int baud); // 0: no pacing
    int baudRate() const { return m_baud; }
    bool paced() const { return m_baud > 0; }
    static constexpr qsizetype capacity() { return 256; }
    qsizetype room() const { return paced() ? qMax<qsizetype>(0, capacity() - m_pending.size()) : capacity(); }

    void push(const QByteArray &data);
    void clear();

signals:
    void released(const QByteArray &data);
    void drained();

private:
    void pump();
    qint64 byteNs() const { return 10LL * 1000000000LL / m_baud; }

    int m_baud = 0;
    QByteArray m_pending;
    qint64 m_wireNs = 0; // when the first pending byte started to cross
    QElapsedTimer m_clock;
    QTimer m_timer;
};
