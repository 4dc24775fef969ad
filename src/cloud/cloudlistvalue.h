#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

enum class TFileType { ftBucket, ftDir, ftFile };

// One row of the cloud list: an entry of the folder Path of Bucket.
struct TListValue {
    TFileType FileType = TFileType::ftFile;
    QString FileName; // relative to Path; a folder's name has no trailing "/"
    QDateTime ModifiedTime;
    qint64 FileSize = 0;
    QString Bucket;
    QString Path;

    // Path + FileName, with "/" after a folder.
    QString key() const { return Path + FileName + (FileType == TFileType::ftDir ? QStringLiteral("/") : QString()); }
    bool operator==(const TListValue &o) const {
        return FileType == o.FileType && FileName == o.FileName && Bucket == o.Bucket && Path == o.Path;
    }
};
using TListValues = QList<TListValue>;
