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

int GamepadNudge::apply(ServoModel &servos, const QString &report) const {
    if (report.size() < 2 || !report.endsWith(QLatin1Char('D')))
        return 0;
    const auto it = m_map.constFind(report.chopped(1));
    if (it == m_map.constEnd())
        return 0;
    servos.setPulse(it->channel, servos.pulse(it->channel) + it->stepUs, ServoModel::User);
    return it->channel;
}
