#pragma once

#include "cloud/cloudreasons.h"

#include <QString>

class TAliOssFileSystem;

// Moving keys on the server, the one implementation behind the tab's rename and `zeltrix-cli cloud mv`.
namespace CloudMoves {

struct Result {
    bool ok = false;
    bool undone = true; // after a failure: everything moved so far was moved back
    CloudFailure failure;
};

// A folder key ends in "/"; a key without one names a folder when no file has that key but keys lie below
// key + "/". ok false when the store could not be asked.
bool isFolder(TAliOssFileSystem &fs, const QString &key, bool *ok);
// Whether dest is taken: a file with that key, or (folder) any key below dest + "/".
bool exists(TAliOssFileSystem &fs, const QString &dest, bool folder, bool *ok);
// Moves the file src to dest.
Result moveFile(TAliOssFileSystem &fs, const QString &src, const QString &dest);
// Moves every key below the folder from to the same place below to (both end in "/"), the folder markers
// included, key by key; on a failure moves back what was moved (undone tells whether that worked).
Result moveFolder(TAliOssFileSystem &fs, const QString &from, const QString &to);

} // namespace CloudMoves
