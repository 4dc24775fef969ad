/*
 * Implements the storage client's requests. Auth() has OssSigning plan each request (URL, headers,
 * string to sign) for the current time, sends it through sendOnce() over m_http, and repeats it
 * with growing pauses on statuses 400, 500 and 503; a presigned plan returns its URL without
 * sending anything. sendOnce() streams a file body or sends an in-memory one, copies the reply
 * into TAliOssReturnType with an error body replaced by its error code, and in debug mode appends
 * a trace with the security token redacted. The worker constructor copies another client's
 * settings and shares its cancel token, so cancelling the original also stops the copy's requests.
 */
#include "cloud/oss/alioss.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossutil.h"
#include "cloud/oss/aliossxml.h"
#include "cloud/oss/ossfileslice.h"
#include "cloud/oss/osslog.h"
#include "shell/apppaths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>

namespace {
// Bodies written to the trace are cut at 64 KiB.
constexpr int kTraceBodyLimit = 64 * 1024;

QString traceBody(const QByteArray &body) {
    if (body.size() <= kTraceBodyLimit)
        return QString::fromUtf8(body);
    // For example, a 100,000-byte body is traced as its first 65,536 bytes followed by "[... 34464
    // more bytes]".
    return QString::fromUtf8(body.left(kTraceBodyLimit)) +
           QStringLiteral("\n[... %1 more bytes]").arg(body.size() - kTraceBodyLimit);
}

// The string to sign without the security token's value.
QString redactedStringToSign(const QString &text) {
    // Only whole lines that start with the token header are replaced; every other line of the
    // string to sign is kept as it is.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.startsWith(QLatin1String("x-oss-security-token:")))
            l = QStringLiteral("x-oss-security-token:[redacted]");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString TAliOssReturnType::headerValue(const QString &name) const {
    // Names are matched case-insensitively in Latin-1. The first matching header wins, and an
    // absent header gives an empty string.
    const QByteArray n = name.toLatin1();
    for (const auto &h : header)
        if (h.first.compare(n, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(h.second);
    return QString();
}

QString TAliOss::defaultHostname() { return QStringLiteral("https://oss-cn-hangzhou.aliyuncs.com"); }

TAliOss::TAliOss(const QString &access_id, const QString &access_key, const QString &hostname) {
    // Construction throws unless both keys are non-empty. An empty hostname takes the default
    // endpoint, and a port of -1 adds no port.
    if (access_id.isEmpty())
        throw EAliOssException(QStringLiteral("未设置OSS服务的ACCESS ID"));
    if (access_key.isEmpty())
        throw EAliOssException(QStringLiteral("未设置OSS服务的ACCESS KEY"));
    m_settings.accessId = access_id;
    m_settings.accessKey = access_key;
    // A client built this way watches its own m_cancel.
    m_http.setCancelToken(&m_cancel);
    SetHostname(hostname.isEmpty() ? defaultHostname() : hostname, -1);
}

TAliOss::TAliOss(const TAliOss &other, WorkerTag) {
    AdoptSettings(other);
    // The copy's transfers watch the source's cancel token through a pointer, so the source must
    // outlive the copy.
    m_http.setCancelToken(&other.m_cancel);
}

void TAliOss::AdoptSettings(const TAliOss &other) {
    m_settings = other.m_settings;
    m_debugMode = other.m_debugMode;
    m_maxRetries = other.m_maxRetries;
    m_port = other.m_port;
    m_logPath = other.m_logPath;
    m_clock = other.m_clock;
    m_sleeper = other.m_sleeper;
    // The proxy and the transfer timeout live in the HTTP layer, so they are copied from it. The
    // clock and sleeper hooks come along, so a copy times its repeats like the source.
    m_http.setProxy(other.m_http.proxy());
    m_http.setTransferTimeout(other.m_http.transferTimeout());
}

TAliOss::~TAliOss() = default;

void TAliOss::SetHostname(const QString &hostname, int port) {
    QString host = hostname.trimmed();
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        m_settings.useSsl = false;
        host = host.mid(7);
    } else if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        m_settings.useSsl = true;
        host = host.mid(8);
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (port != -1) {
        host += QLatin1Char(':') + QString::number(port);
        // m_port changes only when a port is given.
        m_port = port;
    }
    m_settings.hostname = host;
}

bool TAliOss::ValidateContent(const TAliOssOption *options) {
    // Throws when the content option is missing or empty; otherwise returns true.
    if (!options || !options->HasValue(QStringLiteral("content")))
        throw EAliOssException(QStringLiteral("为设置Http Body"));
    if (options->GetValue(QStringLiteral("content")).isEmpty())
        throw EAliOssException(QStringLiteral("Http Body的内容非法"));
    return true;
}

TAliOssReturnType TAliOss::ExecuteRequest(TAliOssOption *options, TAliOssOption &own) {
    // The caller's options are merged into the request's own options before the request is sent.
    if (options)
        own.Merge(*options);
    return Auth(own);
}

TAliOssReturnType TAliOss::Auth(TAliOssOption &options) {
    // Resets the repeat counter on every way out of this method, including an exception, so the
    // next request counts from zero.
    struct ResetRedirects {
        int &r;
        ~ResetRedirects() { r = 0; }
    } reset{m_redirects};

    TAliOssReturnType result;
    for (;;) {
        // A clock hook, when set, replaces the system time. Each attempt is planned again with the
        // time of that attempt.
        const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
        const OssRequestPlan plan = OssSigning::plan(options, m_settings, now);
        m_requestUrl = plan.url;
        if (plan.presigned) {
            result.body = plan.presignedUrl.toUtf8();
            return result;
        }
        sendOnce(plan, result);
        // A cancelled request is never repeated.
        if (result.cancelled)
            break;
        const bool serverError = result.status == 400 || result.status == 500 || result.status == 503;
        // Any other status, including 0 when nothing was sent, ends the loop at once.
        if (!serverError || m_redirects > m_maxRetries)
            break;
        // The pause is 100 ms times 4 to the power of the repeats already made: 100, 400, 1,600,
        // 6,400 ms and so on.
        int pause = 100;
        for (int i = 0; i < m_redirects; ++i)
            pause *= 4;
        qCDebug(lcOss) << "status" << result.status << "- repeating in" << pause << "ms";
        // A sleeper hook, when set, replaces the thread sleep.
        if (m_sleeper)
            m_sleeper(pause);
        else
            QThread::msleep(pause);
        ++m_redirects;
    }
    return result;
}

void TAliOss::sendOnce(const OssRequestPlan &plan, TAliOssReturnType &result) {
    static const QStringList methods{QStringLiteral("GET"), QStringLiteral("PUT"), QStringLiteral("HEAD"),
                                     QStringLiteral("POST"), QStringLiteral("DELETE")};
    if (!methods.contains(plan.method)) {
        qCWarning(lcOss) << "no request sent for method" << plan.method;
        return; // nothing sent: status 0, no header
    }
    // The planned headers are copied, so the User-Agent is added only to what goes out while the
    // trace lists the planned headers.
    QList<QPair<QString, QString>> headers = plan.headers;
    headers.append({QStringLiteral("User-Agent"),
                    QStringLiteral("Mozilla/3.0 (compatible; ZeltrixOss/1.0.0; %1)").arg(OsVersionText())});
    const QUrl url = QUrl::fromEncoded(plan.url.toUtf8());
    OssHttpReply reply;
    QString traceText;
    if (!plan.fileUpload.isEmpty()) {
        // A file body is read from the file as it goes out; an unreadable file is never sent as an empty body.
        OssFileSlice file(plan.fileUpload, plan.seekTo, plan.seekTo < 0 ? -1 : plan.length);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcOss) << "cannot read the upload body" << plan.fileUpload << file.errorString();
            return;
        }
        // Instead of the file's bytes, the trace records the slice's size, the path and the start
        // offset.
        traceText = QStringLiteral("[%1 bytes of %2 from byte %3]")
                        .arg(file.size())
                        .arg(plan.fileUpload)
                        .arg(qMax<qint64>(plan.seekTo, 0));
        reply = m_http.send(plan.method, url, headers, &file);
    } else {
        traceText = traceBody(plan.body);
        reply = m_http.send(plan.method, url, headers, plan.body);
    }
    qCDebug(lcOss).noquote() << plan.method << plan.url << "->" << reply.status << reply.error;

    result.status = reply.status;
    result.header = reply.headers;
    result.hasHeader = true;
    result.cancelled = reply.cancelled;
    result.broken = reply.broken;
    result.sinkFailed = reply.sinkFailed;
    result.error = reply.error;
    // For statuses of 400 and above, the body is replaced by the error code read from its XML, so
    // callers read errorCode instead of body. Below 400 the error code is cleared, so a repeated
    // attempt leaves no stale code.
    if (reply.status >= 400) {
        result.errorCode = OssXml::readErrorCode(reply.body);
        result.body.clear();
    } else {
        result.errorCode.clear();
        result.body = reply.body;
    }
    if (m_debugMode)
        writeTrace(plan, traceText, reply);
}

void TAliOss::writeTrace(const OssRequestPlan &plan, const QString &body, const OssHttpReply &reply) {
    QString t =
        QStringLiteral("---LOG START---------------------------------------------------------------------------\n");
    t += QStringLiteral("--REQUEST URL:-------------------------------------------------\n") + plan.url + '\n';
    t += QStringLiteral("--STRING TO SIGN:----------------------------------------------\n") +
         redactedStringToSign(plan.stringToSign) + '\n';
    t += QStringLiteral("--REQUEST HEADERS:---------------------------------------------\n");
    for (const auto &h : plan.headers)
        t += h.first + QStringLiteral(": ") + OssSigning::redactedHeaderValue(h.first, h.second) + '\n';
    t += '\n';
    t += QStringLiteral("--REQUEST DATA:-----------------------------------------------\n") + body + '\n';
    t += QStringLiteral("--RESPONSE HEADERS:--------------------------------------------\n");
    for (const auto &h : reply.headers)
        t += QString::fromLatin1(h.first) + QStringLiteral(": ") + QString::fromLatin1(h.second) + '\n';
    t += '\n';
    t += QStringLiteral("--RESPONSE TEXT:--------------------------------------------\n");
    // A negative status means there was no HTTP reply, so the transport error is written instead
    // of a status line.
    t += (reply.status < 0 ? reply.error : QStringLiteral("HTTP/1.1 %1 %2").arg(reply.status).arg(reply.reason)) + '\n';
    t += QStringLiteral("--RESPONSE DATA:-----------------------------------------------\n") + traceBody(reply.body) +
         '\n';
    const QLocale locale;
    t += QDateTime::currentDateTime().toString(locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                               locale.timeFormat(QLocale::LongFormat)) +
         QStringLiteral(":\n---LOG END---------------------------------------------------------------------------\n\n");
    // The trace goes to the application's data folder unless told otherwise.
    const QString path =
        m_logPath.isEmpty() ? QDir(AppPaths::dataDir()).filePath(QStringLiteral("log.txt")) : m_logPath;
    QFile f(path);
    // The trace is appended to the file, so each request adds one block between the LOG START and
    // LOG END markers.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(t.toUtf8());
    else
        qCWarning(lcOss) << "cannot write the request trace" << path << f.errorString();
}
