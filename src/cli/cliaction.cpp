// Commands that send the action list or free lines: send, play, download; and loading an action file.

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "cli/interruptnotifier.h"
#include "link/actiondownload.h"
#include "posing/downloadrows.h"
#include "posing/playback.h"
#include "posing/toxdocument.h"
#include "session/boardfiles.h"
#include "session/downloadverifier.h"
#include "shell/messages.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>

namespace CliCommands {

namespace {

// Loads the action file into the command list: a .tox completely (its rows made absolute from the file's
// reference pose), any other file as a complete text import (one row per line, blanks removed).
int loadAction(CliSession &session, const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        printError(session.texts().text(
            QStringLiteral("cannotReadFile"),
            {path, session.texts().english() ? QStringLiteral("no such file") : QStringLiteral("文件不存在")}));
        return Usage;
    }
    QString error;
    ActionFiles &files = session.actionFiles();
    const auto failed = QObject::connect(&files, &ActionFiles::failed, [&error](const QString &text) { error = text; });
    const auto eero =
        QObject::connect(&files, &ActionFiles::eeroMessage, [](const QString &text) { printError(text); });
    const auto notice = QObject::connect(&files, &ActionFiles::notice, [](const QString &text) { printError(text); });
    const bool ok = ToxDocument::isActionDocumentName(path) ? files.OpenConfig(path, true) : files.Opentxt(path, true);
    QObject::disconnect(failed);
    QObject::disconnect(eero);
    QObject::disconnect(notice);
    if (!ok) {
        printError(error.isEmpty() ? session.texts().text(QStringLiteral("cannotReadFile"), {path, QString()}) : error);
        return Usage;
    }
    if (session.model().isEmpty()) {
        printError(session.texts().message("Listisempty"));
        return Usage;
    }
    return -1;
}

// Prints the verify outcome; answers the exit status.
int reportVerify(CliSession &session, const DownloadVerifier::Result &r) {
    printError(DownloadVerifier::describe(r, session.messages()));
    return r.outcome == DownloadVerifier::Outcome::Match ? int(Done) : int(Failed);
}

} // namespace

int send(CliSession &session, const CliArgs::Options &options) {
    // Raw exchange: what the board answers is printed as it comes, and the dispatcher stays out of it
    // (it would, for example, answer a lone "A" with "#Stop").
    Transport &transport = session.transport();
    session.dispatcher().detach();
    transport.setReceiver([](const QString &chunk) {
        const QByteArray bytes = chunk.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    });
    for (const QString &line : options.lines) {
        if (!session.sendLine(line))
            return Failed;
    }
    if (!transport.flush(3000))
        return session.failure(CliSession::Wait::TimedOut);
    if (options.waitMs <= 0)
        return Done;
    bool elapsed = false;
    QTimer::singleShot(options.waitMs, &session, [&] {
        elapsed = true;
        session.recheck();
    });
    const CliSession::Wait wait = session.waitFor([&elapsed] { return elapsed; }, 0);
    return wait == CliSession::Wait::Done ? int(Done) : session.failure(wait);
}

int play(CliSession &session, const CliArgs::Options &options) {
    Playback &playback = session.session().playback();
    session.session().setEaseStep(options.easeStepMs);
    QObject::connect(&playback, &Playback::runningChanged, &session, &CliSession::recheck);
    QObject::connect(&playback, &Playback::message, &session,
                     [&session](const QString &key) { printError(session.messages().GetText(key)); });
    if (options.loop)
        playback.btncplayClick();
    else
        playback.btnplayClick();
    if (!playback.isRunning())
        return Failed;
    const CliSession::Wait wait = session.waitFor([&playback] { return !playback.isRunning(); }, 0);
    if (wait == CliSession::Wait::Done) {
        switch (playback.lastEnd()) {
        case Playback::End::LineNotSent:
            // The link refused a row (its reason was printed): what the robot did is not the list.
            printError(session.texts().text(QStringLiteral("playRowNotSent"), {QString::number(playback.unsentRow())}));
            return Failed;
        case Playback::End::LinkLost:
            return session.failure(CliSession::Wait::LinkLost);
        default:
            return Done;
        }
    }
    if (playback.isRunning())
        playback.btnstopClick(); // ends the run and sends the board's stop command
    // Ctrl-C is the way to end a loop; it cuts a single run short.
    if (wait == CliSession::Wait::Interrupted && options.loop)
        return Done;
    return session.failure(wait);
}

int download(CliSession &session, const CliArgs::Options &options) {
    ActionDownload *download = session.dispatcher().download();
    // Eased rows go as their sub-rows.
    session.session().setEaseStep(options.easeStepMs);
    DownloadRows &lines = session.session().downloadRows();
    QObject::connect(&lines, &DownloadRows::message, &session,
                     [&session](const QString &key) { printError(session.messages().GetText(key)); });
    DownloadVerifier &verifier = session.session().verifier();
    verifier.setEnabled(options.verify);
    verifier.setTimeoutInterval(session.timeout(3000));
    bool finished = false;
    bool success = false;
    QString number;
    std::optional<DownloadVerifier::Result> verified;
    QObject::connect(download, &ActionDownload::finished, &session, [&](bool ok, const QString &n) {
        finished = true;
        success = ok;
        number = n;
        session.recheck(); // the time-out ends a download without anything arriving
    });
    QObject::connect(&verifier, &DownloadVerifier::finished, &session, [&](const DownloadVerifier::Result &r) {
        verified = r;
        session.recheck();
    });
    switch (download->btndownClick()) {
    case ActionDownload::Start::Started:
        break;
    case ActionDownload::Start::EmptyList:
        return Usage;
    case ActionDownload::Start::NotConnected:
        return session.failure(CliSession::Wait::LinkLost);
    case ActionDownload::Start::SendFailed:
        printError(session.texts().text(QStringLiteral("sendFailed")));
        return Failed;
    case ActionDownload::Start::RefusedRow:
    case ActionDownload::Start::TooLarge:
        return Failed; // its prompt was shown
    }
    // The download's own 3 s step time-out ends a board that stops acknowledging.
    const CliSession::Wait wait =
        session.waitFor([&finished] { return finished; }, download->downchaoshi()->interval() + CliSession::BackstopMs);
    session.view().finishProgress();
    if (wait != CliSession::Wait::Done) {
        // Ctrl-C is STOP: rows still going end with "#Stop" before the board's stop command, which it would
        // otherwise store as a row.
        const bool sending = download->DownStart();
        const int sent = download->Downhang();
        if (wait == CliSession::Wait::Interrupted)
            session.session().playback().btnstopClick();
        download->downchaoshi()->stop();
        if (sending && sent > 0 && wait == CliSession::Wait::Interrupted)
            printError(session.texts().text(QStringLiteral("downloadStopped"),
                                            {QString::number(sent), QString::number(lines.rowCount())}));
        return session.failure(wait);
    }
    if (success) {
        printOut(number);
        std::fflush(stdout);
    }
    // A board that answered early named a group all the same: --verify shows what it holds.
    if (!options.verify || (!success && number.isEmpty()))
        return success ? int(Done) : int(Failed); // a failure's prompt was shown
    // The verifier's and the walk's own time-outs end a read-back that stops arriving.
    const int limit = qMax(session.timeout(3000), session.dispatcher().readTimeout()) + CliSession::BackstopMs;
    const CliSession::Wait verifyWait = session.waitFor([&verified] { return verified.has_value(); }, limit);
    if (verifyWait != CliSession::Wait::Done)
        return session.failure(verifyWait);
    const int verifyStatus = reportVerify(session, *verified);
    return success ? verifyStatus : int(Failed);
}

int precheck(CliSession &session, const CliArgs::Options &options) {
    if (options.command == QLatin1String("play") || options.command == QLatin1String("download")) {
        if (const int status = loadAction(session, options.file); status >= 0)
            return status;
        // --strict: rows the robot's limits would hold back refuse the command before the link opens.
        const QList<ProfileWire::RowClamp> beyond = session.session().rowsBeyondLimits();
        if (options.strict && !beyond.isEmpty()) {
            printError(session.texts().text(QStringLiteral("strictRefused"),
                                            {ProfileWire::describe(beyond, session.session().servos().profile())}));
            return Failed;
        }
        // Rows asking a servo for more than its MaxSpeed are listed (eased rows as they will be cut); --strict
        // refuses the command before the link opens, otherwise it goes on.
        session.session().setEaseStep(options.easeStepMs);
        const SpeedCheck &speeds = session.session().speedWatch().check();
        if (!speeds.isEmpty()) {
            const QString key = options.strict ? QStringLiteral("SpeedStrict") : QStringLiteral("SpeedGoingOn");
            printError(session.messages().windowText(key).arg(speeds.describe()));
            if (options.strict)
                return Failed;
        }
        return -1;
    }
    // The settings file is refused before a link is opened for nothing.
    if (options.command == QLatin1String("delete") && !session.session().boardFiles().mayDelete(options.name)) {
        printError(session.texts().message("Sysfilecanotdel"));
        return Failed;
    }
    return -1;
}

} // namespace CliCommands
