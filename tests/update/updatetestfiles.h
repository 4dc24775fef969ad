#pragma once

// Files and descriptions the update tests serve and compare.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace UpdateTestFiles {

// n bytes that are not one repeated character, so a misplaced range shows.
inline QByteArray bytes(int n, char seed = 'a') {
    QByteArray b;
    b.reserve(n);
    for (int i = 0; i < n; ++i)
        b += char(seed + (i * 7 + i / 251) % 26);
    return b;
}

inline QString sha(const QByteArray &b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

inline QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// An Update.ini offering version with one file at url; digest empty: no SHA256 element content.
inline QByteArray description(const QByteArray &version, const QByteArray &url, const QString &digest) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Version>" + version +
           "</Version><Message>New servo curves</Message><FileList><FILE><FileURL>" + url + "</FileURL><SHA256>" +
           digest.toLatin1() + "</SHA256></FILE></FileList></Root>";
}

} // namespace UpdateTestFiles
