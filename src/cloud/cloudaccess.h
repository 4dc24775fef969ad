#pragma once

#include "cloud/cloudcredentials.h"
#include "cloud/cloudsettings.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

class TAliOssFileSystem;

// Everything a background cloud task needs to open its own client: the account keys and where the store is.
// A plain value, copied into each task; it is never logged or shown (it holds the secret).
struct CloudAccess {
    CloudCredentials credentials;
    CloudSettings settings;
    QString error;          // why no keys were found (never holds a secret)

    bool ready() const { return credentials.isComplete(); }

    // The keys from the environment or the owner-only credentials file; settings: the rest (config.ini).
    static CloudAccess load(const CloudSettings &settings, const QProcessEnvironment &env);
};

// A client on the access's endpoint and bucket, set up as the command line sets up its own; nullptr when the
// keys are missing or the settings cannot be used.
std::unique_ptr<TAliOssFileSystem> OpenCloudFileSystem(const CloudAccess &access);
