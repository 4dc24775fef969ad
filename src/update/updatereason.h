#pragma once

#include <QString>

// Why a check or an update did not go on. The panel shows the reason's message and offers Retry only where
// another attempt can succeed.
enum class UpdateReason {
    ServerUnreachable,     // the description did not arrive (network, HTTP error)
    BadDescriptionAddress, // UpdateUrl is not an http(s) address
    NoFile,                // the description lists no file
    NoDigest,              // the description gives no SHA256 for the file
    BadFileAddress,        // the file's address is not an http(s) address (file://, a relative path)
    FileUnreachable,       // the file did not arrive whole (network, HTTP error, a server that breaks ranges)
    DigestMismatch,        // the file arrived and does not match its SHA256
    FileTooLarge,          // the server announces more than an update may hold
    CannotWrite,           // the file could not be written beside the program
    Stopped,               // the panel or the window closed while it ran
    SystemFolder,          // the program lives in a system folder: updated the way it was installed
    ReadOnlyFolder,        // the program's folder cannot be written
};

namespace UpdateReasons {
// The catalogue key of the reason's message.
QString messageKey(UpdateReason reason);
// Whether pressing Retry can change the outcome (a fault of the network, the disk or a stop), as opposed to a
// refusal that stays whatever is tried again (the description or the installation is what it is).
bool retryHelps(UpdateReason reason);
} // namespace UpdateReasons
