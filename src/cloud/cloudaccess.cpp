#include "cloud/cloudaccess.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/profilefile.h"

#include <QFileInfo>
#include <QNetworkProxy>
#include <QUrl>

CloudAccess CloudAccess::load(const QString &configIni, const QProcessEnvironment &env) {
    CloudAccess a;
    a.settings = CloudSettings::load(configIni);
    if (QFileInfo::exists(configIni)) {
        const ProfileFile file(configIni);
        const QString section = QStringLiteral("Config");
        a.pathStyle = file.readString(section, QStringLiteral("OssPathStyle")).trimmed() == QLatin1String("1");
        a.proxy = file.readString(section, QStringLiteral("OssProxy")).trimmed();
    }
    const CloudCredentialsLookup keys = LoadCloudCredentials(env, DefaultCloudCredentialsFile(env));
    if (keys.found)
        a.credentials = keys.credentials;
    else
        a.error = keys.error;
    return a;
}

std::unique_ptr<TAliOssFileSystem> OpenCloudFileSystem(const CloudAccess &access) {
    if (!access.ready())
        return nullptr;
    try {
        auto fs = std::make_unique<TAliOssFileSystem>(
            access.credentials.accessKeyId, access.credentials.accessKeySecret, access.settings.endpoint, false);
        fs->oss().SetSecurityToken(access.credentials.securityToken);
        fs->oss().SetEnableDomainStyle(!access.pathStyle);
        QNetworkProxy proxy(QNetworkProxy::NoProxy);
        const QUrl url = QUrl::fromUserInput(access.proxy);
        if (!access.proxy.isEmpty() && url.isValid() && !url.host().isEmpty() && url.port() > 0)
            proxy = QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port()));
        fs->oss().SetProxy(proxy);
        fs->ChangeVolumn(access.settings.bucket);
        return fs;
    } catch (const EAliOssException &) {
        return nullptr;
    }
}
