/*
 * Turns the board's gamepad key reports into single pulse-width steps on servo channels. parse
 * reads the key:channel:step map text, and apply handles one report at a time. apply keeps the set
 * of held keys, so that repeated down reports of one press move the channel only once. It also
 * keeps the last step time per channel, which enforces the channel's MaxSpeed.
 */
#include "posing/gamepadnudge.h"

#include "posing/servomodel.h"

#include <QStringList>

QHash<QString, GamepadNudge::Nudge> GamepadNudge::parse(const QString &text, int *skipped) {
    QHash<QString, Nudge> map;
    int bad = 0;
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        bool channelOk = false, stepOk = false;
        const int channel = parts.value(1).trimmed().toInt(&channelOk);
        const int step = parts.value(2).trimmed().toInt(&stepOk);
        const QString key = parts.value(0).trimmed();
        // Every field is read before the check. An entry with too few or too many parts, an empty
        // key, a non-numeric or invalid channel, a zero step, or a step beyond RelativeLimit
        // counts as skipped. A later entry with the same key replaces an earlier one.
        if (parts.size() != 3 || key.isEmpty() || !channelOk || !stepOk || !ServoModel::valid(channel) || step == 0 ||
            qAbs(step) > ServoModel::RelativeLimit) {
            ++bad;
            continue;
        }
        map.insert(key, Nudge{channel, step});
    }
    if (skipped)
        *skipped = bad;
    return map;
}

int GamepadNudge::apply(ServoModel &servos, const QString &report, qint64 nowMs) {
    if (report.size() < 2)
        return 0;
    // The last character is the state, so "L_UD" gives the key "L_U".
    const QString key = report.chopped(1);
    if (report.endsWith(QLatin1Char('U'))) {
        m_held.remove(key);
        return 0;
    }
    if (!report.endsWith(QLatin1Char('D')))
        return 0;
    const auto it = m_map.constFind(key);
    if (it == m_map.constEnd())
        return 0;
    if (m_held.contains(key))
        return 0; // the same press reported again
    m_held.insert(key);
    const int maxSpeed = servos.profile().channel(it->channel).maxSpeed;
    const auto last = m_lastStepMs.constFind(it->channel);
    if (maxSpeed > 0 && last != m_lastStepMs.constEnd() &&
        (nowMs - *last) * qint64(maxSpeed) < qint64(qAbs(it->stepUs)) * 1000)
        return 0; // sooner than the channel may travel one step
    // Only a step that actually goes records its time, so dropped presses do not push the next
    // allowed step further out.
    m_lastStepMs.insert(it->channel, nowMs);
    servos.setPulse(it->channel, servos.pulse(it->channel) + it->stepUs, ServoModel::User);
    return it->channel;
}
