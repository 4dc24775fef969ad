#pragma once

#include "posing/profilewire.h"
#include "posing/robotprofile.h"
#include "seams/pulserange.h"

#include <QObject>
#include <QPoint>

#include <array>

// The pose of the 32 servo channels, without widgets: pulse width, reference, relative value, visibility,
// position on the panel, colour and the pulse limits of each channel. The board session owns it; the servo
// widgets show it and write the user's changes into it, the CLI poses it directly. Every change is announced
// with its origin, so that only the user's own changes go to the board through the delayed senders; a played
// row, an opened file or the board's answer move it without a line being sent for each channel. A write that
// names no origin is the user's.
// Channels are numbered 1..32; other numbers read as 0 / hidden and ignore writes.
class ServoModel : public QObject {
    Q_OBJECT
public:
    enum Origin {
        User,     // a servo widget, the master slider: goes to the board
        Playback, // a played or clicked row, whose line goes out by itself
        File,     // a layout string, an action file, the reference pose
        Board,    // what the board reported
    };
    Q_ENUM(Origin)

    static constexpr int Count = 32;
    static constexpr int PulseMin = PulseRange::Min;
    static constexpr int PulseMax = PulseRange::Max;
    static constexpr int PulseCentre = PulseRange::Centre;
    static constexpr int RelativeLimit = PulseMax - PulseMin;

    explicit ServoModel(QObject *parent = nullptr);

    static bool valid(int channel) { return channel >= 1 && channel <= Count; }
    // Bounds a pulse width (or a reference) to 500..2500.
    static int clamp(int value) { return value < PulseMin ? PulseMin : (value > PulseMax ? PulseMax : value); }

    int pulse(int channel) const; // ServoDQ
    // Bounded by the channel's limits; relative := pulse - reference.
    void setPulse(int channel, int value, Origin origin = User);
    int reference(int channel) const; // ServoCK
    // Bounded to 500..2500; the relative value keeps its value until the pulse width changes. A reversed
    // channel's limits follow it (see setProfile).
    void setReference(int channel, int value);
    int relative(int channel) const; // ServoXD
    // pulse := reference + value bounded by the limits, relative recomputed from it.
    void setRelative(int channel, int value, Origin origin = User);
    bool isVisible(int channel) const;
    void setVisible(int channel, bool visible);
    QPoint position(int channel) const;
    void setPosition(int channel, QPoint pos);
    // ARGB; the widgets' card colour (by group of eight unless set).
    quint32 color(int channel) const;
    void setColor(int channel, quint32 argb);
    // The pulse limits of the slider, within 500..2500; the pulse width is brought inside them.
    int minimum(int channel) const;
    int maximum(int channel) const;
    void setLimits(int channel, int minimum, int maximum, Origin origin = User);

    // The master slider: every channel, hidden ones included, takes the value (truncated) as its pulse width.
    void setAllPulses(int value, Origin origin = User);
    // The master slider as an offset: every visible channel moves by delta from the pose it had (base).
    void offsetVisible(const std::array<int, Count> &base, int delta, Origin origin = User);
    std::array<int, Count> pulses() const;

    // The robot profile in use: its names become the channels' names, and its limits the channels' limits as
    // seen from the list (RobotProfile::listRange): the limits bound what the robot receives, so on a reversed
    // channel the slider's range is the limits turned around the reference. The pose is brought inside them.
    // Every move line leaves through toWire, which applies it.
    const RobotProfile &profile() const { return m_profile; }
    void setProfile(const RobotProfile &profile);
    QString label(int channel) const { return m_profile.label(channel); }
    // The line as it goes to the board under the profile (reversed channels turned, widths held inside the
    // limits); the clamps made are appended to *clamps.
    QString toWire(const QString &line, QList<ProfileWire::Clamp> *clamps = nullptr) const;
    // The width the robot receives when the channel is asked for width: toWire's rule for one channel.
    int wireWidth(int channel, int width) const;

    // The plain grid of the reset layout and the default colours.
    static QPoint gridPosition(int channel);
    static quint32 groupColor(int channel);

Q_SIGNALS:
    // The channel's pulse width or relative value moved (a write that changes neither raises nothing). A
    // reference alone moves neither: it is taken up by the next pulse change.
    void channelChanged(int channel, ServoModel::Origin origin);
    // Visibility, position, colour or limits of the channel changed: what its widget looks like, not the pose.
    void layoutChanged(int channel);
    // Another robot profile is in use (names, limits, reversal, partners).
    void profileChanged();

private:
    struct Channel {
        int pulse = PulseCentre;
        int reference = PulseCentre;
        int relative = 0;
        int minimum = PulseMin;
        int maximum = PulseMax;
        bool visible = true;
        QPoint pos;
        quint32 color = 0;
    };
    Channel *at(int channel);
    // The channel's limits from the profile and its reference.
    void applyProfileRange(int channel);
    const Channel *at(int channel) const;
    // Stores pulse and relative, announces a change if either moved.
    void store(int channel, Channel &c, int pulse, Origin origin);

    std::array<Channel, Count> m_ch;
    RobotProfile m_profile;
};
