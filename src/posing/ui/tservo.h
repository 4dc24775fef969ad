#pragma once

#include "posing/servomodel.h"

#include <QColor>
#include <QEvent>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QMouseEvent;
class QSlider;
class QSpinBox;
class QToolButton;
class ServoBackdrop;

// The on-screen control of one channel of the servo model: the pulse width (slider and pulse box) and the
// relative value (pulse width minus the channel's reference), shown as angles in angle mode (their boxes are
// built on entering it). What the user does here is written into the model as the user's change, which
// raises ServoChange(control) once; the widget shows whatever moves the channel. It knows nothing of the
// board. The properties read and write the channel.
class TServo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ServoCaption READ ServoCaption WRITE setServoCaption)
    Q_PROPERTY(int ServoDQ READ ServoDQ WRITE setServoDQ)
    Q_PROPERTY(bool ServoShowJD READ ServoShowJD WRITE setServoShowJD)
    Q_PROPERTY(int ServoCK READ ServoCK WRITE setServoCK)
    Q_PROPERTY(int ServoXD READ ServoXD WRITE setServoXD)
    Q_PROPERTY(int ServoBarMin READ ServoBarMin WRITE setServoBarMin)
    Q_PROPERTY(int ServoBarMax READ ServoBarMax WRITE setServoBarMax)
    Q_PROPERTY(QColor ServoColor READ ServoColor WRITE setServoColor)
    Q_PROPERTY(QString Key READ Key WRITE setKey)

public:
    static constexpr int FixedWidth = 90;
    static constexpr int FixedHeight = 67;
    static constexpr QRgb DefaultColor = 0xFF6495ED; // CornflowerBlue
    // The slider: arrow keys move 1 us, Page Up / Page Down 10, a wheel notch WheelStep; Shift-drag moves at
    // 1 / FineDivisor of the plain drag's rate.
    static constexpr int WheelStep = 10;
    static constexpr int FineDivisor = 10;

    TServo(ServoModel &model, int channel, QWidget *parent = nullptr);

    ServoModel &model() const { return m_model; }
    int channel() const { return m_channel; }

    // The channel's usual caption ("S3"); the caption label shows the robot profile's name instead when the
    // channel has one (elided to the label, the whole name in its tip).
    QString ServoCaption() const;
    void setServoCaption(const QString &caption);
    int ServoDQ() const;
    void setServoDQ(int value);
    bool ServoShowJD() const;
    void setServoShowJD(bool show);
    int ServoCK() const;
    void setServoCK(int value);
    int ServoXD() const;
    void setServoXD(int value);
    int ServoBarMin() const;
    void setServoBarMin(int value);
    int ServoBarMax() const;
    void setServoBarMax(int value);
    QColor ServoColor() const;
    void setServoColor(const QColor &color);
    QString Key() const;
    void setKey(const QString &key);
    QSpinBox *Editbarnum() const { return FEditbarnum; }

    // Shows the channel's position, colour and slider range (done on every layout change of the channel).
    void showLayout();

    // The pulse width shown is not what the robot was last sent: a dot in the corner (FLabelUnsent), the
    // pulse in italics, and a tip saying so.
    void setUnsent(bool unsent);
    bool unsent() const { return m_unsent; }

    // The take toggle FArmTake: an armed channel is recorded by the next take. The widget shows the state; the
    // owner of the take keeps it (armToggled).
    void setArmed(bool armed);
    bool armed() const;
    // Off while a take runs: its channels stay as they are.
    void setArmEnabled(bool enabled);
    QToolButton *armButton() const { return FArmTake; }

    // The widget's place with its nominal size, whatever its actual size.
    QRect GetBoundsRect() const;
    // Moves the widget to the rectangle's top left; the size stays 90 x 67.
    void SetBoundsRect(const QRect &rect);

    // Conversions between microseconds and degrees: 2000 us span 180 degrees, 1500 us is 0 degrees.
    static double angleOfPulse(double pulse) { return (pulse - 500.0) * 180.0 / 2000.0 - 90.0; }
    static double pulseOfAngle(double angle) { return (angle + 90.0) * 2000.0 / 180.0 + 500.0; }
    static double angleOfRelative(double relative) { return relative * 0.09; }
    static double relativeOfAngle(double angle) { return angle * 2000.0 / 180.0; }
    // Nearest integer, halves to the even neighbour.
    static int roundHalfEven(double value);

Q_SIGNALS:
    // The user moved the channel through this widget (or a property was written); sender is the slider or the
    // relative box.
    void ServoChange(QObject *sender);
    // The user pressed the take toggle.
    void armToggled(int channel, bool armed);
    // The widget's own mouse events (presses on its background; the boxes, the slider and the caption keep
    // theirs), positions in the widget's coordinates. Left free for the owner.
    void servoMousePressed(QMouseEvent *event);
    void servoMouseMoved(QMouseEvent *event);
    void servoMouseReleased(QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private Q_SLOTS:
    void TrackBarTracking(int value);
    void EditbarnumChange(int value);
    void EditbarnumJDChange(double value);
    void EditnumXDChange(int value);
    void EditnumXDJDChange(double value);

private:
    // The user's edits: written into the model with source as the control that raises ServoChange.
    void userPulse(int pulse, QObject *source);
    void userRelative(int relative, QObject *source);
    void channelChanged(int channel, ServoModel::Origin origin);
    // The one place the channel's values reach the controls, without their signals.
    void showValues();
    void buildAngleBoxes();
    void nameControls();
    void showCaption();
    void showUnsent();

    ServoModel &m_model;
    const int m_channel;
    QObject *m_editing = nullptr; // the control of the user's edit being written, else nullptr
    // The slider's fine drag (Shift) and the wheel's unspent turn.
    bool fineDrag(QMouseEvent *event, QEvent::Type type);
    bool m_fine = false;
    double m_fineFromX = 0;
    int m_fineFromPulse = 0;
    int m_wheelEighths = 0;
    QString m_caption;
    ServoBackdrop *FRectPanel;
    QLabel *FLabelservoname;
    QLabel *FLabelKey;
    QSpinBox *FEditbarnum;
    QDoubleSpinBox *FEditbarnum_JD = nullptr; // angle mode only
    QSpinBox *FEditnumXD;
    QDoubleSpinBox *FEditnumXD_JD = nullptr; // angle mode only
    QSlider *FTrackBar;
    QLabel *FLabelUnsent = nullptr; // built when first needed
    QToolButton *FArmTake;
    void showArmTip();
    bool m_unsent = false;
};
