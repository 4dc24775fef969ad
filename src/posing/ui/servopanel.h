#pragma once

#include "posing/servomodel.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QSlider;
class ServoPanelMenu;
class SentPose;
class ServoVisibilityPanel;
class QTimer;
class TServo;

// The servo area ServopanelX, a view of the servo model: the scroll box Servopanel holding the widgets
// Servo1..Servo32 of the visible channels (a channel's widget is built when it is first shown), the visibility
// panel pangvisibleset and the stop button btnstop, with the pop-up menu MenuPanel. The widgets write the
// user's changes into the model; sending and the layout strings live in the core, which follows the model.
// For the keyboard the servo widgets are one tab stop: Tab from any of their controls goes on to the next
// control outside them. Inside, Up and Down on a slider (Ctrl+Up, Ctrl+Down on any of a widget's controls)
// move to the same control of the widget before or after it, in reading order of the panel.
class ServoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Count = ServoModel::Count;

    explicit ServoPanel(ServoModel &model, QWidget *parent = nullptr);
    ~ServoPanel() override;

    ServoModel &model() const { return m_model; }
    // Widgets by channel 1..32: nullptr for any other number and for a channel never shown yet.
    TServo *servo(int channel) const;
    QCheckBox *visibilityCheckBox(int channel) const;
    QScrollArea *scrollBox() const { return m_scroll; }                    // Servopanel
    QWidget *surface() const { return m_surface; }                         // the scrolled surface the widgets sit on
    ServoVisibilityPanel *visibilityPanel() const { return m_visibility; } // pangvisibleset
    QPushButton *stopButton() const { return m_stop; }                     // btnstop; the window wires its click
    ServoPanelMenu *menu() const { return m_menu; }                        // MenuPanel

    // Places a widget's channel; a negative coordinate becomes 0.
    void SetServoPos(TServo *servo, QPointF pos);
    // Brings a widget in front of the other widgets; nothing without a widget.
    void MoveServo(TServo *servo);

    bool ServoEnableMove() const { return m_moveMode; }
    void setMoveMode(bool on);
    QColor fillColor() const;

    // The widgets mark the channels whose shown pulse width the robot was not sent. A mark shows once the
    // channel has stayed unsent for UnsentDelayMs: a user's move goes out within the senders' delay, and a drag
    // must not flicker it.
    static constexpr int UnsentDelayMs = 300;
    void attachSentPose(const SentPose *pose);

    bool showAngle() const { return m_showAngle; }
    // Shows the widgets in degrees (true) or microseconds, without raising showAngleChanged (start-up).
    void applyShowAngle(bool on);

    // The master slider TrackBar1 for the tool bar: 200 x 15, 500 to 2500, value 1500, tracking into
    // TrackBar1Tracking. attachMasterSlider wires a slider made elsewhere.
    QSlider *createMasterSlider(QWidget *parent);
    void attachMasterSlider(QSlider *slider);
    // The switch that makes the master slider an offset: every visible channel moves by (value - 1500) from
    // the pose it had when the slider was taken; released, the slider goes back to the middle.
    void attachMasterOffset(QAbstractButton *offsetSwitch);
    bool masterOffset() const { return m_masterOffset; }

public Q_SLOTS:
    // Toggles move mode.
    void Menu2_MoveClick();
    // Toggles move mode; leaving it also asks for the layout to be stored (layoutSaveRequested).
    void ServopanelDblClick();
    // The angle display switch: applies to the widgets and raises showAngleChanged.
    void CheckBox1JDChange(bool checked);
    // The master slider: raises masterSliderTracking first (the senders then hold the per-channel sends back
    // for the all-channel line), then gives every channel, hidden ones included, the value as the user's pulse
    // width.
    void TrackBar1Tracking(int value);

Q_SIGNALS:
    // The master slider moved; raised before the channels change.
    void masterSliderTracking(int value);
    void moveModeChanged(bool on);
    // Move mode was left by a double click: store the layout string under ServoSet now.
    void layoutSaveRequested();
    // The angle display switch changed: store ServoShowAngle.
    void showAngleChanged(bool on);
    // Check box `channel` of the visibility panel changed the channel's visibility.
    void channelVisibilityChanged(int channel, bool visible);
    // Entries of MenuPanel.
    void loadFileAsRelativeRequested(); // MenuItem11
    void setReferenceRequested();       // MenuItem8
    void returnToReferenceRequested();  // MenuItem9
    void sendPoseRequested();           // MenuSendPose
    void mirrorLeftToRightRequested();  // MenuMirrorLR
    void mirrorRightToLeftRequested();  // MenuMirrorRL
    void swapSidesRequested();          // MenuMirrorSwap
    void resetLayoutRequested();        // Menu2_Reset
    void hexapodLayoutRequested();      // Menu2_Hexapod
    void humanoidLayoutRequested();     // Menu2_17dof
    void armLayoutRequested();          // Menu2_arm
    // A channel's widget was built (channels are built when first shown): for those that add to it.
    void servoBuilt(TServo *servo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The panel hears the arrow keys of the widget's controls (the angle boxes come later).
    void watchKeys(TServo *servo);
    // Moves the focus from `control` of one widget to the same control of the widget `step` places on.
    bool stepFocus(QWidget *control, int step);
    // The widget of a channel, built now if it has none (channels are built when first shown).
    TServo *buildServo(int channel);
    void layoutChanged(int channel);
    void ServoMouseDown(TServo *servo, QMouseEvent *event);
    void ServoMouseMove(TServo *servo, QMouseEvent *event);
    void ServoMouseUp(TServo *servo, QMouseEvent *event);
    void ServopanelMouseMove(QMouseEvent *event);
    void toggleMoveMode(bool fromDoubleClick);
    void fitSurface();
    // The mirror entries are offered while the robot profile has mirror pairs.
    void updateMirrorEntries();
    void placeAnchored();
    void retranslate();
    void unsentChanged(int channel, bool unsent);
    void showDueMarks();

    QScrollArea *m_scroll = nullptr;
    const SentPose *m_sentPose = nullptr;
    QTimer *m_unsentTimer = nullptr;
    std::array<QElapsedTimer, Count> m_unsentSince{};
    QWidget *m_surface = nullptr;
    ServoVisibilityPanel *m_visibility = nullptr;
    QPushButton *m_stop = nullptr;
    ServoPanelMenu *m_menu = nullptr;
    ServoModel &m_model;
    std::array<TServo *, Count> m_servos{};

    QSlider *m_master = nullptr;
    bool m_masterOffset = false;
    std::optional<std::array<int, Count>> m_offsetBase; // the pose the offset is taken from
    void endOffsetDrag();
    bool m_moveMode = false; // ServoEnableMove
    bool m_showAngle = false;
    bool m_servoDown = false;        // FServoDown
    QPointer<TServo> m_servoDownObj; // FServoDownObj
    QPointF m_servoDownPos;          // FServoDownPos
};
