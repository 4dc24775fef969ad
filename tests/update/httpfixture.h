#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: HEAD and GET of the files it holds, byte ranges
// answered with 206 and Content-Range, one request per connection. Faults switch on per test.
class HttpFixture : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray range; // the Range header as sent, empty when none
    };

    struct Faults {
        bool ignoreRanges = false; // answer every GET with 200 and the whole body
        bool noLength = false;     // HEAD without Content-Length
        int failGets = 0;          // the next N GETs get 500
        int dropGet = -1;          // the GET with this index (0-based) sends half its body, then closes
        qint64 rangeShift = 0;     // Content-Range claims a start shifted by this much
        QByteArray extraBody;      // appended to every GET body (more than announced)
        int forbidden = 0;         // status for every request when non-zero (404, 403)
    };

    explicit HttpFixture(QObject *parent = nullptr);

    bool start();
    QByteArray url(const QByteArray &path) const;

    void setFile(const QByteArray &path, const QByteArray &body) { m_files.insert(path, body); }
    Faults &faults() { return m_faults; }
    const QList<Request> &requests() const { return m_requests; }
    QList<QByteArray> rangesOf(const QByteArray &path) const;
    int count(const QByteArray &method, const QByteArray &path) const;

private:
    void onConnection();
    void serve(QTcpSocket *socket, const QByteArray &head);
    void reply(QTcpSocket *socket, int status, const QList<QByteArray> &headers, const QByteArray &body,
               qint64 sendOnly = -1);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_files;
    QList<Request> m_requests;
    Faults m_faults;
    int m_gets = 0;
};
