#pragma once

#include <QByteArray>
#include <QList>

// Cuts a byte stream into lines. A line ends with LF; a CR before it is dropped. The text of an unfinished
// line is bounded: once it passes maxLine bytes it is thrown away together with the rest of that line, so a
// peer that never sends a line end (wrong baud rate, noise) cannot grow memory without limit.
class LineFramer {
public:
    explicit LineFramer(int maxLine = 16 * 1024) : m_maxLine(maxLine) {}

    // Appends data and answers the lines it completed, without their line ends.
    QList<QByteArray> feed(const QByteArray &data);
    // Number of over-long lines dropped so far.
    int droppedLines() const { return m_dropped; }
    int pendingSize() const { return int(m_pending.size()); }
    void clear();

private:
    int m_maxLine;
    QByteArray m_pending;
    bool m_discarding = false;
    int m_dropped = 0;
};
