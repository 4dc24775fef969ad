#pragma once

#include "cloud/oss/aliosshttp.h"
#include "cloud/oss/aliossoption.h"
#include "cloud/oss/aliosssigner.h"
#include "cloud/oss/osspartworkers.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The result of one request. status is 0 when nothing was sent and -1 when no status line came back.
struct TAliOssReturnType {
    int status = 0;
    bool hasHeader = false;                      // false when no request was sent
    QList<QPair<QByteArray, QByteArray>> header; // response headers
    QByteArray body;                             // empty for statuses of 400 and above
    QString errorCode;                           // the Code of the server's error document, if any
    QString error;                               // the transport's reason when status is -1
    bool cancelled = false;                      // ended by Cancel()
    bool broken = false;                         // status -1 after the answer had begun
    bool sinkFailed = false;                     // status -1: the response sink refused the body (error: why)
    int abortStatus = 0; // a multipart upload that failed or was cancelled: the status of its abort (0: none sent)

    QString headerValue(const QString &name) const;
};

// Client of the object store's REST API (header signature). One instance per thread at a time.
class TAliOss {
public:
    using Clock = std::function<QDateTime()>;
    using Sleeper = std::function<void(int ms)>;

    // hostname: the endpoint, "http://" or "https://" in front choosing the scheme (HTTPS when there is none).
    // An empty hostname takes defaultHostname().
    TAliOss(const QString &access_id, const QString &access_key, const QString &hostname);
    static QString defaultHostname();
    ~TAliOss();
    // A client for a part-upload thread: it takes other's settings (AdoptSettings) and its cancellation.
    struct WorkerTag {};
    TAliOss(const TAliOss &other, WorkerTag);
    void AdoptSettings(const TAliOss &other);
    TAliOss(const TAliOss &) = delete;
    TAliOss &operator=(const TAliOss &) = delete;

    void SetDebugMode(bool debug_mode) { m_debugMode = debug_mode; }
    void SetMaxRetries(int max_retries) { m_maxRetries = max_retries; }
    int GetMaxRetries() const { return m_maxRetries; }
    void SetVHost(const QString &vhost) { m_settings.vhost = vhost; }
    void SetEnableDomainStyle(bool enable) { m_settings.domainStyle = enable; }
    // port -1 keeps hostname as given; otherwise ":port" is appended.
    void SetHostname(const QString &hostname, int port);
    void SetSecurityToken(const QString &token) { m_settings.securityToken = token; }
    void SetProxy(const QNetworkProxy &proxy) { m_http.setProxy(proxy); }
    // Progress and cancellation of the requests this client sends (see OssHttpSender::Watch).
    void SetTransferWatch(OssHttpSender::Watch watch) { m_http.setWatch(std::move(watch)); }
    // While set, a successful GET writes its body to sink as it arrives (the result's body stays empty).
    void SetResponseSink(QIODevice *sink) { m_http.setResponseSink(sink); }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }
    void SetDebugLogPath(const QString &path) { m_logPath = path; }

    // Thread-safe: the request under way ends at once (cancelled, status -1) and later ones are not sent,
    // until ResetCancel(). A multipart upload that is cancelled is aborted on the server before it returns.
    void Cancel() { m_cancel.cancel(); }
    void ResetCancel() { m_cancel.reset(); }
    bool IsCancelled() const { return m_cancel.isCancelled(); }

    QString RequestUrl() const { return m_requestUrl; }
    QString Hostname() const { return m_settings.hostname; }
    bool UseSsl() const { return m_settings.useSsl; }

    // Runs one request described by options (signing, sending, repeating after 400/500/503).
    TAliOssReturnType Auth(TAliOssOption &options);

    // Operations. options: the caller's extra entries (may be null); they win over the operation's own.
    TAliOssReturnType ListBucket(TAliOssOption *options = nullptr);
    TAliOssReturnType CreateBucket(const QString &bucket, const QString &acl, TAliOssOption *options = nullptr);
    TAliOssReturnType DeleteBucket(const QString &bucket, TAliOssOption *options = nullptr);
    TAliOssReturnType GetBucketACL(const QString &bucket, TAliOssOption *options = nullptr);
    TAliOssReturnType SetBucketACL(const QString &bucket, const QString &acl, TAliOssOption *options = nullptr);
    // Listing entries delimiter, prefix, max-keys, marker of options go out as query parameters.
    TAliOssReturnType ListObject(const QString &bucket, TAliOssOption *options = nullptr);
    TAliOssReturnType CreateObjectDir(const QString &bucket, const QString &obj, TAliOssOption *options = nullptr);
    TAliOssReturnType UploadFileByContent(const QString &bucket, const QString &obj, TAliOssOption *options);
    TAliOssReturnType UploadFileByFile(const QString &bucket, const QString &obj, const QString &path,
                                       TAliOssOption *options = nullptr);
    TAliOssReturnType CopyObject(const QString &from_bucket, const QString &from_obj, const QString &to_bucket,
                                 const QString &to_obj, TAliOssOption *options = nullptr);
    TAliOssReturnType GetObjectMeta(const QString &bucket, const QString &obj, TAliOssOption *options = nullptr);
    TAliOssReturnType DeleteObject(const QString &bucket, const QString &obj, TAliOssOption *options = nullptr);
    TAliOssReturnType DeleteObjects(const QString &bucket, const QStringList &objs, TAliOssOption *options = nullptr);
    // options "range", "etag", "lastmodified" become Range, If-None-Match, If-Modified-Since.
    TAliOssReturnType GetObject(const QString &bucket, const QString &obj, TAliOssOption *options = nullptr);
    bool ObjectExists(const QString &bucket, const QString &obj, TAliOssOption *options = nullptr);
    // From 5 MiB on a multipart upload; a failure after the initiation aborts the upload.
    TAliOssReturnType UploadFileByMultipart(const QString &bucket, const QString &obj, const QString &path,
                                            qint64 part_size);
    TAliOssReturnType ListMultipartUploads(const QString &bucket, TAliOssOption *options = nullptr);
    TAliOssReturnType AbortMultipartUpload(const QString &bucket, const QString &obj, const QString &upload_id,
                                           TAliOssOption *options = nullptr);
    TAliOssReturnType UploadDirByMultipart(const QString &bucket, const QString &dir, bool recursive,
                                           const QString &exclude, TAliOssOption *options = nullptr);
    TAliOssReturnType CreateObjectGroup(const QString &bucket, const QString &object_group,
                                        const QStringList &object_array, TAliOssOption *options = nullptr);

    // The plain object-group text for the names whose HEAD answers 200 with an ETag.
    QString BuildObjectGroupXml(const QString &bucket, const QStringList &object_array);

    static bool ValidateBucket(const QString &text) { return OssSigning::ValidateBucket(text); }
    static bool ValidateObject(const QString &text) { return OssSigning::ValidateObject(text); }
    static bool ValidateContent(const TAliOssOption *options);

private:
    TAliOssReturnType ExecuteRequest(TAliOssOption *options, TAliOssOption &own);
    TAliOssReturnType InitiateMultipartUpload(const QString &bucket, const QString &obj,
                                              TAliOssOption *options = nullptr);
    TAliOssReturnType UploadPart(const QString &bucket, const QString &obj, const QString &path, qint64 seekTo,
                                 qint64 length, const QString &upload_id, int part_number,
                                 TAliOssOption *options = nullptr);
    TAliOssReturnType CompleteMultipartUpload(const QString &bucket, const QString &obj, const QString &upload_id,
                                              const QStringList &etags, TAliOssOption *options = nullptr);
    void sendOnce(const OssRequestPlan &plan, TAliOssReturnType &result);
    void writeTrace(const OssRequestPlan &plan, const QString &body, const OssHttpReply &reply);
    // Uploads the parts on up to kParallelParts threads; fills etags (by part) or answers the first failure.
    TAliOssReturnType UploadParts(const QString &bucket, const QString &obj, const QString &path,
                                  const QString &upload_id, qint64 part_size, qint64 size, QStringList &etags,
                                  const OssHttpSender::Watch &watch);

    OssClientSettings m_settings;
    bool m_debugMode = false;
    int m_maxRetries = 3;
    int m_redirects = 0;
    int m_port = 0;
    QString m_requestUrl;
    QString m_logPath;
    Clock m_clock;
    Sleeper m_sleeper;
    OssCancelToken m_cancel;
    OssHttpSender m_http;
    std::unique_ptr<OssPartWorkers> m_workers; // created with the first multipart upload of several parts
};
