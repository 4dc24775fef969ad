/*
 * Gathers the keys and store settings a background task needs and opens a client from them. load
 * keeps the lookup's error when no complete keys are found; OpenCloudFileSystem gives nullptr when
 * not ready or when opening throws EAliOssException.
 */
#include "cloud/cloudaccess.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossfilesystem.h"

CloudAccess CloudAccess::load(const CloudSettings &settings, const QProcessEnvironment &env) {
    CloudAccess a;
    a.settings = settings;
    const CloudCredentialsLookup keys = LoadCloudCredentials(env, DefaultCloudCredentialsFile(env));
    if (keys.found)
        a.credentials = keys.credentials;
    else
        a.error = keys.error;
    return a;
}

// The same set-up as zeltrix-cli's: endpoint, addressing style and proxy from the settings.
std::unique_ptr<TAliOssFileSystem> OpenCloudFileSystem(const CloudAccess &access) {
    if (!access.ready())
        return nullptr;
    try {
        return access.settings.openFileSystem(access.credentials);
    } catch (const EAliOssException &) {
        return nullptr;
    }
}
