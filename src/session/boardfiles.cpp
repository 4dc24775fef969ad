/*
 * Carries out the board file store's operations: each command goes out through the sink, and only
 * Sent means a line reached the wire. Answers come back through the dispatcher: a file list
 * replaces the kept one, an Enable+OK confirms the group that setOffline left pending, and
 * Disable+OK or Format+OK clear the current link's mark. Offline marks are kept per link in a
 * hash, and setLink, restoreOfflineMark and confirmOffline signal offlineMarkChanged only when the
 * current link's mark differs from before.
 */
#include "session/boardfiles.h"

#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "seams/commandsink.h"

#include <utility>

BoardFiles::BoardFiles(CommandSink *sink, ReceiveDispatcher &dispatcher, QObject *parent)
    : QObject(parent), m_sink(sink), m_dispatcher(dispatcher) {
    connect(&dispatcher, &ReceiveDispatcher::fileListReceived, this, [this](const QList<Protocol::BoardFile> &files) {
        m_boardList = true;
        setFiles(files);
    });
    connect(&dispatcher, &ReceiveDispatcher::replyRecognised, this, [this](Protocol::ReplyKind kind) {
        switch (kind) {
        case Protocol::ReplyKind::EnableOk:
            // Without an "#Enable#" of ours waiting, some other sender set a group this program cannot name.
            confirmOffline(std::exchange(m_pendingOffline, QString()));
            break;
        case Protocol::ReplyKind::DisableOk:
        case Protocol::ReplyKind::FormatOk: // the store is back in its factory state
            m_pendingOffline.clear();
            confirmOffline(QString());
            break;
        default:
            break;
        }
    });
}

QString BoardFiles::OfflineMark::text() const {
    if (!isSet())
        return QString();
    // The time first: it holds no blank, the group name may.
    const QString when = since.isValid() ? since.toUTC().toString(Qt::ISODate) : QStringLiteral("-");
    return when + QLatin1Char(' ') + group;
}

BoardFiles::OfflineMark BoardFiles::OfflineMark::fromText(const QString &text) {
    OfflineMark mark;
    const QString t = text.trimmed();
    // The text splits at its first blank, with the time on the left and the group on the right.
    // For example, "- walk" gives group "walk" with an invalid time, while a text with no blank
    // gives an unset mark.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return mark;
    mark.group = t.mid(blank + 1).trimmed();
    mark.since = QDateTime::fromString(t.left(blank), Qt::ISODate);
    return mark;
}

void BoardFiles::setLink(const QString &link) {
    if (link == m_link)
        return;
    const OfflineMark before = offlineMark();
    m_link = link;
    // A pending Enable belongs to the old link; clearing it keeps a later Enable+OK on the new
    // link from marking a group that was sent to another board.
    m_pendingOffline.clear();
    if (offlineMark() != before)
        Q_EMIT offlineMarkChanged(offlineMark());
}

void BoardFiles::restoreOfflineMark(const QString &link, const OfflineMark &mark) {
    const OfflineMark before = offlineMark();
    if (mark.isSet())
        m_offline.insert(link, mark);
    else
        m_offline.remove(link);
    if (offlineMark() != before)
        Q_EMIT offlineMarkChanged(offlineMark());
}

void BoardFiles::confirmOffline(const QString &group) {
    OfflineMark mark;
    if (!group.isEmpty())
        mark = {group, QDateTime::currentDateTimeUtc()};
    const OfflineMark before = offlineMark();
    if (mark.isSet())
        m_offline.insert(m_link, mark);
    else
        m_offline.remove(m_link);
    // This is signalled when a mark is set or an existing one goes away; a Disable+OK on a link
    // with no mark stays silent.
    if (mark.isSet() || before.isSet())
        Q_EMIT offlineMarkConfirmed(m_link, mark);
    if (offlineMark() != before)
        Q_EMIT offlineMarkChanged(offlineMark());
}

bool BoardFiles::isOpen() const { return m_sink->isOpen(); }

bool BoardFiles::isGroupFile(const QString &name) { return name.contains(QLatin1String(".txt")); }

bool BoardFiles::isSettingsFile(const QString &name) { return name.contains(Protocol::settingsFileName()); }

bool BoardFiles::mayDelete(const QString &name) const {
    // The settings file may be deleted only when a view is set and reports debug mode; with no
    // view it is refused.
    return !isSettingsFile(name) || (m_view && m_view->debugMode());
}

void BoardFiles::setFiles(const QList<Protocol::BoardFile> &files) {
    m_files = files;
    Q_EMIT filesChanged(m_files);
}

// Without a link nothing goes out: the front end says so, or says nothing, as it chooses.
BoardFiles::Result BoardFiles::send(const QString &line) {
    if (!isOpen())
        return Result::NotConnected;
    return m_sink->sendData(line) ? Result::Sent : Result::SendFailed;
}

BoardFiles::Result BoardFiles::list() { return send(Protocol::fileList()); }

BoardFiles::Result BoardFiles::read(const QString &name) {
    if (!isOpen())
        return Result::NotConnected;
    // The read goes through the dispatcher rather than send, so the walk can collect the rows;
    // readStarted follows only once the dispatcher accepted it.
    if (!m_dispatcher.readFile(name))
        return Result::SendFailed;
    Q_EMIT readStarted(name);
    return Result::Sent;
}

BoardFiles::Result BoardFiles::run(const QString &name, const QString &times) {
    if (!isGroupFile(name))
        return Result::NotAGroup;
    return send(Protocol::runGroup(Protocol::groupOf(name), times));
}

BoardFiles::Result BoardFiles::setOffline(const QString &name, const QString &times) {
    if (!isGroupFile(name))
        return Result::NotAGroup;
    const QString group = Protocol::groupOf(name);
    const Result sent = send(Protocol::enableOffline(group, times));
    // The group is remembered only after the line went out, so a failed send leaves nothing
    // pending for a later Enable+OK to confirm.
    if (sent == Result::Sent)
        m_pendingOffline = group;
    return sent;
}

BoardFiles::Result BoardFiles::disableOffline() { return send(Protocol::disableOffline()); }

BoardFiles::Result BoardFiles::remove(const QString &name) {
    if (!mayDelete(name))
        return Result::SettingsFile;
    const Result sent = send(Protocol::fileDelete(name));
    if (sent != Result::Sent)
        return sent;
    // Every row naming the file is gone with it.
    QList<Protocol::BoardFile> left;
    for (const Protocol::BoardFile &file : std::as_const(m_files))
        if (file.name != name)
            left << file;
    // filesChanged is signalled only when a row was dropped; a name absent from the list still
    // sends the delete.
    if (left.size() != m_files.size())
        setFiles(left);
    return Result::Sent;
}

BoardFiles::Result BoardFiles::format() { return send(Protocol::format()); }
