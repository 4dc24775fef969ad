/*
 * Screens the description address and reads the switch that turns off the check at start.
 */
#include "update/updatesettings.h"

namespace UpdateSettings {

QUrl fetchableUrl(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A URL without a host, such as a relative path, is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

bool automaticCheckDisabled() {
    const QByteArray v = qgetenv("ZELTRIX_NO_AUTO_UPDATE");
    // Any non-empty value except "0" disables the check, for example "1" or "no".
    return !v.isEmpty() && v != "0";
}

} // namespace UpdateSettings
