/*
 * Plots each servo channel's pulse over the command list's time span, with a legend strip below,
 * and turns mouse gestures into row clicks, value drags, time drags and band selections. curve()
 * rebuilds the MotionCurve from the model lazily after a model signal marks it stale. paintEvent
 * takes a pixmap from picture(), cached under a key of everything that changes its pixels, then
 * paints the selected-row band under it and the drag overlay and play cursor over it. A press
 * records what it hit; the first move past DragStartPixels starts a drag whose kind follows that
 * hit, dragTo feeds positions to CurveEdit, and release commits once. Channels drawn follow the
 * Channels callbacks, the show-still switch and per-channel legend toggles.
 */
#include "posing/ui/motionview.h"

#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/servoangles.h"
#include "posing/speedwatch.h"
#include "posing/ui/speedmarks.h"
#include "shell/messages.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int MarginLeft = 44;
constexpr int MarginRight = 10;
constexpr int MarginTop = 8;
constexpr int MarginBottom = 20;
// Pulses mapped to the plot's bottom and top edges; values beyond them land outside the plot and
// are cut by drawPicture's clip rect.
constexpr double PulseLow = 500;
constexpr double PulseHigh = 2500;
// Pixel tolerance shared by hover tips, hit tests, marker-row clicks and the widened press area.
constexpr int HoverPixels = 6;
constexpr double LegendSwatch = 8;
constexpr double LegendNameWidth = 90; // longer names are elided
constexpr double LegendGap = 10;
constexpr int DragStartPixels = 3; // a press that moves less is a click

// A polyline whose x never decreases, as one vertical line per pixel column from first to last: each column
// from the least to the greatest y the line takes inside it. Columns outside first..last are left out.
QVector<QLine> columnSpans(const QPolygonF &line, int first, int last) {
    // Needs at least one point in line; width counts the columns first..last inclusive, e.g. first
    // 40 and last 42 give 3.
    const int width = last - first + 1;
    QVector<double> low(width, std::numeric_limits<double>::infinity());
    QVector<double> high(width, -std::numeric_limits<double>::infinity());
    const auto take = [&](double x, double y) {
        const int i = qFloor(x) - first;
        if (i >= 0 && i < width) {
            low[i] = qMin(low[i], y);
            high[i] = qMax(high[i], y);
        }
    };
    take(line.first().x(), line.first().y());
    for (int k = 1; k < line.size(); ++k) {
        const QPointF a = line.at(k - 1), b = line.at(k);
        take(b.x(), b.y());
        // Where the segment crosses into another column, it has a value at that column's edge.
        const int from = qMax(qFloor(a.x()) + 1, first), to = qMin(qFloor(b.x()), last);
        for (int edge = from; edge <= to; ++edge) {
            // Linear interpolation at the edge; an edge exists only when qFloor(b.x) exceeds
            // qFloor(a.x), so b.x - a.x is never zero here.
            const double y = a.y() + (b.y() - a.y()) * (edge - a.x()) / (b.x() - a.x());
            // Giving the edge value to both neighbouring columns makes their spans meet, so a
            // steep segment shows no gaps between columns.
            take(edge - 1, y); // the end of the column before
            take(edge, y);
        }
    }
    QVector<QLine> out;
    out.reserve(width);
    for (int i = 0; i < width; ++i)
        if (low[i] <= high[i])
            out.append(QLine(first + i, qFloor(low[i]), first + i, qFloor(high[i])));
    return out;
}
} // namespace

MotionView::MotionView(CommandListModel &model, Channels channels, const Messages &messages, QWidget *parent)
    : QWidget(parent), m_model(model), m_channels(std::move(channels)), m_messages(messages) {
    setObjectName(QStringLiteral("MotionView"));
    setMouseTracking(true);
    setMinimumSize(160, 100);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // 40 ms, about 25 repaints a second, runs only while a play position is set.
    m_animate.setInterval(40);
    connect(&m_animate, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Inserts, removals, resets and data changes all rebuild the curve; a selection change only
    // repaints.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &MotionView::listChanged);
    connect(&model, &QAbstractItemModel::modelReset, this, &MotionView::listChanged);
    connect(&model, &QAbstractItemModel::dataChanged, this, &MotionView::listChanged);
    connect(&model, &CommandListModel::selectedRowChanged, this, qOverload<>(&QWidget::update));
}

void MotionView::listChanged() {
    // Only marks the curve; it is rebuilt on the next curve() call.
    m_curveStale = true;
    if (!m_committing) { // an edit from elsewhere: the drag and the selected points no longer fit the rows
        cancelDrag();
        m_selection.clear();
    }
    update();
}

const MotionCurve &MotionView::curve() const {
    if (m_curveStale) {
        m_curve = MotionCurve();
        m_curve = MotionCurve(m_model.texts(), m_model.easings());
        m_curveStale = false;
        // The new generation changes picture()'s cache key, so the pixmap is redrawn for the new
        // curve.
        ++m_curveGeneration;
    }
    return m_curve;
}

// Never smaller than 1 by 1, so xOf, timeAt and yOf never divide by zero: a widget 50 wide gives
// 50 - 44 - 10 = -4, raised to 1.
QRectF MotionView::plotRect() const {
    return QRectF(MarginLeft, MarginTop, qMax(1, width() - MarginLeft - MarginRight),
                  qMax(1, height() - MarginTop - MarginBottom));
}

// With the plot at left 44, width 400 and a 2000 ms total, 500 ms maps to 44 + 400 * 500 / 2000 =
// 144.
double MotionView::xOf(double tMs) const {
    const QRectF r = plotRect();
    const double total = double(qMax<qint64>(1, curve().totalMs()));
    return r.left() + r.width() * tMs / total;
}

// The inverse of xOf, with the same 1 ms floor on the total.
double MotionView::timeAt(double x) const {
    const QRectF r = plotRect();
    return (x - r.left()) / r.width() * double(qMax<qint64>(1, curve().totalMs()));
}

// 500 µs maps to the plot's bottom, 2500 µs to its top, 1500 µs to the middle.
double MotionView::yOf(double pulse) const {
    const QRectF r = plotRect();
    return r.bottom() - r.height() * (pulse - PulseLow) / (PulseHigh - PulseLow);
}

double MotionView::valueOf(double pulse) const {
    // Degrees only when an angles callback exists and returns true; otherwise the pulse is
    // returned unchanged.
    return m_channels.angles && m_channels.angles() ? ServoAngles::pulseToAngle(pulse) : pulse;
}

int MotionView::rowAtX(double x) const {
    // A marker row takes no time: a click close to its line picks it.
    for (int i = 0; i < curve().rowCount(); ++i) {
        const auto &s = curve().span(i);
        if (!s.move && qAbs(xOf(s.startMs) - x) <= HoverPixels)
            return i;
    }
    // Any other x takes the row whose span holds the time under it.
    return curve().rowAt(timeAt(x));
}

// Picks the drawn channel whose value at the hovered time lies nearest in y to the pointer, and
// formats its number, name, time and value.
QString MotionView::hoverText(const QPoint &pos) const {
    if (!plotRect().adjusted(-HoverPixels, -HoverPixels, HoverPixels, HoverPixels).contains(pos))
        return QString();
    // Clamped so that hovering in the margins reads the first or last time.
    const double t = qBound(0.0, timeAt(pos.x()), double(curve().totalMs()));
    int best = 0;
    double bestValue = 0;
    // Starts just past the tolerance, so only curves within HoverPixels vertically can win.
    double bestDistance = HoverPixels + 1;
    for (int ch : curve().channels()) {
        if (!drawn(ch))
            continue;
        const auto v = curve().valueAt(ch, t);
        if (!v)
            continue;
        const double d = qAbs(yOf(*v) - pos.y());
        if (d < bestDistance) {
            best = ch;
            bestValue = *v;
            bestDistance = d;
        }
    }
    if (best == 0)
        return QString();
    const double shown = valueOf(bestValue);
    const bool angles = m_channels.angles && m_channels.angles();
    const QString value = angles ? QString::number(shown, 'f', 1) + QStringLiteral("°")
                                 : QString::number(qRound(shown)) + QStringLiteral(" µs");
    const QString name = nameOf(best);
    const QString channel = name.isEmpty() ? QString::number(best) : QStringLiteral("%1 %2").arg(best).arg(name);
    // MotionTip takes the channel, the time in ms and the value as its three arguments, in that
    // order.
    return m_messages.GetText(QStringLiteral("MotionTip")).arg(channel).arg(qRound64(t)).arg(value);
}

QString MotionView::nameOf(int channel) const {
    return m_channels.name ? m_channels.name(channel) : QString();
}

QFont MotionView::smallFont() const {
    QFont small = font();
    // 80 % of the widget font, never under 6 points: 10 pt gives 8 pt, 7 pt gives 6 pt.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
    return small;
}

QColor MotionView::channelColour(int channel) {
    // Hues a golden angle apart, alternately darker and lighter, so neighbours and the whole set stay apart.
    const int i = qBound(1, channel, 32) - 1;
    const double hue = std::fmod(i * 0.618033988749895, 1.0);
    // Channel 4: i 3, hue fmod(1.854, 1) = 0.854, lightness 0.30.
    const double lightness = (i % 3 == 0) ? 0.30 : (i % 3 == 1 ? 0.45 : 0.38);
    return QColor::fromHslF(float(hue), 0.85f, float(lightness));
}

QColor MotionView::colourOf(int channel) const {
    return m_channels.colour ? m_channels.colour(channel) : channelColour(channel);
}

// Only channels the visible callback lets through count; without that callback all do.
bool MotionView::anyMoves(const MotionCurve &c) const {
    for (int ch : c.channels())
        if (c.moves(ch) && (!m_channels.visible || m_channels.visible(ch)))
            return true;
    return false;
}

bool MotionView::defaultDrawn(const MotionCurve &c, int channel) const {
    // With no visible channel moving, every channel is drawn by default, so a list of still poses
    // still shows lines.
    return c.moves(channel) || m_showStill || !anyMoves(c);
}

bool MotionView::drawn(int channel) const {
    if (m_channels.visible && !m_channels.visible(channel))
        return false;
    const MotionCurve &c = curve();
    // binary_search requires channels() to be in ascending order.
    if (!std::binary_search(c.channels().begin(), c.channels().end(), channel))
        return false; // no row sets it
    // A toggle inverts the default: a moving channel in m_toggled is hidden, a still channel in it
    // is drawn while still ones are hidden.
    return defaultDrawn(c, channel) != m_toggled.contains(channel);
}

QVector<MotionView::LegendEntry> MotionView::legendEntries(const MotionCurve &c) const {
    // Between the view's title on the left of the strip and the total time on its right.
    const QFontMetricsF metrics(smallFont());
    const QRectF r = plotRect();
    // x starts past the title plus two gaps; end stops before the total time text plus two gaps.
    double x = r.left() + metrics.horizontalAdvance(m_messages.GetText(QStringLiteral("MotionView"))) + 2 * LegendGap;
    const double end =
        r.right() - metrics.horizontalAdvance(QString::number(c.totalMs()) + QStringLiteral(" ms")) - 2 * LegendGap;
    QVector<LegendEntry> out;
    const bool moving = anyMoves(c);
    int still = 0;
    for (int ch : c.channels())
        if (!c.moves(ch) && (!m_channels.visible || m_channels.visible(ch)))
            ++still;
    // The show or hide switch appears only when some visible channel moves and at least one
    // visible channel is still.
    if (moving && still > 0) {
        LegendEntry e;
        e.text = m_messages.GetText(m_showStill ? QStringLiteral("MotionHideStill") : QStringLiteral("MotionShowStill"))
                     .arg(still);
        e.toggle = true;
        e.off = m_showStill;
        e.x = x;
        e.width = metrics.horizontalAdvance(e.text);
        // Dropped when it alone would overrun the strip.
        if (x + e.width <= end) {
            out.append(e);
            x += e.width + LegendGap;
        }
    }
    for (int ch : c.channels()) {
        if (m_channels.visible && !m_channels.visible(ch))
            continue;
        if (!defaultDrawn(c, ch) && !m_toggled.contains(ch))
            continue; // a still channel while they are hidden
        const QString name = nameOf(ch);
        const QString text =
            name.isEmpty() ? QStringLiteral("S%1").arg(ch) : metrics.elidedText(name, Qt::ElideRight, LegendNameWidth);
        const double width = LegendSwatch + 3 + metrics.horizontalAdvance(text);
        // The first entry that does not fit ends the list, replaced by an ellipsis if that fits.
        if (x + width > end) {
            const QString more = QStringLiteral("…");
            if (x + metrics.horizontalAdvance(more) <= end)
                out.append({more, QColor(), x, metrics.horizontalAdvance(more)});
            break;
        }
        LegendEntry e{text, colourOf(ch), x, width};
        e.channel = ch;
        // Listed but not drawn, e.g. a moving channel toggled off; drawPicture gives it an empty
        // swatch.
        e.off = !drawn(ch);
        out.append(e);
        x += width + LegendGap;
    }
    return out;
}

// Rebuilds the entries on each call; a null rect past the last entry ends the loop in event().
QRectF MotionView::legendRect(int index) const {
    const auto entries = legendEntries(curve());
    if (index < 0 || index >= entries.size())
        return QRectF();
    const QRectF r = plotRect();
    const LegendEntry &e = entries.at(index);
    return QRectF(e.x, r.bottom() + 2, e.width, MarginBottom - 2);
}

void MotionView::toggleEntry(const LegendEntry &e) {
    if (e.toggle) {
        m_showStill = !m_showStill;
        // The switch decides for every still channel again.
        for (auto it = m_toggled.begin(); it != m_toggled.end();)
            it = curve().moves(*it) ? std::next(it) : m_toggled.erase(it);
    } else if (e.channel > 0) {
        // remove returns false when the channel was not toggled, so one click toggles and the next
        // untoggles.
        if (!m_toggled.remove(e.channel))
            m_toggled.insert(e.channel);
    } else {
        // The ellipsis entry toggles nothing and triggers no repaint.
        return;
    }
    update();
}

QStringList MotionView::legend() const {
    QStringList texts;
    for (const LegendEntry &e : legendEntries(curve()))
        texts << e.text;
    return texts;
}

double MotionView::playPositionMs() const {
    if (m_playRow < 0 || m_playRow >= curve().rowCount())
        return -1;
    // Elapsed time since setPlayPosition, capped at m_playNextMs: start 1000 with offset 100, next
    // 300 and 500 ms elapsed gives 1100 + 300 = 1400.
    const double run = m_playClock.isValid() ? qMin<double>(m_playClock.elapsed(), m_playNextMs) : 0;
    const auto &s = curve().span(m_playRow);
    // Also capped at the row's end; -1 above means no cursor.
    return qMin(m_playStartMs + run, double(s.startMs + s.durationMs));
}

void MotionView::setPlayPosition(int row, int offsetMs, int nextMs) {
    m_playRow = row;
    // An out-of-range row gets start 0, but playPositionMs then returns -1, so no cursor shows.
    m_playStartMs = row >= 0 && row < curve().rowCount() ? double(curve().span(row).startMs + offsetMs) : 0;
    m_playNextMs = nextMs;
    m_playClock.start();
    if (!m_animate.isActive())
        m_animate.start();
    update();
}

void MotionView::clearPlayPosition() {
    m_playRow = -1;
    m_animate.stop();
    update();
}

void MotionView::mousePressEvent(QMouseEvent *event) {
    // Below the plot is the legend strip: a left click there toggles the entry under it and never
    // starts a drag.
    if (event->button() == Qt::LeftButton && event->position().y() > plotRect().bottom() + 1) {
        const auto entries = legendEntries(curve());
        for (int i = 0; i < entries.size(); ++i)
            if (legendRect(i).contains(event->position())) {
                toggleEntry(entries.at(i));
                break;
            }
        QWidget::mousePressEvent(event);
        return;
    }
    // The press area reaches HoverPixels past each side so points and edges at the plot's ends can
    // be grabbed; an empty curve ignores presses.
    if (event->button() == Qt::LeftButton && curve().rowCount() > 0 &&
        plotRect().adjusted(-HoverPixels, 0, HoverPixels, 0).contains(event->position())) {
        // A click or the start of a drag: which one shows on release or on the first move.
        cancelDrag();
        m_drag = Drag::Pressed;
        m_pressPos = event->position();
        m_pressHit = hitAt(m_pressPos);
    }
    QWidget::mousePressEvent(event);
}

void MotionView::mouseReleaseEvent(QMouseEvent *event) {
    // Still Pressed means the pointer never passed DragStartPixels, so this is a click.
    if (event->button() == Qt::LeftButton && m_drag == Drag::Pressed) {
        m_drag = Drag::None;
        // A click on a point or an edge picks that row; elsewhere the row playing at that time.
        const int row = m_pressHit.kind != CurveEdit::Kind::None ? m_pressHit.row : rowAtX(m_pressPos.x());
        // A click drops any band selection before picking a row.
        if (!m_selection.isEmpty()) {
            m_selection.clear();
            update();
        }
        if (row >= 0 && row < curve().rowCount())
            Q_EMIT rowClicked(row);
    } else if (event->button() == Qt::LeftButton && m_drag != Drag::None) {
        // The release position is applied before the commit, so the last move is not lost.
        dragTo(event->position(), event->modifiers());
        endDrag();
    }
    QWidget::mouseReleaseEvent(event);
}

void MotionView::mouseMoveEvent(QMouseEvent *event) {
    if (m_drag != Drag::None && (event->buttons() & Qt::LeftButton)) {
        if (m_drag == Drag::Pressed) {
            // Moves under 3 pixels by Manhattan length, e.g. (1, 1) giving 2, keep it a click.
            if ((event->position() - m_pressPos).manhattanLength() < DragStartPixels)
                return;
            startDrag();
        }
        QToolTip::hideText();
        dragTo(event->position(), event->modifiers());
        return;
    }
    // With no button held, the cursor shows what a press would grab: vertical for a point,
    // horizontal for an edge.
    if (event->buttons() == Qt::NoButton) {
        switch (hitAt(event->position()).kind) {
        case CurveEdit::Kind::Point:
            setCursor(Qt::SizeVerCursor);
            break;
        case CurveEdit::Kind::Edge:
            setCursor(Qt::SizeHorCursor);
            break;
        case CurveEdit::Kind::None:
            unsetCursor();
            break;
        }
    }
    const QString text = hoverText(event->position().toPoint());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    QWidget::mouseMoveEvent(event);
}

void MotionView::setSpeedWatch(const SpeedWatch *watch) {
    m_speed = watch;
    // Repaints on each change; picture() also keys its cache on the watch's generation.
    if (watch)
        connect(watch, &SpeedWatch::changed, this, qOverload<>(&QWidget::update));
    update();
}

QString MotionView::legendToolTip(int index) const {
    const auto entries = legendEntries(curve());
    // Only channel entries get a speed tip, and only while a speed watch is set.
    if (!m_speed || index < 0 || index >= entries.size() || entries.at(index).channel <= 0)
        return QString();
    return SpeedMarks::channelTip(m_speed->check(), entries.at(index).channel, m_messages);
}

bool MotionView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QString text = hoverText(help->pos());
        // Tries legend entries only when no curve tip was found and the pointer is in the strip,
        // stopping at the first null rect.
        for (int i = 0; text.isEmpty() && help->pos().y() > plotRect().bottom() + 1 && !legendRect(i).isNull(); ++i)
            if (legendRect(i).contains(help->pos()))
                text = legendToolTip(i);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Tooltip events are consumed here, so the base class never shows its own tip.
        return true;
    }
    return QWidget::event(event);
}

void MotionView::paintEvent(QPaintEvent *) {
    const MotionCurve &c = curve();
    const QPixmap &layer = picture(c);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = plotRect();

    // The selected row as a band under the picture, the play cursor over it.
    const int selected = m_model.selectedRow();
    if (selected >= 0 && selected < c.rowCount()) {
        const auto &s = c.span(selected);
        const double x0 = xOf(s.startMs);
        // At least 3 pixels wide, so a row taking no time still shows its band.
        const double x1 = qMax(x0 + 3, xOf(s.startMs + s.durationMs));
        p.fillRect(QRectF(x0, r.top(), x1 - x0, r.height()), QColor(255, 230, 150));
    }
    // During a time drag the cached picture is shown cut and shifted to the new row length instead
    // of being redrawn.
    if (m_drag == Drag::Time)
        paintShiftedPicture(p, layer, c);
    else
        p.drawPixmap(0, 0, layer);
    paintEdit(p, c);

    const double play = playPositionMs();
    if (play >= 0) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(xOf(play), r.top()), QPointF(xOf(play), r.bottom()));
    }
}

const QPixmap &MotionView::picture(const MotionCurve &c) {
    const qreal dpr = devicePixelRatioF();
    // The key covers size, pixel ratio, curve generation, units, title text, each channel's colour
    // or hidden state and name, font and speed generation; any change redraws.
    QString key = QStringLiteral("%1x%2@%3 #%4 %5 %6|").arg(width()).arg(height()).arg(dpr).arg(m_curveGeneration)
                      .arg(m_channels.angles && m_channels.angles() ? 1 : 0)
                      .arg(m_messages.GetText(QStringLiteral("MotionView")));
    for (int ch : c.channels()) {
        // Lifted channels count as hidden, since paintEdit draws them from the preview.
        key += drawn(ch) && !m_lifted.contains(ch) ? QString::number(colourOf(ch).rgba(), 16) : QStringLiteral("-");
        // The separator keeps keys from different name lists distinct after joining.
        key += QLatin1Char(':') + nameOf(ch) + QLatin1Char('\x1f'); // names hold no control characters
    }
    key += font().toString();
    if (m_speed)
        key += QStringLiteral("|v%1").arg(m_speed->generation());
    if (key == m_pictureKey && !m_picture.isNull())
        return m_picture;
    m_pictureKey = key;
    // Sized in device pixels, so the picture stays sharp on high-density screens.
    m_picture = QPixmap(size() * dpr);
    m_picture.setDevicePixelRatio(dpr);
    // Transparent, so the selected-row band painted first shows through.
    m_picture.fill(Qt::transparent);
    QPainter p(&m_picture);
    drawPicture(p, c);
    return m_picture;
}

void MotionView::drawPicture(QPainter &p, const MotionCurve &c) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = plotRect();
    const bool angles = m_channels.angles && m_channels.angles();
    // More rows than about one per two pixel columns: row edges and markers are drawn once per column.
    const bool denseRows = c.rowCount() > r.width() / 2;

    // Row edges as light lines, marker rows as dashed lines with a triangle.
    p.setPen(QPen(QColor(225, 225, 225), 1));
    if (denseRows) {
        QVector<QLine> edges;
        int lastColumn = std::numeric_limits<int>::min();
        for (int i = 0; i < c.rowCount(); ++i) {
            // Dense rows share pixel columns: only the first edge in each column is added.
            const int column = qFloor(xOf(c.span(i).startMs));
            if (column != lastColumn)
                edges.append(QLine(column, qRound(r.top()), column, qRound(r.bottom())));
            lastColumn = column;
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawLines(edges);
        p.setRenderHint(QPainter::Antialiasing);
    } else {
        QVector<QLineF> edges;
        edges.reserve(c.rowCount());
        for (int i = 0; i < c.rowCount(); ++i) {
            const double x = xOf(c.span(i).startMs);
            edges.append(QLineF(x, r.top(), x, r.bottom()));
        }
        p.drawLines(edges);
    }
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(r);

    // The value axis: 500, 1000 ... 2500 µs, or the same places in degrees.
    p.setFont(smallFont());
    // Five grid lines at 500, 1000, 1500, 2000 and 2500 µs, labelled in µs or converted to
    // degrees.
    for (int v = 500; v <= 2500; v += 500) {
        const double y = yOf(v);
        p.setPen(QColor(235, 235, 235));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::darkGray);
        const QString label = angles ? QString::number(qRound(ServoAngles::pulseToAngle(v))) : QString::number(v);
        p.drawText(QRectF(0, y - 8, MarginLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.drawText(QRectF(r.left(), r.bottom() + 2, r.width(), MarginBottom - 2), Qt::AlignRight | Qt::AlignTop,
               QString::number(c.totalMs()) + QStringLiteral(" ms"));
    p.drawText(QRectF(r.left(), r.bottom() + 2, r.width(), MarginBottom - 2), Qt::AlignLeft | Qt::AlignTop,
               m_messages.GetText(QStringLiteral("MotionView")));
    // The legend in the strip: a swatch in the channel's colour, then its name.
    const double stripMiddle = r.bottom() + 2 + (MarginBottom - 2) / 2.0 - 2;
    for (const LegendEntry &e : legendEntries(c)) {
        double textX = e.x;
        if (e.colour.isValid()) {
            const QRectF swatch(e.x, stripMiddle - LegendSwatch / 2, LegendSwatch, LegendSwatch);
            if (e.off) { // listed, not drawn: an empty swatch
                p.setPen(QPen(e.colour, 1));
                p.drawRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                p.fillRect(swatch, e.colour);
            }
            textX += LegendSwatch + 3;
        }
        // Grey for channels listed but not drawn, blue for the still switch, dark grey otherwise.
        p.setPen(e.off && !e.toggle ? QColor(180, 180, 180) : (e.toggle ? QColor(40, 90, 160) : QColor(Qt::darkGray)));
        p.drawText(QRectF(textX, r.bottom() + 2, LegendNameWidth + 20, MarginBottom - 2), Qt::AlignLeft | Qt::AlignTop,
                   e.text);
    }

    // Marker rows; one drawn where the one before it looks the same in the same pixel column.
    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    double lastX = -1e9;
    bool lastMp3 = false;
    for (int i = 0; i < c.rowCount(); ++i) {
        const auto &s = c.span(i);
        if (s.move)
            continue;
        const double x = xOf(s.startMs);
        // A marker within one column (dense) or half a pixel of the last one drawn, with the same
        // mp3 flag, is skipped.
        if (qAbs(x - lastX) < (denseRows ? 1.0 : 0.5) && s.mp3 == lastMp3)
            continue;
        lastX = x;
        lastMp3 = s.mp3;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        QPainterPath tri;
        tri.moveTo(x - 4, r.top());
        tri.lineTo(x + 4, r.top());
        tri.lineTo(x, r.top() + 7);
        tri.closeSubpath();
        p.fillPath(tri, s.mp3 ? QColor(255, 127, 80) : QColor(60, 140, 60));
    }

    // The curves: a polyline where its points are fewer than the pixel columns, otherwise per column the
    // span of the values the curve takes in it, as plain one-pixel lines (stroking a wide antialiased
    // polyline of thousands of points costs far more than the picture gains).
    p.setClipRect(r.adjusted(-2, -2, 2, 2));
    // Sampled by the pixels drawn: about one point per column, whatever the times add up to.
    const qint64 sampleMs = qMax<qint64>(5, c.totalMs() / qMax(1, int(r.width())));
    for (int ch : c.channels()) {
        if (!drawn(ch) || m_lifted.contains(ch))
            continue;
        const QVector<QPointF> pts = c.points(ch, sampleMs);
        if (pts.isEmpty())
            continue;
        // xOf and yOf, worked out once for all the points.
        const double xScale = r.width() / double(qMax<qint64>(1, c.totalMs())),
                     yScale = -r.height() / (PulseHigh - PulseLow);
        const double yAtLow = r.bottom();
        QPolygonF line;
        line.reserve(pts.size());
        for (const QPointF &pt : pts)
            line << QPointF(r.left() + pt.x() * xScale, yAtLow + (pt.y() - PulseLow) * yScale);
        const QColor colour = colourOf(ch);
        // A polyline while its points fit the columns; otherwise columnSpans with a cosmetic
        // one-pixel pen, unantialiased.
        if (line.size() <= r.width()) {
            p.setPen(QPen(colour, 1.6));
            p.drawPolyline(line);
        } else {
            p.setPen(QPen(colour, 0));
            p.setRenderHint(QPainter::Antialiasing, false);
            // Two columns past each side, matching the clip rect.
            p.drawLines(columnSpans(line, qFloor(r.left()) - 2, qCeil(r.right()) + 2));
            p.setRenderHint(QPainter::Antialiasing);
        }
        p.setPen(QPen(colour, 1.6));
        p.setBrush(colour);
        // A dot marks where each curve starts.
        p.drawEllipse(line.first(), 2.2, 2.2);
        p.setBrush(Qt::NoBrush);
    }
    if (m_speed)
        SpeedMarks::draw(p, *this, c, m_speed->check());
    p.setClipping(false);
}

void MotionView::setEditor(CommandEditor *editor) {
    // The drag is cancelled first, so no drag refers to the old editor; a null editor leaves
    // m_edit null, and hitAt then finds nothing.
    cancelDrag();
    m_editor = editor;
    m_edit = editor ? std::make_unique<CurveEdit>(*editor) : nullptr;
}

CurveEdit::Frame MotionView::frame() const {
    // The plot geometry and pulse range CurveEdit uses to convert between pixels, times and
    // pulses.
    CurveEdit::Frame f;
    f.plot = plotRect();
    f.totalMs = curve().totalMs();
    f.pulseLow = PulseLow;
    f.pulseHigh = PulseHigh;
    return f;
}

CurveEdit::Hit MotionView::hitAt(const QPointF &pos) const {
    if (!m_edit || !plotRect().adjusted(-HoverPixels, -HoverPixels, HoverPixels, HoverPixels).contains(pos))
        return {};
    // Only drawn channels can be hit.
    return CurveEdit::hitTest(curve(), frame(), pos, [this](int ch) { return drawn(ch); }, HoverPixels);
}

void MotionView::startDrag() {
    const MotionCurve &c = curve();
    m_drag = Drag::Band;
    // A grabbed point that is part of the selection moves the whole selection; otherwise it moves
    // alone.
    if (m_pressHit.kind == CurveEdit::Kind::Point) {
        const CurveEdit::Point grabbed{m_pressHit.row, m_pressHit.channel};
        if (!m_selection.contains(grabbed))
            m_selection.clear(); // an unselected point moves alone
        m_edit->beginValues(c, m_selection, grabbed);
        // When CurveEdit declines to start, the gesture falls back to a band selection.
        if (m_edit->active()) {
            m_drag = Drag::Values;
            for (const CurveEdit::Point &pt : m_edit->points())
                m_lifted.insert(pt.channel);
            m_preview = c;
        }
    } else if (m_pressHit.kind == CurveEdit::Kind::Edge) {
        m_edit->beginTime(c, m_pressHit.row);
        if (m_edit->active())
            m_drag = Drag::Time;
    }
    // A band starts from an empty selection; a value or time drag selects the edited row in the
    // model.
    if (m_drag == Drag::Band)
        m_selection.clear();
    else
        m_model.setSelectedRow(m_edit->row());
    update();
}

void MotionView::dragTo(const QPointF &pos, Qt::KeyboardModifiers modifiers) {
    bool changed = false;
    switch (m_drag) {
    case Drag::Values:
        // The shift state goes to moveValues; the preview is rebuilt only when the values changed.
        changed = m_edit->moveValues(frame().pulseAt(pos.y()), modifiers & Qt::ShiftModifier);
        if (changed)
            m_preview = m_edit->preview(curve());
        break;
    case Drag::Time:
        changed = m_edit->moveTime(frame().timeAt(pos.x()));
        break;
    case Drag::Band:
        m_band = QRectF(m_pressPos, pos).normalized();
        update();
        break;
    default:
        break;
    }
    if (changed) {
        update();
        // Passes the pending row text out while the list itself is unchanged until commit.
        Q_EMIT rowEditing(m_edit->row(), m_edit->rowText());
    }
}

void MotionView::endDrag() {
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Band) {
        // Selects the points of drawn channels that lie inside the band.
        m_selection = CurveEdit::pointsIn(curve(), frame(), m_band, [this](int ch) { return drawn(ch); });
        m_band = QRectF();
    } else if (drag == Drag::Values || drag == Drag::Time) {
        // Set while the commit's model signals arrive, so listChanged does not cancel the drag or
        // clear the selection.
        m_committing = true;
        m_edit->commit(); // one change of the list: one undo step
        m_committing = false;
    }
    m_lifted.clear();
    m_preview = MotionCurve();
    update();
}

void MotionView::dropDrag() {
    cancelDrag();
}

void MotionView::cancelDrag() {
    if (m_edit)
        m_edit->cancel();
    // Repaints only when a drag was showing; a null editor just skips the cancel on CurveEdit.
    if (m_drag != Drag::None)
        update();
    m_drag = Drag::None;
    m_band = QRectF();
    m_lifted.clear();
    m_preview = MotionCurve();
}

// Draws one channel with drawPicture's sampling and choice between polyline and column spans, but
// in its own saved painter state.
void MotionView::drawCurve(QPainter &p, const MotionCurve &c, int channel) const {
    // As the picture draws it: one point per pixel column at most.
    const QRectF r = plotRect();
    const qint64 sampleMs = qMax<qint64>(5, c.totalMs() / qMax(1, int(r.width())));
    const QVector<QPointF> pts = c.points(channel, sampleMs);
    if (pts.isEmpty())
        return;
    QPolygonF line;
    line.reserve(pts.size());
    for (const QPointF &pt : pts)
        line << QPointF(xOf(pt.x()), yOf(pt.y()));
    const QColor colour = colourOf(channel);
    p.save();
    p.setClipRect(r.adjusted(-2, -2, 2, 2));
    if (line.size() <= r.width()) {
        p.setPen(QPen(colour, 1.6));
        p.drawPolyline(line);
    } else {
        p.setPen(QPen(colour, 0));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawLines(columnSpans(line, qFloor(r.left()) - 2, qCeil(r.right()) + 2));
    }
    p.restore();
}

void MotionView::paintShiftedPicture(QPainter &p, const QPixmap &layer, const MotionCurve &c) const {
    const QRectF r = plotRect();
    const int row = m_edit->row();
    // The edited row plus its followers, capped at the last row.
    const int last = qMin(c.rowCount() - 1, row + m_edit->followers());
    const qint64 start = c.span(row).startMs;
    const qint64 newDuration = m_edit->timeMs();
    const double xStart = xOf(double(start));
    const double xOldEnd = xOf(double(c.span(last).startMs + c.span(last).durationMs));
    // Each edited row gets the new duration: start 1000, 300 ms and two followers put rows at
    // 1000, 1300 and 1600, ending at 1900.
    const double xNewEnd = xOf(double(start + newDuration * (last - row + 1)));
    const QRectF strip(xStart, r.top() - 2, width() - xStart, r.height() + 4);
    const qreal dpr = layer.devicePixelRatio();
    const auto source = [dpr](const QRectF &rect) {
        return QRectF(rect.x() * dpr, rect.y() * dpr, rect.width() * dpr, rect.height() * dpr);
    };

    // Up to the edited row as drawn; the rows after it moved by the change.
    p.save();
    // Everything outside the strip from the row's start rightward comes from the cached picture
    // unchanged.
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(strip.toAlignedRect())));
    p.drawPixmap(0, 0, layer);
    p.restore();
    const QRectF after(xOldEnd, strip.top(), r.right() + 2 - xOldEnd, strip.height());
    if (after.width() > 0) {
        p.save();
        p.setClipRect(QRectF(xNewEnd, strip.top(), qMax(0.0, r.right() + 2 - xNewEnd), strip.height()));
        // The picture after the old end is copied, shifted by the new end minus the old; source
        // converts the rect to device pixels.
        p.drawPixmap(after.translated(xNewEnd - xOldEnd, 0), layer, source(after));
        p.restore();
    }

    // The edited rows themselves, drawn at their new length along their easings.
    p.save();
    p.setClipRect(QRectF(xStart, r.top() - 2, qMax(0.0, qMin(xNewEnd, r.right() + 2) - xStart), r.height() + 4));
    p.setPen(QPen(QColor(225, 225, 225), 1));
    for (int i = row; i <= last; ++i) {
        const double x = xOf(double(start + newDuration * (i - row)));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int ch : c.channels()) {
        if (!drawn(ch))
            continue;
        std::optional<int> value; // the width before the edited rows
        // value is the pulse the channel holds entering the edited rows; without a row before,
        // nothing is drawn until a row sets it.
        if (row > 0)
            value = c.valueAfter(ch, row - 1);
        QPolygonF line;
        for (int i = row; i <= last; ++i) {
            const double x0 = xOf(double(start + newDuration * (i - row)));
            const double x1 = xOf(double(start + newDuration * (i - row + 1)));
            const auto to = c.pulseIn(i, ch);
            // A row that does not set the channel holds the last value flat across it.
            if (!to) {
                if (value)
                    line << QPointF(x0, yOf(*value)) << QPointF(x1, yOf(*value));
                continue;
            }
            if (value) {
                const Easing easing = c.easing(i);
                // Linear needs one segment; other easings take a sample about every 2 pixels,
                // between 2 and 64: a 100-pixel row gets 50.
                const int samples = easing == Easing::Linear ? 1 : qBound(2, int((x1 - x0) / 2), 64);
                line << QPointF(x0, yOf(*value));
                for (int k = 1; k <= samples; ++k) {
                    const double share = double(k) / samples;
                    line << QPointF(x0 + (x1 - x0) * share,
                                    yOf(*value + (*to - *value) * Easings::apply(easing, share)));
                }
            }
            value = to;
        }
        if (line.size() > 1) {
            p.setPen(QPen(colourOf(ch), 1.6));
            p.drawPolyline(line);
        }
    }
    p.restore();
    // The frame is drawn again because the strip covered its right part.
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(r);
}

void MotionView::paintEdit(QPainter &p, const MotionCurve &c) const {
    const QRectF r = plotRect();
    const QColor mark(30, 30, 30);
    const auto dot = [&p, &mark](const QPointF &at) {
        p.setPen(QPen(mark, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at.x() - 3, at.y() - 3, 6, 6));
        p.setBrush(Qt::NoBrush);
    };
    const auto label = [&p, &r, this](const QPointF &at, const QString &text) {
        p.setFont(smallFont());
        const QFontMetricsF metrics(p.font());
        const double w = metrics.horizontalAdvance(text) + 6, h = metrics.height() + 2;
        // The label box is kept inside the plot, above and right of its point when there is room.
        const QRectF box(qBound(r.left(), at.x() + 6, r.right() - w), qBound(r.top(), at.y() - h - 4, r.bottom() - h),
                         w, h);
        p.fillRect(box, QColor(255, 255, 255, 220));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    };

    switch (m_drag) {
    case Drag::Values: {
        for (int ch : m_lifted)
            drawCurve(p, m_preview, ch);
        const auto &points = m_edit->points();
        for (int i = 0; i < points.size(); ++i) {
            const auto &s = c.span(points.at(i).row);
            // A handle at the end of each moved row, where its new value is reached.
            dot(QPointF(xOf(double(s.startMs + s.durationMs)), yOf(m_edit->values().at(i))));
        }
        const CurveEdit::Point g = m_edit->grabbed();
        const auto &s = c.span(g.row);
        // The grabbed point's value as the preview has it, 0 when the preview holds none.
        const double value = m_preview.valueAfter(g.channel, g.row).value_or(0);
        const bool angles = m_channels.angles && m_channels.angles();
        label(QPointF(xOf(double(s.startMs + s.durationMs)), yOf(value)),
              angles ? QString::number(valueOf(value), 'f', 1) + QStringLiteral("°")
                     : QString::number(qRound(value)) + QStringLiteral(" µs"));
        break;
    }
    case Drag::Time: {
        const int row = m_edit->row();
        const double x = xOf(double(c.span(row).startMs + m_edit->timeMs()));
        p.setPen(QPen(QColor(40, 90, 160), 1.5));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        label(QPointF(x, r.top() + 20), QString::number(m_edit->timeMs()) + QStringLiteral(" ms"));
        break;
    }
    case Drag::Band:
        p.setPen(QPen(QColor(40, 90, 160), 1, Qt::DashLine));
        p.setBrush(QColor(40, 90, 160, 40));
        p.drawRect(m_band);
        p.setBrush(Qt::NoBrush);
        // A band also shows the current selection under it.
        [[fallthrough]];
    default:
        for (const CurveEdit::Point &pt : m_selection)
            if (pt.row < c.rowCount())
                if (const auto v = c.pulseIn(pt.row, pt.channel))
                    dot(QPointF(xOf(double(c.span(pt.row).startMs + c.span(pt.row).durationMs)), yOf(*v)));
        break;
    }
}
