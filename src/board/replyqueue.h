#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

// Sends the board's replies in order. A reply may carry a delay (the acknowledgement delay of a download); it
// is counted from the moment the reply reaches the head of the queue, so a later reply never overtakes an
// earlier one. In split mode every reply goes out in random pieces with random pauses between them, so the
// workbench has to put a reply together from the chunks it receives. The queue is bounded: beyond maxPending bytes new
// replies are dropped (and logged) instead of piling up.
class ReplyQueue : public QObject {
    Q_OBJECT
public:
    explicit ReplyQueue(QObject *parent = nullptr);

    // Split mode: pieces of 1..maxPiece bytes, pauses of 0..maxPauseMs between them, repeatable by seed.
    void setSplit(bool enabled, quint32 seed, int maxPiece = 12, int maxPauseMs = 30);
    void setMaxPending(qsizetype bytes) { m_maxPending = bytes; }

    void enqueue(const QByteArray &data, int delayMs = 0);
    void clear();
    bool isIdle() const { return m_entries.isEmpty(); }
    qsizetype pendingBytes() const { return m_pendingBytes; }

signals:
    void output(const QByteArray &piece);

private:
    void pump();

    struct Entry {
        QByteArray data;
        int delayMs = 0;
    };
    QList<Entry> m_entries;
    qsizetype m_pendingBytes = 0;
    qsizetype m_maxPending = 1024 * 1024;
    QTimer m_timer;
    bool m_headDelayDone = false;
    bool m_split = false;
    int m_maxPiece = 12;
    int m_maxPauseMs = 30;
    QRandomGenerator m_random;
};
