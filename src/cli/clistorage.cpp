// Commands on the board's file store and settings: files, read, run, offline, delete, format, settings.

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "link/protocol.h"
#include "session/boardfiles.h"
#include "shell/messages.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace CliCommands {

namespace {

constexpr int ReplyTimeoutMs = 3000;    // as the download's step time-out
constexpr int FormatTimeoutMs = 180000; // the board formats for about a minute
constexpr int RunTimeoutMs = 600000;    // a group runs silently until its "AGF"; --timeout changes it

// The exit status of an operation that put nothing on the wire, its reason printed; -1 when it went out.
int notSent(CliSession &session, BoardFiles::Result result, const QString &name = QString()) {
    switch (result) {
    case BoardFiles::Result::Sent:
        return -1;
    case BoardFiles::Result::NotConnected:
        return session.failure(CliSession::Wait::LinkLost);
    case BoardFiles::Result::SendFailed:
        printError(session.texts().text(QStringLiteral("sendFailed")));
        return Failed;
    case BoardFiles::Result::NotAGroup:
        printError(session.texts().text(QStringLiteral("notActionGroup"), {name}));
        return Usage;
    case BoardFiles::Result::SettingsFile:
        printError(session.texts().message("Sysfilecanotdel"));
        return Failed;
    }
    return Failed;
}

// Waits until the walk has acted on the board's answer `reply` to an operation that went out (and shown its
// prompt).
int exchange(CliSession &session, BoardFiles::Result sent, Protocol::ReplyKind reply, int idleMs,
             const QString &name = QString()) {
    if (const int status = notSent(session, sent, name); status >= 0)
        return status;
    const CliSession::Wait wait = session.waitFor([&session, reply] { return session.recognised(reply); }, idleMs);
    return session.failure(wait);
}

} // namespace

int ports() {
    for (const QString &entry : Transport::portList()) {
        if (Transport::isSerialEntry(entry))
            printOut(entry);
    }
    return Done;
}

int files(CliSession &session, const CliArgs::Options &) {
    BoardFiles &files = session.session().boardFiles();
    if (const int status = notSent(session, files.list()); status >= 0)
        return status;
    const CliSession::Wait wait =
        session.waitFor([&files] { return files.hasBoardList(); }, session.timeout(ReplyTimeoutMs));
    if (wait != CliSession::Wait::Done)
        return session.failure(wait);
    for (const Protocol::BoardFile &file : files.files())
        printOut(file.name + QLatin1Char('\t') + file.size);
    return Done;
}

int read(CliSession &session, const CliArgs::Options &options) {
    ReceiveDispatcher &dispatcher = session.dispatcher();
    if (const int status = notSent(session, session.session().boardFiles().read(options.name)); status >= 0)
        return status;
    // The walk abandons a read that stops (the read time-out, or --timeout); this limit only backs it up.
    const CliSession::Wait wait =
        session.waitFor([&] { return !dispatcher.Freadbtn() || session.view().readBackOverflow(); },
                        dispatcher.readTimeout() + CliSession::BackstopMs);
    if (wait != CliSession::Wait::Done)
        return session.failure(wait);
    if (dispatcher.readFailed())
        return Failed; // too long, a line without end, stalled or the link lost; the prompt said so
    if (session.view().readBackOverflow())
        return session.failure(CliSession::Wait::TimedOut); // no end line among more rows than a board holds
    for (const QString &row : session.view().readBack())
        printOut(row);
    return Done;
}

int run(CliSession &session, const CliArgs::Options &options) {
    BoardFiles &files = session.session().boardFiles();
    const QString times = QString::number(options.times);
    if (options.noWait) {
        const int status = notSent(session, files.run(options.name, times), options.name);
        return status >= 0 ? status : int(Done);
    }
    // A group may run for a long time, but not for ever.
    return exchange(session, files.run(options.name, times), Protocol::ReplyKind::GroupFinished,
                    session.timeout(RunTimeoutMs), options.name);
}

int offline(CliSession &session, const CliArgs::Options &options) {
    BoardFiles &files = session.session().boardFiles();
    if (options.disable)
        return exchange(session, files.disableOffline(), Protocol::ReplyKind::DisableOk,
                        session.timeout(ReplyTimeoutMs));
    return exchange(session, files.setOffline(options.name, QString::number(options.times)),
                    Protocol::ReplyKind::EnableOk, session.timeout(ReplyTimeoutMs), options.name);
}

int remove(CliSession &session, const CliArgs::Options &options) {
    return exchange(session, session.session().boardFiles().remove(options.name), Protocol::ReplyKind::FileDeleted,
                    session.timeout(ReplyTimeoutMs));
}

int format(CliSession &session, const CliArgs::Options &) {
    const int started = exchange(session, session.session().boardFiles().format(), Protocol::ReplyKind::FormatStart,
                                 session.timeout(ReplyTimeoutMs));
    if (started != Done)
        return started;
    const CliSession::Wait wait = session.waitFor(
        [&session] { return session.recognised(Protocol::ReplyKind::FormatOk); }, session.timeout(FormatTimeoutMs));
    return session.failure(wait);
}

int settings(CliSession &session, const CliArgs::Options &) {
    // The receive walk saves the read as set.ini; here into a private folder, so the window's snapshot stays.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        printError(folder.errorString());
        return Failed;
    }
    ReceiveDispatcher &dispatcher = session.dispatcher();
    dispatcher.setSettingsPath(folder.filePath(QStringLiteral("set.ini")));
    QString saved;
    QObject::connect(&dispatcher, &ReceiveDispatcher::settingsSaved, &session,
                     [&saved](const QString &path) { saved = path; });
    if (!dispatcher.readSettings()) {
        printError(session.texts().text(QStringLiteral("sendFailed")));
        return Failed;
    }
    const CliSession::Wait wait =
        session.waitFor([&] { return !dispatcher.readsetbtn(); }, dispatcher.readTimeout() + CliSession::BackstopMs);
    if (wait != CliSession::Wait::Done)
        return session.failure(wait);
    if (dispatcher.readFailed())
        return Failed; // too long, a line without end, stalled or the link lost; the prompt said so
    if (saved.isEmpty())
        return session.failure(CliSession::Wait::TimedOut); // the read was abandoned without its end line
    QFile file(saved);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(saved + QStringLiteral(": ") + file.errorString());
        return Failed;
    }
    const QByteArray bytes = file.readAll();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return Done;
}

} // namespace CliCommands
