// Multipart and directory uploads of the object-storage client.
#include "cloud/oss/alioss.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossxml.h"
#include "cloud/oss/osslog.h"
#include "cloud/oss/partplan.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace {
// Files smaller than this (5 × 1024 × 1024 bytes) go up in one PUT through UploadFileByFile.
// UploadDirByMultipart passes the same number as its part size.
constexpr qint64 kMultipartThreshold = 5242880;
// Parts in flight at once, each on a thread with a connection of its own (the SDK sends 5).
constexpr int kParallelParts = 4;

// Appends the regular files under dir, each directory read in name order. exclude is a
// "|"-separated list of bare names, matched against each entry's own name at every depth and never
// against a path, so an excluded directory name also cuts off its whole subtree.
void collectFiles(const QString &dir, QStringList &list, bool recursive, const QString &exclude) {
    // Framing both sides with bars makes only whole names match: exclude "a|b" becomes "|a|b|",
    // which holds "|a|" but not "|ab|".
    const QString excluded = QLatin1Char('|') + exclude + QLatin1Char('|');
    // Hidden and System entries are included so dotfiles are uploaded too. NoDotAndDotDot keeps
    // "." and ".." from being walked again.
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        if (excluded.contains(QLatin1Char('|') + e.fileName() + QLatin1Char('|')))
            continue;
        // A symlinked directory is neither descended into nor listed, so a link cycle cannot make
        // the walk recurse forever.
        if (e.isDir() && !e.isSymLink()) {
            if (recursive)
                collectFiles(e.filePath(), list, recursive, exclude);
        } else if (e.isFile()) {
            // The path keeps the dir prefix; UploadDirByMultipart strips it again to form the key.
            list << e.filePath();
        }
    }
}
} // namespace

// Opens an upload with POST ?uploads. The answer's body holds the upload id that every later part,
// completion and abort names.
TAliOssReturnType TAliOss::InitiateMultipartUpload(const QString &bucket, const QString &obj, TAliOssOption *options) {
    TAliOssOption own;
    own.SetValue(QStringLiteral("bucket"), bucket);
    own.SetValue(QStringLiteral("method"), QStringLiteral("POST"));
    own.SetValue(QStringLiteral("object"), obj);
    own.SetValue(QStringLiteral("sub_resource"), QStringLiteral("uploads"));
    // An empty content makes the POST carry a zero-length body.
    own.SetValue(QStringLiteral("content"), QString());
    own.GetList(QStringLiteral("headers"))
        .SetValue(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    return ExecuteRequest(options, own);
}

// Sends length bytes of the local file path, starting at byte seekTo, as part part_number
// (1-based; UploadParts passes i + 1). The bytes are read from the file as they go out.
TAliOssReturnType TAliOss::UploadPart(const QString &bucket, const QString &obj, const QString &path, qint64 seekTo,
                                      qint64 length, const QString &upload_id, int part_number,
                                      TAliOssOption *options) {
    TAliOssOption own;
    own.SetValue(QStringLiteral("bucket"), bucket);
    own.SetValue(QStringLiteral("method"), QStringLiteral("PUT"));
    own.SetValue(QStringLiteral("object"), obj);
    own.SetValue(QStringLiteral("uploadId"), upload_id);
    own.SetValue(QStringLiteral("partNumber"), QString::number(part_number));
    own.SetValue(QStringLiteral("fileUpload"), path);
    own.SetValue(QStringLiteral("seekTo"), QString::number(seekTo));
    own.SetValue(QStringLiteral("length"), QString::number(length));
    return ExecuteRequest(options, own);
}

// The body lists the ETags in order, so etags[k] must belong to part k + 1.
TAliOssReturnType TAliOss::CompleteMultipartUpload(const QString &bucket, const QString &obj, const QString &upload_id,
                                                   const QStringList &etags, TAliOssOption *options) {
    TAliOssOption own;
    own.SetValue(QStringLiteral("bucket"), bucket);
    own.SetValue(QStringLiteral("method"), QStringLiteral("POST"));
    own.SetValue(QStringLiteral("object"), obj);
    own.SetValue(QStringLiteral("uploadId"), upload_id);
    own.SetValue(QStringLiteral("Content-Type"), QStringLiteral("application/xml"));
    own.SetValue(QStringLiteral("content"), QString::fromUtf8(OssXml::completeDocument(etags)));
    return ExecuteRequest(options, own);
}

// Succeeds with status 200 and fills etags only when every planned part answered 200 with an ETag.
// Otherwise it returns the first failing reply and leaves etags untouched.
TAliOssReturnType TAliOss::UploadParts(const QString &bucket, const QString &obj, const QString &path,
                                       const QString &upload_id, qint64 part_size, qint64 size, QStringList &etags,
                                       const OssHttpSender::Watch &watch) {
    const QList<TAliOssPart> parts = PlanParts(part_size, size);
    // Progress of the whole file: the bytes sent of every part (a part sent again starts from 0 again).
    std::vector<qint64> sent(size_t(parts.size()), 0);
    qint64 sentTotal = 0;
    // Workers report from their own threads, so every update of sent and sentTotal happens under
    // this lock.
    QMutex progressMutex;
    const auto partWatch = [&](int i) {
        OssHttpSender::Watch w;
        w.cancelled = watch.cancelled;
        if (watch.progress)
            w.progress = [&, i](qint64 done, qint64) {
                QMutexLocker lock(&progressMutex);
                sentTotal += done - sent[size_t(i)];
                sent[size_t(i)] = done;
                watch.progress(sentTotal, size);
            };
        return w;
    };
    // Pre-sized so each worker writes only the slot of the part it took, which keeps the tags in
    // part order.
    QStringList tags;
    for (int i = 0; i < parts.size(); ++i)
        tags << QString();
    // Each index is handed out once by the atomic increment, so no part is sent twice by two
    // workers.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    QMutex mutex;
    // Only the first failure is kept, under mutex; later ones are dropped.
    TAliOssReturnType failure;
    bool failed = false;
    // Each worker takes the next part until none is left, a part fails or the upload is cancelled; every part
    // is read from the file as it is sent.
    const auto work = [&](TAliOss &client) {
        // The watch set below captures references to this call's locals. Clearing it when the
        // worker leaves keeps the client from calling into a finished frame.
        struct ForgetWatch { // the part's watch refers to this call's state
            TAliOss &c;
            ~ForgetWatch() { c.SetTransferWatch({}); }
        } forget{client};
        for (;;) {
            // A cancel makes the worker return without recording a failure. The caller must
            // therefore check for cancellation itself, since a 200 from here does not prove every
            // part went up.
            if (stop || IsCancelled() || (watch.cancelled && watch.cancelled()))
                return;
            const int i = next++;
            if (i >= parts.size())
                return;
            client.SetTransferWatch(partWatch(i));
            TAliOssReturnType r;
            try {
                // An exception becomes a reply carrying its message and the default status, which
                // the check below treats as a failure.
                r = client.UploadPart(bucket, obj, path, parts[i].seekTo, parts[i].length, upload_id, i + 1);
            } catch (const EAliOssException &e) {
                r.error = e.message();
            }
            const QString etag = r.headerValue(QStringLiteral("ETag"));
            // A part answered without an ETag counts as failed, because the completion document
            // needs one for every part.
            if (r.status == 200 && !etag.isEmpty()) {
                tags[i] = etag;
                continue;
            }
            QMutexLocker lock(&mutex);
            if (!failed) {
                failed = true;
                failure = r;
            }
            // stop keeps the other workers from taking new parts; parts already in flight still
            // run to their end.
            stop = true;
            return;
        }
    };
    // Example: 3 parts give 3 threads, 10 parts give 4. A single part is sent on this client in
    // the calling thread.
    const int threads = int(qMin<qsizetype>(kParallelParts, parts.size()));
    if (threads <= 1) {
        work(*this);
    } else {
        // The worker pool is built on first need and kept on the client for later uploads.
        if (!m_workers)
            m_workers = std::make_unique<OssPartWorkers>(*this);
        m_workers->run(threads, work);
    }
    if (failed)
        return failure;
    etags = tags;
    TAliOssReturnType ok;
    ok.status = 200;
    return ok;
}

// Throws for an empty bucket or key, or a path that is not a file. Returns the completion's reply,
// the initiation's refusal or the first failed part, with abortStatus set whenever an abort went
// out.
TAliOssReturnType TAliOss::UploadFileByMultipart(const QString &bucket, const QString &obj, const QString &path,
                                                 qint64 part_size) {
    CheckNotEmpty(bucket, QStringLiteral("Bucket不允许为空"));
    CheckNotEmpty(obj, QStringLiteral("Object不允许为空"));
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        throw EAliOssException(QStringLiteral("文件不存在"));
    const qint64 size = info.size();
    // Below the threshold part_size is ignored and the file goes in a single request.
    if (size < kMultipartThreshold)
        return UploadFileByFile(bucket, obj, path);

    TAliOssReturnType result;
    const TAliOssReturnType init = InitiateMultipartUpload(bucket, obj);
    // A refused initiation is passed back as it is. A status of 0 gives an empty default reply
    // instead.
    if (init.status != 200)
        return init.status != 0 ? init : result;
    const auto uploadId = OssXml::readUploadId(init.body);
    // Without an upload id nothing can be aborted, so this failure only throws.
    if (!uploadId)
        throw EAliOssException(QStringLiteral("初始化分片上传的应答无效"));

    // Once initiated, every way out either completes the upload or aborts it: no parts stay behind. The abort
    // goes out also when the upload was cancelled.
    const auto abortUpload = [&](TAliOssReturnType &r) {
        // The cancel token and watch are lifted so the abort still goes out after a cancel and
        // reports no progress. Both are put back on every way out, including when the abort
        // throws.
        const OssHttpSender::Watch during = m_http.watch();
        m_http.setCancelToken(nullptr);
        m_http.setWatch({});
        try {
            r.abortStatus = AbortMultipartUpload(bucket, obj, *uploadId).status;
        } catch (...) {
            m_http.setCancelToken(&m_cancel);
            m_http.setWatch(during);
            throw;
        }
        m_http.setCancelToken(&m_cancel);
        m_http.setWatch(during);
        if (r.abortStatus != 204)
            qCWarning(lcOss) << "the abort of upload" << *uploadId << "answered" << r.abortStatus;
    };
    // Progress counts the file's bytes, which only the parts carry: the initiation and the completion report none.
    const OssHttpSender::Watch watch = m_http.watch();
    // Gives back the caller's watch on every return and on every exception.
    struct RestoreWatch {
        OssHttpSender &http;
        OssHttpSender::Watch watch;
        ~RestoreWatch() { http.setWatch(watch); }
    } restore{m_http, watch};
    // From here this client's own requests keep only the cancel check; progress comes solely
    // through the per-part watches of UploadParts.
    m_http.setWatch({watch.cancelled, {}});
    QStringList etags;
    try {
        TAliOssReturnType failure = UploadParts(bucket, obj, path, *uploadId, part_size, size, etags, watch);
        // Set again because a worker running on this client clears its watch when it leaves, which
        // would otherwise drop the cancel check for the completion.
        m_http.setWatch({watch.cancelled, {}});
        // Checked even after a 200 from UploadParts, since cancelled workers stop without
        // recording a failure and some tags may still be empty.
        const bool cancelled = IsCancelled() || (watch.cancelled && watch.cancelled());
        if (failure.status != 200 || cancelled) {
            qCWarning(lcOss) << "a part ended with status" << failure.status << "- aborting the upload";
            failure.cancelled = failure.cancelled || cancelled;
            abortUpload(failure);
            return failure;
        }
        result = CompleteMultipartUpload(bucket, obj, *uploadId, etags);
    } catch (...) {
        TAliOssReturnType ignored;
        abortUpload(ignored);
        throw;
    }
    // A refused completion is aborted too, so its uploaded parts do not stay on the store.
    if (result.status != 200) {
        qCWarning(lcOss) << "completion ended with status" << result.status << "- aborting the upload";
        abortUpload(result);
    }
    return result;
}

TAliOssReturnType TAliOss::UploadDirByMultipart(const QString &bucket, const QString &dir, bool recursive,
                                                const QString &exclude, TAliOssOption *) {
    // The trailing slash is dropped so that file.mid(base.size() + 1) yields the key. Example:
    // base "/data/in" and file "/data/in/sub/a.txt" give the key "sub/a.txt".
    QString base = QDir::fromNativeSeparators(dir);
    if (base.endsWith(QLatin1Char('/')) && base.size() > 1)
        base.chop(1);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        throw EAliOssException(QStringLiteral("目录不存在"));
    QStringList files;
    collectFiles(base, files, recursive, exclude);
    for (const QString &file : files) {
        const QString key = file.mid(base.size() + 1);
        // Each file's reply is ignored. An exception from any file ends the loop and propagates,
        // leaving the files after it not uploaded.
        UploadFileByMultipart(bucket, key, file, 5242880);
    }
    return TAliOssReturnType();
}
