#include "link/actiondownload.h"

#include "link/linklog.h"
#include "link/protocol.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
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
    Q_EMIT workAreaEnabled(false);
    if (!m_sink->sendData(Protocol::downloadStart())) {
        // Nothing started: give the work area back instead of leaving the window frozen.
        Q_EMIT workAreaEnabled(true);
        return Start::SendFailed;
    }
    // A new download starts fresh: an old stray-"A" answer must not swallow this download's result.
    m_state = State::Sending;
    m_downhang = 0;
    setProgress(0, QStringLiteral("0%"));
    m_downchaoshi.start();
    qCDebug(lcLink) << "download started," << m_rows->rowCount() << "rows";
    return Start::Started;
}

void ActionDownload::strayAck() {
    m_state = State::StrayAnswered;
    m_downhang = 0;
    qCDebug(lcLink) << "stray acknowledgement, ending the board's download";
    m_downchaoshi.start();
    m_sink->sendData(Protocol::downloadStop());
}

bool ActionDownload::ack() {
    m_downchaoshi.stop();
    const int count = m_rows ? m_rows->rowCount() : 0;
    if (count > 0) {
        if (!m_rows->selectRow(m_downhang))
            return false;
        const int percent = m_downhang * 100 / count;
        setProgress(percent, QString::number(percent) + QLatin1Char('%'));
        // Started before the send: a failed write ends the poll, and the time-out then ends the download.
        m_downchaoshi.start();
        if (!m_sink->sendData(m_rows->rowText(m_downhang) + Protocol::crlf()))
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

bool ActionDownload::downOk(const QString &buffer) {
    if (m_state == State::StrayAnswered) {
        m_state = State::Idle;
        return false;
    }
    m_downchaoshi.stop();
    m_state = State::Idle;
    const QString number = Protocol::downOkNumber(buffer);
    setProgress(100, QStringLiteral("100%"));
    Q_EMIT workAreaEnabled(true);
    Q_EMIT prompt(PromptKind::Message, text("DownOKtis") + QStringLiteral(" : ") + number + Protocol::crlf());
    qCDebug(lcLink) << "download stored as group" << number;
    Q_EMIT finished(true, number);
    return true;
}

void ActionDownload::downchaoshiTimer() {
    m_downchaoshi.stop();
    // After a stray acknowledgement the board's late "Down+OK+" is still swallowed.
    if (m_state != State::StrayAnswered)
        m_state = State::Idle;
    m_downhang = 0;
    Q_EMIT progressChanged(0);
    Q_EMIT prompt(PromptKind::Message, text("DownTimeOut"));
    qCDebug(lcLink) << "download timed out";
    Q_EMIT finished(false, QString());
}
