#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// One file of an update: where it comes from, its SHA-256 (lower-case hex, empty when the description gave
// none or gave one that is not 64 hex digits), and where it goes.
struct TFileInfo {
    QString FileURL;
    QString FileName; // the executable it replaces
    QString TempFile; // FileName + ".~tmp": the verified download
    QString BackFile; // FileName + ".~bak": the executable moved aside during the swap
    QString Sha256;
};

// The update description: the version offered, the message for the user and the files.
struct TUpdateInfo {
    QString Version;
    QString UpdateMsg;
    QList<TFileInfo> FileList;
    int FileIndex = -1; // the file being fetched; -1 before the first
};

using VersionNumbers = std::array<qint64, 4>;

namespace UpdateInfo {

// Reads Update.ini (XML, any root element name): Version, Message and the FileList children named "FILE" in
// any letter case, each with FileURL (blanks trimmed) and SHA256. Text that is not XML reads as an empty
// description (version 0.0.0.0, no files). The bytes are decoded as their XML declaration says (UTF-8
// without one; a GB2312 declaration is honoured).
TUpdateInfo ParseUpdateInfo(const QByteArray &xml);

// Up to four "."-separated numbers; anything that is not a number counts 0, parts past the fourth are ignored.
VersionNumbers SplitVersion(const QString &text);
// The first non-zero difference a[i] - b[i], or 0; only its sign matters (> 0: a is newer).
qint64 CompareVersion(const VersionNumbers &a, const VersionNumbers &b);

// The entry that replaces the executable: every entry names the same file, so the last one wins (the one a
// sequential fetch over one temporary file would have left behind). -1 when the list is empty.
int WinningFile(const TUpdateInfo &info);

// A SHA-256 as the description may write it: 64 hex digits, blanks around it ignored, any letter case.
// Answers the lower-case form, or an empty string when the text is not one.
QString NormalizedSha256(const QString &text);

} // namespace UpdateInfo
