#pragma once

#include "posing/profileproblem.h"
#include "seams/pulserange.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// What the software knows of the robot on the board, per channel 1..32: a joint name, soft pulse limits, whether
// the servo is mounted reversed, and its mirror partner on the other side of the body with the sign a relative
// value takes when it crosses over, and the fastest it may be asked to travel. Kept as an INI file (*.zrobot), one
// section [S1]..[S32] per channel with the keys Name, Min, Max, Reverse (0/1), Mirror (partner channel, 0 = none),
// MirrorSign (1 or -1) and MaxSpeed (µs per second, 0 = no limit); missing keys take the defaults, unusable ones
// too and are named. A plain value: the servo model holds the one in use.
class RobotProfile {
public:
    static constexpr int Count = 32;
    // The largest MaxSpeed a file may hold: the whole pulse range in 20 ms.
    static constexpr int MaxSpeedCeiling = 100000;

    struct Channel {
        QString name;
        int minimum = PulseRange::Min;
        int maximum = PulseRange::Max;
        bool reverse = false;
        int mirror = 0;      // partner channel, 0: none
        int mirrorSign = -1; // the partner takes the relative value times this
        int maxSpeed = 0;    // µs per second a move may ask of the servo; 0: no limit
        bool operator==(const Channel &o) const {
            return name == o.name && minimum == o.minimum && maximum == o.maximum && reverse == o.reverse &&
                   mirror == o.mirror && mirrorSign == o.mirrorSign && maxSpeed == o.maxSpeed;
        }
    };

    enum class Preset { Hexapod, Humanoid17, Arm };

    RobotProfile() = default;

    static bool valid(int channel) { return channel >= 1 && channel <= Count; }
    const Channel &channel(int n) const; // a default channel for numbers outside 1..32
    // Stores the channel with its values made usable: limits inside 500..2500 with min <= max, a sign of 1 or
    // -1, a partner that is another valid channel (else 0), a MaxSpeed inside 0..MaxSpeedCeiling. Partners are kept
    // both ways round by the caller.
    void setChannel(int n, Channel c);
    bool isDefault() const;
    bool operator==(const RobotProfile &o) const { return m_ch == o.m_ch; }

    // The channel's name, or "S<n>" when it has none.
    QString label(int n) const;
    // The pairs (left, right) of mirror partners, each once. The left one of a pair is the channel whose name
    // begins with "L" or "左" when its partner's does not; otherwise the lower channel number.
    QList<QPair<int, int>> mirrorPairs() const;

    // The INI text and its reading. The text may be UTF-8 (with or without a byte order mark), UTF-16 with one,
    // or GB18030. parse() takes what it can and appends to *problems what it did not take as written: a value
    // that is no number keeps its default, limits are held inside the servo range and put in order, a repeated
    // section adds its keys to the earlier one's (a later value wins), unknown keys and sections are skipped.
    // Bytes that are no text, or a text without a channel section, read as the default profile with an
    // unusable problem.
    QByteArray toIni() const;
    static RobotProfile parse(const QByteArray &data, QList<ProfileProblem> *problems = nullptr);
    // Reads a file; false, *out untouched, when it cannot be used (an unusable problem says why). Writes one
    // atomically, UTF-8; on failure *error says why.
    static bool load(const QString &path, RobotProfile *out, QList<ProfileProblem> *problems = nullptr);
    bool save(const QString &path, QString *error) const;

    // The profile seen from the list, the inverse of what ProfileWire::apply does to a width: the range of list
    // widths on channel n whose line reaches the robot inside the limits (the limits themselves, turned around
    // the reference on a reversed channel; within 500..2500) ...
    QPair<int, int> listRange(int n, int reference) const;
    // ... the list width that sends received (turned back on a reversed channel, within 500..2500) ...
    int listValue(int n, int received, int reference) const;
    // ... and whether received sits on a limit narrower than the servo range, where the width asked before the
    // limit cannot be known.
    bool atLimit(int n, int received) const;

    static RobotProfile preset(Preset preset);

private:
    std::array<Channel, Count> m_ch{};
};
