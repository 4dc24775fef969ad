/*
 * Carries an unfinished line across feed calls in m_pending. m_discarding records that the current
 * line has already overflowed, so its remaining bytes up to the next LF are skipped.
 */
#include "board/lineframer.h"

QList<QByteArray> LineFramer::feed(const QByteArray &data) {
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype end = data.indexOf('\n', pos);
        const qsizetype stop = end < 0 ? data.size() : end;
        if (!m_discarding) {
            m_pending.append(data.constData() + pos, stop - pos);
            if (m_pending.size() > m_maxLine) {
                m_pending.clear();
                m_discarding = true;
                // This is counted once per over-long line, because discarding stops further
                // appends until the LF.
                ++m_dropped;
            }
        }
        if (end < 0)
            break;
        if (!m_discarding) {
            if (m_pending.endsWith('\r'))
                m_pending.chop(1);
            lines.append(m_pending);
        }
        m_pending.clear();
        // The LF ends discarding, so the next line starts fresh; a discarded line yields no entry
        // at all.
        m_discarding = false;
        pos = end + 1;
    }
    return lines;
}

void LineFramer::clear() {
    m_pending.clear();
    m_discarding = false;
}
