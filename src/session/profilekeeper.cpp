/*
 * Connects the recorded robot profile in the settings with the profile applied on the servo model,
 * at start-up and whenever another profile is used.
 */
#include "session/profilekeeper.h"

#include "posing/robotprofile.h"
#include "posing/servomodel.h"
#include "session/appsettings.h"

#include <QFileInfo>

bool ProfileKeeper::restore(QList<ProfileProblem> *problems) {
    const QString path = m_settings.robotProfile();
    if (path.isEmpty())
        return true;
    RobotProfile profile;
    if (!RobotProfile::load(path, &profile, problems))
        return false;
    m_servos.setProfile(profile);
    return true;
}

bool ProfileKeeper::use(const RobotProfile &profile, const QString &file, QString *error) {
    m_servos.setProfile(profile);
    QString record = file;
    // With no file given, the default profile records an empty path. Any other profile is first
    // saved to the kept-copy path, and a failed save returns before the settings change.
    if (record.isEmpty() && !profile.isDefault()) {
        record = m_settings.keptProfilePath();
        if (!profile.save(record, error))
            return false;
    }
    // The plain text comparison also catches two empty paths, so recording the default profile
    // again writes nothing.
    if (QFileInfo(record) == QFileInfo(m_settings.robotProfile()) || m_settings.robotProfile() == record)
        return true;
    if (!m_settings.setRobotProfile(record)) {
        if (error)
            *error = m_settings.errorString();
        return false;
    }
    return true;
}

bool ProfileKeeper::isKeptCopy(const QString &path) const {
    return !path.isEmpty() && QFileInfo(path) == QFileInfo(m_settings.keptProfilePath());
}
