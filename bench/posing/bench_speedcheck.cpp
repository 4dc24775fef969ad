// Figures for the speed check on a long list: 10,000 move rows of 18 channels, every third one eased, against a
// profile that limits every channel. The check runs again at the first paint after each edit of the list (grid,
// motion view) and before Play and Download, so one whole check is the cost of an edit.
// Prints each figure beside its goal and the ratio to it.
// Usage: bench_speedcheck [ROWS] [RUNS]
#include "posing/speedcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <typename F> double median(int runs, F f) {
    std::vector<double> wall;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    return wall[wall.size() / 2];
}

void report(const char *what, double ms, double goalMs) {
    std::printf("%-48s %9.3f ms   goal <= %5.1f ms   ratio %.2f\n", what, ms, goalMs, ms / goalMs);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 11;
    QStringList texts;
    QVector<Easing> easings;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int ch = 1; ch <= 18; ++ch)
            row += QStringLiteral("#%1P%2").arg(ch).arg(1000 + (r * 7 + ch * 13) % 1000);
        texts << row + QStringLiteral("T%1").arg(100 + r % 900);
        easings << (r % 3 == 0 ? Easing::EaseInOut : Easing::Linear);
    }
    RobotProfile profile;
    for (int ch = 1; ch <= 18; ++ch) {
        RobotProfile::Channel c;
        c.maxSpeed = 1500;
        profile.setChannel(ch, c);
    }
    std::printf("%d rows, median of %d runs\n", rows, runs);
    int tooFast = 0;
    report("whole check", median(runs, [&] { tooFast = int(SpeedCheck(texts, easings, profile).tooFast().size()); }),
           50);
    std::printf("rows too fast: %d\n", tooFast);
    return 0;
}
