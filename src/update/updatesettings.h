#pragma once

#include <QString>
#include <QUrl>

// Checks on where the update description comes from (the address is AppSettings::updateUrl()).
namespace UpdateSettings {

// Only http and https addresses are fetched; anything else (file:, ftp:, a relative path) would let a
// description read local files or reach other services. Answers an empty URL for those.
QUrl fetchableUrl(const QString &text);

// True when ZELTRIX_NO_AUTO_UPDATE is set to a non-empty value other than "0": no check at start (test runs,
// kiosk machines). The menu check stays available.
bool automaticCheckDisabled();

} // namespace UpdateSettings
