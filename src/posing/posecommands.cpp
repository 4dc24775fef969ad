#include "posing/posecommands.h"

#include "posing/cmdrows.h"
#include "seams/servochannels.h"

#include <cmath>

namespace PoseCommands {

QString singleChannelMove(const ServoChannels &channels, int channel) {
    return QStringLiteral("#%1P%2T100").arg(channel).arg(channels.pulse(channel));
}

void applyMasterSlider(ServoChannels &channels, double sliderValue) {
    DonotsendGuard quiet(channels);
    const int pulse = static_cast<int>(std::trunc(sliderValue));
    for (int n = 1; n <= ServoChannels::Count; ++n)
        channels.setPulse(n, pulse);
}

QString allVisibleMove(const ServoChannels &channels, const QString &timeText) {
    return CmdRows::visibleMoveRow(channels, timeText);
}

QString setReferState(ServoChannels &channels) {
    QString text;
    DonotsendGuard quiet(channels); // zeroing the relative value must not send the unchanged pose
    for (int n = 1; n <= ServoChannels::Count; ++n) {
        if (!channels.isVisible(n))
            continue;
        const int pulse = channels.pulse(n);
        text += QStringLiteral("#%1P%2").arg(n).arg(pulse);
        channels.setReference(n, pulse);
        channels.setRelative(n, 0);
    }
    return text;
}

QString returnToReferState(ServoChannels &channels) {
    QString text;
    DonotsendGuard quiet(channels);
    for (int n = 1; n <= ServoChannels::Count; ++n) {
        if (!channels.isVisible(n))
            continue;
        const int reference = channels.reference(n);
        text += QStringLiteral("#%1P%2").arg(n).arg(reference);
        channels.setPulse(n, reference);
    }
    return text + QStringLiteral("T2000");
}

} // namespace PoseCommands
