#pragma once

#include "posing/profileproblem.h"

#include <QList>
#include <QString>

class AppSettings;
class RobotProfile;
class ServoModel;

// The robot profile in use outlives the run. What is put on the servo model is recorded in config.ini
// (RobotProfile) as the file that holds it: the user's own file when it holds exactly that profile, else a copy
// the keeper writes into the settings folder (AppSettings::keptProfilePath). The next start, the window's or
// zeltrix-cli's, applies the same limits and reversals; nothing is asked at exit because nothing is dropped.
class ProfileKeeper {
public:
    ProfileKeeper(ServoModel &servos, AppSettings &settings) : m_servos(servos), m_settings(settings) {}

    // Start-up: the recorded file onto the model. False when it cannot be used: the model keeps the default
    // profile and the record stays (the file may come back). What was found is appended to *problems.
    bool restore(QList<ProfileProblem> *problems);
    // Puts profile on the model and records it: file when it is not empty (the caller knows it holds the
    // profile), else the kept copy, written first; the default profile with no file records none. False with
    // *error ("path: reason") when the copy or config.ini could not be written; the profile is in use all the same.
    bool use(const RobotProfile &profile, const QString &file, QString *error);
    // Whether path is the kept copy rather than a file of the user's.
    bool isKeptCopy(const QString &path) const;

private:
    ServoModel &m_servos;
    AppSettings &m_settings;
};
