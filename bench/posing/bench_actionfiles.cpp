// Figures for the posing core on large inputs: writing and reading a long action document, converting its
// rows and applying layout strings. Prints one line per figure.
#include "posing/cmdrows.h"
#include "posing/layoutstring.h"
#include "posing/presetlayouts.h"
#include "posing/servochannels.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

template <typename F> void measure(const char *what, int times, F f) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i)
        f();
    std::printf("%-40s %10.3f ms per run (%d runs)\n", what, double(timer.nsecsElapsed()) / 1e6 / times, times);
}

} // namespace

int main() {
    ServoValues channels;
    ServoReferenceTable cankao;
    const QString layout = PresetLayouts::standardLayout();
    QVector<ToxDocument::Row> rows;
    for (int i = 1; i <= 5000; ++i) {
        QString row;
        for (int n = 1; n <= 18; ++n)
            row += QStringLiteral("#%1P%2").arg(n).arg(500 + (i * n) % 2000);
        rows.append({CmdRows::rowNumber(i), CmdRows::CmdtoXD(row + QStringLiteral("T1000"), channels)});
    }
    QByteArray bytes;
    measure("write 5000-row .tox", 20, [&] { bytes = ToxDocument::write(layout, rows); });
    measure("read 5000-row .tox", 20, [&] { ToxDocument::read(bytes); });
    measure("XDtocmd over 5000 rows", 20, [&] {
        for (const auto &r : rows)
            CmdRows::XDtocmd(true, r.cmd, channels, cankao);
    });
    measure("apply the standard layout", 2000, [&] { ServoLayout::XMLtoServoXY(channels, cankao, true, layout); });
    return 0;
}
