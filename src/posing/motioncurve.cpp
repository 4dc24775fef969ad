/*
 * Builds a compact per-row form of a command list in a single pass. For each row it records its
 * span on the time axis and a bit mask of the channels it sets. Those widths are packed in
 * m_pulses, indexed through m_firstPulse, and a full pose is kept every PoseStride rows. Queries
 * combine these: firstEndingAfter binary-searches the spans, valueBefore walks back no further
 * than the last kept pose, and pulse() finds a row's width by counting set bits below the channel.
 * setPulse edits all of this in place, so every index it shifts must stay in step.
 */
#include "posing/motioncurve.h"

#include "posing/cmdrows.h"

#include <QPointF>

#include <algorithm>

MotionCurve::MotionCurve(const QStringList &rows, const QVector<Easing> &easings) : m_easings(easings) {
    const int count = int(rows.size());
    // Missing easings are value-initialised and extra ones are dropped, so m_easings.at(row) is
    // valid for every row.
    if (m_easings.size() != count)
        m_easings.resize(count);
    m_spans.reserve(count);
    m_moved.reserve(count);
    m_firstPulse.reserve(count);
    m_poses.reserve(count / PoseStride + 1);
    Pose pose{};
    quint32 everMoved = 0;
    qint64 t = 0;
    qint64 lastWait = 0;
    for (int i = 0; i < count; ++i) {
        // A pose is kept before every row whose index is a multiple of PoseStride, so m_poses[k]
        // is the pose before row k * PoseStride.
        if (i % PoseStride == 0)
            m_poses.append(pose);
        const QString &text = rows.at(i);
        const MoveRow move = MoveRows::read(text);
        RowSpan span;
        span.startMs = t;
        span.move = move.isMove();
        span.mp3 = !span.move && text.contains(u"MP3"); // a move row names no MP3 command
        // The same waits as playback: the row's time, 1000 ms after an MP3 row, otherwise the previous wait.
        if (const auto time = span.move ? move.timeMs : CmdRows::rowTime(text))
            lastWait = qMax(0, *time); // an int each; their sum is kept in 64 bits
        // Applied after the row's own time, so an MP3 row waits 1000 ms even when it names a time.
        if (span.mp3)
            lastWait = 1000;
        span.durationMs = lastWait;
        quint32 moved = 0;
        for (const MoveRow::Pair &p : move.pairs) {
            const quint16 was = pose[size_t(p.channel)];
            // A channel counts as moving only once it has already been set, in an earlier row or
            // earlier in this row, and is now set to a different width. Its first setting never
            // counts.
            if ((everMoved | moved) & bit(p.channel) && was != quint16(p.pulse))
                m_moving |= bit(p.channel);
            moved |= bit(p.channel);
            pose[size_t(p.channel)] = quint16(p.pulse);
        }
        m_moved.append(moved);
        // Recorded before the widths are appended. A row that sets nothing shares its index with
        // the next row.
        m_firstPulse.append(int(m_pulses.size()));
        // Widths are stored in channel order, which pulse() relies on when it counts the lower
        // bits. A channel named twice stores only its last value.
        for (int n = 1; n <= 32; ++n)
            if (moved & bit(n))
                m_pulses.append(pose[size_t(n)]);
        everMoved |= moved;
        m_spans.append(span);
        t += span.durationMs;
    }
    // Example: with 128 rows, poses are kept before rows 0 and 64 and then after the last row,
    // which gives 3 = 128 / 64 + 1. With 130 rows, the pose kept before row 128 already makes 3.
    if (count % PoseStride == 0)
        m_poses.append(pose); // the pose after the last row, where that falls on a kept pose
    m_totalMs = t;
    for (int n = 1; n <= 32; ++n)
        if (everMoved & bit(n))
            m_channels.append(n);
}

int MotionCurve::pulse(int row, int channel) const {
    // Example: a row sets channels 2, 5 and 9. For channel 9, two set bits lie below it, so its
    // width is at m_firstPulse[row] + 2.
    const quint32 below = m_moved.at(row) & (bit(channel) - 1);
    return m_pulses.at(m_firstPulse.at(row) + qPopulationCount(below));
}

std::optional<double> MotionCurve::valueBefore(int channel, int row) const {
    const int kept = row / PoseStride;
    // Looks back only as far as the kept pose at or before the row, so at most PoseStride - 1 rows
    // are read.
    for (int i = row - 1; i >= kept * PoseStride; --i)
        if (sets(i, channel))
            return pulse(i, channel);
    const int value = m_poses.at(kept)[size_t(channel)];
    // A 0 in a kept pose means no earlier row set the channel.
    return value ? std::optional<double>(value) : std::nullopt;
}

int MotionCurve::firstEndingAfter(double tMs) const {
    // Spans follow each other without gaps, so their ends only grow.
    const auto it = std::upper_bound(m_spans.cbegin(), m_spans.cend(), tMs, [](double t, const RowSpan &s) {
        return t < s.startMs + s.durationMs;
    });
    return int(it - m_spans.cbegin());
}

std::optional<double> MotionCurve::valueAt(int channel, double tMs) const {
    if (channel < 1 || channel > 32)
        return std::nullopt;
    const int row = firstEndingAfter(tMs);
    const std::optional<double> before = valueBefore(channel, row);
    // Where the row leaves the channel alone, or no earlier value is known, the held value (or
    // nothing) is the answer.
    if (row == rowCount() || !sets(row, channel) || !before)
        return before;
    const RowSpan &span = m_spans.at(row);
    // Spans start at 0 and follow without gaps, so this only happens for a negative t in row 0.
    if (tMs < span.startMs)
        return before;
    const double share = (tMs - span.startMs) / span.durationMs; // the span ends after t, so it has a length
    return *before + (pulse(row, channel) - *before) * Easings::apply(m_easings.at(row), share);
}

int MotionCurve::rowAt(double tMs) const {
    if (m_spans.isEmpty())
        return -1;
    return qMin(firstEndingAfter(tMs), rowCount() - 1);
}

QVector<QPointF> MotionCurve::points(int channel, qint64 sampleMs) const {
    QVector<QPointF> out;
    if (channel < 1 || channel > 32)
        return out;
    // Guards the sampling loop against a step of 0 or less.
    sampleMs = qMax<qint64>(1, sampleMs);
    int from = 0; // 0: not known yet
    for (int i = 0; i < rowCount(); ++i) {
        if (!sets(i, channel))
            continue;
        const RowSpan &span = m_spans.at(i);
        const qint64 end = span.startMs + span.durationMs;
        const int to = pulse(i, channel);
        // The first row that sets the channel contributes only its end point, since there is no
        // known start to draw from.
        if (from != 0) {
            if (out.isEmpty() || out.last().x() < span.startMs)
                out.append(QPointF(span.startMs, from)); // held since its previous row
            const Easing easing = m_easings.at(i);
            // Example: a 100000 ms eased row with sampleMs 20 gives step max(20, ceil(100000 /
            // 4096) = 25) = 25, so it stays under 4096 samples.
            const qint64 step = qMax(sampleMs, (span.durationMs + MaxSamplesPerRow - 1) / MaxSamplesPerRow);
            // A linear row needs no inner samples, because the straight line between its edge
            // points is already exact.
            if (easing != Easing::Linear)
                for (qint64 t = span.startMs + step; t < end; t += step)
                    out.append(QPointF(t, from + (to - from) * Easings::apply(easing, double(t - span.startMs) /
                                                                                        span.durationMs)));
        }
        out.append(QPointF(end, to));
        from = to;
    }
    // Holds the last value flat to the end of the list when later rows set only other channels.
    if (!out.isEmpty() && out.last().x() < m_totalMs)
        out.append(QPointF(m_totalMs, out.last().y()));
    return out;
}

std::optional<int> MotionCurve::pulseIn(int row, int channel) const {
    if (row < 0 || row >= rowCount() || channel < 1 || channel > 32 || !sets(row, channel))
        return std::nullopt;
    return pulse(row, channel);
}

std::optional<int> MotionCurve::valueAfter(int channel, int row) const {
    if (row < 0 || row >= rowCount() || channel < 1 || channel > 32)
        return std::nullopt;
    if (sets(row, channel))
        return pulse(row, channel);
    const auto before = valueBefore(channel, row);
    return before ? std::optional<int>(int(*before)) : std::nullopt;
}

void MotionCurve::setPulse(int row, int channel, int value) {
    if (row < 0 || row >= rowCount() || channel < 1 || channel > 32)
        return;
    // Clamped before narrowing to quint16.
    const quint16 width = quint16(qBound(500, value, 2500));
    // Uses the same bit count as pulse(): this is where the width already sits, or where it must
    // be inserted.
    const int at = m_firstPulse.at(row) + qPopulationCount(m_moved.at(row) & (bit(channel) - 1));
    if (sets(row, channel)) {
        m_pulses[at] = width;
    } else {
        m_pulses.insert(at, width);
        m_moved[row] |= bit(channel);
        // After an insert, every later row's first index moves up by one.
        for (int i = row + 1; i < rowCount(); ++i)
            ++m_firstPulse[i];
    }
    // The kept poses after the row, up to the next row that sets the channel, hold the new width.
    for (int i = row + 1;; ++i) {
        if (i % PoseStride == 0) {
            const int k = i / PoseStride;
            if (k >= m_poses.size())
                break;
            m_poses[k][size_t(channel)] = width;
        }
        // This check comes after the kept pose at i is updated, since that pose is the one before
        // row i. From a row that sets the channel onward, the later poses belong to that row.
        if (i >= rowCount() || sets(i, channel))
            break;
    }
    // Whether the channel still takes more than one width.
    int first = 0;
    // Recomputed over all rows, because the edit can make a channel start or stop moving.
    m_moving &= ~bit(channel);
    for (int i = 0; i < rowCount(); ++i) {
        if (!sets(i, channel))
            continue;
        const int w = pulse(i, channel);
        if (first == 0) {
            first = w;
        } else if (w != first) {
            m_moving |= bit(channel);
            break;
        }
    }
    // Keeps m_channels ascending and free of duplicates.
    if (!std::binary_search(m_channels.cbegin(), m_channels.cend(), channel))
        m_channels.insert(std::lower_bound(m_channels.begin(), m_channels.end(), channel), channel);
}
