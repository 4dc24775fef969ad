/*
 * Reads a newly stored action group back from the board and compares it with the lines the
 * download sent. It arms when ActionDownload reports 0% while sending, then waits for a successful
 * finished(). On the next event-loop turn it asks the dispatcher for the group's file. Each
 * read-back row restarts the time-out and is collected unless it is unasked traffic.
 * fileReadFinished leads to the comparison, and every path ends in end(), which emits a Result.
 */
#include "link/downloadverifier.h"

#include "link/actiondownload.h"
#include "link/linklog.h"
#include "link/protocol.h"
#include "link/receivedispatcher.h"
#include "shell/messages.h"

DownloadVerifier::DownloadVerifier(ActionDownload &download, ReceiveDispatcher &dispatcher,
                                   std::function<QStringList()> sentLines, QObject *parent)
    : QObject(parent), m_download(download), m_dispatcher(dispatcher), m_sentLines(std::move(sentLines)) {
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(3000);
    // Each read-back row restarts this interval, so NoAnswer means 3 s without a row, not a whole
    // read that lasts longer than 3 s.
    connect(&m_timeout, &QTimer::timeout, this, [this] { end(Outcome::NoAnswer); });
    // Only a download this program started and sent is compared: a "Down+OK" the board sends on its own (a
    // download of another program, a stray reply) names a group whose rows are not the list's.
    connect(&download, &ActionDownload::progressChanged, this, [this](int percent) {
        if (percent == 0 && m_download.DownStart())
            m_armed = true;
    });
    connect(&download, &ActionDownload::finished, this, [this](bool success, const QString &number) {
        // Every finished() disarms, whether it succeeded or not, so a later Down+OK the board
        // sends unasked finds m_armed false.
        const bool armed = m_armed;
        m_armed = false;
        if (!m_enabled || !success || m_running || !armed)
            return;
        const QString group = groupNumber(number);
        // The poll that saw "Down+OK" is still walking its buffer: the read starts after it.
        QTimer::singleShot(0, this, [this, group] { begin(group); });
    });
    connect(&dispatcher, &ReceiveDispatcher::readBackRow, this, [this](const QString &, const QString &line) {
        if (!m_running)
            return;
        m_timeout.start(); // the board is still sending
        if (!isUnaskedTraffic(line))
            m_stored.append(line);
    });
    connect(&dispatcher, &ReceiveDispatcher::fileReadFinished, this, [this] {
        if (m_running)
            end(Outcome::Match);
    });
}

// The test uses trimmed text: key and tilt replies match by prefix, while a finished group and the
// acknowledgement must match the whole line.
bool DownloadVerifier::isUnaskedTraffic(const QString &line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String(Protocol::Reply::Key)) ||
           t.startsWith(QLatin1String(Protocol::Reply::TiltValues)) ||
           t == QLatin1String(Protocol::Reply::GroupFinished) || t == QLatin1String(Protocol::Reply::Ack);
}

QString DownloadVerifier::groupNumber(const QString &reply) {
    QString digits;
    // Keeps every digit wherever it stands: "+003" gives "003", and toLongLong with
    // QString::number turns that into "3". A reply with no digit, or with too many digits to fit,
    // gives an empty string.
    for (const QChar c : reply)
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

std::optional<int> DownloadVerifier::firstDifference(const QStringList &sent, const QStringList &stored) {
    // Sent A,B,C against stored A,B gives 2 (the missing third line); sent A,B against stored A,X
    // gives 1.
    const int common = qMin(sent.size(), stored.size());
    for (int i = 0; i < common; ++i)
        if (sent.at(i).trimmed() != stored.at(i).trimmed())
            return i;
    if (sent.size() != stored.size())
        return common;
    return std::nullopt;
}

void DownloadVerifier::begin(const QString &group) {
    m_group = group;
    m_sent = m_sentLines ? m_sentLines() : QStringList();
    m_stored.clear();
    // An empty number ends at once as NoAnswer; m_running is still false, so started() is never
    // emitted.
    if (group.isEmpty()) {
        end(Outcome::NoAnswer);
        return;
    }
    m_running = true;
    Q_EMIT started(group);
    // A refused read request ends as NoAnswer after started() has already gone out.
    if (!m_dispatcher.readFile(group + QStringLiteral(".txt"))) {
        end(Outcome::NoAnswer);
        return;
    }
    m_timeout.start();
}

void DownloadVerifier::end(Outcome outcome) {
    m_timeout.stop();
    m_running = false;
    Result r;
    r.group = m_group;
    r.outcome = outcome;
    // Only a completed read is compared; NoAnswer leaves the rows that arrived uncompared.
    if (outcome == Outcome::Match) {
        if (const auto diff = firstDifference(m_sent, m_stored)) {
            r.outcome = Outcome::Mismatch;
            // row is 1-based; value() gives an empty string on the side that lacks the line.
            r.row = *diff + 1;
            r.sent = m_sent.value(*diff);
            r.stored = m_stored.value(*diff);
        }
    }
    qCInfo(lcLink) << "verify of group" << m_group << "ended:" << r.outcome << "row" << r.row;
    Q_EMIT finished(r);
}

QString DownloadVerifier::describe(const Result &r, const Messages &m) {
    switch (r.outcome) {
    case Outcome::Match:
        return m.GetText(QStringLiteral("VerifyOK")).arg(r.group);
    case Outcome::Mismatch: {
        const QString none = m.GetText(QStringLiteral("VerifyMissing"));
        return m.GetText(QStringLiteral("VerifyMismatch"))
            .arg(r.group, QString::number(r.row), r.sent.isEmpty() ? none : r.sent,
                 r.stored.isEmpty() ? none : r.stored);
    }
    case Outcome::NoAnswer:
        break;
    }
    // NoAnswer falls through to the no-answer text.
    return m.GetText(QStringLiteral("VerifyNoAnswer")).arg(r.group);
}
