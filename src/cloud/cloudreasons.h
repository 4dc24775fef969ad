#pragma once

#include <QString>

class Messages;
class TAliOssFileSystem;
struct CloudAccess;
struct CloudSettings;

// Why a cloud request or transfer failed, as the window and zeltrix-cli both tell it: read from the client
// after the call (or from the access before any), turned into the user's text by CloudFailureReason.
struct CloudFailure {
    enum class Kind {
        None,         // nothing failed
        NoAccount,    // no account keys
        BadEndpoint,  // the store's address cannot be used (detail: the address)
        BadBucket,    // the bucket name cannot be used (detail: the name)
        BadProxy,     // the proxy setting cannot be used (detail: the setting)
        NoConnection, // the store did not answer (detail: the transport's reason)
        Broken,       // the answer began and then broke off (detail: the transport's reason)
        Refused,      // the server answered with an error status (status, code)
        Cancelled,    // ended by the user
        LocalRead,    // a local file could not be read (detail: the path)
        LocalWrite,   // a local file could not be written (detail: the path and the reason)
        NotStarted,   // no task could be started for it
        Other,        // refused before sending (detail: why)
    };
    Kind kind = Kind::None;
    int status = 0;
    QString code;
    QString detail;

    // What stands in the way of any request: missing keys or a setting that cannot be used; None otherwise.
    static CloudFailure ofAccess(const CloudAccess &access);
    static CloudFailure ofSettings(const CloudSettings &settings);
    // The failure of the client's last call.
    static CloudFailure ofFileSystem(const TAliOssFileSystem &fs);
};

// The user's text for a failure, from the message catalogue in its current language.
QString CloudFailureReason(const Messages &messages, const CloudFailure &failure);
// The user's text for a refused or failed request known only by its status and the server's code.
QString CloudFailureReason(const Messages &messages, int status, const QString &code);
