#include "tservo.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

// The rounded coloured card behind the widget's controls. It ignores mouse presses, so they reach the widget.
class ServoBackdrop : public QWidget {
public:
    explicit ServoBackdrop(QWidget *parent) : QWidget(parent) {}
    QColor fill = QColor::fromRgba(TServo::DefaultColor);

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(rect(), 8, 8);
    }
};

namespace {

// The caption keeps mouse presses to itself; they do not start a drag of the widget.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
};

// A number box whose typed value outside its bounds is clamped to them when taken; text that is not a number
// leaves the value as it was.
template <typename Base> class ClampingBox : public Base {
public:
    using Base::Base;
    using Value = decltype(std::declval<Base>().value());

protected:
    QValidator::State validate(QString &text, int &pos) const override {
        const QValidator::State state = Base::validate(text, pos);
        if (state == QValidator::Invalid && parse(text))
            return QValidator::Intermediate;
        return state;
    }
    void fixup(QString &text) const override {
        double v = 0;
        if (!parse(text, &v)) {
            Base::fixup(text);
            return;
        }
        v = qBound(static_cast<double>(this->minimum()), v, static_cast<double>(this->maximum()));
        if constexpr (std::is_integral_v<Value>)
            text = this->textFromValue(static_cast<Value>(std::nearbyint(v)));
        else
            text = this->textFromValue(v);
    }

private:
    bool parse(const QString &text, double *out = nullptr) const {
        bool ok = false;
        const double v = this->locale().toDouble(text.trimmed(), &ok);
        if (ok && out)
            *out = v;
        return ok && std::isfinite(v);
    }
};

template <typename Box> Box *makeBox(QWidget *parent, const char *name, QRect geometry) {
    auto *box = new ClampingBox<Box>(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFrame(false);
    // A typed number takes effect on Enter or when the box loses the focus, not at every key stroke.
    box->setKeyboardTracking(false);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    QFont f = box->font();
    f.setPixelSize(11);
    box->setFont(f);
    return box;
}

QDoubleSpinBox *makeAngleBox(QWidget *parent, const char *name, QRect geometry, double limit) {
    auto *box = makeBox<QDoubleSpinBox>(parent, name, geometry);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setRange(-limit, limit);
    box->setValue(0);
    box->hide();
    return box;
}

QSpinBox *makeIntBox(QWidget *parent, const char *name, QRect geometry, int min, int max, int value) {
    auto *box = makeBox<QSpinBox>(parent, name, geometry);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

int TServo::roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

TServo::TServo(QWidget *parent) : QWidget(parent) {
    setFixedSize(FixedWidth, FixedHeight);
    setFocusPolicy(Qt::ClickFocus);

    FRectPanel = new ServoBackdrop(this);
    FRectPanel->setObjectName(QStringLiteral("FRectPanel"));
    FRectPanel->setGeometry(0, 0, FixedWidth, FixedHeight);

    FLabelservoname = new CaptionLabel(QStringLiteral("S00"), FRectPanel);
    FLabelservoname->setObjectName(QStringLiteral("FLabelservoname"));
    FLabelservoname->setGeometry(27, 0, 36, 17);
    FLabelservoname->setAlignment(Qt::AlignCenter);
    QFont bold = FLabelservoname->font();
    bold.setBold(true);
    FLabelservoname->setFont(bold);
    QPalette black = FLabelservoname->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    FLabelservoname->setPalette(black);

    FLabelKey = new QLabel(QStringLiteral("A"), FRectPanel);
    FLabelKey->setObjectName(QStringLiteral("FLabelKey"));
    FLabelKey->setGeometry(3, 0, 31, 17);
    QPalette white = FLabelKey->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    FLabelKey->setPalette(white);
    FLabelKey->lower(); // the caption lies above the key letter where the two overlap

    FEditbarnum = makeIntBox(FRectPanel, "FEditbarnum", QRect(3, 20, 39, 21), 500, 2500, 1500);
    FEditbarnum_JD = makeAngleBox(FRectPanel, "FEditbarnum_JD", QRect(3, 20, 39, 21), 90);
    FEditnumXD = makeIntBox(FRectPanel, "FEditnumXD", QRect(48, 20, 39, 21), -2000, 2000, 0);
    FEditnumXD_JD = makeAngleBox(FRectPanel, "FEditnumXD_JD", QRect(48, 20, 39, 21), 180);
    FEditnumCK = makeIntBox(FRectPanel, "FEditnumCK", QRect(51, 20, 34, 21), 500, 2500, 1500);
    FEditnumCK->hide();

    FTrackBar = new QSlider(Qt::Horizontal, this);
    FTrackBar->setObjectName(QStringLiteral("FTrackBar"));
    FTrackBar->setGeometry(0, 48, 90, 19);
    FTrackBar->setRange(500, 2500);
    FTrackBar->setValue(1500);
    FTrackBar->setTracking(true);

    // The wheel over a slider or box that the user has not focused scrolls the panel instead of moving a servo.
    for (QWidget *control : std::initializer_list<QWidget *>{FEditbarnum, FEditbarnum_JD, FEditnumXD, FEditnumXD_JD,
                                                             FEditnumCK, FTrackBar}) {
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(this);
    }

    connect(FTrackBar, &QSlider::valueChanged, this, &TServo::TrackBarTracking);
    connect(FEditbarnum, &QSpinBox::valueChanged, this, &TServo::EditbarnumChange);
    connect(FEditbarnum_JD, &QDoubleSpinBox::valueChanged, this, &TServo::EditbarnumJDChange);
    connect(FEditnumXD, &QSpinBox::valueChanged, this, &TServo::EditnumXDChange);
    connect(FEditnumXD_JD, &QDoubleSpinBox::valueChanged, this, &TServo::EditnumXDJDChange);
    connect(FEditnumCK, &QSpinBox::valueChanged, this, &TServo::EditnumCKChange);
}

QString TServo::ServoCaption() const {
    return FLabelservoname->text();
}

void TServo::setServoCaption(const QString &caption) {
    FLabelservoname->setText(caption);
}

int TServo::ServoDQ() const {
    return FEditbarnum->value();
}

void TServo::setServoDQ(int value) {
    showPulse(value, FTrackBar, false);
}

bool TServo::ServoShowJD() const {
    return !FEditbarnum_JD->isHidden();
}

void TServo::setServoShowJD(bool show) {
    FEditbarnum_JD->setVisible(show);
    FEditnumXD_JD->setVisible(show);
    FEditbarnum->setVisible(!show);
    FEditnumXD->setVisible(!show);
}

int TServo::ServoCK() const {
    return FEditnumCK->value();
}

void TServo::setServoCK(int value) {
    FEditnumCK->setValue(value); // the box clamps to 500..2500; the relative value is left as it is
}

int TServo::ServoXD() const {
    return FEditnumXD->value();
}

void TServo::setServoXD(int value) {
    const int relative = qBound(FEditnumXD->minimum(), value, FEditnumXD->maximum());
    if (relative != FEditnumXD->value()) {
        showPulse(ServoCK() + relative, FEditnumXD, true);
        return;
    }
    const QSignalBlocker quiet(FEditnumXD_JD);
    FEditnumXD_JD->setValue(angleOfRelative(relative));
}

int TServo::ServoBarMin() const {
    return FTrackBar->minimum();
}

void TServo::setServoBarMin(int value) {
    FTrackBar->setMinimum(value);
    FEditbarnum->setMinimum(value);
}

int TServo::ServoBarMax() const {
    return FTrackBar->maximum();
}

void TServo::setServoBarMax(int value) {
    FTrackBar->setMaximum(value);
    FEditbarnum->setMaximum(value);
}

QColor TServo::ServoColor() const {
    return FRectPanel->fill;
}

void TServo::setServoColor(const QColor &color) {
    FRectPanel->fill = color;
    FRectPanel->update();
}

QString TServo::Key() const {
    return FLabelKey->text();
}

void TServo::setKey(const QString &key) {
    FLabelKey->setText(key.isEmpty() ? QString() : key.left(1).toUpper());
}

QRect TServo::GetBoundsRect() const {
    return QRect(pos(), QSize(FixedWidth, FixedHeight));
}

void TServo::SetBoundsRect(const QRect &rect) {
    move(rect.topLeft());
}

void TServo::showPulse(int pulse, QObject *source, bool force) {
    pulse = qBound(FTrackBar->minimum(), pulse, FTrackBar->maximum());
    const int relative = pulse - ServoCK();
    const bool moved = pulse != FEditbarnum->value() || relative != FEditnumXD->value();
    {
        const QSignalBlocker b1(FTrackBar), b2(FEditbarnum), b3(FEditbarnum_JD), b4(FEditnumXD), b5(FEditnumXD_JD);
        FTrackBar->setValue(pulse);
        FEditbarnum->setValue(pulse);
        FEditbarnum_JD->setValue(angleOfPulse(pulse));
        FEditnumXD->setValue(relative);
        FEditnumXD_JD->setValue(angleOfRelative(FEditnumXD->value()));
    }
    if (moved || force)
        Q_EMIT ServoChange(source);
}

void TServo::TrackBarTracking(int value) {
    showPulse(value, FTrackBar, true);
}

void TServo::EditbarnumChange(int value) {
    showPulse(value, FTrackBar, false);
}

void TServo::EditbarnumJDChange(double value) {
    const int pulse = qBound(FTrackBar->minimum(), roundHalfEven(pulseOfAngle(value)), FTrackBar->maximum());
    if (pulse != FTrackBar->value()) {
        showPulse(pulse, FTrackBar, false);
        return;
    }
    // An angle that rounds to the pulse width already set moves nothing; show that pulse width's angle again.
    const QSignalBlocker quiet(FEditbarnum_JD);
    FEditbarnum_JD->setValue(angleOfPulse(pulse));
}

void TServo::EditnumXDChange(int value) {
    showPulse(ServoCK() + value, FEditnumXD, true);
}

void TServo::EditnumXDJDChange(double value) {
    const int relative = qBound(FEditnumXD->minimum(), roundHalfEven(relativeOfAngle(value)), FEditnumXD->maximum());
    if (relative != FEditnumXD->value()) {
        showPulse(ServoCK() + relative, FEditnumXD, true);
        return;
    }
    // Likewise: a relative angle that rounds to the current relative value shows that value's angle again.
    const QSignalBlocker quiet(FEditnumXD_JD);
    FEditnumXD_JD->setValue(angleOfRelative(relative));
}

void TServo::EditnumCKChange(int) {}

bool TServo::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Wheel) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && !control->hasFocus()) {
            event->ignore(); // passes on to the parents, up to the scroll box
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TServo::mousePressEvent(QMouseEvent *event) {
    event->accept();
    Q_EMIT servoMousePressed(event);
}

void TServo::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    Q_EMIT servoMouseMoved(event);
}

void TServo::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    Q_EMIT servoMouseReleased(event);
}

void TServo::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click is a press like any other; it does not reach the panel behind.
    event->accept();
    Q_EMIT servoMousePressed(event);
}
