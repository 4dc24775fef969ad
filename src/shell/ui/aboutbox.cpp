#include "shell/ui/aboutbox.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>
#include <array>

namespace {
const QColor kCubeColour(0x3a, 0x9a, 0xd9);
const QColor kHoverColour(Qt::red);

struct V3 {
    qreal x, y, z;
};

// The viewer's distance from the cube's centre, in half edge lengths; nearer exaggerates the perspective.
constexpr qreal kViewDistance = 6.0;

// Half an edge in pixels such that no corner, at any angle, leaves a view of the given size: a corner lies
// at most sqrt(3) from the centre and perspective enlarges it by at most d / (d - sqrt(3)).
qreal halfEdgeFor(const QSize &view) {
    const qreal reach = qSqrt(3.0) * kViewDistance / (kViewDistance - qSqrt(3.0));
    return qMin(view.width(), view.height()) * 0.46 / reach;
}
} // namespace

CubeView::CubeView(QWidget *parent) : QWidget(parent), m_colour(kCubeColour) {
    setObjectName(QStringLiteral("Viewport3D1"));
    setMinimumSize(300, 300);
    setMouseTracking(true);

    // 0 -> 360 degrees in 4 s with an overshooting ease, then back, forever.
    auto *group = new QSequentialAnimationGroup(this);
    for (int dir = 0; dir < 2; ++dir) {
        auto *a = new QVariantAnimation(group);
        a->setStartValue(dir == 0 ? 0.0 : 360.0);
        a->setEndValue(dir == 0 ? 360.0 : 0.0);
        a->setDuration(4000);
        a->setEasingCurve(QEasingCurve::InOutBack);
        connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setAngle(v.toReal()); });
        group->addAnimation(a);
    }
    group->setLoopCount(-1);
    m_turn = group;
    m_turn->start();

    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setColour(v.value<QColor>()); });
}

void CubeView::setAngle(qreal a) {
    m_angle = a;
    update();
}

void CubeView::setColour(const QColor &c) {
    m_colour = c;
    update();
}

void CubeView::fadeTo(const QColor &c) {
    m_fade->stop();
    m_fade->setStartValue(m_colour);
    m_fade->setEndValue(c);
    m_fade->start();
}

void CubeView::enterEvent(QEnterEvent *) {
    m_hovered = true;
    fadeTo(kHoverColour);
}

void CubeView::leaveEvent(QEvent *) {
    m_hovered = false;
    fadeTo(kCubeColour);
}

void CubeView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = halfEdgeFor(size());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal a = qDegreesToRadians(m_angle);
    const qreal tilt = qDegreesToRadians(-20.0);

    // Rotate about y, tilt about x, then a simple perspective.
    auto project = [&](V3 v, V3 *out) {
        const qreal x = v.x * qCos(a) + v.z * qSin(a);
        const qreal z = -v.x * qSin(a) + v.z * qCos(a);
        const qreal y = v.y * qCos(tilt) - z * qSin(tilt);
        const qreal z2 = v.y * qSin(tilt) + z * qCos(tilt);
        if (out)
            *out = {x, y, z2};
        const qreal k = kViewDistance / (kViewDistance + z2);
        return QPointF(centre.x() + x * s * k, centre.y() - y * s * k);
    };

    const std::array<V3, 8> corners = {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}}};
    struct Face {
        std::array<int, 4> idx;
        V3 normal;
        bool text;
    };
    const std::array<Face, 6> faces = {{{{4, 5, 6, 7}, {0, 0, 1}, true},
                                        {{1, 0, 3, 2}, {0, 0, -1}, true},
                                        {{0, 4, 7, 3}, {-1, 0, 0}, true},
                                        {{5, 1, 2, 6}, {1, 0, 0}, true},
                                        {{7, 6, 2, 3}, {0, 1, 0}, false},
                                        {{0, 1, 5, 4}, {0, -1, 0}, false}}};

    // Glow behind the cube.
    QRadialGradient glow(centre, s * 2.6);
    glow.setColorAt(0, QColor(255, 200, 60, 120));
    glow.setColorAt(1, QColor(255, 200, 60, 0));
    p.fillRect(rect(), glow);

    struct Drawn {
        QPolygonF poly;
        qreal depth;
        qreal light;
        bool text;
    };
    QList<Drawn> drawn;
    for (const Face &f : faces) {
        V3 n;
        project(f.normal, &n);
        if (n.z > 0.0) // facing away (the viewer looks along +z from negative z... keep the near half)
            continue;
        QPolygonF poly;
        qreal depth = 0;
        for (int i : f.idx) {
            V3 r;
            poly << project(corners[static_cast<size_t>(i)], &r);
            depth += r.z;
        }
        const qreal light = qBound(0.25, -n.z * 0.8 + n.y * 0.2 + 0.2, 1.0);
        drawn.append({poly, depth, light, f.text});
    }
    std::sort(drawn.begin(), drawn.end(), [](const Drawn &l, const Drawn &r) { return l.depth > r.depth; });
    for (const Drawn &d : drawn) {
        QColor c = m_colour;
        c = QColor::fromRgbF(c.redF() * d.light, c.greenF() * d.light, c.blueF() * d.light);
        p.setPen(QPen(QColor(255, 215, 0), 1.5));
        p.setBrush(c);
        p.drawPolygon(d.poly);
        if (!d.text)
            continue;
        // The text box's corners go to the face's corners: its bottom edge on the face's first two corners (the
        // cube's lower edge), left and right chosen so that the text never reads mirrored.
        const QRectF box(0, 0, 240, 240);
        const QPolygonF &q = d.poly;
        const qreal turn = (q[1].x() - q[0].x()) * (q[3].y() - q[0].y()) - (q[1].y() - q[0].y()) * (q[3].x() - q[0].x());
        const QPolygonF target = turn < 0 ? QPolygonF({q[0], q[1], q[2], q[3]}) : QPolygonF({q[1], q[0], q[3], q[2]});
        const QPolygonF source({box.bottomLeft(), box.bottomRight(), box.topRight(), box.topLeft()});
        QTransform t;
        if (QTransform::quadToQuad(source, target, t)) {
            p.save();
            p.setTransform(t, true);
            QFont f = font();
            f.setBold(true);
            f.setPixelSize(60);
            // As large as fits the face with a margin, whatever the font.
            const qreal wide = QFontMetricsF(f).horizontalAdvance(QStringLiteral("ZELTRIX"));
            if (wide > box.width() * 0.86)
                f.setPixelSize(qMax(8, int(60 * box.width() * 0.86 / wide)));
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("ZELTRIX"));
            p.restore();
        }
    }
}

TfrmAbout::TfrmAbout(const QString &maincaption, QWidget *parent) : QDialog(parent), m_caption(maincaption) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(414, 550);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 30, 30);
    m_text1 = new QLabel(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    QFont f = m_text1->font();
    f.setPointSize(33);
    f.setBold(true);
    m_text1->setFont(f);
    m_text1->setStyleSheet(QStringLiteral("color: #d3d3d3;"));
    m_text1->setAlignment(Qt::AlignCenter);
    m_text1->setWordWrap(true);
    layout->addWidget(m_text1);
    layout->addWidget(new CubeView(this), 1);
    // In the language of the installed catalogue; "Close" where none is installed.
    const auto text = [](const char *id, const char *fallback) {
        const QString t = qtTrId(id);
        return t == QLatin1String(id) ? QString::fromLatin1(fallback) : t;
    };
    auto *close = new QPushButton(text("msg.Close", "Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setToolTip(text("win.AboutCloseTip", "Close the About box"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(3, 3);
    setGraphicsEffect(shadow);
}

void TfrmAbout::FormActivate() { m_text1->setText(m_caption); }

void TfrmAbout::showEvent(QShowEvent *e) {
    FormActivate();
    QDialog::showEvent(e);
}

void TfrmAbout::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(9, 9, -15, -15), 9, 9);
    p.fillPath(path, QColor(0x0f, 0x4c, 0x4c, 215)); // translucent dark teal
}
