#include "cloud/cloudsettings.h"

#include "shell/profilefile.h"

#include <QFileInfo>

CloudSettings::CloudSettings() : endpoint(defaultEndpoint()), bucket(defaultBucket()) {}

QString CloudSettings::defaultEndpoint() {
    return QStringLiteral("https://oss-cn-hangzhou.aliyuncs.com");
}
QString CloudSettings::defaultBucket() {
    return QStringLiteral("zeltrix");
}

CloudSettings CloudSettings::load(const QString &configIni) {
    CloudSettings s;
    if (!QFileInfo::exists(configIni))
        return s;
    const ProfileFile file(configIni);
    const QString section = QStringLiteral("Config");
    const QString endpoint = file.readString(section, QStringLiteral("OssEndpoint")).trimmed();
    const QString bucket = file.readString(section, QStringLiteral("OssBucket")).trimmed();
    if (!endpoint.isEmpty())
        s.endpoint = endpoint;
    if (!bucket.isEmpty())
        s.bucket = bucket;
    return s;
}
