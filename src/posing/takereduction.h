#pragma once

#include <QStringList>
#include <QVector>

// A recorded take (each channel's pulse width sampled on one clock) turned into move rows. The board moves
// every channel of a row in a straight line from where it is to the row's value over the row's time, so the
// take is reduced to the fewest key times, shared by all its channels, at which straight moves stay within a
// tolerance of every sample; each key time becomes one row. Sharing the times keeps the rows about as many as
// the busiest channel needs, not the sum of all channels' keys. No easing is needed. Pure functions.
namespace TakeReduction {

struct Key {
    qint64 tMs = 0; // from the first sample
    int pulse = 0;
};

struct Channel {
    int channel = 0;      // 1..32
    QVector<int> samples; // pulse widths, one every period; a shorter channel holds its last sample
};

// Key times on the sample clock and each channel's whole-microsecond value there: the first sample's time
// and values first, the last sample's time last; straight lines between the keys pass within toleranceUs of
// every sample; no two keys further apart than maxGapMs (a row's move time has a limit).
struct Keys {
    QVector<qint64> times;
    QVector<QVector<int>> values; // per channel, per key time
};
Keys reduceTogether(const QVector<QVector<int>> &samples, int periodMs, double toleranceUs, int maxGapMs = 10000);

// One channel's keys.
QVector<Key> reduce(const QVector<int> &samples, int periodMs, double toleranceUs, int maxGapMs = 10000);

// The value of a channel's key curve at t (held before the first and after the last key).
double valueAt(const QVector<Key> &keys, qint64 tMs);

// Rows for the channels of one take: the first row puts every channel at its first sample in firstMoveMs, then
// one row per later key time with the time since the key before, naming the channels whose value changes (a
// row where none changes keeps the first channel where it is, holding the robot still until then).
QStringList rows(const QVector<Channel> &channels, int periodMs, double toleranceUs, int firstMoveMs = 20);

} // namespace TakeReduction
