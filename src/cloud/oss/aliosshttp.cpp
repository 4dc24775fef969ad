#include "cloud/oss/aliosshttp.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace {
// What a streamed body may hold in the network stack before it is written out.
constexpr qint64 kSinkBuffer = 1 << 20;

// Errors that only stand for the HTTP status the server sent (its answer arrived whole).
bool isStatusError(QNetworkReply::NetworkError e) {
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}
} // namespace

OssHttpSender::OssHttpSender() = default;

OssHttpSender::~OssHttpSender() {
    // A network manager must die in its own thread; hand it over when that is another one.
    if (m_nam && m_namThread != QThread::currentThread())
        m_nam.release()->deleteLater();
}

QNetworkAccessManager *OssHttpSender::manager() {
    if (m_nam && m_namThread != QThread::currentThread())
        m_nam.release()->deleteLater();
    if (!m_nam) {
        m_nam = std::make_unique<QNetworkAccessManager>();
        m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_nam->setAutoDeleteReplies(false);
        m_namThread = QThread::currentThread();
    }
    if (m_hasProxy)
        m_nam->setProxy(m_proxy);
    return m_nam.get();
}

OssHttpReply OssHttpSender::send(const QString &method, const QUrl &url, const QList<QPair<QString, QString>> &headers,
                                 const QByteArray &body) {
    QBuffer upload;
    upload.setData(body);
    upload.open(QIODevice::ReadOnly);
    return send(method, url, headers, &upload);
}

OssHttpReply OssHttpSender::send(const QString &method, const QUrl &url, const QList<QPair<QString, QString>> &headers,
                                 QIODevice *body) {
    OssHttpReply out;
    if ((m_cancel && m_cancel->isCancelled()) || (m_watch.cancelled && m_watch.cancelled())) {
        out.cancelled = true;
        out.error = QStringLiteral("cancelled");
        return out;
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(m_timeoutMs);
    for (const auto &h : headers) {
        if (h.first.compare(QLatin1String("Host"), Qt::CaseInsensitive) == 0)
            continue; // the stack writes Host from the URL; it is the same text and it is not signed
        req.setRawHeader(h.first.toLatin1(), h.second.toLatin1());
    }

    QNetworkAccessManager *nam = manager();
    std::unique_ptr<QNetworkReply> reply;
    const QByteArray verb = method.toLatin1();
    if (verb == "PUT" || verb == "POST") {
        // Custom verbs: put() and post() would add a Content-Type of their own to an unsigned request.
        req.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        // Read straight from the device (it can be rewound for a resend) instead of a copy of it.
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply.reset(nam->sendCustomRequest(req, verb, body));
    } else if (verb == "GET") {
        reply.reset(nam->get(req));
    } else if (verb == "HEAD") {
        reply.reset(nam->head(req)); // a custom HEAD would wait for the body its Content-Length announces
    } else if (verb == "DELETE") {
        reply.reset(nam->deleteResource(req));
    } else {
        return out;
    }

    // A successful body streams into the sink; an error document stays in the reply for its code.
    QIODevice *const sink = verb == "GET" ? m_sink : nullptr;
    qint64 sunk = 0;
    bool sinkFailed = false;
    const auto drain = [&sink, &sunk, &sinkFailed](QNetworkReply *r) {
        if (!sink || sinkFailed)
            return;
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status >= 300)
            return;
        while (r->bytesAvailable() > 0) {
            const QByteArray chunk = r->read(qMin<qint64>(r->bytesAvailable(), 256 * 1024));
            if (sink->write(chunk) != chunk.size()) {
                sinkFailed = true;
                r->abort();
                return;
            }
            sunk += chunk.size();
        }
    };
    if (sink) {
        reply->setReadBufferSize(kSinkBuffer);
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&drain, r = reply.get()] { drain(r); });
    }

    QMetaObject::Connection cancelling;
    if (m_cancel) {
        QNetworkReply *r = reply.get();
        cancelling = QObject::connect(m_cancel, &OssCancelToken::cancelled, r, [r] { r->abort(); });
        if (m_cancel->isCancelled())
            r->abort(); // cancelled between the first look and the connection
    }
    bool cancelled = false;
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QNetworkReply *r = reply.get();
        const auto checkCancel = [this, r, &cancelled] {
            if (m_watch.cancelled && m_watch.cancelled() && r->isRunning()) {
                cancelled = true;
                r->abort();
            }
        };
        if (m_watch.progress || m_watch.cancelled) {
            const bool sending = verb == "PUT" || verb == "POST";
            const auto report = [this, checkCancel](qint64 done, qint64 total) {
                if (m_watch.progress)
                    m_watch.progress(done, total);
                checkCancel();
            };
            if (sending)
                QObject::connect(r, &QNetworkReply::uploadProgress, &loop, report);
            else
                QObject::connect(r, &QNetworkReply::downloadProgress, &loop, report);
        }
        QTimer cancelWatch; // a stalled peer sends no progress; look at the cancel request now and then
        if (m_watch.cancelled) {
            QObject::connect(&cancelWatch, &QTimer::timeout, &loop, checkCancel);
            cancelWatch.start(100);
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QObject::disconnect(cancelling);
    if (sink) {
        drain(reply.get());
        QObject::disconnect(reply.get(), &QNetworkReply::readyRead, nullptr, nullptr);
    }
    if (sinkFailed) {
        out.sinkFailed = true;
        out.error = sink->errorString();
        return out;
    }
    if (cancelled) {
        out.cancelled = true;
        out.error = QStringLiteral("cancelled"); // no status: what arrived is no answer
        return out;
    }

    out.cancelled = reply->error() == QNetworkReply::OperationCanceledError && m_cancel && m_cancel->isCancelled();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = code.isValid() ? code.toInt() : -1;
    out.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    out.headers = reply->rawHeaderPairs();
    if (verb == "GET" || verb == "PUT" || verb == "POST")
        out.body = reply->readAll();
    // A transfer that broke off after the status line is a failure, never a short success.
    const QNetworkReply::NetworkError error = reply->error();
    bool broken = error != QNetworkReply::NoError && !(out.status >= 400 && isStatusError(error));
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray coding = reply->rawHeader("Content-Encoding");
    const bool plainBody = coding.isEmpty() || coding.compare("identity", Qt::CaseInsensitive) == 0;
    const bool hasBody = out.status != 204 && out.status != 304;
    const qint64 received = sunk + out.body.size();
    if (!broken && verb == "GET" && hasBody && plainBody && announced.isValid() && announced.toLongLong() != received)
        broken = true;
    if (error != QNetworkReply::NoError)
        out.error = reply->errorString();
    if (broken) {
        if (out.error.isEmpty())
            out.error = QStringLiteral("the body ended after %1 of %2 bytes").arg(received).arg(announced.toLongLong());
        out.broken = out.status != -1 || !out.headers.isEmpty();
        out.status = -1;
        out.headers.clear();
        out.body.clear();
    }
    return out;
}
