// Feeds arbitrary bytes to the Update.ini reader and the version comparison it leads to.
#include "update/updateinfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TUpdateInfo info = UpdateInfo::ParseUpdateInfo(bytes);
    const VersionNumbers offered = UpdateInfo::SplitVersion(info.Version);
    // The whole input, read as Latin-1, also goes through SplitVersion, so the splitter and
    // comparison see unparsed text as well as the parsed Version.
    UpdateInfo::CompareVersion(offered, UpdateInfo::SplitVersion(QString::fromLatin1(bytes)));
    const int winner = UpdateInfo::WinningFile(info);
    // Only an index at or past the end of FileList traps; a negative result passes.
    if (winner >= int(info.FileList.size()))
        __builtin_trap();
    // A parsed Sha256 must be either empty or exactly 64 characters.
    for (const TFileInfo &f : info.FileList)
        if (!f.Sha256.isEmpty() && f.Sha256.size() != 64)
            __builtin_trap();
    return 0;
}
