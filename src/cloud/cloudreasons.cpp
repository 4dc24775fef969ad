/*
 * Builds a CloudFailure from one of three sources and turns any failure into the user's text from
 * the message catalogue. The sources are the settings' problem, the access (its settings first,
 * then its keys), and the last call of the file-system client. For the client the kind is picked
 * by precedence: cancellation, then a failed local write, then no answer (status -1, split into
 * Broken or NoConnection), then a status of 300 or more, else Other.
 */
#include "cloud/cloudreasons.h"

#include "cloud/cloudaccess.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/messages.h"

#include <QDir>

CloudFailure CloudFailure::ofSettings(const CloudSettings &settings) {
    CloudFailure f;
    // Each setting problem carries the unusable value as detail, and the catalogue texts take it
    // as their argument.
    switch (settings.problem()) {
    case CloudSettings::Problem::None:
        break;
    case CloudSettings::Problem::Endpoint:
        f.kind = Kind::BadEndpoint;
        f.detail = settings.endpoint;
        break;
    case CloudSettings::Problem::Bucket:
        f.kind = Kind::BadBucket;
        f.detail = settings.bucket;
        break;
    case CloudSettings::Problem::Proxy:
        f.kind = Kind::BadProxy;
        f.detail = settings.proxy;
        break;
    }
    return f;
}

CloudFailure CloudFailure::ofAccess(const CloudAccess &access) {
    CloudFailure f = ofSettings(access.settings);
    // Setting problems win; missing keys are reported only when the settings themselves can be
    // used.
    if (f.kind == Kind::None && !access.ready())
        f.kind = Kind::NoAccount;
    return f;
}

CloudFailure CloudFailure::ofFileSystem(const TAliOssFileSystem &fs) {
    CloudFailure f;
    // Status and code are kept whatever kind is chosen below.
    f.status = fs.lastStatus();
    f.code = fs.lastErrorCode();
    // The order decides when several flags are set: a cancelled call reads as Cancelled whatever
    // its status.
    if (fs.lastCancelled()) {
        f.kind = Kind::Cancelled;
    } else if (fs.lastLocalWriteFailed()) {
        f.kind = Kind::LocalWrite;
        f.detail = fs.lastError();
    } else if (f.status == -1) {
        f.kind = fs.lastBroken() ? Kind::Broken : Kind::NoConnection;
        f.detail = fs.lastError();
    } else if (f.status >= 300) {
        f.kind = Kind::Refused;
    } else {
        f.kind = Kind::Other;
        f.detail = fs.lastError();
    }
    return f;
}

QString CloudFailureReason(const Messages &m, const CloudFailure &f) {
    using Kind = CloudFailure::Kind;
    // Appends " (detail)" only when there is a detail; used for transport failures whose reason is
    // free text.
    const auto withDetail = [&f](const QString &text) {
        return f.detail.isEmpty() ? text : text + QStringLiteral(" (") + f.detail + QLatin1Char(')');
    };
    switch (f.kind) {
    case Kind::None:
        return QString();
    case Kind::NoAccount:
        return m.GetText(QStringLiteral("CloudNoAccount"));
    case Kind::BadEndpoint:
        return m.GetText(QStringLiteral("CloudBadEndpoint")).arg(f.detail);
    case Kind::BadBucket:
        return m.GetText(QStringLiteral("CloudBadBucket")).arg(f.detail);
    case Kind::BadProxy:
        return m.GetText(QStringLiteral("CloudBadProxy")).arg(f.detail);
    case Kind::NoConnection:
        return withDetail(m.GetText(QStringLiteral("CloudNoConnection")));
    case Kind::Broken:
        return withDetail(m.GetText(QStringLiteral("CloudBroken")));
    case Kind::Refused:
        // Refused goes through the status overload, so both callers get the same wording.
        return CloudFailureReason(m, f.status, f.code);
    case Kind::Cancelled:
        return m.GetText(QStringLiteral("TransferCancelled"));
    case Kind::LocalRead:
        return m.GetText(QStringLiteral("CannotReadFile")).arg(QDir::toNativeSeparators(f.detail));
    case Kind::LocalWrite:
        return m.GetText(QStringLiteral("CannotWriteFile")).arg(QDir::toNativeSeparators(f.detail));
    case Kind::NotStarted:
        return m.GetText(QStringLiteral("TransferNotStarted"));
    case Kind::Other:
        // Other shows its detail alone, since that already is the reason; the generic text appears
        // only when there is none.
        return f.detail.isEmpty() ? m.GetText(QStringLiteral("CloudUnexpected")) : f.detail;
    }
    return QString();
}

QString CloudFailureReason(const Messages &messages, int status, const QString &code) {
    // A status of zero or below means no answer came (the client reports -1), which reads as no
    // connection.
    if (status <= 0)
        return messages.GetText(QStringLiteral("CloudNoConnection"));
    // Example: status 403 with code "NoSuchKey" gives "403 NoSuchKey"; without a code it gives
    // just "403".
    const QString what = code.isEmpty() ? QString::number(status) : QString::number(status) + QLatin1Char(' ') + code;
    return messages.GetText(QStringLiteral("CloudRefused")).arg(what);
}
