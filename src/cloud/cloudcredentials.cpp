/*
 * Finds object-store keys, first in the environment and otherwise in an INI credentials file, and
 * says why when none are usable. Either environment key being set decides the source, so the file
 * is then never read, even for an incomplete pair. DefaultCloudCredentialsFile picks the file,
 * which OSS_CREDENTIALS_FILE overrides.
 */
#include "cloud/cloudcredentials.h"

#include "shell/apppaths.h"
#include "shell/profilefile.h"

#include <QDir>
#include <QFileInfo>

CloudCredentialsLookup LoadCloudCredentials(const QProcessEnvironment &env, const QString &file) {
    CloudCredentialsLookup out;
    const QString id = env.value(QStringLiteral("OSS_ACCESS_KEY_ID"));
    const QString secret = env.value(QStringLiteral("OSS_ACCESS_KEY_SECRET"));
    // Example: only OSS_ACCESS_KEY_ID set gives found false with the both-must-be-set error.
    if (!id.isEmpty() || !secret.isEmpty()) {
        out.credentials = {id, secret, env.value(QStringLiteral("OSS_SESSION_TOKEN"))};
        out.found = out.credentials.isComplete();
        if (!out.found)
            out.error = QStringLiteral("OSS_ACCESS_KEY_ID and OSS_ACCESS_KEY_SECRET must both be set");
        return out;
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        out.error = QStringLiteral("no cloud credentials: set OSS_ACCESS_KEY_ID and OSS_ACCESS_KEY_SECRET or "
                                   "create %1 (mode 0600)")
                        .arg(QDir::toNativeSeparators(file));
        return out;
    }
#ifndef Q_OS_WIN
    // Any group or other read or write bit refuses the file before it is read: mode 0600 passes,
    // 0640 is refused.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (info.permissions() & others) {
        out.error =
            QStringLiteral("refusing %1: others can read it (chmod 600 it)").arg(QDir::toNativeSeparators(file));
        return out;
    }
#endif
    const ProfileFile ini(file);
    const QString section = QStringLiteral("Credentials");
    // Values are trimmed so stray spaces in the file do not become part of a key.
    out.credentials = {ini.readString(section, QStringLiteral("accessKeyID")).trimmed(),
                       ini.readString(section, QStringLiteral("accessKeySecret")).trimmed(),
                       ini.readString(section, QStringLiteral("stsToken")).trimmed()};
    out.found = out.credentials.isComplete();
    if (!out.found)
        out.error = QStringLiteral("%1 lacks accessKeyID or accessKeySecret in [Credentials]")
                        .arg(QDir::toNativeSeparators(file));
    return out;
}

QString DefaultCloudCredentialsFile(const QProcessEnvironment &env) {
    const QString path = env.value(QStringLiteral("OSS_CREDENTIALS_FILE"));
    if (!path.isEmpty())
        return path;
    // Without the override, the file sits in the application's config folder.
    return QDir(AppPaths::configDir()).filePath(QStringLiteral("oss-credentials.ini"));
}
