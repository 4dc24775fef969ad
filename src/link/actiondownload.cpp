#include "link/actiondownload.h"

#include "link/linklog.h"
#include "link/protocol.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "seams/downloadcapacity.h"
#include "seams/rowgrammar.h"
#include "seams/wireline.h"
#include "shell/messages.h"

ActionDownload::ActionDownload(CommandSink *sink, CommandRows *rows, const Messages *messages, QObject *parent)
    : QObject(parent), m_sink(sink), m_rows(rows), m_messages(messages) {
    m_downchaoshi.setObjectName(QStringLiteral("downchaoshi"));
    m_downchaoshi.setInterval(3000);
    m_downchaoshi.setSingleShot(true);
    connect(&m_downchaoshi, &QTimer::timeout, this, &ActionDownload::downchaoshiTimer);
}

QString ActionDownload::text(const char *key) const {
    const QString k = QLatin1String(key);
    return m_messages ? m_messages->GetText(k) : k;
}

void ActionDownload::setProgress(int percent, const QString &label) {
    Q_EMIT progressChanged(percent);
    if (!label.isNull())
        Q_EMIT progressLabelChanged(label);
}

ActionDownload::Start ActionDownload::btndownClick() {
    if (!m_rows || m_rows->rowCount() == 0) {
        Q_EMIT prompt(PromptKind::Message, text("Listisempty"));
        return Start::EmptyList;
    }
    if (!m_sink->isOpen())
        return Start::NotConnected;
    DownloadCapacity::Load load;
    for (int i = 0, n = m_rows->rowCount(); i < n; ++i)
        load.add(m_rows->rowText(i));
    if (!load.fits()) {
        // The board would stop acknowledging past its bound and the download would end in a time-out.
        qCWarning(lcLink) << "download refused:" << load.rows << "lines," << load.bytes << "bytes";
        Q_EMIT prompt(PromptKind::Message, text("DownTooLarge")
                                               .arg(load.rows)
                                               .arg(load.bytes)
                                               .arg(DownloadCapacity::MaxRows)
                                               .arg(DownloadCapacity::MaxBytes));
        return Start::TooLarge;
    }
    for (int i = 0, n = m_rows->rowCount(); i < n; ++i) {
        const QString row = m_rows->rowText(i);
        const WireLine::Refusal refusal = WireLine::check(row + Protocol::crlf());
        if (refusal != WireLine::Refusal::None) {
            qCWarning(lcLink) << "download refused at line" << i + 1 << WireLine::shown(row, 200);
            Q_EMIT prompt(PromptKind::Message, text(WireLine::messageKey(refusal).toLatin1().constData()));
            return Start::RefusedRow;
        }
        // Only rows of the list go into a group: a board command stored there would run with the group.
        if (!RowGrammar::isListRow(row)) {
            qCWarning(lcLink) << "download refused at line" << i + 1 << WireLine::shown(row, 200);
            Q_EMIT prompt(PromptKind::Message, text("LineNotARow").arg(WireLine::shown(row)));
            return Start::RefusedRow;
        }
    }
    Q_EMIT workAreaEnabled(false);
    Q_EMIT starting();
    if (!m_sink->sendData(Protocol::downloadStart())) {
        // Nothing started: give the work area back instead of leaving the window frozen.
        Q_EMIT workAreaEnabled(true);
        return Start::SendFailed;
    }
    // A new download starts fresh: an old abandoned download must not swallow this download's result.
    m_state = State::Sending;
    m_downhang = 0;
    m_acks = 0;
    setProgress(0, QStringLiteral("0%"));
    m_downchaoshi.start();
    qCDebug(lcLink) << "download started," << m_rows->rowCount() << "rows";
    return Start::Started;
}

bool ActionDownload::fitsBoard() const {
    DownloadCapacity::Load load;
    for (int i = 0, n = m_rows ? m_rows->rowCount() : 0; i < n; ++i)
        load.add(m_rows->rowText(i));
    return load.fits();
}

bool ActionDownload::ack() {
    if (awaitingResult()) {
        ++m_acks; // the board took the last row
        return true;
    }
    if (m_state != State::Sending)
        return false;
    ++m_acks;
    m_downchaoshi.stop();
    const int count = m_rows ? m_rows->rowCount() : 0;
    if (count > 0) {
        if (!m_rows->selectRow(m_downhang))
            return false;
        const int percent = m_downhang * 100 / count;
        setProgress(percent, QString::number(percent) + QLatin1Char('%'));
        // Started before the send: a failed write ends the walk, and the time-out then ends the download.
        m_downchaoshi.start();
        if (!m_sink->sendRow(m_rows->rowText(m_downhang)))
            return false;
    }
    ++m_downhang;
    if (m_downhang >= count) {
        setProgress(100, QStringLiteral("100%"));
        m_downchaoshi.start();
        m_state = State::AwaitingResult;
        m_downhang = 0;
        if (!m_sink->sendData(Protocol::downloadStop()))
            return false;
    }
    return true;
}

bool ActionDownload::stop() {
    if (m_state != State::Sending)
        return false;
    m_state = State::Stopped;
    m_rowsSent = m_downhang;
    m_downhang = 0;
    m_downchaoshi.start(); // the board's answer to "#Stop" is due
    qCDebug(lcLink) << "download stopped after" << m_rowsSent << "rows";
    m_sink->sendData(Protocol::downloadStop());
    return true;
}

void ActionDownload::endStopped(const QString &number) {
    m_downchaoshi.stop();
    m_state = State::Idle;
    Q_EMIT progressChanged(0);
    Q_EMIT workAreaEnabled(true);
    Q_EMIT stopped(number, m_rowsSent, m_rows ? m_rows->rowCount() : 0);
    Q_EMIT finished(false, QString());
}

bool ActionDownload::downOk(const QString &buffer) {
    if (m_state == State::Abandoned) {
        m_state = State::Idle;
        return false;
    }
    const QString number = Protocol::downOkNumber(buffer);
    if (m_state == State::Stopped) {
        endStopped(number);
        return false;
    }
    const int count = m_rows ? m_rows->rowCount() : 0;
    const bool ours = m_state == State::Sending || m_state == State::AwaitingResult;
    if (ours && (m_state == State::Sending || rowsAcknowledged() < count)) {
        // The board reports the group stored while rows are unsent or unacknowledged: whatever it holds is
        // not the list.
        m_downchaoshi.stop();
        m_state = State::Idle;
        m_downhang = 0;
        Q_EMIT progressChanged(0);
        Q_EMIT prompt(PromptKind::Message,
                      text("DownEarlyAnswer").arg(QString::number(rowsAcknowledged()), QString::number(count)));
        qCWarning(lcLink) << "download answered early:" << rowsAcknowledged() << "of" << count
                          << "rows acknowledged, group" << number;
        Q_EMIT finished(false, number);
        return false;
    }
    m_downchaoshi.stop();
    m_state = State::Idle;
    setProgress(100, QStringLiteral("100%"));
    Q_EMIT workAreaEnabled(true);
    Q_EMIT prompt(PromptKind::Notice, text("DownOKtis") + QStringLiteral(" : ") + number + Protocol::crlf());
    qCDebug(lcLink) << "download stored as group" << number;
    Q_EMIT finished(true, number);
    return true;
}

void ActionDownload::downchaoshiTimer() {
    m_downchaoshi.stop();
    if (m_state == State::Stopped) { // "#Stop" went unanswered: which group holds the rows is unknown
        endStopped(QString());
        return;
    }
    const bool sending = m_state == State::Sending;
    // The board may still wait for rows: "#Stop" ends its side, and its answer to that is no success.
    if (sending) {
        m_state = State::Abandoned;
        m_sink->sendData(Protocol::downloadStop());
    } else if (m_state != State::Abandoned) {
        m_state = State::Idle;
    }
    m_downhang = 0;
    Q_EMIT progressChanged(0);
    Q_EMIT prompt(PromptKind::Message, text("DownTimeOut"));
    qCDebug(lcLink) << "download timed out";
    Q_EMIT finished(false, QString());
}
