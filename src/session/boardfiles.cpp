#include "session/boardfiles.h"

#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "seams/commandsink.h"

BoardFiles::BoardFiles(CommandSink *sink, ReceiveDispatcher &dispatcher, QObject *parent)
    : QObject(parent), m_sink(sink), m_dispatcher(dispatcher) {
    connect(&dispatcher, &ReceiveDispatcher::fileListReceived, this, [this](const QList<Protocol::BoardFile> &files) {
        m_boardList = true;
        setFiles(files);
    });
}

bool BoardFiles::isOpen() const { return m_sink->isOpen(); }

bool BoardFiles::isGroupFile(const QString &name) { return name.contains(QLatin1String(".txt")); }

bool BoardFiles::isSettingsFile(const QString &name) { return name.contains(Protocol::settingsFileName()); }

bool BoardFiles::mayDelete(const QString &name) const {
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
    return send(Protocol::enableOffline(Protocol::groupOf(name), times));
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
    if (left.size() != m_files.size())
        setFiles(left);
    return Result::Sent;
}

BoardFiles::Result BoardFiles::format() { return send(Protocol::format()); }
