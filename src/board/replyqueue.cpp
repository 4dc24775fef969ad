/*
 * Sends queued replies strictly in order through output. enqueue appends an entry and calls pump
 * unless a timer is already running. pump waits out the head entry's delay once, then emits the
 * head whole, or in split mode as random slices with random pauses; each timer timeout re-enters
 * pump. m_pendingBytes counts bytes not yet emitted and is checked against m_maxPending.
 */
#include "board/replyqueue.h"

#include "board/boardlog.h"

ReplyQueue::ReplyQueue(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyQueue::pump);
}

void ReplyQueue::setSplit(bool enabled, quint32 seed, int maxPiece, int maxPauseMs) {
    m_split = enabled;
    m_random.seed(seed);
    m_maxPiece = qMax(1, maxPiece);
    m_maxPauseMs = qMax(0, maxPauseMs);
}

void ReplyQueue::enqueue(const QByteArray &data, int delayMs) {
    if (data.isEmpty())
        return;
    if (m_pendingBytes + data.size() > m_maxPending) {
        qCWarning(lcBoard) << "reply queue full, dropping a reply of" << data.size() << "bytes";
        return;
    }
    m_entries.append({data, qMax(0, delayMs)});
    m_pendingBytes += data.size();
    // A running timer (a delay or a split pause) means pump resumes on its own, so the new entry
    // just waits its turn.
    if (!m_timer.isActive())
        pump();
}

void ReplyQueue::clear() {
    m_entries.clear();
    m_pendingBytes = 0;
    m_headDelayDone = false;
    m_timer.stop();
}

void ReplyQueue::pump() {
    while (!m_entries.isEmpty()) {
        Entry &head = m_entries.first();
        // m_headDelayDone records that this head's delay has already run, so the pump that the
        // timeout triggers sends instead of waiting again.
        if (head.delayMs > 0 && !m_headDelayDone) {
            m_headDelayDone = true;
            m_timer.start(head.delayMs);
            return;
        }
        QByteArray piece;
        if (m_split) {
            // With maxPiece 12, bounded(12) gives 0..11, so pieces are 1..12 bytes, capped at what
            // is left of the head.
            const int size = qMin(int(head.data.size()), 1 + int(m_random.bounded(m_maxPiece)));
            piece = head.data.left(size);
            head.data.remove(0, size);
        } else {
            piece = head.data;
            head.data.clear();
        }
        if (head.data.isEmpty()) {
            m_entries.removeFirst();
            m_headDelayDone = false;
        }
        m_pendingBytes -= piece.size();
        emit output(piece);
        if (m_split && !m_entries.isEmpty()) {
            // Pauses last 0..maxPauseMs; after the last piece of the last entry no timer is
            // started.
            m_timer.start(int(m_random.bounded(m_maxPauseMs + 1)));
            return;
        }
    }
}
