/*
 * Shows one TServo widget per visible channel on a scrolled surface and turns the panel's mouse,
 * key and menu input into servo model changes or request signals. Widgets are built lazily from
 * the model, at construction and on layoutChanged, and kept in m_servos by channel. In move mode a
 * left-button drag moves a widget by writing its position to the model, and a double click on the
 * background toggles the mode. The visibility panel and stop button sit on the viewport rather
 * than the surface, so they stay put while the widgets scroll. Unsent marks from an attached
 * SentPose appear only after UnsentDelayMs, driven by one single-shot timer.
 */
#include "servopanel.h"

#include "posing/sentpose.h"

#include "servopanelmenu.h"
#include "servovisibilitypanel.h"
#include "tservo.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Plum = 0xFFDDA0DD;

// Distances of the top-right anchored parts from the scroll box's right edge, as laid out 1000 wide.
constexpr int VisibilityRightMargin = 1;
constexpr QPoint VisibilityTop(828, 2);
constexpr QSize StopSize(42, 22);
constexpr int StopRightMargin = 6;
constexpr int StopTop = 6;
constexpr int SurfaceMargin = 5;

// Exact comparison: a drag with a second button or any modifier key held does not move a widget.
bool onlyLeftButton(const QMouseEvent *e) {
    return e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
}

} // namespace

ServoPanel::ServoPanel(ServoModel &model, QWidget *parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("ServopanelX"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(White));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Servopanel"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false); // the fill of ServopanelX shows through
    m_scroll->setFocusPolicy(Qt::NoFocus);              // the widgets' controls take the focus, not the box
    layout->addWidget(m_scroll);

    m_surface = new QWidget;
    m_surface->setObjectName(QStringLiteral("ServopanelSurface"));
    m_surface->setAutoFillBackground(false);
    m_surface->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter on the surface catches double clicks and background mouse moves; on the viewport
    // it catches resizes that re-anchor the top-right parts.
    m_surface->installEventFilter(this);
    m_scroll->setWidget(m_surface);
    m_scroll->viewport()->installEventFilter(this);

    // Only visible channels get a widget now; a hidden channel's widget is built when
    // layoutChanged first sees it visible.
    for (int n = 1; n <= Count; ++n) {
        if (m_model.isVisible(n))
            buildServo(n);
    }
    connect(&m_model, &ServoModel::layoutChanged, this, &ServoPanel::layoutChanged);

    // The visibility panel and the stop button stay at the scroll box's top right while the widgets scroll.
    m_visibility = new ServoVisibilityPanel(m_scroll->viewport());
    m_visibility->hide();
    // Checking a box changes the model first, then tells listeners; a channel out of range is
    // ignored.
    connect(m_visibility, &ServoVisibilityPanel::visibilityToggled, this, [this](int n, bool checked) {
        if (!ServoModel::valid(n))
            return;
        m_model.setVisible(n, checked);
        Q_EMIT channelVisibilityChanged(n, checked);
    });

    m_stop = new QPushButton(m_scroll->viewport());
    m_stop->setObjectName(QStringLiteral("btnstop"));
    m_stop->resize(StopSize);
    m_stop->setStyleSheet(QStringLiteral("QPushButton#btnstop { background-color: #e02020; color: white; "
                                         "border: 1px solid #a01010; border-radius: 3px; }"
                                         "QPushButton#btnstop:pressed { background-color: #b01818; }"
                                         "QPushButton#btnstop:disabled { background-color: #d9b3b3; color: #f4e9e9; "
                                         "border-color: #c49a9a; }"));

    m_menu = new ServoPanelMenu(this);
    // The menu pops up at the right-click point on the surface, mapped to screen coordinates.
    connect(m_surface, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_surface->mapToGlobal(pos)); });
    connect(m_menu->MenuItem11, &QAction::triggered, this, &ServoPanel::loadFileAsRelativeRequested);
    connect(m_menu->MenuItem8, &QAction::triggered, this, &ServoPanel::setReferenceRequested);
    connect(m_menu->MenuItem9, &QAction::triggered, this, &ServoPanel::returnToReferenceRequested);
    connect(m_menu->MenuSendPose, &QAction::triggered, this, &ServoPanel::sendPoseRequested);
    connect(m_menu->MenuMirrorLR, &QAction::triggered, this, &ServoPanel::mirrorLeftToRightRequested);
    connect(m_menu->MenuMirrorRL, &QAction::triggered, this, &ServoPanel::mirrorRightToLeftRequested);
    connect(m_menu->MenuMirrorSwap, &QAction::triggered, this, &ServoPanel::swapSidesRequested);
    connect(&m_model, &ServoModel::profileChanged, this, &ServoPanel::updateMirrorEntries);
    // Called once now so the mirror entries match the profile in use before any profileChanged
    // arrives.
    updateMirrorEntries();
    connect(m_menu->Menu2_Move, &QAction::triggered, this, &ServoPanel::Menu2_MoveClick);
    connect(m_menu->Menu2_Reset, &QAction::triggered, this, &ServoPanel::resetLayoutRequested);
    connect(m_menu->Menu2_Hexapod, &QAction::triggered, this, &ServoPanel::hexapodLayoutRequested);
    connect(m_menu->Menu2_17dof, &QAction::triggered, this, &ServoPanel::humanoidLayoutRequested);
    connect(m_menu->Menu2_arm, &QAction::triggered, this, &ServoPanel::armLayoutRequested);

    // Run last, after every child exists: placing and fitting use the visibility panel, the stop
    // button and the built widgets.
    retranslate();
    placeAnchored();
    fitSurface();
}

ServoPanel::~ServoPanel() = default;

void ServoPanel::attachSentPose(const SentPose *pose) {
    m_sentPose = pose;
    // The timer is made once, on the first attach, and stays even when pose is null; unsentChanged
    // starts it without a check and is only reached through the pose connected below.
    if (!m_unsentTimer) {
        m_unsentTimer = new QTimer(this);
        m_unsentTimer->setObjectName(QStringLiteral("UnsentMarks"));
        m_unsentTimer->setSingleShot(true);
        connect(m_unsentTimer, &QTimer::timeout, this, &ServoPanel::showDueMarks);
    }
    // A null pose only clears the pointer, and showDueMarks then does nothing.
    if (!pose)
        return;
    connect(pose, &SentPose::unsentChanged, this, &ServoPanel::unsentChanged);
    // Each built widget takes the pose's state at once, with no delay, and any pending delayed
    // mark is dropped.
    for (int n = 1; n <= Count; ++n) {
        if (TServo *w = servo(n))
            w->setUnsent(pose->isUnsent(n));
        m_unsentSince[static_cast<size_t>(n - 1)].invalidate();
    }
}

void ServoPanel::unsentChanged(int channel, bool unsent) {
    TServo *w = servo(channel);
    QElapsedTimer &since = m_unsentSince[static_cast<size_t>(channel - 1)];
    // Clearing is shown at once; setting is delayed, so only a channel still unsent after
    // UnsentDelayMs shows the mark.
    if (!unsent) {
        since.invalidate();
        if (w)
            w->setUnsent(false);
        return;
    }
    since.start();
    // A running timer is left alone so an earlier channel's due time is not pushed back;
    // showDueMarks reschedules for the rest.
    if (!m_unsentTimer->isActive())
        m_unsentTimer->start(UnsentDelayMs);
}

// Marks each channel whose delay has run out and is still unsent, drops channels sent meanwhile,
// and restarts the timer for the soonest remaining one.
void ServoPanel::showDueMarks() {
    if (!m_sentPose)
        return;
    qint64 wait = -1; // the shortest time a channel still has to stay unsent
    for (int n = 1; n <= Count; ++n) {
        QElapsedTimer &since = m_unsentSince[static_cast<size_t>(n - 1)];
        if (!since.isValid())
            continue;
        if (!m_sentPose->isUnsent(n)) {
            since.invalidate();
            continue;
        }
        // Example: with UnsentDelayMs at 500 and 320 ms elapsed, left is 180, so the mark waits
        // and wait becomes at most 180.
        const qint64 left = UnsentDelayMs - since.elapsed();
        if (left > 0) {
            wait = wait < 0 ? left : qMin(wait, left);
            continue;
        }
        since.invalidate();
        if (TServo *w = servo(n))
            w->setUnsent(true);
    }
    if (wait >= 0)
        m_unsentTimer->start(int(wait) + 1);
}

// Null both outside 1..Count and for a channel whose widget was never built.
TServo *ServoPanel::servo(int channel) const {
    if (channel < 1 || channel > Count)
        return nullptr;
    return m_servos[static_cast<size_t>(channel - 1)];
}

QCheckBox *ServoPanel::visibilityCheckBox(int channel) const {
    return m_visibility->checkBox(channel);
}

TServo *ServoPanel::buildServo(int n) {
    // Returns an existing widget unchanged, so repeated calls build a channel's widget once.
    TServo *&w = m_servos[static_cast<size_t>(n - 1)];
    if (w)
        return w;
    w = new TServo(m_model, n, m_surface);
    w->setObjectName(QStringLiteral("Servo%1").arg(n));
    w->setServoCaption(QStringLiteral("S%1").arg(n));
    // The key letter is the character 64 + n: channel 1 gets 'A', channel 2 'B'.
    w->setKey(QString(QChar(64 + n)));
    w->setServoShowJD(m_showAngle);
    // Puts the panel's filter on the new widget's sliders and spin boxes so Up/Down can move focus
    // between widgets.
    watchKeys(w);
    connect(w, &TServo::servoMousePressed, this, [this, w](QMouseEvent *e) { ServoMouseDown(w, e); });
    connect(w, &TServo::servoMouseMoved, this, [this, w](QMouseEvent *e) { ServoMouseMove(w, e); });
    connect(w, &TServo::servoMouseReleased, this, [this, w](QMouseEvent *e) { ServoMouseUp(w, e); });
    if (m_sentPose)
        w->setUnsent(m_sentPose->isUnsent(n));
    if (!m_model.isVisible(n))
        w->hide();
    else if (m_surface->isVisible())
        w->show(); // a child made after its parent was shown stays hidden otherwise
    // Emitted only for a newly built widget, not for one returned as already existing.
    Q_EMIT servoBuilt(w);
    return w;
}

void ServoPanel::layoutChanged(int n) {
    if (!ServoModel::valid(n))
        return;
    const bool visible = m_model.isVisible(n);
    TServo *w = servo(n);
    // A channel with no widget that stays hidden needs nothing; one becoming visible is built here
    // on first need.
    if (!w && !visible)
        return;
    if (!w)
        w = buildServo(n);
    w->showLayout(); // before the surface is fitted to it
    // isHidden equal to visible means the widget shows the wrong state, so only then is it
    // changed.
    if (w->isHidden() == visible)
        w->setVisible(visible);
    // The panel's checkbox follows the model for changes not made through it.
    m_visibility->setCheckedQuietly(n, visible);
    fitSurface();
}

// --- Widgets ---

void ServoPanel::SetServoPos(TServo *w, QPointF pos) {
    if (!w)
        return;
    // Negative coordinates are clamped to 0, so a widget cannot be dragged past the surface's top
    // or left edge; the position goes to the model, not straight to the widget.
    m_model.setPosition(w->channel(),
                        QPoint(static_cast<int>(std::max(0.0, pos.x())), static_cast<int>(std::max(0.0, pos.y()))));
}

void ServoPanel::MoveServo(TServo *w) {
    if (w)
        w->raise();
}

void ServoPanel::ServoMouseDown(TServo *w, QMouseEvent *event) {
    if (!m_moveMode)
        return;
    m_servoDown = true;
    m_servoDownObj = w;
    m_servoDownPos = event->position();
    // Raising keeps the grabbed widget drawn above the others while it is dragged.
    MoveServo(w);
}

void ServoPanel::ServoMouseMove(TServo *w, QMouseEvent *event) {
    if (!m_moveMode || !m_servoDown || w != m_servoDownObj || !onlyLeftButton(event))
        return;
    // The event position is in the widget's coordinates, so the grab point stays under the
    // pointer: widget at (100, 50), grabbed at (10, 5), pointer now at (14, 8) gives (104, 53).
    SetServoPos(w, QPointF(w->pos()) + event->position() - m_servoDownPos);
}

void ServoPanel::ServoMouseUp(TServo *, QMouseEvent *) {
    // Ends the drag whatever the mode, so a release after leaving move mode leaves no drag active.
    m_servoDown = false;
}

void ServoPanel::ServopanelMouseMove(QMouseEvent *event) {
    // The pointer ran ahead of the dragged widget onto the background: the widget catches up.
    if (!m_moveMode || !m_servoDown || !m_servoDownObj || !onlyLeftButton(event))
        return;
    // Here the position is in surface coordinates, so subtracting the grab offset gives the
    // top-left directly: pointer at (120, 60) with grab (10, 5) puts the widget at (110, 55).
    SetServoPos(m_servoDownObj, event->position() - m_servoDownPos);
}

// --- Move mode, angle display, master slider ---

void ServoPanel::setMoveMode(bool on) {
    if (on) {
        // The checkboxes are refreshed from the model on entry, as visibility may have changed
        // while the panel was hidden.
        for (int n = 1; n <= Count; ++n)
            m_visibility->setCheckedQuietly(n, m_model.isVisible(n));
        m_visibility->show();
        m_visibility->raise();
        // The stop button is raised after the visibility panel so it stays on top of both it and
        // the widgets.
        m_stop->raise();
    } else {
        m_visibility->hide();
        // Leaving ends any drag in progress.
        m_servoDown = false;
    }
    // Palette and menu check are applied on every call, but moveModeChanged is emitted only on a
    // real change.
    const bool changed = m_moveMode != on;
    m_moveMode = on;
    m_menu->Menu2_Move->setChecked(on);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(on ? Plum : White));
    setPalette(pal);
    if (changed)
        Q_EMIT moveModeChanged(on);
}

QColor ServoPanel::fillColor() const {
    return palette().color(QPalette::Window);
}

void ServoPanel::toggleMoveMode(bool fromDoubleClick) {
    const bool leaving = m_moveMode;
    setMoveMode(!leaving);
    // Only leaving by double click asks for the layout to be saved; leaving through the menu entry
    // does not.
    if (leaving && fromDoubleClick)
        Q_EMIT layoutSaveRequested();
}

void ServoPanel::Menu2_MoveClick() {
    toggleMoveMode(false);
}

void ServoPanel::ServopanelDblClick() {
    toggleMoveMode(true);
}

void ServoPanel::applyShowAngle(bool on) {
    m_showAngle = on;
    for (TServo *w : m_servos) {
        if (w) {
            w->setServoShowJD(on);
            // The panelKeys property keeps controls already filtered from getting the filter
            // twice, so watchKeys can run again on the same widget.
            watchKeys(w);
        }
    }
}

void ServoPanel::CheckBox1JDChange(bool checked) {
    applyShowAngle(checked);
    Q_EMIT showAngleChanged(checked);
}

void ServoPanel::TrackBar1Tracking(int value) {
    Q_EMIT masterSliderTracking(value);
    // Without offset mode the slider value becomes every channel's pulse.
    if (!m_masterOffset) {
        m_model.setAllPulses(value, ServoModel::User);
        return;
    }
    // The first move of a drag captures the pose as base; later values all offset from that same
    // base by value − PulseCentre, so a slider 100 above centre gives an offset of 100 however it
    // got there.
    if (!m_offsetBase)
        m_offsetBase = m_model.pulses();
    m_model.offsetVisible(*m_offsetBase, value - ServoModel::PulseCentre, ServoModel::User);
}

void ServoPanel::endOffsetDrag() {
    // The moved pose is the base of the next offset; the slider shows no offset again, without moving anything.
    m_offsetBase.reset();
    if (m_master) {
        // Blocked so the reset to centre does not reach TrackBar1Tracking and move the servos
        // again.
        const QSignalBlocker quiet(m_master);
        m_master->setValue(ServoModel::PulseCentre);
    }
}

void ServoPanel::attachMasterOffset(QAbstractButton *offsetSwitch) {
    // Switching offset mode either way drops any base and centres the slider.
    connect(offsetSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_masterOffset = on;
        endOffsetDrag();
    });
}

QSlider *ServoPanel::createMasterSlider(QWidget *parent) {
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("TrackBar1"));
    slider->setFixedSize(200, 15);
    slider->setRange(ServoModel::PulseMin, ServoModel::PulseMax);
    slider->setValue(ServoModel::PulseCentre);
    attachMasterSlider(slider);
    return slider;
}

void ServoPanel::attachMasterSlider(QSlider *slider) {
    m_master = slider;
    // Tracking on makes valueChanged fire during the drag, not only on release.
    slider->setTracking(true);
    connect(slider, &QSlider::valueChanged, this, &ServoPanel::TrackBar1Tracking);
    // Releasing ends an offset drag; the next drag starts from the pose left behind.
    connect(slider, &QSlider::sliderReleased, this, [this] {
        if (m_masterOffset)
            endOffsetDrag();
    });
}

// --- Geometry and events ---

void ServoPanel::fitSurface() {
    // The surface is at least the viewport's size and grows to enclose each shown widget plus
    // SurfaceMargin, since the scroll area does not resize it: viewport 800×600 with a widget at
    // (780, 100) sized 100×80 gives 885×600.
    QSize size = m_scroll->viewport()->size();
    for (const TServo *w : m_servos) {
        if (!w || w->isHidden())
            continue;
        size = size.expandedTo(QSize(w->x() + w->width() + SurfaceMargin, w->y() + w->height() + SurfaceMargin));
    }
    if (m_surface->size() != size)
        m_surface->resize(size);
}

void ServoPanel::placeAnchored() {
    const int width = m_scroll->viewport()->width();
    // Clamped at 0 so a viewport narrower than a part still shows it from the left edge.
    m_visibility->move(std::max(0, width - VisibilityRightMargin - m_visibility->width()), VisibilityTop.y());
    m_stop->move(std::max(0, width - StopRightMargin - m_stop->width()), StopTop);
}

void ServoPanel::watchKeys(TServo *servo) {
    for (QWidget *control : servo->findChildren<QWidget *>()) {
        if ((qobject_cast<QAbstractSlider *>(control) || qobject_cast<QAbstractSpinBox *>(control)) &&
            !control->property("panelKeys").toBool()) {
            control->setProperty("panelKeys", true);
            control->installEventFilter(this);
        }
    }
}

// Moves focus to the same-named control in the shown widget step places away in reading order;
// true means the key is consumed, false lets the control handle it.
bool ServoPanel::stepFocus(QWidget *control, int step) {
    TServo *from = nullptr;
    for (QWidget *up = control->parentWidget(); up && !from; up = up->parentWidget())
        from = qobject_cast<TServo *>(up);
    // A control not inside a TServo keeps the key.
    if (!from)
        return false;
    // The shown widgets in reading order: by row, then from left to right.
    QList<TServo *> shown;
    for (TServo *w : m_servos)
        if (w && !w->isHidden())
            shown.append(w);
    // Sorted by y, then x: widgets at (0, 40) and (200, 10) put the second first.
    std::sort(shown.begin(), shown.end(), [](const TServo *a, const TServo *b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    const qsizetype at = shown.indexOf(from) + step;
    // The key is also swallowed when the control's widget is not among the shown ones.
    if (at < 0 || at >= shown.size() || shown.indexOf(from) < 0)
        return true; // the first or last widget: the focus stays
    TServo *to = shown.at(at);
    QWidget *target = to->findChild<QWidget *>(control->objectName());
    // When the target widget lacks a visible control of that name, its first slider takes the
    // focus instead.
    if (!target || !target->isVisibleTo(to))
        target = to->findChild<QAbstractSlider *>();
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    m_scroll->ensureWidgetVisible(to, 0, 0);
    return true;
}

// Tab inside the surface leaves the servo widgets in one step; with focus elsewhere the default
// chain is used.
bool ServoPanel::focusNextPrevChild(bool next) {
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_surface->isAncestorOf(focus))
        return QWidget::focusNextPrevChild(next);
    // The servo widgets are one stop: go round the focus chain to the first control outside them.
    QWidget *w = focus;
    while (true) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Stops after a full loop back to the start or at the chain's end, then falls back to the
        // default.
        if (!w || w == focus)
            break;
        // Skips other servo controls and widgets of other windows.
        if (m_surface->isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

bool ServoPanel::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+Up/Down on any watched control, or plain Up/Down on a slider, steps focus between
    // widgets; plain Up/Down on a spin box keeps its own stepping, and the keypad modifier is
    // ignored so keypad arrows act the same.
    if (event->type() == QEvent::KeyPress && watched->property("panelKeys").toBool()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool slider = qobject_cast<QAbstractSlider *>(watched);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool moves = (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                           (mods == Qt::ControlModifier || (slider && mods == Qt::NoModifier));
        // Down goes to the next widget, Up to the previous; a step that is not taken lets the
        // control see the key.
        if (moves && stepFocus(static_cast<QWidget *>(watched), key->key() == Qt::Key_Down ? 1 : -1))
            return true;
    }
    // A viewport resize re-anchors the top-right parts and refits the surface to the new size.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        placeAnchored();
        fitSurface();
    } else if (watched == m_surface) {
        // A double click on the background toggles move mode and is consumed.
        if (event->type() == QEvent::MouseButtonDblClick) {
            ServopanelDblClick();
            return true;
        }
        if (event->type() == QEvent::MouseMove)
            ServopanelMouseMove(static_cast<QMouseEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void ServoPanel::updateMirrorEntries() {
    // The mirror entries are enabled only while the profile holds mirror pairs.
    const bool paired = !m_model.profile().mirrorPairs().isEmpty();
    for (QAction *entry : {m_menu->MenuMirrorLR, m_menu->MenuMirrorRL, m_menu->MenuMirrorSwap})
        entry->setEnabled(paired);
}

void ServoPanel::retranslate() {
    // Set again on each language change through changeEvent.
    m_stop->setText(servoPanelCaption("btnstop", QStringLiteral("停止")));
}

void ServoPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
