#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

// The state of the one HTTP download.
enum TsvDownState { dsNone = 0, dsRun = 1, dsOK = 2, dsError = 3 };

// What made a download fail: the transfer (network, HTTP status, a reply that breaks the ranges), an address
// that is not http(s), a body larger than allowed, a file whose SHA-256 differs, the local disk, or stop().
enum class DownFailure { None, Transfer, Address, TooLarge, Digest, Write, Stopped };

// One download at a time: HEAD for the length, then GETs of 10,240-byte ranges (the last one open-ended).
// A transfer error is asked again after a pause that grows by one unit per failure in a row up to ten units;
// the tenth failure in a row, 403, 404, a reply that does not answer the range asked, a body larger than
// announced or a missing length fail the download. A download to a file is written atomically (nothing
// appears at the local path until the whole file is there and its SHA-256 matches) and made executable; a
// file already at the local path is removed first. A download without a local file (the description) is
// kept in memory and handed over with the result.
// Everything runs on the owner's thread; the HTTP work itself is asynchronous, so nothing waits.
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 ChunkSize = 10240;
    static constexpr int MaxFailuresInRow = 10;

    explicit UpdateDownload(QObject *parent = nullptr);
    ~UpdateDownload() override;

    // Starts a download unless one runs (then it answers false and does nothing). localFile empty: keep the
    // body in memory. sha256 (lower-case hex): the digest the file must have; empty: not checked.
    bool DownLoadFileup(const QString &aRemoteURL, const QString &aLocalFile, const QString &sha256 = QString());
    // Stops a running download; it ends with dsError.
    void stop();

    TsvDownState DownState() const { return m_state; }
    bool running() const { return m_state == dsRun; }
    qint64 DownSize() const { return m_size; }
    qint64 DownPostion() const { return m_position; }
    const QString &RemoteURL() const { return m_remote; }
    const QString &LocalFile() const { return m_local; }
    // Why the last download ended with dsError; None after a success. Set before DownLoadFinished.
    DownFailure lastFailure() const { return m_failure; }

    // The Range header value for the chunk that starts at position of a body of length bytes.
    static QByteArray rangeHeader(qint64 position, qint64 length);

    // Test and tuning knobs: the pause unit (1000 ms), the limit on an in-memory body (1 MiB) and on a file
    // (512 MiB), and the time a request may stall before it counts as failed (30 s).
    void setPauseUnit(int ms) { m_pauseUnit = ms; }
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }
    void setFileLimit(qint64 bytes) { m_fileLimit = bytes; }
    void setTransferTimeout(int ms) { m_transferTimeout = ms; }

Q_SIGNALS:
    // After every chunk.
    void ShowDownProgress(qint64 position, qint64 size);
    // At the end, with the state reached (dsOK or dsError). data: the body of an in-memory download on dsOK.
    // DownState() is back to dsNone when this is emitted, so a receiver may start the next download.
    void DownLoadFinished(TsvDownState state, const QByteArray &data, const QString &error);

private:
    void sendHead();
    void headFinished();
    void sendChunk();
    void chunkFinished();
    enum class Chunk { Taken, Broken, Refused, Unwritten };
    Chunk takeChunk(int status, const QByteArray &range, const QByteArray &body, QString *error);
    bool append(const QByteArray &body);
    void transientFailure(const QString &why);
    void complete();
    void fail(DownFailure kind, const QString &why);
    void finish(TsvDownState state, const QString &error);
    QNetworkReply *send(const QByteArray &verb, const QUrl &url, const QByteArray &range);

    QNetworkAccessManager *m_net;
    QTimer *m_pause;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_memory;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};

    TsvDownState m_state = dsNone;
    DownFailure m_failure = DownFailure::None;
    QString m_remote;
    QString m_local;
    QString m_sha256;
    QUrl m_target; // the address as it stood after the HEAD request's redirects
    qint64 m_size = 0;
    qint64 m_position = 0;
    qint64 m_chunkLimit = 0;
    bool m_oversize = false;
    int m_failures = 0;
    int m_delay = 0;

    int m_pauseUnit = 1000;
    qint64 m_memoryLimit = 1 << 20;
    qint64 m_fileLimit = qint64(512) << 20;
    int m_transferTimeout = 30000;
};
