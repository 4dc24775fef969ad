#include "posing/ui/motionview.h"

#include "posing/commandlistmodel.h"
#include "posing/servoangles.h"
#include "shell/messages.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {
constexpr int MarginLeft = 44;
constexpr int MarginRight = 10;
constexpr int MarginTop = 8;
constexpr int MarginBottom = 20;
constexpr double PulseLow = 500;
constexpr double PulseHigh = 2500;
constexpr int HoverPixels = 6;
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
    m_animate.setInterval(40);
    connect(&m_animate, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &MotionView::rebuild);
    connect(&model, &QAbstractItemModel::modelReset, this, &MotionView::rebuild);
    connect(&model, &QAbstractItemModel::dataChanged, this, &MotionView::rebuild);
    connect(&model, &CommandListModel::selectedRowChanged, this, qOverload<>(&QWidget::update));
    rebuild();
}

void MotionView::rebuild() {
    m_curve = MotionCurve(m_model.texts(), m_model.easings());
    update();
}

QRectF MotionView::plotRect() const {
    return QRectF(MarginLeft, MarginTop, qMax(1, width() - MarginLeft - MarginRight),
                  qMax(1, height() - MarginTop - MarginBottom));
}

double MotionView::xOf(double tMs) const {
    const QRectF r = plotRect();
    const double total = qMax(1, m_curve.totalMs());
    return r.left() + r.width() * tMs / total;
}

double MotionView::timeAt(double x) const {
    const QRectF r = plotRect();
    return (x - r.left()) / r.width() * qMax(1, m_curve.totalMs());
}

double MotionView::yOf(double pulse) const {
    const QRectF r = plotRect();
    return r.bottom() - r.height() * (pulse - PulseLow) / (PulseHigh - PulseLow);
}

double MotionView::valueOf(double pulse) const {
    return m_channels.angles && m_channels.angles() ? ServoAngles::pulseToAngle(pulse) : pulse;
}

int MotionView::rowAtX(double x) const {
    // A marker row takes no time: a click close to its line picks it.
    for (int i = 0; i < m_curve.rowCount(); ++i) {
        const auto &s = m_curve.span(i);
        if (!s.move && qAbs(xOf(s.startMs) - x) <= HoverPixels)
            return i;
    }
    return m_curve.rowAt(timeAt(x));
}

QString MotionView::hoverText(const QPoint &pos) const {
    if (!plotRect().adjusted(-HoverPixels, -HoverPixels, HoverPixels, HoverPixels).contains(pos))
        return QString();
    const double t = qBound(0.0, timeAt(pos.x()), double(m_curve.totalMs()));
    int best = 0;
    double bestValue = 0;
    double bestDistance = HoverPixels + 1;
    for (int ch : m_curve.channels()) {
        if (m_channels.visible && !m_channels.visible(ch))
            continue;
        const auto v = m_curve.valueAt(ch, t);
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
    return m_messages.GetText(QStringLiteral("MotionTip")).arg(best).arg(qRound(t)).arg(value);
}

double MotionView::playPositionMs() const {
    if (m_playRow < 0 || m_playRow >= m_curve.rowCount())
        return -1;
    const double run = m_playClock.isValid() ? qMin<double>(m_playClock.elapsed(), m_playNextMs) : 0;
    const auto &s = m_curve.span(m_playRow);
    return qMin(m_playStartMs + run, double(s.startMs + s.durationMs));
}

void MotionView::setPlayPosition(int row, int offsetMs, int nextMs) {
    m_playRow = row;
    m_playStartMs = row >= 0 && row < m_curve.rowCount() ? m_curve.span(row).startMs + offsetMs : 0;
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
    if (event->button() == Qt::LeftButton && m_curve.rowCount() > 0 &&
        plotRect().adjusted(-HoverPixels, 0, HoverPixels, 0).contains(event->position())) {
        const int row = rowAtX(event->position().x());
        if (row >= 0)
            Q_EMIT rowClicked(row);
    }
    QWidget::mousePressEvent(event);
}

void MotionView::mouseMoveEvent(QMouseEvent *event) {
    const QString text = hoverText(event->position().toPoint());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    QWidget::mouseMoveEvent(event);
}

bool MotionView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = hoverText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MotionView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = plotRect();
    const bool angles = m_channels.angles && m_channels.angles();

    // The selected row as a band, row edges as light lines, marker rows as dashed lines with a triangle.
    const int selected = m_model.selectedRow();
    if (selected >= 0 && selected < m_curve.rowCount()) {
        const auto &s = m_curve.span(selected);
        const double x0 = xOf(s.startMs);
        const double x1 = qMax(x0 + 3, xOf(s.startMs + s.durationMs));
        p.fillRect(QRectF(x0, r.top(), x1 - x0, r.height()), QColor(255, 230, 150));
    }
    p.setPen(QPen(QColor(225, 225, 225), 1));
    for (int i = 0; i < m_curve.rowCount(); ++i)
        p.drawLine(QPointF(xOf(m_curve.span(i).startMs), r.top()), QPointF(xOf(m_curve.span(i).startMs), r.bottom()));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(r);

    // The value axis: 500, 1000 ... 2500 µs, or the same places in degrees.
    QFont small = font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    for (int v = 500; v <= 2500; v += 500) {
        const double y = yOf(v);
        p.setPen(QColor(235, 235, 235));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::darkGray);
        const QString label = angles ? QString::number(qRound(ServoAngles::pulseToAngle(v))) : QString::number(v);
        p.drawText(QRectF(0, y - 8, MarginLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.drawText(QRectF(r.left(), r.bottom() + 2, r.width(), MarginBottom - 2), Qt::AlignRight | Qt::AlignTop,
               QString::number(m_curve.totalMs()) + QStringLiteral(" ms"));
    p.drawText(QRectF(r.left(), r.bottom() + 2, r.width(), MarginBottom - 2), Qt::AlignLeft | Qt::AlignTop,
               m_messages.GetText(QStringLiteral("MotionView")));

    for (int i = 0; i < m_curve.rowCount(); ++i) {
        const auto &s = m_curve.span(i);
        if (s.move)
            continue;
        const double x = xOf(s.startMs);
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        QPainterPath tri;
        tri.moveTo(x - 4, r.top());
        tri.lineTo(x + 4, r.top());
        tri.lineTo(x, r.top() + 7);
        tri.closeSubpath();
        p.fillPath(tri, m_model.rowText(i).contains(QLatin1String("MP3")) ? QColor(255, 127, 80) : QColor(60, 140, 60));
    }

    // The curves.
    p.setClipRect(r.adjusted(-2, -2, 2, 2));
    for (int ch : m_curve.channels()) {
        if (m_channels.visible && !m_channels.visible(ch))
            continue;
        const QVector<QPointF> pts = m_curve.points(ch, qMax(5, m_curve.totalMs() / qMax(1, int(r.width()))));
        if (pts.isEmpty())
            continue;
        QPolygonF line;
        line.reserve(pts.size());
        for (const QPointF &pt : pts)
            line << QPointF(xOf(pt.x()), yOf(pt.y()));
        const QColor colour = m_channels.colour ? m_channels.colour(ch) : QColor(Qt::blue);
        p.setPen(QPen(colour, 1.6));
        p.drawPolyline(line);
        p.setBrush(colour);
        p.drawEllipse(line.first(), 2.2, 2.2);
        p.setBrush(Qt::NoBrush);
    }
    p.setClipping(false);

    const double play = playPositionMs();
    if (play >= 0) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(xOf(play), r.top()), QPointF(xOf(play), r.bottom()));
    }
}
