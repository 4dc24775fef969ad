/*
 * Turns a SpeedCheck into the views' over-speed marks. rowTip and channelTip build tip text from
 * the Messages window texts. draw paints over the motion view: it maps each too-fast row to its
 * time span in the MotionCurve, fills a faint red band over that span, and redraws each drawn
 * channel's over-speed stretch in red, following the row's easing.
 */
#include "posing/ui/speedmarks.h"

#include "posing/motioncurve.h"
#include "posing/speedcheck.h"
#include "posing/ui/motionview.h"
#include "shell/messages.h"

#include <QPainter>
#include <QPolygonF>

namespace SpeedMarks {

namespace {
// Only eased rows are sampled; a linear row draws one segment, since its curve is straight.
constexpr int CurveSamples = 16; // points of an eased row's red part
}

QColor colour() {
    return QColor(230, 0, 0);
}

QString rowTip(const SpeedCheck &check, int row, const Messages &messages) {
    // A row within the limits has no entry, so its tip is empty.
    const SpeedCheck::Row *r = check.tooFastRow(row);
    if (!r)
        return QString();
    QStringList lines;
    // Each Excess adds one line: the channel text and the asked speed fill the first two places,
    // the limit the third.
    for (const SpeedCheck::Excess &e : r->excess)
        lines << messages.windowText(QStringLiteral("SpeedRowTip"))
                     .arg(check.channelText(e.channel), SpeedCheck::speedText(e.asked))
                     .arg(e.limit);
    return lines.join(QLatin1Char('\n'));
}

QString channelTip(const SpeedCheck &check, int channel, const Messages &messages) {
    const SpeedCheck::Steepest s = check.steepest(channel);
    // A negative row means the channel never moves in the list; otherwise the row is shown
    // 1-based, so s.row 0 reads as row 1.
    QString text = s.row < 0 ? messages.windowText(QStringLiteral("SpeedNoMove")).arg(check.channelText(channel))
                             : messages.windowText(QStringLiteral("SpeedSteepest"))
                                   .arg(check.channelText(channel), SpeedCheck::speedText(s.speed))
                                   .arg(s.row + 1);
    const int limit = check.profile().channel(channel).maxSpeed;
    // A limit of 0 or less adds no limit line.
    if (limit > 0)
        text += QLatin1Char('\n') + messages.windowText(QStringLiteral("SpeedLimit")).arg(limit);
    return text;
}

void draw(QPainter &p, const MotionView &view, const MotionCurve &curve, const SpeedCheck &check) {
    // With nothing too fast, nothing is drawn and the painter is never saved.
    if (check.isEmpty())
        return;
    const QRectF r = view.plotRect();
    const QColor red = colour();
    QColor band = red;
    band.setAlpha(40);
    // Saving and restoring keeps the caller's pen after the red pen set below.
    p.save();
    for (const SpeedCheck::Row &row : check.tooFast()) {
        // Stops at the first row the curve has no span for; later rows in the loop are not drawn
        // either.
        if (row.row >= curve.rowCount())
            break;
        const MotionCurve::RowSpan &span = curve.span(row.row);
        const double x0 = view.xOf(span.startMs), x1 = view.xOf(span.startMs + span.durationMs);
        // A row of time 0 (or a few ms in a long list) still shows as a band of 3 pixels.
        const double w = qMax(3.0, x1 - x0);
        // A narrow row's band is centred on its start: x0 100 and x1 101 give a band from 98.5, 3
        // pixels wide.
        p.fillRect(QRectF(x1 - x0 < 3 ? x0 - 1.5 : x0, r.top(), w, r.height()), band);
        p.setPen(QPen(red, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (const SpeedCheck::Excess &e : row.excess) {
            if (!view.drawn(e.channel))
                continue;
            QPolygonF part;
            const int samples = row.easing == Easing::Linear ? 1 : CurveSamples;
            for (int k = 0; k <= samples; ++k) {
                const double share = double(k) / samples;
                // The pulse moves from e.from to e.to by the eased share: with a linear row from
                // 1000 to 2000, share 0.5 gives 1500 at the row's horizontal midpoint.
                const double pulse = e.from + (e.to - e.from) * Easings::apply(row.easing, share);
                part << QPointF(x0 + (x1 - x0) * share, view.yOf(pulse));
            }
            p.drawPolyline(part);
        }
    }
    p.restore();
}

} // namespace SpeedMarks
