#include "posing/motioncurve.h"

#include "posing/cmdrows.h"

#include <QPointF>

MotionCurve::MotionCurve(const QStringList &rows, const QVector<Easing> &easings) : m_easings(easings), m_segments(33) {
    m_easings.resize(rows.size());
    std::array<int, 33> pose{};
    int t = 0;
    int lastWait = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &text = rows.at(i);
        const MoveRow move = MoveRows::read(text);
        RowSpan span;
        span.startMs = t;
        span.move = move.isMove();
        // The same waits as playback: the row's time, 1000 ms after an MP3 row, otherwise the previous wait.
        if (const auto time = CmdRows::rowTime(text))
            lastWait = qMax(0, *time);
        if (text.contains(QLatin1String("MP3")))
            lastWait = 1000;
        span.durationMs = lastWait;
        for (const MoveRow::Pair &p : move.pairs) {
            m_segments[p.channel].append({i, pose[size_t(p.channel)], p.pulse});
            pose[size_t(p.channel)] = p.pulse;
        }
        m_spans.append(span);
        t += span.durationMs;
    }
    m_totalMs = t;
    for (int n = 1; n <= 32; ++n)
        if (!m_segments[n].isEmpty())
            m_channels.append(n);
}

std::optional<double> MotionCurve::valueAt(int channel, double tMs) const {
    if (channel < 1 || channel > 32)
        return std::nullopt;
    std::optional<double> value;
    for (const Segment &s : m_segments[channel]) {
        const RowSpan &span = m_spans.at(s.row);
        const double end = span.startMs + span.durationMs;
        if (tMs >= end) {
            value = s.to;
            continue;
        }
        if (tMs < span.startMs || s.from == 0)
            return value;
        const double share = span.durationMs > 0 ? (tMs - span.startMs) / span.durationMs : 1.0;
        return s.from + (s.to - s.from) * Easings::apply(m_easings.at(s.row), share);
    }
    return value;
}

int MotionCurve::rowAt(double tMs) const {
    if (m_spans.isEmpty())
        return -1;
    for (int i = 0; i < m_spans.size(); ++i) {
        const RowSpan &s = m_spans.at(i);
        if (tMs < s.startMs + s.durationMs)
            return i;
    }
    return m_spans.size() - 1;
}

QVector<QPointF> MotionCurve::points(int channel, int sampleMs) const {
    QVector<QPointF> out;
    if (channel < 1 || channel > 32)
        return out;
    sampleMs = qMax(1, sampleMs);
    for (const Segment &s : m_segments[channel]) {
        const RowSpan &span = m_spans.at(s.row);
        const int end = span.startMs + span.durationMs;
        if (s.from != 0) {
            if (out.isEmpty())
                out.append(QPointF(span.startMs, s.from));
            else if (out.last().x() < span.startMs)
                out.append(QPointF(span.startMs, s.from)); // held since its previous row
            if (m_easings.at(s.row) != Easing::Linear)
                for (int t = span.startMs + sampleMs; t < end; t += sampleMs)
                    out.append(QPointF(t, *valueAt(channel, t)));
        }
        out.append(QPointF(end, s.to));
    }
    if (!out.isEmpty() && out.last().x() < m_totalMs)
        out.append(QPointF(m_totalMs, out.last().y()));
    return out;
}
