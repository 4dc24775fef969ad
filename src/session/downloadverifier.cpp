#include "session/downloadverifier.h"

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
    connect(&m_timeout, &QTimer::timeout, this, [this] { end(Outcome::NoAnswer); });
    // Only a download this program started and sent is compared: a "Down+OK" the board sends on its own (a
    // download of another program, a stray reply) names a group whose rows are not the list's.
    connect(&download, &ActionDownload::progressChanged, this, [this](int percent) {
        if (percent == 0 && m_download.DownStart())
            m_armed = true;
    });
    connect(&download, &ActionDownload::finished, this, [this](bool success, const QString &number) {
        const bool armed = m_armed;
        m_armed = false;
        // A board that answered before every row was acknowledged still named a group: what it holds is
        // shown too. A time-out names none.
        if (!m_enabled || m_running || !armed || (!success && number.isEmpty()))
            return;
        const QString group = groupNumber(number);
        // The walk that saw "Down+OK" is still going through its buffer: the read starts after it.
        QTimer::singleShot(0, this, [this, group] { begin(group); });
    });
    connect(&dispatcher, &ReceiveDispatcher::readBackRow, this, [this](const QString &, const QString &line) {
        if (!m_running)
            return;
        m_timeout.start();     // the board is still sending
        m_stored.append(line); // every line of the read is the group's, whatever it looks like
    });
    connect(&dispatcher, &ReceiveDispatcher::fileReadFinished, this, [this] {
        if (m_running)
            end(m_dispatcher.readFailed() ? Outcome::NoAnswer : Outcome::Match);
    });
}

QString DownloadVerifier::groupNumber(const QString &reply) {
    QString digits;
    for (const QChar c : reply)
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

std::optional<DownloadVerifier::Difference> DownloadVerifier::firstDifference(const QStringList &sent,
                                                                              const QStringList &stored) {
    const auto nextLine = [](const QStringList &lines, int from) {
        while (from < lines.size() && lines.at(from).trimmed().isEmpty())
            ++from;
        return from;
    };
    int s = nextLine(sent, 0);
    int b = nextLine(stored, 0);
    while (s < sent.size() && b < stored.size()) {
        if (sent.at(s).trimmed() != stored.at(b).trimmed())
            return Difference{s, b};
        s = nextLine(sent, s + 1);
        b = nextLine(stored, b + 1);
    }
    if (s < sent.size())
        return Difference{s, -1};
    if (b < stored.size())
        return Difference{-1, b};
    return std::nullopt;
}

void DownloadVerifier::begin(const QString &group) {
    m_group = group;
    m_sent = m_sentLines ? m_sentLines() : QStringList();
    m_sentRows = m_sourceRows ? m_sourceRows() : QVector<int>();
    m_stored.clear();
    if (group.isEmpty()) {
        end(Outcome::NoAnswer);
        return;
    }
    m_running = true;
    Q_EMIT started(group);
    if (!m_dispatcher.readFile(group + QStringLiteral(".txt"))) {
        end(Outcome::NoAnswer);
        return;
    }
    m_timeout.start();
}

// The list row of the differing line, and its place among the lines of that row.
void DownloadVerifier::nameRow(Result &r, const Difference &diff) const {
    const auto rowOf = [this](int line) { return line < m_sentRows.size() ? m_sentRows.at(line) : line; };
    if (diff.sent < 0) {
        // The board holds more: the line after the last one sent.
        r.row = m_sent.isEmpty() ? 1 : rowOf(int(m_sent.size()) - 1) + 2;
        return;
    }
    const int row = rowOf(diff.sent);
    r.row = row + 1;
    int first = diff.sent;
    while (first > 0 && rowOf(first - 1) == row)
        --first;
    int last = diff.sent;
    while (last + 1 < m_sent.size() && rowOf(last + 1) == row)
        ++last;
    if (last > first) {
        r.subRow = diff.sent - first + 1;
        r.subRows = last - first + 1;
    }
}

void DownloadVerifier::end(Outcome outcome) {
    m_timeout.stop();
    m_running = false;
    Result r;
    r.group = m_group;
    r.outcome = outcome;
    if (outcome == Outcome::Match) {
        if (const auto diff = firstDifference(m_sent, m_stored)) {
            r.outcome = Outcome::Mismatch;
            nameRow(r, *diff);
            r.sent = diff->sent < 0 ? QString() : m_sent.at(diff->sent);
            r.stored = diff->stored < 0 ? QString() : m_stored.at(diff->stored);
        }
    }
    qCInfo(lcLink) << "verify of group" << m_group << "ended:" << r.outcome << "row" << r.row << "sub-row" << r.subRow;
    Q_EMIT finished(r);
}

QString DownloadVerifier::describe(const Result &r, const Messages &m) {
    switch (r.outcome) {
    case Outcome::Match:
        return m.GetText(QStringLiteral("VerifyOK")).arg(r.group);
    case Outcome::Mismatch: {
        const QString none = m.GetText(QStringLiteral("VerifyMissing"));
        const QString sent = r.sent.trimmed().isEmpty() ? none : r.sent;
        const QString stored = r.stored.trimmed().isEmpty() ? none : r.stored;
        if (r.subRow > 0)
            return m.GetText(QStringLiteral("VerifyMismatchSubRow"))
                .arg(r.group, QString::number(r.row), sent, stored, QString::number(r.subRow),
                     QString::number(r.subRows));
        return m.GetText(QStringLiteral("VerifyMismatch")).arg(r.group, QString::number(r.row), sent, stored);
    }
    case Outcome::NoAnswer:
        break;
    }
    return m.GetText(QStringLiteral("VerifyNoAnswer")).arg(r.group);
}
