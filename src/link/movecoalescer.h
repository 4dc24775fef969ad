#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Keeps a slow wire from falling behind a drag. Every line written to the board is accounted against the
// wire's speed (ten bits a byte); while a line is still on the wire, a move line waits here instead of
// queueing behind it, and a newer move of the same channels replaces the waiting one. At most one move line
// waits; it goes out the moment the wire is free, so the last position always reaches the board. Other lines
// (downloads, settings, list rows) are never merged: a waiting move goes out before them, in order.
class MoveCoalescer : public QObject {
    Q_OBJECT
public:
    // Writes text to the board; answers the bytes written, or -1 when the write failed.
    using Writer = std::function<qint64(const QString &)>;
    // A monotonic clock in nanoseconds (injected by tests).
    using Clock = std::function<qint64()>;

    explicit MoveCoalescer(Writer writer, QObject *parent = nullptr);

    void setBaudRate(qint32 baud);
    qint32 baudRate() const { return m_baud; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Any line: a waiting move first, then the text. False when a write failed.
    bool send(const QString &text);
    // A move line: written at once while the wire is free, otherwise kept (merged with the waiting one).
    bool sendMove(const QString &line);
    // A line written now would wait for the wire.
    bool wireBusy() const;
    bool hasWaiting() const { return !m_waiting.isEmpty(); }
    QString waiting() const { return m_waiting; }
    // Time the wire needs for bytes, in nanoseconds.
    qint64 wireTimeNs(qint64 bytes) const;
    // Writes the waiting move now, wire busy or not (before the link is flushed and closed).
    bool releaseNow();
    // The link closed or opened: nothing waits, the wire is idle.
    void reset();
    // STOP: the waiting move never goes out (the wire's account stays).
    void dropWaiting();

    // Later of two move lines "#chPpw...Tms" CR LF as one line: the later one when it covers every channel of
    // the earlier, both merged (later values win) when their move times agree; nullopt when they cannot merge.
    static std::optional<QString> merge(const QString &earlier, const QString &later);

Q_SIGNALS:
    void writeFailed();

private:
    bool write(const QString &text);
    void releaseWaiting();
    void armTimer();
    qint64 now() const;

    Writer m_writer;
    Clock m_clock;
    qint32 m_baud = 115200;
    qint64 m_wireFreeNs = 0; // when the last written byte has left
    QString m_waiting;
    QTimer m_timer;
};
