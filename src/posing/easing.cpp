/*
 * Names the easings, evaluates their quadratic curves, reads and writes move rows, and cuts eased
 * rows into sub-rows. expandList walks the list in order with a running pose, so each row's
 * expansion starts from the widths earlier rows left. expandRow sizes its sub-rows with rowStep
 * and places each one with apply(). expandList then caps the list's total sub-rows and records
 * which bounds took effect.
 */
#include "posing/easing.h"

#include "posing/cmdrows.h"
#include "posing/servomodel.h"

#include <QtMath>

namespace Easings {

namespace {
struct Named {
    Easing easing;
    const char *name;
};
constexpr Named kNames[] = {{Easing::Linear, "linear"},
                            {Easing::EaseInOut, "ease-in-out"},
                            {Easing::EaseIn, "ease-in"},
                            {Easing::EaseOut, "ease-out"}};
} // namespace

QString name(Easing easing) {
    for (const Named &n : kNames)
        if (n.easing == easing)
            return QLatin1String(n.name);
    // Any value not in the table is named as linear.
    return QStringLiteral("linear");
}

std::optional<Easing> fromName(const QString &text) {
    // Surrounding whitespace is ignored, and the match ignores case.
    const QString t = text.trimmed();
    for (const Named &n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.easing;
    return std::nullopt;
}

const QVector<Easing> &all() {
    static const QVector<Easing> list{Easing::Linear, Easing::EaseInOut, Easing::EaseIn, Easing::EaseOut};
    return list;
}

double apply(Easing easing, double t) {
    t = qBound(0.0, t, 1.0);
    switch (easing) {
    case Easing::EaseIn:
        return t * t;
    case Easing::EaseOut:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Easing::EaseInOut:
        // The two halves meet at t = 0.5 with the same value: 2·0.25 = 0.5 and 1 − 2·0.25 = 0.5.
        return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    case Easing::Linear:
        break;
    }
    return t;
}

double peakSlope(Easing easing) {
    // The derivatives of apply(): 2t (ease-in, at t = 1), 2(1 - t) (ease-out, at t = 0), 4t and 4(1 - t)
    // (ease-in-out, meeting at t = 0.5).
    return easing == Easing::Linear ? 1.0 : 2.0;
}

} // namespace Easings

namespace MoveRows {

MoveRow read(const QString &row) {
    MoveRow out;
    // The same reading as a row click.
    const std::optional<CmdRows::RowPose> pose = CmdRows::readRowPose(row);
    if (!pose)
        return out;
    if (pose->time)
        out.timeMs = CmdRows::parseInteger(*pose->time);
    out.pairs.reserve(pose->pulses.size());
    for (const auto &[channel, pulse] : pose->pulses)
        out.pairs.append({channel, ServoModel::clamp(pulse)});
    return out;
}

QString write(const QVector<MoveRow::Pair> &pairs, int timeMs) {
    QString text;
    for (const MoveRow::Pair &p : pairs)
        text += QStringLiteral("#%1P%2").arg(p.channel).arg(p.pulse);
    return text + QLatin1Char('T') + QString::number(timeMs);
}

} // namespace MoveRows

namespace EaseExpand {

namespace {
void applyRow(std::array<int, 33> &pose, const QString &row) {
    // Later rows overwrite a channel's width; channels a row does not name keep their earlier
    // value.
    for (const MoveRow::Pair &p : MoveRows::read(row).pairs)
        pose[size_t(p.channel)] = p.pulse;
}
} // namespace

std::array<int, 33> poseBefore(const QStringList &rows, int row) {
    std::array<int, 33> pose{};
    // Indices past the list's end are ignored, and row 0 gives all zeros.
    for (int i = 0; i < row && i < rows.size(); ++i)
        applyRow(pose, rows.at(i));
    return pose;
}

qint64 rowStep(qint64 timeMs, int stepMs) {
    // Ceiling division: 120000 ms gives widest = 120, so the step becomes 120 rather than 50 and
    // the row is cut into exactly 1000 sub-rows.
    const qint64 widest = (timeMs + MaxSubRowsPerRow - 1) / MaxSubRowsPerRow;
    return qMax<qint64>(stepMs, widest);
}

bool expands(const MoveRow &move, Easing easing, const std::array<int, 33> &start, int stepMs) {
    if (easing == Easing::Linear || stepMs <= 0)
        return false;
    // A row without a time cannot be cut, and a time within one step would give a single line
    // anyway.
    if (!move.isMove() || !move.timeMs || *move.timeMs <= stepMs)
        return false;
    for (const MoveRow::Pair &p : move.pairs)
        if (start[size_t(p.channel)] == 0)
            return false;
    return true;
}

QStringList expandRow(const QString &row, Easing easing, const std::array<int, 33> &start, int stepMs) {
    if (easing == Easing::Linear || stepMs <= 0)
        return {row};
    const MoveRow move = MoveRows::read(row);
    if (!expands(move, easing, start, stepMs))
        return {row};
    const qint64 total = *move.timeMs;
    const qint64 step = rowStep(total, stepMs);
    // count = ceil(total / step): 130 ms at step 50 gives 3 sub-rows.
    const int count = int((total + step - 1) / step);
    QStringList lines;
    lines.reserve(count);
    qint64 done = 0;
    for (int k = 1; k <= count; ++k) {
        // Rounding the running end point keeps the times summing exactly to the total: with 130 ms
        // in 3 parts, the ends are 43, 87 and 130, so the times are 43, 44 and 43.
        const qint64 until = qRound64(double(total) * k / count);
        const double share = Easings::apply(easing, double(k) / count);
        QVector<MoveRow::Pair> pairs = move.pairs;
        // The last sub-row keeps the row's own widths, so rounding never leaves the move short of
        // its target.
        if (k < count) {
            for (MoveRow::Pair &p : pairs) {
                const int from = start[size_t(p.channel)];
                // From 1000 to 2000 with ease-in, sub-row 1 of 3 has share 1/9, which gives a
                // pulse of 1111.
                p.pulse = from + int(qRound64((p.pulse - from) * share));
            }
        }
        lines.append(MoveRows::write(pairs, int(until - done)));
        done = until;
    }
    return lines;
}

QVector<Line> expandList(const QStringList &rows, const QVector<Easing> &easings, int stepMs, Limits *limits) {
    Limits found;
    QVector<Line> out;
    out.reserve(rows.size());
    std::array<int, 33> pose{};
    qint64 subRows = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows with no easing entry are played linearly.
        const Easing e = easings.value(i, Easing::Linear);
        QStringList lines = expandRow(rows.at(i), e, pose, stepMs);
        if (lines.size() > 1) {
            // The cap is checked row by row: a row that would overflow goes as it stands, while a
            // later, shorter eased row may still fit. linearFrom keeps only the first row sent
            // linearly.
            if (subRows + lines.size() > MaxSubRowsPerList) {
                if (found.linearFrom < 0)
                    found.linearFrom = i;
                lines = QStringList{rows.at(i)};
            } else {
                subRows += lines.size();
                // Set only for rows that were actually cut, when the row's time forced a step
                // wider than the one asked for.
                if (const auto t = MoveRows::read(rows.at(i)).timeMs; t && rowStep(*t, stepMs) > stepMs)
                    found.stepWidened = true;
            }
        }
        for (QString &line : lines)
            out.append({std::move(line), i});
        // The pose advances by the row as written, which matches its last sub-row, so the next row
        // starts from this row's target.
        applyRow(pose, rows.at(i));
    }
    if (limits)
        *limits = found;
    return out;
}

} // namespace EaseExpand
