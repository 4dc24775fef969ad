/*
 * Downloads one http(s) address into memory or into a local file, in ranged GET requests after a
 * HEAD request that gives the size. DownLoadFileup resets the state and sends the HEAD;
 * headFinished checks the length against a limit and opens a QSaveFile. Each chunkFinished hands
 * the reply to takeChunk, which checks status, Content-Range and body size before append stores
 * and hashes the bytes. Broken transfers are retried after a growing pause and other faults end
 * through fail, while complete checks the SHA-256 before committing; every run ends in finish with
 * one DownLoadFinished.
 */
#include "update/updatedownload.h"

#include "update/updatelog.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

namespace {

// One parsed Content-Range: first and last byte offsets, both inclusive, and the file's total
// size.
struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1; // -1 for "*"
};

bool parseContentRange(const QByteArray &value, ContentRange *out) {
    static const QRegularExpression re(QStringLiteral("^\\s*bytes\\s+(\\d{1,18})-(\\d{1,18})/(\\d{1,18}|\\*)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(value));
    if (!m.hasMatch())
        return false;
    out->first = m.captured(1).toLongLong();
    out->last = m.captured(2).toLongLong();
    out->total = m.captured(3) == QLatin1String("*") ? -1 : m.captured(3).toLongLong();
    return out->first <= out->last;
}

} // namespace

UpdateDownload::UpdateDownload(QObject *parent)
    : QObject(parent), m_net(new QNetworkAccessManager(this)), m_pause(new QTimer(this)) {
    // The single-shot pause sends the same chunk again after a transient failure.
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, &UpdateDownload::sendChunk);
}

UpdateDownload::~UpdateDownload() {
    if (m_reply) {
        // Disconnected before the abort so the reply's finished no longer reaches this object
        // while it is destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // An uncommitted QSaveFile discards its temporary file.
}

// Asks for ChunkSize bytes and leaves the last chunk open-ended; with ChunkSize taken as 100 and a
// length of 250, position 100 gives 'bytes=100-199' and position 200 gives 'bytes=200-'.
QByteArray UpdateDownload::rangeHeader(qint64 position, qint64 length) {
    QByteArray range = "bytes=" + QByteArray::number(position) + '-';
    if (position + ChunkSize < length)
        range += QByteArray::number(position + ChunkSize - 1);
    return range;
}

bool UpdateDownload::DownLoadFileup(const QString &aRemoteURL, const QString &aLocalFile, const QString &sha256) {
    // Returns false while a run is going; otherwise every result, failures included, comes later
    // through DownLoadFinished.
    if (m_state != dsNone)
        return false;
    m_remote = aRemoteURL;
    m_local = aLocalFile;
    m_sha256 = sha256;
    m_memory.clear();
    m_hash.reset();
    m_file.reset();
    m_size = 0;
    m_position = 0;
    m_failures = 0;
    m_delay = 0;
    m_failure = DownFailure::None;
    m_state = dsRun;
    // A file left by an earlier attempt never counts as downloaded.
    if (!m_local.isEmpty() && QFile::exists(m_local) && !QFile::remove(m_local)) {
        // Report on the next turn of the event loop, as any other failure.
        QTimer::singleShot(
            0, this, [this] { fail(DownFailure::Write, QStringLiteral("cannot remove the old file ") + m_local); });
        // True all the same: the run has begun, and its failure follows as a signal.
        return true;
    }
    sendHead();
    return true;
}

void UpdateDownload::stop() {
    if (m_state != dsRun)
        return;
    m_pause->stop();
    // The aborted reply is disconnected so chunkFinished never sees it, and fail reports the run
    // as Stopped.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    fail(DownFailure::Stopped, QStringLiteral("stopped"));
}

QNetworkReply *UpdateDownload::send(const QByteArray &verb, const QUrl &url, const QByteArray &range) {
    QNetworkRequest request(url);
    request.setTransferTimeout(m_transferTimeout);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The cache is bypassed so that each range is read from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Ranges of a compressed body would not be ranges of the file.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    return verb == "HEAD" ? m_net->head(request) : m_net->get(request);
}

void UpdateDownload::sendHead() {
    const QUrl url(m_remote);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Even a bad address is reported through the event loop, so DownLoadFinished never comes
        // before DownLoadFileup returns.
        QTimer::singleShot(
            0, this, [this] { fail(DownFailure::Address, QStringLiteral("not an http(s) address: ") + m_remote); });
        return;
    }
    m_reply = send("HEAD", url, QByteArray());
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::headFinished);
}

void UpdateDownload::headFinished() {
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    // m_reply is cleared before any fail, so stop finds no reply to abort.
    m_reply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        fail(DownFailure::Transfer, QStringLiteral("HEAD failed: ") + reply->errorString());
        return;
    }
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    // The reply's address is kept, and the chunks go to it rather than to the address first given.
    m_target = reply->url();
    // Without a positive length no range can be asked, so an empty file is refused.
    if (!ok || length <= 0) {
        fail(DownFailure::Transfer, QStringLiteral("the server reports no length"));
        return;
    }
    // A body kept in memory and a file have separate limits.
    const qint64 limit = m_local.isEmpty() ? m_memoryLimit : m_fileLimit;
    if (length > limit) {
        fail(DownFailure::TooLarge,
             QStringLiteral("the server reports %1 bytes, more than the %2 allowed").arg(length).arg(limit));
        return;
    }
    m_size = length;
    m_position = 0;
    if (!m_local.isEmpty()) {
        // QSaveFile writes beside m_local and replaces it only on commit, so a broken run leaves
        // no partial file under that name.
        m_file = std::make_unique<QSaveFile>(m_local);
        if (!m_file->open(QIODevice::WriteOnly)) {
            fail(DownFailure::Write, QStringLiteral("cannot write %1: %2").arg(m_local, m_file->errorString()));
            return;
        }
    }
    Q_EMIT ShowDownProgress(m_position, m_size);
    sendChunk();
}

void UpdateDownload::sendChunk() {
    if (m_state != dsRun)
        return;
    // The bytes still missing; a longer body cannot be the range asked.
    m_chunkLimit = m_size - m_position;
    m_oversize = false;
    m_reply = send("GET", m_target, rangeHeader(m_position, m_size));
    QNetworkReply *reply = m_reply;
    // A body larger than what is left of the file is cut off at once: memory stays bounded.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        // Aborts once; the flag also tells chunkFinished that the resulting error came from this
        // cut.
        if (received > m_chunkLimit && !m_oversize) {
            m_oversize = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateDownload::chunkFinished);
}

void UpdateDownload::chunkFinished() {
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the error, because the abort itself leaves the reply with one.
    if (m_oversize) {
        fail(DownFailure::Transfer, QStringLiteral("the server sent more than the %1 bytes left").arg(m_chunkLimit));
        return;
    }
    // 403 and 404 end the run at once; other network errors are retried.
    if (status == 403 || status == 404) {
        fail(DownFailure::Transfer, QStringLiteral("HTTP %1").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        transientFailure(reply->errorString());
        return;
    }
    QString error;
    switch (takeChunk(status, reply->rawHeader("Content-Range"), reply->readAll(), &error)) {
    case Chunk::Taken:
        break;
    case Chunk::Broken:
        transientFailure(error);
        return;
    case Chunk::Refused:
        fail(DownFailure::Transfer, error);
        return;
    case Chunk::Unwritten:
        fail(DownFailure::Write, error);
        return;
    }
    // A taken chunk resets the count and the pause, so only failures in a row end the run.
    m_failures = 0;
    m_delay = 0;
    Q_EMIT ShowDownProgress(m_position, m_size);
    // The position reaches the size exactly, since takeChunk never stores more than the bytes
    // left.
    if (m_position == m_size)
        complete();
    else
        sendChunk();
}

// Taken: the body is the range asked and was stored. Broken: the transfer broke off (fewer bytes than the
// reply itself announces); asked again. Refused: the reply does not answer the range asked.
UpdateDownload::Chunk UpdateDownload::takeChunk(int status, const QByteArray &range, const QByteArray &body,
                                                QString *error) {
    if (status == 200) {
        // The server ignored the range and sent the whole body: good once, from the start, and complete.
        if (m_position == 0 && body.size() == m_size) {
            if (append(body))
                return Chunk::Taken;
            *error = QStringLiteral("cannot write %1").arg(m_local);
            return Chunk::Unwritten;
        }
        if (m_position == 0 && body.size() < m_size) {
            *error = QStringLiteral("the whole body broke off after %1 of %2 bytes").arg(body.size()).arg(m_size);
            return Chunk::Broken;
        }
        *error = QStringLiteral("the server ignores ranges and sent %1 of %2 bytes at %3")
                     .arg(body.size())
                     .arg(m_size)
                     .arg(m_position);
        return Chunk::Refused;
    }
    if (status != 206) {
        *error = QStringLiteral("unexpected HTTP status %1").arg(status);
        return Chunk::Refused;
    }
    ContentRange cr;
    // The server may send a shorter range only when this was not the last chunk. With ChunkSize
    // taken as 100 and m_size 250, position 200 gives askedLast 249, and only 'bytes 200-249' with
    // total 250 or '*' answers.
    const qint64 askedLast = qMin(m_position + ChunkSize, m_size) - 1;
    const bool answers = parseContentRange(range, &cr) && cr.first == m_position &&
                         (cr.last == askedLast || (cr.last < askedLast && m_position + ChunkSize < m_size)) &&
                         (cr.total == -1 || cr.total == m_size);
    if (!answers) {
        *error = QStringLiteral("the reply does not answer the range asked (%1)").arg(QString::fromLatin1(range));
        return Chunk::Refused;
    }
    // Offsets are inclusive, so 'bytes 100-199' announces 100 bytes.
    const qint64 announced = cr.last - cr.first + 1;
    // Fewer bytes than announced is a broken transfer and is asked again; more is refused.
    if (body.size() < announced) {
        *error = QStringLiteral("the range broke off after %1 of %2 bytes").arg(body.size()).arg(announced);
        return Chunk::Broken;
    }
    if (body.size() > announced) {
        *error = QStringLiteral("the reply holds %1 bytes for a range of %2").arg(body.size()).arg(announced);
        return Chunk::Refused;
    }
    if (!append(body)) {
        *error = QStringLiteral("cannot write %1").arg(m_local);
        return Chunk::Unwritten;
    }
    return Chunk::Taken;
}

// The same bytes go to the file or memory and to the running SHA-256; the position moves only
// after a full write.
bool UpdateDownload::append(const QByteArray &body) {
    if (m_file) {
        if (m_file->write(body) != body.size())
            return false;
    } else {
        m_memory += body;
    }
    m_hash.addData(body);
    m_position += body.size();
    return true;
}

void UpdateDownload::transientFailure(const QString &why) {
    // Past MaxFailuresInRow the run fails; before that the pause grows by one m_pauseUnit each
    // time up to ten units and stays there.
    ++m_failures;
    qCInfo(lcUpdate) << "transfer failed" << m_failures << "times in a row:" << why;
    if (m_failures >= MaxFailuresInRow) {
        fail(DownFailure::Transfer, QStringLiteral("%1 failures in a row, the last: %2").arg(m_failures).arg(why));
        return;
    }
    if (m_delay < 10 * m_pauseUnit)
        m_delay += m_pauseUnit;
    // sendChunk then asks again from m_position, so the bytes already stored are kept.
    m_pause->start(m_delay);
}

void UpdateDownload::complete() {
    if (m_file) {
        const QString digest = QString::fromLatin1(m_hash.result().toHex());
        if (!m_sha256.isEmpty() && digest != m_sha256) {
            // A digest mismatch discards the written bytes, so m_local never holds an unverified
            // file.
            m_file->cancelWriting();
            m_file.reset();
            fail(DownFailure::Digest, QStringLiteral("SHA-256 %1 differs from the expected %2").arg(digest, m_sha256));
            return;
        }
        if (!m_file->commit()) {
            const QString why = m_file->errorString();
            m_file.reset();
            fail(DownFailure::Write, QStringLiteral("cannot write %1: %2").arg(m_local, why));
            return;
        }
        m_file.reset();
        // The committed file gets read and execute rights for all, and write rights for the owner
        // only.
        QFile::setPermissions(m_local, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    finish(dsOK, QString());
}

void UpdateDownload::fail(DownFailure kind, const QString &why) {
    // Only the first failure of a run is reported; later calls do nothing.
    if (m_state != dsRun)
        return;
    m_failure = kind;
    m_pause->stop();
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_memory.clear();
    qCWarning(lcUpdate) << "download of" << m_remote << "failed:" << why;
    finish(dsError, why);
}

void UpdateDownload::finish(TsvDownState state, const QString &error) {
    // Only a successful run hands over the memory body; a failure passes an empty array.
    const QByteArray data = state == dsOK ? m_memory : QByteArray();
    m_memory.clear();
    // The state is back to dsNone before the signal, so a slot can start the next download from
    // within DownLoadFinished.
    m_state = dsNone;
    Q_EMIT DownLoadFinished(state, data, error);
}
