/*
 * Replays the list rows once, in order, keeping the pose they build. For each timed move it works
 * out every named channel's speed in µs per second: the peak slope of the row's easing times the
 * distance, over the move time. The steepest move per channel is kept. Rows where a channel goes
 * above its profile MaxSpeed are collected in m_tooFast, and m_index maps a list row to its entry
 * for tooFastRow(). describe() prints them.
 */
#include "posing/speedcheck.h"

#include <QtMath>

#include <cmath>
#include <cstdlib>

SpeedCheck::SpeedCheck(const QStringList &rows, const QVector<Easing> &easings, const RobotProfile &profile,
                       int easeStepMs)
    : m_profile(profile), m_index(rows.size(), -1) {
    std::array<int, 33> pose{}; // the width each channel holds; 0 until a row sets it (as EaseExpand keeps it)
    for (int i = 0; i < rows.size(); ++i) {
        const QString &text = rows.at(i);
        const MoveRow move = MoveRows::read(text);
        if (!move.isMove())
            continue;
        std::array<int, 33> after = pose;
        quint32 named = 0;
        for (const MoveRow::Pair &p : move.pairs) {
            after[size_t(p.channel)] = p.pulse; // named twice: the last width stands
            // Bit ch - 1 marks the channels the row names, and only those are measured.
            named |= quint32(1) << (p.channel - 1);
        }
        // A row with no time or a negative time still moves the pose but is not measured.
        const bool timed = move.timeMs && *move.timeMs >= 0;
        Row row;
        row.row = i;
        // The row travels along its curve only where playback cuts it into sub-rows.
        const Easing easing = easings.value(i, Easing::Linear);
        // Without expansion, row.easing keeps its default.
        if (timed && EaseExpand::expands(move, easing, pose, easeStepMs))
            row.easing = easing;
        const double slope = Easings::peakSlope(row.easing);
        for (int ch = 1; ch <= RobotProfile::Count; ++ch) {
            if (!(named & (quint32(1) << (ch - 1))))
                continue;
            const int from = pose[size_t(ch)], to = after[size_t(ch)];
            // A start of 0 means no earlier row set the channel, so there is no distance to
            // measure.
            if (!timed || from == 0 || from == to)
                continue;
            // e.g. 1000 to 1500 in 500 ms gives slope × 500 × 1000 / 500 = slope × 1000 µs/s; a
            // time of 0 is taken as infinitely fast.
            const double speed = *move.timeMs > 0 ? slope * std::abs(to - from) * 1000.0 / *move.timeMs : Infinite;
            Steepest &steepest = m_steepest[size_t(ch)];
            // A tie keeps the earlier row.
            if (steepest.row < 0 || speed > steepest.speed)
                steepest = {speed, i};
            const int limit = profile.channel(ch).maxSpeed;
            if (limit > 0 && speed > limit)
                row.excess.append({ch, speed, limit, from, to});
        }
        if (!row.excess.isEmpty()) {
            m_index[i] = int(m_tooFast.size());
            m_tooFast.append(std::move(row));
        }
        // The pose moves on after every move row, whether or not it was too fast.
        pose = after;
    }
}

const SpeedCheck::Row *SpeedCheck::tooFastRow(int row) const {
    // value() gives -1 for a row outside the list as well as for a row with no entry.
    const int k = m_index.value(row, -1);
    return k >= 0 ? &m_tooFast.at(k) : nullptr;
}

SpeedCheck::Steepest SpeedCheck::steepest(int channel) const {
    return RobotProfile::valid(channel) ? m_steepest[size_t(channel)] : Steepest{};
}

QString SpeedCheck::speedText(double speed) {
    return std::isinf(speed) ? QStringLiteral("∞") : QString::number(qRound64(speed));
}

QString SpeedCheck::channelText(int channel) const {
    const QString name = m_profile.channel(channel).name;
    return name.isEmpty() ? QStringLiteral("S%1").arg(channel) : QStringLiteral("S%1 (%2)").arg(channel).arg(name);
}

QString SpeedCheck::describe(int maxRows) const {
    QStringList lines;
    for (int i = 0; i < m_tooFast.size() && i < maxRows; ++i) {
        QStringList parts;
        for (const Excess &e : m_tooFast.at(i).excess)
            parts.append(QStringLiteral("%1 %2 > %3").arg(channelText(e.channel), speedText(e.asked)).arg(e.limit));
        lines.append(QStringLiteral("%1: %2").arg(m_tooFast.at(i).row + 1).arg(parts.join(QStringLiteral(", "))));
    }
    // Rows past maxRows are only counted.
    if (m_tooFast.size() > maxRows)
        lines.append(QStringLiteral("... +%1").arg(m_tooFast.size() - maxRows));
    return lines.join(QLatin1Char('\n'));
}
