/*
 * Free helpers for HTTP date text, percent-encoding and decoding, Base64 digests, key checks and
 * timestamp parsing. Each works only on its arguments, and the only state is the function-local
 * constant tables.
 */
#include "cloud/oss/aliossutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

QString GmtDateText(const QDateTime &utcIn) {
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, and months from 1 to 12, hence the
    // minus one on both indexes.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Converting first means a local-time input still prints its GMT clock time.
    const QDateTime utc = utcIn.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d GMT", days[d.dayOfWeek() - 1], d.day(),
                             months[d.month() - 1], d.year(), t.hour(), t.minute(), t.second());
}

QString OsVersionText() {
    const auto v = QOperatingSystemVersion::current();
    if (v.type() == QOperatingSystemVersion::Windows)
        return QStringLiteral("Windows NT %1.%2").arg(v.majorVersion()).arg(v.minorVersion());
    return QSysInfo::prettyProductName();
}

QString EncodeObjectKey(const QString &key) {
    static const QByteArray special("*<>#%\"{}|\\^[]`+&?");
    const QByteArray utf8 = key.toUtf8();
    QString out;
    // Only a lower bound, since each encoded byte takes three characters.
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Works per UTF-8 byte, so "é" (bytes C3 A9) becomes "%C3%A9" and a space (32) becomes
        // "%20".
        if (c <= 32 || c >= 127 || special.contains(ch))
            out += QString::asprintf("%%%02X", c);
        else
            out += QLatin1Char(ch);
    }
    return out;
}

QString DecodePercent(const QString &text) {
    // Text without any escape is returned untouched, skipping the Latin-1 round trip.
    if (!text.contains(QLatin1Char('%')))
        return text;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1()));
}

QString EncodeQueryValue(const QString &text) {
    // QUrl::toPercentEncoding keeps only letters, digits and "-._~", so "/" becomes "%2F" and a
    // space "%20".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString Md5Base64(const QByteArray &data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64());
}

QString HmacSha1Base64(const QByteArray &key, const QByteArray &message) {
    // Qt's hash takes the message first and the key second.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toBase64());
}

bool HasDotSegment(const QString &key) {
    // Empty segments from "a//b" or a leading "/" do not count: "a/./b" is true, while "a.b" and
    // "..." are false.
    const QStringList segments = key.split(QLatin1Char('/'));
    for (const QString &s : segments)
        if (s == QLatin1String(".") || s == QLatin1String(".."))
            return true;
    return false;
}

QString StripLeadingSlash(const QString &path) {
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

std::optional<QDateTime> ParseOssDateTime(const QString &text) {
    // Anchored only at the start, so a trailing "Z" or an offset is ignored and the time is always
    // read as UTC; fraction digits past three are dropped.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})T(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:\\.(\\d{1,3})\\d*)?"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString ms = m.captured(7);
    // Pads the fraction on the right, so ".5" becomes "500" milliseconds, not 5.
    while (!ms.isEmpty() && ms.size() < 3)
        ms += QLatin1Char('0');
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms.toInt());
    // Out-of-range fields such as month 13 or 30 February give nothing.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

bool IsAsciiText(const QString &text) {
    // Checks UTF-16 units, so any non-ASCII character, surrogates included, fails.
    for (const QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

QString TempDirectory() {
    return QDir::tempPath() + QLatin1Char('/');
}
