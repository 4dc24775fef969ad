#include "posing/takemerge.h"

#include "posing/cmdrows.h"
#include "posing/motioncurve.h"

#include <QMap>
#include <QtMath>

#include <algorithm>

namespace TakeMerge {
namespace {

constexpr int FirstMoveMs = 20;

// The farthest the rows play any take channel from its samples (sample i at offsetMs + i * periodMs).
double worstError(const QStringList &rows, const QVector<Easing> &easings,
                  const QVector<TakeReduction::Channel> &take, int periodMs, qint64 offsetMs) {
    const MotionCurve played(rows, easings);
    double worst = 0;
    for (const auto &c : take)
        for (int i = 0; i < c.samples.size(); ++i)
            if (const auto v = played.valueAt(c.channel, double(offsetMs + qint64(i) * periodMs)))
                worst = qMax(worst, qAbs(*v - c.samples.at(i)));
    return worst;
}

} // namespace

Result merge(const QStringList &rows, const QVector<Easing> &easings, const QVector<TakeReduction::Channel> &take,
             int periodMs, double toleranceUs) {
    Result out;
    QVector<TakeReduction::Channel> armed;
    for (const auto &c : take)
        if (c.channel >= 1 && c.channel <= 32 && !c.samples.isEmpty())
            armed.append(c);
    std::sort(armed.begin(), armed.end(), [](const auto &a, const auto &b) { return a.channel < b.channel; });
    if (armed.isEmpty() || periodMs <= 0) {
        out.rows = rows;
        out.easings = easings;
        out.easings.resize(rows.size());
        return out;
    }
    if (rows.isEmpty()) {
        out.rows = TakeReduction::rows(armed, periodMs, toleranceUs, FirstMoveMs);
        out.easings = QVector<Easing>(out.rows.size(), Easing::Linear);
        out.worstUs = worstError(out.rows, out.easings, armed, periodMs, FirstMoveMs);
        return out;
    }

    // Each armed channel's reduced curve, on the list's clock.
    QVector<QVector<int>> samples;
    for (const auto &c : armed)
        samples.append(c.samples);
    const TakeReduction::Keys keys = TakeReduction::reduceTogether(samples, periodMs, toleranceUs);
    QMap<int, QVector<TakeReduction::Key>> curves;
    for (int c = 0; c < armed.size(); ++c) {
        QVector<TakeReduction::Key> k;
        for (int i = 0; i < keys.times.size(); ++i)
            k.append({keys.times.at(i), keys.values.at(c).at(i)});
        curves.insert(armed.at(c).channel, k);
    }
    const auto takeAt = [&](int channel, qint64 t) { return qRound(TakeReduction::valueAt(curves.value(channel), t)); };

    QVector<Easing> listEasings = easings;
    listEasings.resize(rows.size());
    const MotionCurve list(rows, listEasings);
    QMap<int, int> sent; // each armed channel's value in the rows so far
    for (const auto &c : armed)
        sent.insert(c.channel, c.samples.first()); // where the take began
    int key = 1;                                   // the next key time not yet passed
    const auto emitRow = [&](QVector<MoveRow::Pair> pairs, qint64 end, qint64 moveMs, Easing easing) {
        for (const auto &c : armed) {
            const int v = takeAt(c.channel, end);
            if (v != sent.value(c.channel)) {
                pairs.append({c.channel, v});
                sent.insert(c.channel, v);
            }
        }
        if (pairs.isEmpty()) // nothing changes: keep one armed channel where it is, so the time stays
            pairs.append({armed.first().channel, sent.value(armed.first().channel)});
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.channel < b.channel; });
        out.rows << MoveRows::write(pairs, int(moveMs));
        out.easings << easing;
    };

    for (int i = 0; i < rows.size(); ++i) {
        const auto &span = list.span(i);
        const qint64 start = span.startMs, end = span.startMs + span.durationMs;
        while (key < keys.times.size() && keys.times.at(key) <= start)
            ++key;
        const MoveRow move = MoveRows::read(rows.at(i));
        if (!span.move || !move.timeMs) { // not a move row, or no time the rows could be cut by
            out.rows << rows.at(i);
            out.easings << listEasings.at(i);
            continue;
        }
        QVector<MoveRow::Pair> others;
        for (const auto &p : move.pairs)
            if (!curves.contains(p.channel))
                others.append(p);
        qint64 from = start;
        // A marker row after this one waits as long as this row's move: cutting it would shorten that wait.
        const bool nextInheritsWait = i + 1 < rows.size() && !list.span(i + 1).move && !list.span(i + 1).mp3 &&
                                      !CmdRows::rowTime(rows.at(i + 1));
        if (listEasings.at(i) == Easing::Linear && !nextInheritsWait) {
            // Cut where the take has a key inside the row; the other channels go on along the row's line.
            for (; key < keys.times.size() && keys.times.at(key) < end; ++key) {
                const qint64 cut = keys.times.at(key);
                QVector<MoveRow::Pair> part;
                for (const auto &p : others) {
                    const auto v = list.valueAt(p.channel, double(cut));
                    const auto before = list.valueAt(p.channel, double(start));
                    // A channel whose start is unknown goes to its value in the first part, as the row would.
                    part.append({p.channel, v && before ? int(qRound(*v)) : p.pulse});
                }
                emitRow(part, cut, cut - from, Easing::Linear);
                from = cut;
            }
        }
        emitRow(others, end, end - from, listEasings.at(i));
    }
    // The take beyond the list's end.
    qint64 from = list.totalMs();
    for (; key < keys.times.size(); ++key) {
        const qint64 t = keys.times.at(key);
        if (t <= from)
            continue;
        emitRow({}, t, t - from, Easing::Linear);
        from = t;
    }
    out.worstUs = worstError(out.rows, out.easings, armed, periodMs, 0);
    return out;
}

} // namespace TakeMerge
