#pragma once

#include "cloud/oss/aliossoption.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// What the signing pipeline needs to know about the client.
struct OssClientSettings {
    QString accessId;
    QString accessKey;
    QString securityToken; // sent as x-oss-security-token when set
    QString hostname;      // endpoint host, ":port" included when one was set
    bool useSsl = true;
    bool domainStyle = true; // bucket in the host name (virtual-host style) instead of in the path
    QString vhost;           // replaces bucket + "." + hostname in virtual-host style
};

// One request, signed and ready to send (or a pre-signed URL when presigned is set).
struct OssRequestPlan {
    QString method;                         // empty when the list names none: nothing is sent
    QString url;                            // request_url
    QList<QPair<QString, QString>> headers; // every header of the list in signing order, plus Authorization
    QString stringToSign;
    QString signature;
    QByteArray body;    // the text body ("content")
    QString fileUpload; // or a file body
    qint64 seekTo = -1;
    qint64 length = -1;
    bool presigned = false; // no request: presignedUrl is the answer
    QString presignedUrl;

    QString header(const QString &name) const;
};

namespace OssSigning {
bool ValidateBucket(const QString &text);
bool ValidateObject(const QString &text);

// Validates the option list and builds the signed request; pure apart from adding the nested "headers" and
// "query_string" lists to options when they are missing. Raises EAliOssException on invalid arguments.
OssRequestPlan plan(TAliOssOption &options, const OssClientSettings &settings, const QDateTime &now);

// The header value of a request trace with secrets blanked: Authorization and the security token.
QString redactedHeaderValue(const QString &name, const QString &value);
} // namespace OssSigning
