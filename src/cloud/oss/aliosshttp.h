#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QThread;

// Stops the requests of one client from any thread: the request under way ends at once (status -1) and no
// further one starts until reset().
class OssCancelToken : public QObject {
    Q_OBJECT
public:
    void cancel() {
        m_cancelled = true;
        Q_EMIT cancelled();
    }
    void reset() { m_cancelled = false; }
    bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    std::atomic<bool> m_cancelled{false};
};

struct OssHttpReply {
    int status = -1; // -1: no status line (connection failure)
    QString reason;  // the status line's reason phrase
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString error;           // the transport's error text, for the trace
    bool cancelled = false;  // ended (or never started) because its client was cancelled
    bool broken = false;     // the answer began but the transfer broke off (status -1)
    bool sinkFailed = false; // the body could not be written to the sink (status -1; error says why)
};

// Sends one request and blocks the calling thread until its reply is in. Every header given goes out
// exactly as given; the stack adds none of the signed ones (custom verbs, so no Content-Type of its own), and
// redirects are not followed. Used by one thread at a time; its connections stay open between requests.
class OssHttpSender {
public:
    OssHttpSender();
    ~OssHttpSender();
    OssHttpSender(const OssHttpSender &) = delete;
    OssHttpSender &operator=(const OssHttpSender &) = delete;

    void setProxy(const QNetworkProxy &proxy) {
        m_proxy = proxy;
        m_hasProxy = true;
    }
    // Longest time without any transfer before the request is given up (ms).
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }
    // Requests end at once while token is cancelled; null: they cannot be cancelled.
    void setCancelToken(const OssCancelToken *token) { m_cancel = token; }

    // Watches the requests of a transfer: progress gets the bytes moved of the request under way (sent for a
    // body, else received; total -1 when unknown), and a request is aborted as soon as cancelled() answers true.
    struct Watch {
        std::function<bool()> cancelled;
        std::function<void(qint64 done, qint64 total)> progress;
    };
    void setWatch(Watch watch) { m_watch = std::move(watch); }
    const Watch &watch() const { return m_watch; }
    // While set, the body of a successful GET goes to sink as it arrives instead of into the reply (which then
    // holds only what the sink did not take: an error document). Not owned; null ends it.
    void setResponseSink(QIODevice *sink) { m_sink = sink; }

    // method GET keeps the body, DELETE drops it, HEAD has none; PUT and POST send body with its length.
    OssHttpReply send(const QString &method, const QUrl &url, const QList<QPair<QString, QString>> &headers,
                      const QByteArray &body);
    // The same with the body read from an open, seekable device as it is sent (its size() bytes).
    OssHttpReply send(const QString &method, const QUrl &url, const QList<QPair<QString, QString>> &headers,
                      QIODevice *body);

    // The proxy given to setProxy (QNetworkProxy::DefaultProxy when none was), for a client of the same store.
    QNetworkProxy proxy() const { return m_hasProxy ? m_proxy : QNetworkProxy(QNetworkProxy::DefaultProxy); }
    int transferTimeout() const { return m_timeoutMs; }

private:
    QNetworkAccessManager *manager();

    std::unique_ptr<QNetworkAccessManager> m_nam;
    QThread *m_namThread = nullptr;
    QNetworkProxy m_proxy;
    bool m_hasProxy = false;
    int m_timeoutMs = 120000;
    const OssCancelToken *m_cancel = nullptr;
    Watch m_watch;
    QIODevice *m_sink = nullptr;
};
