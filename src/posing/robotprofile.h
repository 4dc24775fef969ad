#pragma once

#include "seams/pulserange.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// What the software knows of the robot on the board, per channel 1..32: a joint name, soft pulse limits, whether
// the servo is mounted reversed, and its mirror partner on the other side of the body with the sign a relative
// value takes when it crosses over, and the fastest it may be asked to travel. Kept as an INI file (*.zrobot), one
// section [S1]..[S32] per channel with the keys Name, Min, Max, Reverse (0/1), Mirror (partner channel, 0 = none),
// MirrorSign (1 or -1) and MaxSpeed (µs per second, 0 = no limit); missing or unusable keys take the defaults. A plain value: the servo model holds the one in use.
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
    // -1, a partner that is another valid channel (else 0), a MaxSpeed inside 0..MaxSpeedCeiling. Partners are kept both ways round by the caller.
    void setChannel(int n, Channel c);
    bool isDefault() const;
    bool operator==(const RobotProfile &o) const { return m_ch == o.m_ch; }

    // The channel's name, or "S<n>" when it has none.
    QString label(int n) const;
    // The pairs (left, right) of mirror partners, each once. The left one of a pair is the channel whose name
    // begins with "L" or "左" when its partner's does not; otherwise the lower channel number.
    QList<QPair<int, int>> mirrorPairs() const;

    // The INI text and its reading. parse() takes what it can: a malformed value keeps the default and is
    // named in *problems (one line each); a file that is not a profile at all reads as the default profile.
    QByteArray toIni() const;
    static RobotProfile parse(const QByteArray &data, QStringList *problems = nullptr);
    // Reads / writes a file (written atomically, UTF-8). On failure *error says why and nothing changes.
    static bool load(const QString &path, RobotProfile *out, QString *error, QStringList *problems = nullptr);
    bool save(const QString &path, QString *error) const;

    static RobotProfile preset(Preset preset);

private:
    std::array<Channel, Count> m_ch{};
};
