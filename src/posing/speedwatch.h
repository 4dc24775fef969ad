#pragma once

#include "posing/speedcheck.h"

#include <QObject>

class CommandListModel;
class ServoModel;

// The speed check of the command list against the robot profile in use, kept for everyone who shows it or
// asks before the list goes to the robot (the grid, the motion view, Play, Download, the CLI). It is worked
// out again when next asked for after the list, the profile or the easing step changed; changed() says so.
class SpeedWatch : public QObject {
    Q_OBJECT
public:
    SpeedWatch(const CommandListModel &model, const ServoModel &servos, QObject *parent = nullptr);

    const SpeedCheck &check() const;
    // The step eased rows are cut into, as playback and download cut them.
    void setEaseStep(int ms);
    // Grows with every change that may make check() differ.
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void changed();

private:
    void invalidate();

    const CommandListModel &m_model;
    const ServoModel &m_servos;
    int m_easeStep = Easings::DefaultStepMs;
    quint64 m_generation = 0;
    mutable SpeedCheck m_check;
    mutable bool m_stale = true;
};
