#include "update/updatesettings.h"

#include "shell/apppaths.h"
#include "shell/profilefile.h"

namespace UpdateSettings {

QString defaultDescriptionUrl() {
    return QStringLiteral("https://update.zeltrix.com/Update.ini");
}

QString descriptionUrl(const ProfileFile &config) {
    const QString value = config.readString(AppPaths::settingsSection(), QStringLiteral("UpdateUrl")).trimmed();
    return value.isEmpty() ? defaultDescriptionUrl() : value;
}

QUrl fetchableUrl(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

bool automaticCheckDisabled() {
    const QByteArray v = qgetenv("ZELTRIX_NO_AUTO_UPDATE");
    return !v.isEmpty() && v != "0";
}

} // namespace UpdateSettings
