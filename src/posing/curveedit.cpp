/*
 * Supports drag editing on the motion curve: maps time and pulse to plot coordinates, hit-tests
 * points and row end edges, and holds one pending edit. A drag starts with beginValues for points
 * or beginTime for a row's end edge, and moveValues or moveTime update it. preview, textOf and
 * rowText show the edit before it is written, and commit writes it through the CommandEditor's
 * setRowPulse or setRowTime. m_kind tells which edit is held. Each begin calls cancel first, so
 * only one edit is held at a time.
 */
#include "posing/curveedit.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

double CurveEdit::Frame::xOf(double tMs) const {
    // totalMs is floored at 1 to avoid dividing by zero. Example: left 10, width 200, totalMs 2000
    // and t 500 give 10+200*500/2000 = 60.
    return plot.left() + plot.width() * tMs / double(qMax<qint64>(1, totalMs));
}

double CurveEdit::Frame::timeAt(double x) const {
    return (x - plot.left()) / plot.width() * double(qMax<qint64>(1, totalMs));
}

double CurveEdit::Frame::yOf(double pulse) const {
    // Larger pulses sit higher on screen. Example: bottom 220, height 200, range 500..2500 and
    // pulse 1500 give 220-100 = 120.
    return plot.bottom() - plot.height() * (pulse - pulseLow) / (pulseHigh - pulseLow);
}

double CurveEdit::Frame::pulseAt(double y) const {
    return pulseLow + (plot.bottom() - y) / plot.height() * (pulseHigh - pulseLow);
}

namespace {
qint64 endOf(const MotionCurve &c, int row) {
    const auto &s = c.span(row);
    return s.startMs + s.durationMs;
}

// The rows whose ends lie in fromMs..toMs: ends never decrease down the list.
std::pair<int, int> rowsEndingIn(const MotionCurve &c, double fromMs, double toMs) {
    // A binary search finds the first row ending at or after fromMs, and a walk finds the first
    // row ending after toMs. The result is the half-open range [lo, last).
    int lo = 0, hi = c.rowCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (endOf(c, mid) < fromMs)
            lo = mid + 1;
        else
            hi = mid;
    }
    int last = lo;
    while (last < c.rowCount() && endOf(c, last) <= toMs)
        ++last;
    return {lo, last};
}
} // namespace

std::optional<int> CurveEdit::pointValue(const MotionCurve &c, const Point &p) {
    // Only move rows have editable points.
    if (p.row < 0 || p.row >= c.rowCount() || !c.span(p.row).move)
        return std::nullopt;
    return c.valueAfter(p.channel, p.row);
}

CurveEdit::Hit CurveEdit::hitTest(const MotionCurve &c, const Frame &f, const QPointF &pos, const Drawn &drawn,
                                  double radius) {
    Hit best;
    if (c.rowCount() == 0)
        return best;
    // Only rows whose end falls within the radius horizontally are tried.
    const auto [first, last] = rowsEndingIn(c, f.timeAt(pos.x() - radius), f.timeAt(pos.x() + radius));
    double bestDistance = radius + 1;
    bool bestNamed = false;
    for (int row = first; row < last; ++row) {
        if (!c.span(row).move)
            continue;
        const double dx = f.xOf(double(endOf(c, row))) - pos.x();
        for (int ch : c.channels()) {
            // An empty `drawn` lets every channel through.
            if (drawn && !drawn(ch))
                continue;
            const auto value = c.valueAfter(ch, row);
            if (!value)
                continue;
            const double d = std::hypot(dx, f.yOf(*value) - pos.y());
            // A point is named when the row itself sets that channel.
            const bool named = c.pulseIn(row, ch).has_value();
            if (d > radius)
                continue;
            // Nearer wins; at the same distance a named point, then the later row.
            if (d < bestDistance || (d == bestDistance && (named || !bestNamed))) {
                best = {Kind::Point, row, ch};
                bestDistance = d;
                bestNamed = named;
            }
        }
    }
    if (best.kind == Kind::Point)
        return best;
    // Only the pointer's y is tested here, against the plot stretched by the radius above and
    // below.
    if (!f.plot.adjusted(0, -radius, 0, radius).contains(QPointF(f.plot.center().x(), pos.y())))
        return best;
    bestDistance = radius + 1;
    for (int row = first; row < last; ++row) {
        if (!c.span(row).move)
            continue;
        const double d = qAbs(f.xOf(double(endOf(c, row))) - pos.x());
        // With <=, the later row wins when two edges are equally near. Edge hits carry channel 0.
        if (d <= radius && d <= bestDistance) {
            best = {Kind::Edge, row, 0};
            bestDistance = d;
        }
    }
    return best;
}

QVector<CurveEdit::Point> CurveEdit::pointsIn(const MotionCurve &c, const Frame &f, const QRectF &band,
                                              const Drawn &drawn) {
    QVector<Point> out;
    const QRectF b = band.normalized();
    const auto [first, last] = rowsEndingIn(c, f.timeAt(b.left()), f.timeAt(b.right()));
    for (int row = first; row < last; ++row) {
        // Only named points are picked, on rows whose end x lies inside the band.
        if (!c.span(row).move || !b.contains(QPointF(f.xOf(double(endOf(c, row))), b.center().y())))
            continue;
        for (int ch : c.channels()) {
            if (drawn && !drawn(ch))
                continue;
            const auto value = c.pulseIn(row, ch);
            if (value && f.yOf(*value) >= b.top() && f.yOf(*value) <= b.bottom())
                out.append({row, ch});
        }
    }
    return out;
}

int CurveEdit::snapPulse(double pulse, bool fine) {
    const int step = fine ? FinePulseStep : PulseStep;
    // The pulse is rounded to the nearest multiple of the fine or coarse step.
    return qRound(pulse / step) * step;
}

int CurveEdit::snapTime(double ms) {
    // The upper bound is the largest multiple of TimeStepMs that is not above MaxMoveTimeMs, and
    // negative times become 0.
    return qBound(0, qRound(ms / TimeStepMs) * TimeStepMs, RowCheck::MaxMoveTimeMs / TimeStepMs * TimeStepMs);
}

CurveEdit::CurveEdit(CommandEditor &editor) : m_editor(editor) {}

// m_points and m_original run in parallel. Points without a value are dropped. The grabbed point
// is always included, and if it has no value the whole edit is cancelled.
void CurveEdit::beginValues(const MotionCurve &c, const QVector<Point> &points, const Point &grabbed) {
    cancel();
    for (const Point &p : points) {
        const auto value = pointValue(c, p);
        if (!value)
            continue;
        if (p == grabbed)
            m_grabbedIndex = int(m_points.size());
        m_points.append(p);
        m_original.append(*value);
    }
    if (!m_points.contains(grabbed)) {
        const auto value = pointValue(c, grabbed);
        if (!value) {
            cancel();
            return;
        }
        m_grabbedIndex = int(m_points.size());
        m_points.append(grabbed);
        m_original.append(*value);
    }
    m_grabbed = grabbed;
    m_values = m_original;
    m_kind = Kind::Point;
}

bool CurveEdit::moveValues(double pulse, bool fine) {
    if (m_kind != Kind::Point)
        return false;
    const ServoModel &servos = m_editor.channels();
    const auto held = [&servos](int channel, int value) {
        return qBound(servos.minimum(channel), value, servos.maximum(channel));
    };
    // The delta is measured after the grabbed value is held in its limits. Example: an original of
    // 1500 and a target of 1600 give delta 100, so another point at 2450 with a maximum of 2500 is
    // held at 2500.
    const int target = held(m_grabbed.channel, snapPulse(pulse, fine));
    const int delta = target - m_original.at(m_grabbedIndex);
    bool changed = false;
    for (int i = 0; i < m_points.size(); ++i) {
        const int value = i == m_grabbedIndex ? target : held(m_points.at(i).channel, m_original.at(i) + delta);
        changed = changed || value != m_values.at(i);
        m_values[i] = value;
    }
    // This answers whether any value differs from the last move.
    return changed;
}

MotionCurve CurveEdit::preview(const MotionCurve &c) const {
    MotionCurve out = c;
    if (m_kind == Kind::Point)
        for (int i = 0; i < m_points.size(); ++i)
            if (m_values.at(i) != m_original.at(i))
                out.setPulse(m_points.at(i).row, m_points.at(i).channel, m_values.at(i));
    return out;
}

// Only rows with an editable time can have their end edge dragged.
void CurveEdit::beginTime(const MotionCurve &c, int row) {
    cancel();
    const CommandListModel &model = m_editor.model();
    if (row < 0 || row >= c.rowCount() || row >= model.count() || !CmdRows::hasEditableTime(model.rowText(row)))
        return;
    m_timeRow = row;
    m_timeStart = c.span(row).startMs;
    m_originalTimeMs = int(c.span(row).durationMs);
    m_timeMs = m_originalTimeMs;
    // Rows without a time of their own wait as long as the row before them.
    m_followers = 0;
    // m_followers counts the rows that follow without a time of their own, stopping at an MP3 row.
    for (int i = row + 1; i < model.count(); ++i) {
        const QString text = model.rowText(i);
        if (CmdRows::rowTime(text) || text.contains(QLatin1String("MP3")))
            break;
        ++m_followers;
    }
    m_kind = Kind::Edge;
}

bool CurveEdit::moveTime(double endMs) {
    if (m_kind != Kind::Edge)
        return false;
    // The new duration is the pointer's time minus the row's start, snapped.
    const int ms = snapTime(endMs - double(m_timeStart));
    const bool changed = ms != m_timeMs;
    m_timeMs = ms;
    return changed;
}

int CurveEdit::row() const {
    if (m_kind == Kind::Point)
        return m_grabbed.row;
    if (m_kind == Kind::Edge)
        return m_timeRow;
    return -1;
}

QString CurveEdit::textOf(int row) const {
    QString text = m_editor.model().rowText(row);
    if (m_kind == Kind::Edge && row == m_timeRow)
        return CmdRows::withRowTime(text, m_timeMs);
    // Every held point on the row is written into the text, including points whose value is
    // unchanged.
    for (int i = 0; i < m_points.size(); ++i)
        if (m_points.at(i).row == row)
            text = CmdRows::withPulse(text, m_points.at(i).channel, m_values.at(i));
    return text;
}

QString CurveEdit::rowText() const {
    const int r = row();
    return r >= 0 ? textOf(r) : QString();
}

// Each change is measured by comparing the row text before and after, so a refused write counts as
// no change. The edit is always cleared afterwards.
bool CurveEdit::commit() {
    bool changed = false;
    if (m_kind == Kind::Point) {
        for (int i = 0; i < m_points.size(); ++i) {
            if (m_values.at(i) == m_original.at(i))
                continue;
            const QString before = m_editor.model().rowText(m_points.at(i).row);
            m_editor.setRowPulse(m_points.at(i).row, m_points.at(i).channel, m_values.at(i));
            changed = changed || m_editor.model().rowText(m_points.at(i).row) != before;
        }
    } else if (m_kind == Kind::Edge && m_timeMs != m_originalTimeMs) {
        const QString before = m_editor.model().rowText(m_timeRow);
        m_editor.setRowTime(m_timeRow, QString::number(m_timeMs));
        changed = m_editor.model().rowText(m_timeRow) != before;
    }
    cancel();
    return changed;
}

void CurveEdit::cancel() {
    m_kind = Kind::None;
    m_points.clear();
    m_original.clear();
    m_values.clear();
    m_grabbed = {};
    m_grabbedIndex = 0;
    m_timeRow = -1;
    m_followers = 0;
}
