/*
 * Delays bytes as a serial wire would. push records when the wire starts carrying a burst, and
 * pump releases every byte whose crossing time has passed, advancing m_wireNs by one byte time for
 * each. It then arms a precise single-shot timer for the next line end.
 */
#include "board/wirepace.h"

WirePace::WirePace(QObject *parent) : QObject(parent) {
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WirePace::pump);
}

void WirePace::setBaudRate(int baud) {
    m_baud = qMax(0, baud);
}

void WirePace::clear() {
    m_pending.clear();
    m_timer.stop();
}

void WirePace::push(const QByteArray &data) {
    if (data.isEmpty())
        return;
    if (!paced()) {
        emit released(data);
        return;
    }
    if (m_pending.isEmpty())
        m_wireNs = qMax(m_wireNs, m_clock.nsecsElapsed());
    m_pending += data;
    pump();
}

void WirePace::pump() {
    if (m_pending.isEmpty())
        return;
    const qint64 now = m_clock.nsecsElapsed();
    // At 9600 baud, byteNs is 10e9 / 9600 = 1041666 ns, so after 5 ms four bytes have crossed.
    const qsizetype crossed = qMin<qint64>(m_pending.size(), (now - m_wireNs) / byteNs());
    if (crossed > 0) {
        const QByteArray out = m_pending.left(crossed);
        m_pending.remove(0, crossed);
        m_wireNs += crossed * byteNs();
        emit released(out);
    }
    if (m_pending.isEmpty()) {
        emit drained();
        return;
    }
    // Wake when the next line end has crossed, or the last byte when no line end is pending.
    const qsizetype lf = m_pending.indexOf('\n');
    const qsizetype upTo = lf < 0 ? m_pending.size() : lf + 1;
    const qint64 dueNs = m_wireNs + upTo * byteNs() - m_clock.nsecsElapsed();
    // Rounded up to whole milliseconds so the timer never fires early; 1.2 ms due becomes 2 ms.
    m_timer.start(int(qMax<qint64>(0, (dueNs + 999999) / 1000000)));
}
