#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Date, hash, encoding and path helpers of the object-storage client. All pure and thread-safe.

// "Wed, 09 Dec 2015 03:54:27 GMT": English names whatever the locale.
QString GmtDateText(const QDateTime &utc);
// The operating system text of the User-Agent.
QString OsVersionText();

// Percent-encodes a key for the URL path: UTF-8 bytes of controls, space, non-ASCII, DEL and *<>#%"{}|\^[]`+&?.
// "/" and the other printable ASCII characters stay as they are.
QString EncodeObjectKey(const QString &key);
// Undoes any %XX escape (UTF-8), used for the canonical resource.
QString DecodePercent(const QString &text);
// Percent-encodes a query name or value (everything but unreserved characters).
QString EncodeQueryValue(const QString &text);

QString Md5Base64(const QByteArray &data);
QString HmacSha1Base64(const QByteArray &key, const QByteArray &message);

// Whether a key has a "." or ".." segment. HTTP stacks and proxies send such a path normalised, so the key
// that was signed would not be the one sent: the client refuses these keys.
bool HasDotSegment(const QString &key);
// Removes exactly one leading "/".
QString StripLeadingSlash(const QString &path);
// Parses 2015-12-09T03:54:27.000Z (milliseconds optional) as UTC; nothing on malformed text.
std::optional<QDateTime> ParseOssDateTime(const QString &text);
bool IsAsciiText(const QString &text);
// The temporary folder with a trailing separator.
QString TempDirectory();
