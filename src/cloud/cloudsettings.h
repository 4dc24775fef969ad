#pragma once

#include <QString>

// Where the cloud store is: settings of the installation, kept in config.ini ([Config] OssEndpoint, OssBucket).
// The account keys are not among them (see cloudcredentials.h).
struct CloudSettings {
    QString endpoint; // with scheme; HTTPS when none is given
    QString bucket;

    CloudSettings();
    static CloudSettings load(const QString &configIni);
    static QString defaultEndpoint();
    static QString defaultBucket();
};
