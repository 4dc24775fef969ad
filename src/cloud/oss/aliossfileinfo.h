#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

enum class TAliOssVolumnPermission { vPrivate, vPublicRead, vPublicReadWrite };

// One bucket of a bucket listing; created is UTC as the server writes it.
struct TAliOssVolumnInfo {
    QString name;
    QDateTime created;
};
using TAliOssVolumnInfoList = QList<TAliOssVolumnInfo>;

// One entry of a directory listing, named relative to the listed directory. A directory has size 0 and
// modified 1900-01-01 00:00:00 UTC.
struct TAliOssFileInfo {
    QString name;
    QDateTime modified;
    qint64 size = 0;
    bool isDir = false;
    bool isFile = false;
};
using TAliOssFileInfoList = QList<TAliOssFileInfo>;
