/*
 * Builds the on-screen card for one servo channel: a coloured backdrop, caption and key labels,
 * the take toggle, pulse and relative number boxes, a slider, and angle boxes that exist only in
 * angle mode. Every user edit goes through userPulse or userRelative, which set m_editing to the
 * control while writing the model as a User change. The model's channelChanged then refreshes
 * every control through showValues with their signals blocked, and raises ServoChange with that
 * control. Layout, profile and language changes are shown by showLayout, showCaption and
 * nameControls. The event filter sends wheel turns over unfocused controls on to the scroll area
 * and adds wheel notches and Shift fine drag to the slider.
 */
#include "tservo.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

// The rounded coloured card behind the widget's controls. It ignores mouse presses, so they reach the widget.
class ServoBackdrop : public QWidget {
public:
    explicit ServoBackdrop(QWidget *parent) : QWidget(parent) {}
    // The colour painted by paintEvent; showLayout compares against it and repaints only when the
    // model's colour differs.
    QColor fill = QColor::fromRgba(TServo::DefaultColor);

protected:
    // Fills the whole widget rectangle with a corner radius of 8 and no outline, since the pen is
    // NoPen.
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
    // Accepting keeps the event from propagating to the parent TServo, whose handlers would raise
    // servoMousePressed and its siblings for the owner.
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
    // Text the base rejects but that parses as a finite number is let through as Intermediate. So
    // 3000 can be typed into a 500..2500 box and reach fixup, instead of being refused key by key.
    QValidator::State validate(QString &text, int &pos) const override {
        const QValidator::State state = Base::validate(text, pos);
        if (state == QValidator::Invalid && parse(text))
            return QValidator::Intermediate;
        return state;
    }
    // A parsable number is bounded to the range and reformatted, e.g. 3000 in the pulse box
    // becomes 2500 and 1234.6 in an integer box becomes 1235. Other text goes to the base fixup,
    // and CorrectToPreviousValue then restores the last value.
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
    // Reads with the widget's locale after trimming whitespace. out is written whenever the
    // conversion succeeds, but the result is false for infinity or NaN, so fixup then falls back
    // to the base.
    bool parse(const QString &text, double *out = nullptr) const {
        bool ok = false;
        const double v = this->locale().toDouble(text.trimmed(), &ok);
        if (ok && out)
            *out = v;
        return ok && std::isfinite(v);
    }
};

// Shared setup for every number box; the clamping subclass is returned as the plain spin-box type,
// so callers see an ordinary box.
template <typename Box> Box *makeBox(QWidget *parent, const char *name, QRect geometry) {
    auto *box = new ClampingBox<Box>(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFrame(false);
    // A typed number takes effect on Enter or when the box loses the focus, not at every key stroke.
    box->setKeyboardTracking(false);
    // Text still Intermediate when editing ends, after fixup, reverts to the box's previous value
    // rather than being kept.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    QFont f = box->font();
    f.setPixelSize(11);
    box->setFont(f);
    return box;
}

// The range is plus or minus limit degrees: 90 covers the pulse angles (500 us is -90, 2500 us is
// 90 by angleOfPulse) and 180 the relative ones.
QDoubleSpinBox *makeAngleBox(QWidget *parent, const char *name, QRect geometry, double limit) {
    auto *box = makeBox<QDoubleSpinBox>(parent, name, geometry);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setRange(-limit, limit);
    return box;
}

QSpinBox *makeIntBox(QWidget *parent, const char *name, QRect geometry, int min, int max, int value) {
    auto *box = makeBox<QSpinBox>(parent, name, geometry);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

// std::nearbyint rounds in the current rounding mode, which by default is to nearest with ties to
// even: 2.5 gives 2 and 3.5 gives 4.
int TServo::roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The backdrop is created first so the later children sit above it; the slider is parented to the
// widget itself, not the backdrop. The fixed starting values here are overwritten from the model
// by showLayout and showValues at the end.
TServo::TServo(ServoModel &model, int channel, QWidget *parent) : QWidget(parent), m_model(model), m_channel(channel) {
    setFixedSize(FixedWidth, FixedHeight);
    setFocusPolicy(Qt::ClickFocus);

    FRectPanel = new ServoBackdrop(this);
    FRectPanel->setObjectName(QStringLiteral("FRectPanel"));
    FRectPanel->setGeometry(0, 0, FixedWidth, FixedHeight);

    // Placeholder shown until setServoCaption gives the channel's caption, unless the profile
    // names the channel.
    m_caption = QStringLiteral("S00");
    FLabelservoname = new CaptionLabel(m_caption, FRectPanel);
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

    // The take toggle, between the key letter and the caption; the card's right is left free to grab.
    FArmTake = new QToolButton(FRectPanel);
    FArmTake->setObjectName(QStringLiteral("FArmTake"));
    FArmTake->setGeometry(14, 1, 12, 15);
    FArmTake->setCheckable(true);
    FArmTake->setAutoRaise(true);
    FArmTake->setFocusPolicy(Qt::NoFocus);
    FArmTake->setText(QString(QChar(0x25CB))); // white circle; filled red while armed
    // toggled fires for clicks and for setArmed alike, so the glyph and the red colour always
    // follow the checked state.
    connect(FArmTake, &QToolButton::toggled, this, [this](bool on) {
        FArmTake->setText(QString(QChar(on ? 0x25CF : 0x25CB)));
        FArmTake->setStyleSheet(on ? QStringLiteral("color: #d01010;") : QString());
    });
    // clicked fires only for the user's press, not for setChecked, so setArmed from the take owner
    // never raises armToggled back.
    connect(FArmTake, &QToolButton::clicked, this, [this](bool on) { Q_EMIT armToggled(m_channel, on); });

    // The pulse box starts at the full 500..2500 span; showLayout later narrows it to the
    // channel's limits together with the slider.
    FEditbarnum = makeIntBox(FRectPanel, "FEditbarnum", QRect(3, 20, 39, 21), 500, 2500, 1500);
    FEditnumXD = makeIntBox(FRectPanel, "FEditnumXD", QRect(48, 20, 39, 21), -ServoModel::RelativeLimit,
                            ServoModel::RelativeLimit, 0);

    FTrackBar = new QSlider(Qt::Horizontal, this);
    FTrackBar->setObjectName(QStringLiteral("FTrackBar"));
    FTrackBar->setGeometry(0, 48, 90, 19);
    FTrackBar->setRange(500, 2500);
    FTrackBar->setValue(1500);
    FTrackBar->setTracking(true);
    FTrackBar->setSingleStep(1); // arrow keys
    FTrackBar->setPageStep(10);  // Page Up / Page Down

    // The wheel over a slider or box that the user has not focused scrolls the panel instead of moving a servo.
    for (QWidget *control : std::initializer_list<QWidget *>{FEditbarnum, FEditnumXD, FTrackBar}) {
        // StrongFocus lets a click or Tab focus the control; the filter lets the wheel act only on
        // the focused one.
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(this);
    }

    connect(FTrackBar, &QSlider::valueChanged, this, &TServo::TrackBarTracking);
    connect(FEditbarnum, &QSpinBox::valueChanged, this, &TServo::EditbarnumChange);
    connect(FEditnumXD, &QSpinBox::valueChanged, this, &TServo::EditnumXDChange);
    connect(&m_model, &ServoModel::channelChanged, this, &TServo::channelChanged);
    // layoutChanged is filtered here by channel, channelChanged inside its slot; profileChanged
    // redraws the caption for any channel, since the slot reads this channel's name itself.
    connect(&m_model, &ServoModel::layoutChanged, this, [this](int channel) {
        if (channel == m_channel)
            showLayout();
    });
    connect(&m_model, &ServoModel::profileChanged, this, &TServo::showCaption);
    showLayout();
    showValues();
    showCaption();
    nameControls();
}

// The catalogue texts take the channel number as %1; rerun on LanguageChange so the names follow
// the language.
void TServo::nameControls() {
    // Screen readers and UI tests find the controls by what they are for, in the catalogue's language.
    const auto named = [this](const char *id) { return qtTrId(id).arg(m_channel); };
    FEditbarnum->setAccessibleName(named("win.AccServoPulse"));
    FEditnumXD->setAccessibleName(named("win.AccServoRelative"));
    FTrackBar->setAccessibleName(named("win.AccServoSlider"));
    showArmTip();
}

void TServo::showArmTip() {
    FArmTake->setToolTip(qtTrId("win.TakeArmTip"));
}

void TServo::setArmed(bool armed) {
    FArmTake->setChecked(armed);
}

bool TServo::armed() const {
    return FArmTake->isChecked();
}

void TServo::setArmEnabled(bool enabled) {
    FArmTake->setEnabled(enabled);
}

// Only translated texts are refreshed; the caption and key letter come from the model or
// properties and are left as they are.
void TServo::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        nameControls();
        showUnsent();
    }
    QWidget::changeEvent(event);
}

// The angle boxes take the same rectangles as the integer boxes; setServoShowJD hides the integer
// boxes while these exist. showUnsent is rerun so a new pulse angle box gets the italic font if
// the pulse is unsent.
void TServo::buildAngleBoxes() {
    FEditbarnum_JD = makeAngleBox(FRectPanel, "FEditbarnum_JD", QRect(3, 20, 39, 21), 90);
    FEditnumXD_JD = makeAngleBox(FRectPanel, "FEditnumXD_JD", QRect(48, 20, 39, 21), 180);
    for (QWidget *control : std::initializer_list<QWidget *>{FEditbarnum_JD, FEditnumXD_JD}) {
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(this);
    }
    connect(FEditbarnum_JD, &QDoubleSpinBox::valueChanged, this, &TServo::EditbarnumJDChange);
    if (m_unsent)
        showUnsent();
    connect(FEditnumXD_JD, &QDoubleSpinBox::valueChanged, this, &TServo::EditnumXDJDChange);
}

QString TServo::ServoCaption() const {
    return m_caption;
}

void TServo::setServoCaption(const QString &caption) {
    m_caption = caption;
    showCaption();
}

void TServo::showCaption() {
    // A name from the robot profile wins over m_caption; with no name the tip is cleared.
    const QString name = m_model.profile().channel(m_channel).name;
    if (name.isEmpty()) {
        FLabelservoname->setText(m_caption);
        FLabelservoname->setToolTip(QString());
        return;
    }
    const QFontMetrics metrics(FLabelservoname->font());
    FLabelservoname->setText(metrics.elidedText(name, Qt::ElideRight, FLabelservoname->width()));
    FLabelservoname->setToolTip(QStringLiteral("S%1 %2").arg(m_channel).arg(name));
}

int TServo::ServoDQ() const {
    return m_model.pulse(m_channel);
}

// Writing the property goes through userPulse, so it raises ServoChange with the slider, just as a
// drag would.
void TServo::setServoDQ(int value) {
    userPulse(value, FTrackBar);
}

bool TServo::ServoShowJD() const {
    return FEditbarnum_JD != nullptr;
}

// Angle mode exists exactly while the angle boxes exist: entering builds them and fills them
// before showing, and leaving deletes them and nulls the pointers that ServoShowJD tests.
void TServo::setServoShowJD(bool show) {
    if (show == ServoShowJD())
        return;
    if (show) {
        buildAngleBoxes();
        showValues();
        FEditbarnum_JD->show();
        FEditnumXD_JD->show();
    } else {
        delete FEditbarnum_JD;
        delete FEditnumXD_JD;
        FEditbarnum_JD = nullptr;
        FEditnumXD_JD = nullptr;
    }
    FEditbarnum->setVisible(!show);
    FEditnumXD->setVisible(!show);
}

int TServo::ServoCK() const {
    return m_model.reference(m_channel);
}

// This bypasses userPulse, so no ServoChange is raised from here.
void TServo::setServoCK(int value) {
    m_model.setReference(m_channel, value); // clamped to 500..2500; the relative value is left as it is
}

int TServo::ServoXD() const {
    return m_model.relative(m_channel);
}

void TServo::setServoXD(int value) {
    userRelative(value, FEditnumXD);
}

int TServo::ServoBarMin() const {
    return m_model.minimum(m_channel);
}

// The maximum is raised to the new minimum if needed, e.g. limits 500..2000 with a new minimum of
// 2200 give 2200..2200.
void TServo::setServoBarMin(int value) {
    m_model.setLimits(m_channel, value, std::max(value, ServoBarMax()), ServoModel::User);
}

int TServo::ServoBarMax() const {
    return m_model.maximum(m_channel);
}

// Mirror of setServoBarMin: a maximum below the current minimum lowers the minimum to it.
void TServo::setServoBarMax(int value) {
    m_model.setLimits(m_channel, std::min(value, ServoBarMin()), value, ServoModel::User);
}

QColor TServo::ServoColor() const {
    return QColor::fromRgba(m_model.color(m_channel));
}

void TServo::setServoColor(const QColor &color) {
    m_model.setColor(m_channel, color.rgba());
}

QString TServo::Key() const {
    return FLabelKey->text();
}

// Only the first character is kept, upper-cased: "left" shows "L".
void TServo::setKey(const QString &key) {
    FLabelKey->setText(key.isEmpty() ? QString() : key.left(1).toUpper());
}

QRect TServo::GetBoundsRect() const {
    return QRect(pos(), QSize(FixedWidth, FixedHeight));
}

// Only the model is written; the widget itself is moved by showLayout, which reads the model's
// position.
void TServo::SetBoundsRect(const QRect &rect) {
    m_model.setPosition(m_channel, rect.topLeft());
}

// std::exchange saves the outer source and restores it afterwards, so an edit started while
// another is being written does not leave m_editing wrong for the outer one.
void TServo::userPulse(int pulse, QObject *source) {
    QObject *const outer = std::exchange(m_editing, source);
    m_model.setPulse(m_channel, pulse, ServoModel::User);
    m_editing = outer;
    showValues(); // a box whose value the model bounded or did not take shows the channel again
}

void TServo::userRelative(int relative, QObject *source) {
    QObject *const outer = std::exchange(m_editing, source);
    m_model.setRelative(m_channel, relative, ServoModel::User);
    m_editing = outer;
    showValues();
}

// ServoChange is raised only for a User change written while this widget's edit was in progress;
// changes from anywhere else only redraw the controls.
void TServo::channelChanged(int channel, ServoModel::Origin origin) {
    if (channel != m_channel)
        return;
    showValues();
    if (m_editing && origin == ServoModel::User)
        Q_EMIT ServoChange(m_editing);
}

// The blockers keep setValue from raising valueChanged, which would feed straight back into
// userPulse and write the model again.
void TServo::showValues() {
    const int pulse = m_model.pulse(m_channel);
    const int relative = m_model.relative(m_channel);
    const QSignalBlocker b1(FTrackBar), b2(FEditbarnum), b3(FEditnumXD);
    FTrackBar->setValue(pulse);
    FEditbarnum->setValue(pulse);
    FEditnumXD->setValue(relative);
    if (FEditbarnum_JD) {
        const QSignalBlocker b4(FEditbarnum_JD), b5(FEditnumXD_JD);
        FEditbarnum_JD->setValue(angleOfPulse(pulse));
        FEditnumXD_JD->setValue(angleOfRelative(relative));
    }
}

void TServo::setUnsent(bool unsent) {
    if (unsent == m_unsent)
        return;
    m_unsent = unsent;
    showUnsent();
}

// The dot label is created the first time the pulse becomes unsent and only shown or hidden after
// that. The italic font applies to the pulse boxes, not the relative ones.
void TServo::showUnsent() {
    if (!m_unsent && !FLabelUnsent)
        return;
    if (!FLabelUnsent) {
        // In the free top-right corner, beside the caption.
        FLabelUnsent = new QLabel(QString(QChar(0x25CF)), FRectPanel);
        FLabelUnsent->setObjectName(QStringLiteral("FLabelUnsent"));
        FLabelUnsent->setGeometry(75, 1, 13, 15);
        FLabelUnsent->setAlignment(Qt::AlignCenter);
        FLabelUnsent->setStyleSheet(QStringLiteral("color: #ff8c00;"));
    }
    FLabelUnsent->setVisible(m_unsent);
    const QString tip = m_unsent ? qtTrId("win.ServoUnsentTip") : QString();
    FLabelUnsent->setToolTip(tip);
    setToolTip(tip);
    for (QAbstractSpinBox *box : std::initializer_list<QAbstractSpinBox *>{FEditbarnum, FEditbarnum_JD}) {
        if (!box)
            continue;
        QFont f = box->font();
        f.setItalic(m_unsent);
        box->setFont(f);
    }
}

// The ranges of the slider and the pulse box change together with signals blocked, so a value
// clamped by the new range is not written back as a user edit.
void TServo::showLayout() {
    move(m_model.position(m_channel));
    const QColor fill = QColor::fromRgba(m_model.color(m_channel));
    if (FRectPanel->fill != fill) {
        FRectPanel->fill = fill;
        FRectPanel->update();
    }
    const int min = m_model.minimum(m_channel), max = m_model.maximum(m_channel);
    if (FTrackBar->minimum() != min || FTrackBar->maximum() != max) {
        const QSignalBlocker b1(FTrackBar), b2(FEditbarnum);
        FTrackBar->setRange(min, max);
        FEditbarnum->setRange(min, max);
    }
}

// The slider and the pulse box both name the slider as the source, so ServoChange reports the
// slider for either control.
void TServo::TrackBarTracking(int value) {
    userPulse(value, FTrackBar);
}

void TServo::EditbarnumChange(int value) {
    userPulse(value, FTrackBar);
}

void TServo::EditbarnumJDChange(double value) {
    // An angle that rounds to the pulse width already set moves nothing and shows that pulse width's angle again.
    userPulse(roundHalfEven(pulseOfAngle(value)), FTrackBar);
}

void TServo::EditnumXDChange(int value) {
    userRelative(value, FEditnumXD);
}

// Degrees become microseconds at 2000 per 180, e.g. 45 degrees gives a relative value of 500.
void TServo::EditnumXDJDChange(double value) {
    userRelative(roundHalfEven(relativeOfAngle(value)), FEditnumXD);
}

bool TServo::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Wheel) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && !control->hasFocus()) {
            event->ignore(); // passes on to the parents, up to the scroll box
            return true;
        }
        // A notch of the wheel over the focused slider moves the servo by WheelStep.
        if (watched == FTrackBar) {
            // angleDelta counts eighths of a degree, 120 to a usual notch; the remainder is kept
            // for high-resolution wheels. Two deltas of 60 make one notch, or +10 us. Division
            // truncates, so -60 leaves 0 notches with the -60 kept.
            m_wheelEighths += static_cast<QWheelEvent *>(event)->angleDelta().y();
            const int notches = m_wheelEighths / 120;
            m_wheelEighths -= notches * 120;
            if (notches != 0)
                userPulse(ServoDQ() + notches * WheelStep, FTrackBar);
            // The event is consumed even with no whole notch yet, so the slider's own wheel
            // handling never moves it as well.
            return true;
        }
    }
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == FTrackBar && mouse && fineDrag(static_cast<QMouseEvent *>(event), type))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The pulse is anchored at the press, so rounding never accumulates. For a 500..2500 range on the
// 90 px slider, one pixel is 2000 / 90 / 10, about 2.2 us, so 45 px to the right adds 100 us. A
// consumed press also keeps the slider from jumping to the click.
bool TServo::fineDrag(QMouseEvent *event, QEvent::Type type) {
    // Shift held while dragging the slider: the servo follows the mouse at a tenth of the usual rate.
    switch (type) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ShiftModifier))
            return false;
        m_fineFromX = event->position().x();
        m_fineFromPulse = ServoDQ();
        m_fine = true;
        FTrackBar->setFocus(Qt::MouseFocusReason);
        return true;
    case QEvent::MouseMove:
        if (!m_fine)
            return false;
        {
            const double span = FTrackBar->maximum() - FTrackBar->minimum();
            // std::max with 1 keeps a zero-width slider from dividing by zero.
            const double perPixel = span / std::max(1, FTrackBar->width()) / FineDivisor;
            userPulse(int(std::lround(m_fineFromPulse + (event->position().x() - m_fineFromX) * perPixel)),
                      FTrackBar);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_fine)
            return false;
        m_fine = false;
        return true;
    default:
        return false;
    }
}

// Presses on the card's background, where no child accepted them, go to the owner as signals.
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
