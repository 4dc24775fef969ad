#pragma once

#include <QColor>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QMouseEvent;
class QSlider;
class QSpinBox;
class ServoBackdrop;

// The on-screen control of one servo channel: the current pulse width (slider and pulse box), the hidden
// reference pulse width and the relative value (pulse width minus reference), optionally shown as angles.
// Every change of the pulse width or of the relative value raises ServoChange, possibly more than once
// per user action; listeners must tolerate repeats. The widget knows nothing of the board.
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

    explicit TServo(QWidget *parent = nullptr);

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
    // Raised on every change of the pulse width or the relative value; sender is the slider or the relative box.
    void ServoChange(QObject *sender);
    // The widget's own mouse events (presses on its background; the boxes, the slider and the caption keep
    // theirs), positions in the widget's coordinates. Left free for the owner.
    void servoMousePressed(QMouseEvent *event);
    void servoMouseMoved(QMouseEvent *event);
    void servoMouseReleased(QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void EditnumCKChange(int value);

private:
    // The one place a value reaches the controls: pulse (bounded by the slider) in the slider, the pulse box
    // and its angle, pulse - reference in the relative box and its angle, all without their signals; then one
    // ServoChange(source) when the pulse or the relative value moved, or always when force is set (the
    // user moved source itself).
    void showPulse(int pulse, QObject *source, bool force);

    ServoBackdrop *FRectPanel;
    QLabel *FLabelservoname;
    QLabel *FLabelKey;
    QSpinBox *FEditbarnum;
    QDoubleSpinBox *FEditbarnum_JD;
    QSpinBox *FEditnumXD;
    QDoubleSpinBox *FEditnumXD_JD;
    QSpinBox *FEditnumCK;
    QSlider *FTrackBar;
};
