/*
 * Maps each update reason to the catalogue key of its message, and to whether the panel offers
 * Retry for it.
 */
#include "update/updatereason.h"

namespace UpdateReasons {

QString messageKey(UpdateReason reason) {
    switch (reason) {
    case UpdateReason::ServerUnreachable:
        return QStringLiteral("UpdateUnreachable");
    case UpdateReason::BadDescriptionAddress:
        return QStringLiteral("UpdateBadAddress");
    case UpdateReason::NoFile:
        return QStringLiteral("UpdateNoFile");
    case UpdateReason::NoDigest:
        return QStringLiteral("UpdateNoDigest");
    case UpdateReason::BadFileAddress:
        return QStringLiteral("UpdateBadFileAddress");
    case UpdateReason::FileUnreachable:
        return QStringLiteral("UpdateFileUnreachable");
    case UpdateReason::DigestMismatch:
        return QStringLiteral("UpdateDigestMismatch");
    case UpdateReason::FileTooLarge:
        return QStringLiteral("UpdateTooLarge");
    case UpdateReason::CannotWrite:
        return QStringLiteral("UpdateCannotWrite");
    case UpdateReason::Stopped:
        return QStringLiteral("UpdateStopped");
    case UpdateReason::SystemFolder:
        return QStringLiteral("UpdateByPackageManager");
    case UpdateReason::ReadOnlyFolder:
        return QStringLiteral("UpdateReadOnlyFolder");
    }
    // Reached only for a value outside the enum; it answers an empty key.
    return QString();
}

// Network, disk and stop faults may clear on another attempt. The description's content and the
// installation's folder do not change, so every other reason falls through to false.
bool retryHelps(UpdateReason reason) {
    switch (reason) {
    case UpdateReason::ServerUnreachable:
    case UpdateReason::FileUnreachable:
    case UpdateReason::CannotWrite:
    case UpdateReason::Stopped:
        return true;
    default:
        return false;
    }
}

} // namespace UpdateReasons
