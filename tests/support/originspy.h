#pragma once

#include "posing/servomodel.h"

#include <QList>
#include <QObject>

// The origins of a servo model's pose changes, in order: code that poses the channels must not do it as the
// user, or the delayed senders would put each channel on the wire.
struct OriginSpy {
    explicit OriginSpy(ServoModel &model) {
        QObject::connect(&model, &ServoModel::channelChanged, &guard,
                         [this](int, ServoModel::Origin origin) { origins.append(origin); });
    }
    bool anyUser() const { return origins.contains(ServoModel::User); }
    QObject guard;
    QList<ServoModel::Origin> origins;
};
