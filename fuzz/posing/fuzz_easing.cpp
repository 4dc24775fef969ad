// Eased rows come from action files (rows and their Ease element) and the text editor: the expansion into
// sub-rows and the motion curves must hold for any text. Each line is a row; its first character picks the
// easing and the first line's length the step.
#include "posing/easing.h"
#include "posing/motioncurve.h"

#include <QString>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList rows = text.split(QLatin1Char('\n')).mid(0, 200);
    QVector<Easing> easings;
    for (const QString &row : rows)
        easings.append(Easings::all().at(row.isEmpty() ? 0 : row.at(0).unicode() % 4));
    const int step = 10 + int(rows.value(0).size() % 200);
    for (const EaseExpand::Line &line : EaseExpand::expandList(rows, easings, step)) {
        if (line.sourceRow < 0 || line.sourceRow >= rows.size())
            __builtin_trap();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList lines =
            EaseExpand::expandRow(rows.at(i), easings.at(i), EaseExpand::poseBefore(rows, i), step);
        if (lines.size() > 1) {
            // The sub-rows take exactly the row's time and end where the row ends.
            qint64 total = 0;
            for (const QString &l : lines)
                total += MoveRows::read(l).timeMs.value_or(-1000000);
            const MoveRow row = MoveRows::read(rows.at(i));
            if (total != *row.timeMs || MoveRows::read(lines.last()).pairs.size() != row.pairs.size())
                __builtin_trap();
        }
    }
    const MotionCurve curve(rows, easings);
    for (int ch : curve.channels()) {
        curve.points(ch, 1 + curve.totalMs() / 500);
        curve.valueAt(ch, curve.totalMs() / 2.0);
    }
    curve.rowAt(curve.totalMs() / 3.0);
    return 0;
}
