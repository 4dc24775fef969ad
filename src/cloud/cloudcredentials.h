#pragma once

#include <QProcessEnvironment>
#include <QString>

// The account keys of the cloud store. They are settings of the installation, never built in, never shown,
// never written to config.ini or a log.
struct CloudCredentials {
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken; // optional short-lived token, sent as x-oss-security-token

    bool isComplete() const { return !accessKeyId.isEmpty() && !accessKeySecret.isEmpty(); }
};

struct CloudCredentialsLookup {
    bool found = false;
    CloudCredentials credentials;
    QString error; // why none were found, for the user (never holds a secret)
};

// Reads the keys from OSS_ACCESS_KEY_ID / OSS_ACCESS_KEY_SECRET / OSS_SESSION_TOKEN, or else from file, an INI
// file with a [Credentials] section (accessKeyID, accessKeySecret, stsToken) that only its owner may read.
// A file that others can read is refused.
CloudCredentialsLookup LoadCloudCredentials(const QProcessEnvironment &env, const QString &file);

// OSS_CREDENTIALS_FILE when set, else "oss-credentials.ini" in the configuration folder.
QString DefaultCloudCredentialsFile(const QProcessEnvironment &env);
