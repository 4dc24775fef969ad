#pragma once

#include "seams/servochannels.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QSlider;
class ServoPanelMenu;
class ServoVisibilityPanel;
class TServo;

// The servo area ServopanelX: the scroll box Servopanel holding Servo1..Servo32, the visibility panel
// pangvisibleset and the stop button btnstop, with the pop-up menu MenuPanel. It implements ServoChannels over
// its widgets and reports every widget change as servoChanged(channel); sending, donotsend and the layout
// strings live in the core, which listens to the signals below.
class ServoPanel : public QWidget, public ServoChannels {
    Q_OBJECT
public:
    explicit ServoPanel(QWidget *parent = nullptr);
    ~ServoPanel() override;

    // QWidget's own visibility, not a channel's.
    using QWidget::isVisible;
    using QWidget::setVisible;

    // Widgets by channel 1..32 (nullptr for any other number), and the named parts.
    TServo *servo(int channel) const;
    QCheckBox *visibilityCheckBox(int channel) const;
    QScrollArea *scrollBox() const { return m_scroll; }                    // Servopanel
    QWidget *surface() const { return m_surface; }                         // the scrolled surface the widgets sit on
    ServoVisibilityPanel *visibilityPanel() const { return m_visibility; } // pangvisibleset
    QPushButton *stopButton() const { return m_stop; }                     // btnstop; the window wires its click
    ServoPanelMenu *menu() const { return m_menu; }                        // MenuPanel

    // ServoChannels. A channel without a widget reads as 0 / hidden / (0, 0) and ignores writes.
    int pulse(int channel) const override;
    void setPulse(int channel, int value) override;
    int reference(int channel) const override;
    void setReference(int channel, int value) override;
    int relative(int channel) const override;
    void setRelative(int channel, int value) override;
    bool isVisible(int channel) const override;
    void setVisible(int channel, bool visible) override;
    QPoint position(int channel) const override;
    void setPosition(int channel, QPoint pos) override;

    // Key letters (character 64 + n) of the 32 widgets; the constructor already ran it.
    void InitServoList();
    // Places a widget; a negative coordinate becomes 0.
    void SetServoPos(TServo *servo, QPointF pos);
    // Brings a widget in front of the other widgets; nothing without a widget.
    void MoveServo(TServo *servo);

    bool ServoEnableMove() const { return m_moveMode; }
    void setMoveMode(bool on);
    QColor fillColor() const;

    bool showAngle() const { return m_showAngle; }
    // Shows all 32 widgets in degrees (true) or microseconds, without raising showAngleChanged (start-up).
    void applyShowAngle(bool on);

    // The master slider TrackBar1 for the tool bar: 200 x 15, 500 to 2500, value 1500, tracking into
    // TrackBar1Tracking. attachMasterSlider wires a slider made elsewhere.
    QSlider *createMasterSlider(QWidget *parent);
    void attachMasterSlider(QSlider *slider);

public Q_SLOTS:
    // Toggles move mode.
    void Menu2_MoveClick();
    // Toggles move mode; leaving it also asks for the layout to be stored (layoutSaveRequested).
    void ServopanelDblClick();
    // The angle display switch: applies to all 32 widgets and raises showAngleChanged.
    void CheckBox1JDChange(bool checked);
    // The master slider: raises masterSliderTracking first, then gives every widget, hidden ones included,
    // the value as its pulse width without raising servoChanged.
    void TrackBar1Tracking(int value);

Q_SIGNALS:
    // Widget `channel` raised ServoChange (the core's ServoChang(channel)); repeats are normal. Changes made
    // while donotsend is set (code posing the panel, the master slider) are not reported: that switch is the
    // one way to keep programmatic changes from the board.
    void servoChanged(int channel);
    // The master slider moved; raised before the widgets change (the core sets donotsend and starts TimerMessage).
    void masterSliderTracking(int value);
    void moveModeChanged(bool on);
    // Move mode was left by a double click: store the layout string under ServoSet now.
    void layoutSaveRequested();
    // The angle display switch changed: store ServoShowAngle.
    void showAngleChanged(bool on);
    // Check box `channel` of the visibility panel changed the widget's visibility.
    void channelVisibilityChanged(int channel, bool visible);
    // Entries of MenuPanel.
    void loadFileAsRelativeRequested(); // MenuItem11
    void setReferenceRequested();       // MenuItem8
    void returnToReferenceRequested();  // MenuItem9
    void resetLayoutRequested();        // Menu2_Reset
    void hexapodLayoutRequested();      // Menu2_Hexapod
    void humanoidLayoutRequested();     // Menu2_17dof
    void armLayoutRequested();          // Menu2_arm

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ServoMouseDown(TServo *servo, QMouseEvent *event);
    void ServoMouseMove(TServo *servo, QMouseEvent *event);
    void ServoMouseUp(TServo *servo, QMouseEvent *event);
    void ServopanelMouseMove(QMouseEvent *event);
    void toggleMoveMode(bool fromDoubleClick);
    void fitSurface();
    void placeAnchored();
    void retranslate();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_surface = nullptr;
    ServoVisibilityPanel *m_visibility = nullptr;
    QPushButton *m_stop = nullptr;
    ServoPanelMenu *m_menu = nullptr;
    std::array<TServo *, Count> m_servos{};

    bool m_moveMode = false; // ServoEnableMove
    bool m_showAngle = false;
    bool m_servoDown = false;        // FServoDown
    QPointer<TServo> m_servoDownObj; // FServoDownObj
    QPointF m_servoDownPos;          // FServoDownPos
};
