/*
 * Serves files from memory over HTTP on loopback and records each request's method, path and Range
 * header. It can also return a fixed status, leave out the length, fail GETs, ignore or misreport
 * ranges, add body bytes or cut one GET short. onConnection buffers a socket's bytes up to the end
 * of the headers, serve picks the answer, and reply writes it and closes the connection. Call
 * start before url.
 */
#include "httpfixture.h"

#include <QTcpSocket>

HttpFixture::HttpFixture(QObject *parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::onConnection);
}

bool HttpFixture::start() {
    // Port 0 lets the system pick; url reads the port back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray HttpFixture::url(const QByteArray &path) const {
    return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + path;
}

// One entry per matching GET, in arrival order, empty where no Range header came.
QList<QByteArray> HttpFixture::rangesOf(const QByteArray &path) const {
    QList<QByteArray> out;
    for (const Request &r : m_requests)
        if (r.method == "GET" && r.path == path)
            out << r.range;
    return out;
}

int HttpFixture::count(const QByteArray &method, const QByteArray &path) const {
    int n = 0;
    for (const Request &r : m_requests)
        n += r.method == method && r.path == path ? 1 : 0;
    return n;
}

void HttpFixture::onConnection() {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The buffer is freed together with its socket on disconnect.
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            // Anything after the headers, such as a request body, is dropped.
            buffer->clear();
            serve(socket, head);
        });
    }
}

void HttpFixture::serve(QTcpSocket *socket, const QByteArray &head) {
    const QList<QByteArray> lines = head.split('\n');
    // "GET /a.bin HTTP/1.1" gives method GET and path /a.bin.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request r;
    r.method = requestLine.value(0);
    r.path = requestLine.value(1);
    for (const QByteArray &line : lines.mid(1)) {
        const int colon = line.indexOf(':');
        // The header name is matched in any case; if Range appears twice, the last one wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "range")
            r.range = line.mid(colon + 1).trimmed();
    }
    m_requests << r;

    // A nonzero forbidden status answers every request, after it has been recorded.
    if (m_faults.forbidden) {
        reply(socket, m_faults.forbidden, {}, "no");
        return;
    }
    if (!m_files.contains(r.path)) {
        reply(socket, 404, {}, "not here");
        return;
    }
    const QByteArray body = m_files.value(r.path);
    if (r.method == "HEAD") {
        QList<QByteArray> headers{"Accept-Ranges: bytes"};
        if (!m_faults.noLength)
            headers << "Content-Length: " + QByteArray::number(body.size());
        reply(socket, 200, headers, QByteArray());
        return;
    }
    // GETs are counted before failGets applies, so failed GETs take an index too; dropGet is
    // compared to this index.
    const int index = m_gets++;
    if (m_faults.failGets > 0) {
        --m_faults.failGets;
        reply(socket, 500, {}, "busy");
        return;
    }
    qint64 first = 0, last = body.size() - 1;
    bool ranged = false;
    // "bytes=100-199" gives 100..199; "bytes=100-" keeps the last byte; an end past the file is
    // clamped.
    if (r.range.startsWith("bytes=") && !m_faults.ignoreRanges) {
        const QList<QByteArray> ends = r.range.mid(6).split('-');
        first = ends.value(0).toLongLong();
        if (!ends.value(1).isEmpty())
            last = qMin(last, ends.value(1).toLongLong());
        ranged = true;
    }
    // For a 10-byte file, "bytes=10-" gives 10 > 9 and a 416; an empty file gives 416 even without
    // a range.
    if (first > last) {
        reply(socket, 416, {"Content-Range: bytes */" + QByteArray::number(body.size())}, QByteArray());
        return;
    }
    const QByteArray part = body.mid(first, last - first + 1) + m_faults.extraBody;
    QList<QByteArray> headers;
    if (ranged) {
        // rangeShift changes only the announced positions, not the bytes sent.
        const qint64 shown = first + m_faults.rangeShift;
        headers << "Content-Range: bytes " + QByteArray::number(shown) + '-' +
                       QByteArray::number(shown + (last - first)) + '/' + QByteArray::number(body.size());
    }
    // For a 7-byte part, only the first 3 bytes go out.
    const qint64 sendOnly = index == m_faults.dropGet ? part.size() / 2 : -1;
    reply(socket, ranged ? 206 : 200, headers, part, sendOnly);
}

void HttpFixture::reply(QTcpSocket *socket, int status, const QList<QByteArray> &headers, const QByteArray &body,
                        qint64 sendOnly) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n";
    bool hasLength = false;
    for (const QByteArray &h : headers) {
        out += h + "\r\n";
        hasLength = hasLength || h.startsWith("Content-Length");
    }
    // The length is left out only for an empty 200 while noLength is set, such as a HEAD answer.
    if (!hasLength && !(status == 200 && body.isEmpty() && m_faults.noLength))
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "\r\n";
    out += sendOnly >= 0 ? body.left(sendOnly) : body;
    // With sendOnly the announced length is not reached: the transfer breaks off half-way.
    socket->write(out);
    // Every answer says Connection: close, so each request comes on a new connection.
    socket->disconnectFromHost();
}
