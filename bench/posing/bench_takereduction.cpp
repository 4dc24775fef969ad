// Takes reduced to rows: rows per second and the farthest the played rows come from the samples, for
// synthetic 20 s takes of 4 channels at 50 Hz (smooth gestures, gestures with sensor jitter, a puppeteer's
// random walk), and the time the reduction takes on an hour-long take.
// Goal: at most 10 rows per second with the played result within the tolerance (10 µs).

#include "posing/motioncurve.h"
#include "posing/takereduction.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>

namespace {
constexpr int Period = 20;
constexpr int FirstMove = 20;

// brisk: each channel swings 0.55..1.3 Hz by up to +-490 us (about +-45 degrees), far beyond a puppeteer's pace;
// otherwise 0.15..0.5 Hz by +-200..350 us.
QVector<int> gesture(int channel, double seconds, int jitter, bool walk, QRandomGenerator &random, bool brisk = false) {
    const int n = int(seconds * 1000 / Period) + 1;
    QVector<int> s(n);
    double v = 1500, velocity = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i * Period / 1000.0;
        if (walk) { // a hand dragging a slider: velocity that wanders, held inside the range
            velocity = 0.95 * velocity + (random.generateDouble() - 0.5) * 6;
            v = qBound(700.0, v + velocity, 2300.0);
        } else {
            const double amplitude = brisk ? 250 + 60 * channel : 150 + 50 * channel;
            const double hz = brisk ? 0.3 + 0.25 * channel : 0.05 + 0.1 * channel;
            v = 1500 + amplitude * std::sin(2 * M_PI * hz * t + channel) + 50 * std::sin(2 * M_PI * 0.07 * t * channel);
        }
        s[i] = qRound(v) + (jitter ? random.bounded(-jitter, jitter + 1) : 0);
    }
    return s;
}

void run(const char *name, int jitter, bool walk, double seconds, double tolerance, bool brisk = false) {
    QRandomGenerator random(7);
    QVector<TakeReduction::Channel> channels;
    for (int c = 1; c <= 4; ++c)
        channels.append({c, gesture(c, seconds, jitter, walk, random, brisk)});
    QElapsedTimer clock;
    clock.start();
    const QStringList rows = TakeReduction::rows(channels, Period, tolerance, FirstMove);
    const qint64 ms = clock.elapsed();
    const MotionCurve played(rows, {});
    double worst = 0;
    for (const auto &c : channels)
        for (int i = 0; i < c.samples.size(); ++i)
            worst = qMax(worst, qAbs(played.valueAt(c.channel, FirstMove + double(i) * Period).value_or(1e9) -
                                     c.samples.at(i)));
    std::printf("%-34s %6.0f s  %7lld rows  %5.2f rows/s  worst %5.2f us (tolerance %.0f)  %lld ms\n", name, seconds,
                static_cast<long long>(rows.size()), rows.size() / seconds, worst, tolerance,
                static_cast<long long>(ms));
}
} // namespace

int main() {
    run("smooth gestures, 4 channels", 0, false, 20, 10);
    run("gestures with +-3 us jitter", 3, false, 20, 10);
    run("dragged by hand (random walk)", 0, true, 20, 10);
    run("dragged by hand, +-3 us jitter", 3, true, 20, 10);
    run("smooth gestures, tolerance 5", 0, false, 20, 5);
    run("brisk gestures (beyond the goal)", 0, false, 20, 10, true);
    run("an hour of gestures", 3, false, 3600, 10);
    return 0;
}
