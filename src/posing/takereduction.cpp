#include "posing/takereduction.h"

#include "posing/easing.h"

#include <QMap>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace TakeReduction {

Keys reduceTogether(const QVector<QVector<int>> &samples, int periodMs, double toleranceUs, int maxGapMs) {
    Keys keys;
    int n = 0;
    for (const auto &s : samples)
        n = qMax(n, int(s.size()));
    if (n == 0 || periodMs <= 0)
        return keys;
    const int channels = int(samples.size());
    const auto sample = [&](int c, int i) {
        const auto &s = samples.at(c);
        return s.isEmpty() ? 0 : s.at(qMin(i, int(s.size()) - 1));
    };
    // Half a microsecond of the tolerance is kept for rounding the keys' values to whole microseconds.
    const double tol = qMax(0.0, toleranceUs - 0.5);
    const int maxSpan = qMax(1, maxGapMs / periodMs);
    keys.values.resize(channels);
    QVector<int> at(channels); // each channel's value at the last key
    for (int c = 0; c < channels; ++c) {
        at[c] = sample(c, 0);
        keys.values[c].append(at[c]);
    }
    keys.times.append(0);
    const double inf = std::numeric_limits<double>::infinity();
    QVector<double> lo(channels), hi(channels), bestLo(channels), bestHi(channels);
    int a = 0;
    while (a < n - 1) {
        // Per channel, the slopes of straight lines from its value at the last key that pass within tol of every
        // sample so far form an interval; the next key is the furthest sample time where every interval is
        // still open.
        std::fill(lo.begin(), lo.end(), -inf);
        std::fill(hi.begin(), hi.end(), inf);
        int best = a + 1; // one sample ahead always fits: each interval is 2 tol wide there
        const int last = qMin(n - 1, a + maxSpan);
        for (int j = a + 1; j <= last; ++j) {
            const double dt = j - a;
            bool open = true;
            for (int c = 0; c < channels && open; ++c) {
                lo[c] = qMax(lo[c], (sample(c, j) - tol - at[c]) / dt);
                hi[c] = qMin(hi[c], (sample(c, j) + tol - at[c]) / dt);
                open = lo[c] <= hi[c];
            }
            if (!open)
                break;
            best = j;
            bestLo = lo;
            bestHi = hi;
        }
        const double dt = best - a;
        for (int c = 0; c < channels; ++c) {
            // The slope nearest the one through the sample, so keys sit on samples where they can.
            const double slope = qBound(bestLo[c], (sample(c, best) - at[c]) / dt, bestHi[c]);
            at[c] = qRound(at[c] + slope * dt);
            keys.values[c].append(at[c]);
        }
        keys.times.append(qint64(best) * periodMs);
        a = best;
    }
    return keys;
}

QVector<Key> reduce(const QVector<int> &samples, int periodMs, double toleranceUs, int maxGapMs) {
    const Keys k = reduceTogether({samples}, periodMs, toleranceUs, maxGapMs);
    QVector<Key> out;
    for (int i = 0; i < k.times.size(); ++i)
        out.append({k.times.at(i), k.values.at(0).at(i)});
    return out;
}

double valueAt(const QVector<Key> &keys, qint64 tMs) {
    if (keys.isEmpty())
        return 0;
    if (tMs <= keys.first().tMs)
        return keys.first().pulse;
    if (tMs >= keys.last().tMs)
        return keys.last().pulse;
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), tMs, [](qint64 t, const Key &k) { return t < k.tMs; });
    const Key &b = *after, &a = *(after - 1);
    return a.pulse + double(b.pulse - a.pulse) * double(tMs - a.tMs) / double(b.tMs - a.tMs);
}

QStringList rows(const QVector<Channel> &channels, int periodMs, double toleranceUs, int firstMoveMs) {
    QMap<int, QVector<int>> byChannel; // so pairs come in channel order
    for (const Channel &c : channels)
        if (c.channel >= 1 && c.channel <= 32 && !c.samples.isEmpty())
            byChannel.insert(c.channel, c.samples);
    QStringList out;
    if (byChannel.isEmpty())
        return out;
    const QList<int> numbers = byChannel.keys();
    const Keys keys = reduceTogether(byChannel.values().toVector(), periodMs, toleranceUs);
    for (int k = 0; k < keys.times.size(); ++k) {
        QVector<MoveRow::Pair> pairs;
        for (int c = 0; c < numbers.size(); ++c) {
            const int value = keys.values.at(c).at(k);
            // Unchanged since the key before: the straight line between is flat, the channel holds still.
            if (k == 0 || keys.values.at(c).at(k - 1) != value)
                pairs.append({numbers.at(c), value});
        }
        if (pairs.isEmpty())
            pairs.append({numbers.first(), keys.values.at(0).at(k)});
        const qint64 moveMs = k == 0 ? firstMoveMs : keys.times.at(k) - keys.times.at(k - 1);
        out << MoveRows::write(pairs, int(moveMs));
    }
    return out;
}

} // namespace TakeReduction
