#pragma once

#include "posing/servomodel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// What the robot holds, as far as this program knows: per channel the last pulse width that went to the board
// in a move line, as the wire carried it (after the robot profile). A channel whose width the model would send
// now differs from that, or was never sent on this link, is unsent: the screen shows a pose the robot does not
// have. The session feeds every text it puts on the wire in; a new or closed link, "#STOP" (the servos stop
// wherever they are), a group run and a group the board reports finished make every channel unknown. Rows
// between "#Down" and "#Stop" are stored by the board, not run, and change nothing here.
class SentPose : public QObject {
    Q_OBJECT
public:
    explicit SentPose(const ServoModel &servos, QObject *parent = nullptr);

    // Text that went to the board, one or more lines, exactly as written.
    void wireSent(const QString &text);
    // Nothing the board holds is known any more.
    void forgetAll();

    // The width the board was last sent for channel; nothing when unknown.
    std::optional<int> sentWidth(int channel) const;
    // The width a move of the channel's pulse width would carry on the wire now.
    int wireWidth(int channel) const;
    // The channel's shown pulse width is not what the robot was last sent (or nothing is known).
    bool isUnsent(int channel) const;
    // Unsent channels in channel order; only the visible ones when visibleOnly.
    QList<int> unsentChannels(bool visibleOnly = false) const;
    // Between "#Down" and "#Stop": the lines go into the board's store.
    bool storing() const { return m_storing; }

Q_SIGNALS:
    // The channel became unsent or sent.
    void unsentChanged(int channel, bool unsent);

private:
    void line(const QString &line);
    void recheck(int channel);
    void recheckAll();

    const ServoModel &m_servos;
    std::array<int, ServoModel::Count + 1> m_sent{};  // 0: unknown
    std::array<bool, ServoModel::Count + 1> m_unsent; // as last announced
    bool m_storing = false;
};
