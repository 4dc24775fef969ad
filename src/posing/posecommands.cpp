/*
 * Builds the servo panel's pose command strings from a ServoModel; the refer-state functions also
 * write references and pulses into the model.
 */
#include "posing/posecommands.h"

#include "posing/cmdrows.h"
#include "posing/servomodel.h"

#include <cmath>

namespace PoseCommands {

QString singleChannelMove(const ServoModel &channels, int channel) {
    // Uses the channel's current pulse with a fixed 100 ms time.
    return QStringLiteral("#%1P%2T100").arg(channel).arg(channels.pulse(channel));
}

void applyMasterSlider(ServoModel &channels, double sliderValue) {
    // Example: 1499.9 becomes 1499.
    channels.setAllPulses(static_cast<int>(std::trunc(sliderValue)), ServoModel::User);
}

QString allVisibleMove(const ServoModel &channels, const QString &timeText) {
    return CmdRows::visibleMoveRow(channels, timeText);
}

QString setReferState(ServoModel &channels) {
    QString text;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        if (!channels.isVisible(n))
            continue;
        const int pulse = channels.pulse(n);
        text += QStringLiteral("#%1P%2").arg(n).arg(pulse);
        // The reference is set first, so the relative value of 0 is measured against the new
        // reference.
        channels.setReference(n, pulse);
        channels.setRelative(n, 0, ServoModel::File); // zeroing the relative value sends nothing
    }
    return text;
}

QString returnToReferState(ServoModel &channels) {
    QString text;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        if (!channels.isVisible(n))
            continue;
        const int reference = channels.reference(n);
        text += QStringLiteral("#%1P%2").arg(n).arg(reference);
        channels.setPulse(n, reference, ServoModel::File);
    }
    // T2000 is appended even when no channel is visible, giving just "T2000".
    return text + QStringLiteral("T2000");
}

} // namespace PoseCommands
