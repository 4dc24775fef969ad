/*
 * Keeps, per channel, the last width put on the wire and whether the model's current wire width
 * differs from it. wireSent() splits written text into lines. line() follows the "#Down"/"#Stop"
 * store bracket, forgets everything on the stop command or a group run, and records each valid
 * channel of a move line. recheck() compares the model with that record and emits unsentChanged
 * only when the answer flips. The model's signals start a recheck as well.
 */
#include "posing/sentpose.h"

#include "posing/cmdrows.h"
#include "posing/profilewire.h"

namespace {
// "#" group "GC" times: the board runs a stored group; the servos end wherever its rows leave them.
bool isGroupRun(const QString &line) {
    if (!line.startsWith(QLatin1Char('#')))
        return false;
    int i = 1;
    while (i < line.size() && line.at(i).isDigit())
        ++i;
    // At least one digit is needed: "#12GC" is a group run, "#GC" is not.
    return i > 1 && line.mid(i, 2) == QLatin1String("GC");
}
} // namespace

SentPose::SentPose(const ServoModel &servos, QObject *parent) : QObject(parent), m_servos(servos) {
    // Every channel starts as announced unsent, which matches an all-zero m_sent, so no signal is
    // raised until a width is recorded.
    m_unsent.fill(true);
    connect(&servos, &ServoModel::channelChanged, this, [this](int channel, ServoModel::Origin) { recheck(channel); });
    // Limits and the profile's reversal change what a width becomes on the wire.
    connect(&servos, &ServoModel::layoutChanged, this, &SentPose::recheck);
    connect(&servos, &ServoModel::profileChanged, this, &SentPose::recheckAll);
}

void SentPose::wireSent(const QString &text) {
    for (QString l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        line(l.trimmed());
    }
}

void SentPose::line(const QString &l) {
    if (l == QLatin1String("#Down")) {
        m_storing = true;
        return;
    }
    if (l == QLatin1String("#Stop")) {
        m_storing = false;
        return;
    }
    // The store bracket is tested first, so a stop command or group run inside it does not forget
    // anything either.
    if (m_storing)
        return;
    if (l == CmdRows::stopCommand() || isGroupRun(l)) {
        forgetAll();
        return;
    }
    if (!ProfileWire::isMoveLine(l))
        return;
    const std::optional<CmdRows::RowPose> pose = CmdRows::readRowPose(l);
    if (!pose)
        return;
    for (const auto &[channel, width] : pose->pulses) {
        if (!ServoModel::valid(channel))
            continue;
        // The recorded width is what the wire carried, already turned by the profile, so
        // isUnsent() compares it with wireWidth() and not with the model's pulse.
        m_sent[channel] = width;
        recheck(channel);
    }
}

void SentPose::forgetAll() {
    m_sent.fill(0);
    // Forgetting also leaves store mode, so lines after it are read as run lines again.
    m_storing = false;
    recheckAll();
}

std::optional<int> SentPose::sentWidth(int channel) const {
    if (!ServoModel::valid(channel) || m_sent[channel] == 0)
        return std::nullopt;
    return m_sent[channel];
}

int SentPose::wireWidth(int channel) const {
    return m_servos.wireWidth(channel, m_servos.pulse(channel));
}

bool SentPose::isUnsent(int channel) const {
    if (!ServoModel::valid(channel))
        return false;
    // 0 marks an unknown channel, which always counts as unsent.
    return m_sent[channel] == 0 || m_sent[channel] != wireWidth(channel);
}

QList<int> SentPose::unsentChannels(bool visibleOnly) const {
    QList<int> out;
    for (int ch = 1; ch <= ServoModel::Count; ++ch)
        if (isUnsent(ch) && (!visibleOnly || m_servos.isVisible(ch)))
            out << ch;
    return out;
}

void SentPose::recheck(int channel) {
    if (!ServoModel::valid(channel))
        return;
    const bool unsent = isUnsent(channel);
    // m_unsent holds what listeners last heard, so a recheck that finds the same answer stays
    // silent.
    if (unsent == m_unsent[channel])
        return;
    m_unsent[channel] = unsent;
    Q_EMIT unsentChanged(channel, unsent);
}

void SentPose::recheckAll() {
    for (int ch = 1; ch <= ServoModel::Count; ++ch)
        recheck(ch);
}
