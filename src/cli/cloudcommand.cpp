/*
 * Runs one cloud subcommand against the object store and turns its ending into an exit status.
 * runCloudCommand lays the options over the saved settings, checks them and any upload source,
 * loads keys, opens a client and ties an interrupt to cancelling it. run then dispatches on the
 * subcommand, and report turns every ending but Done into printed errors and a status. Outcome
 * carries the result between them; Refused means the message is already printed.
 */
#include "cli/cloudcommand.h"

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "cli/interruptnotifier.h"
#include "cloud/cloudcredentials.h"
#include "cloud/cloudmoves.h"
#include "cloud/cloudreasons.h"
#include "cloud/cloudsettings.h"
#include "cloud/oss/aliossfilesystem.h"
#include "session/appsettings.h"
#include "shell/apppaths.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {
using CliCommands::Exit;

// How a command ended: done, failed for the reason in failure, or refused with a message already printed.
struct Outcome {
    // Defaults to Done with an empty failure, so returning {} means success.
    enum class End { Done, Failed, Refused } end = End::Done;
    CloudFailure failure;
    bool partialMove = false; // a folder move failed and could not all be moved back
};

Outcome failedWith(const TAliOssFileSystem &fs) {
    return {Outcome::End::Failed, CloudFailure::ofFileSystem(fs)};
}

// The trailing slash makes prefix tests compare whole segments: "a/b/" is a prefix of "a/b/c/" but
// not of "a/bc/".
QString folderKey(const QString &key) {
    return key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
}

// Refuses to replace dest unless --force: an existing key is kept.
std::optional<Outcome> keepExisting(TAliOssFileSystem &fs, const CliArgs::Options &o, const CliTexts &texts,
                                    const QString &dest, bool folder) {
    if (o.force)
        return std::nullopt;
    bool asked = false;
    const bool taken = CloudMoves::exists(fs, dest, folder, &asked);
    // When the existence check itself could not be made, the client's error is the failure rather
    // than assuming dest is free.
    if (!asked)
        return failedWith(fs);
    if (!taken)
        return std::nullopt;
    printError(texts.text(QStringLiteral("cloudExists"), {QStringLiteral("cloud ") + o.cloudCommand, dest}));
    return Outcome{Outcome::End::Refused, {}};
}

Outcome move(TAliOssFileSystem &fs, const CliArgs::Options &o, const CliTexts &texts) {
    const QString &src = o.operands[0];
    const QString &dest = o.operands[1];
    bool asked = false;
    const bool folder = CloudMoves::isFolder(fs, src, &asked);
    if (!asked)
        return failedWith(fs);
    // Example: src "docs", dest "docs/old" gives "docs/old/", which starts with "docs/", so it is
    // refused; dest equal to src is refused too.
    if (folder && folderKey(dest).startsWith(folderKey(src))) {
        printError(texts.text(QStringLiteral("cloudMoveIntoItself"), {src, dest}));
        return Outcome{Outcome::End::Refused, {}};
    }
    // The folder flag tells the existence check which kind of key to look for at dest.
    if (auto kept = keepExisting(fs, o, texts, dest, folder))
        return *kept;
    const CloudMoves::Result r =
        folder ? CloudMoves::moveFolder(fs, folderKey(src), folderKey(dest)) : CloudMoves::moveFile(fs, src, dest);
    if (r.ok)
        return {};
    Outcome out{Outcome::End::Failed, r.failure};
    // Marked partial only when the failed move was not undone.
    out.partialMove = !r.undone;
    return out;
}

Outcome run(TAliOssFileSystem &fs, const CliArgs::Options &o, const CliTexts &texts) {
    const QString &c = o.cloudCommand;
    const QStringList &a = o.operands;
    bool ok = false;
    if (c == QLatin1String("ls")) {
        TAliOssFileInfoList files;
        // With no operand a.value(0) gives an empty path instead of reading out of range.
        if (!fs.ListDirectory(a.value(0), files, true))
            return failedWith(fs);
        QString text;
        QTextStream out(&text);
        // One tab-separated line each: "d" and the name for folders; "f", size, ISO time and name
        // for files.
        for (const auto &f : files) {
            if (f.isDir)
                out << "d\t" << f.name << '\n';
            else
                out << "f\t" << f.size << '\t' << f.modified.toString(Qt::ISODate) << '\t' << f.name << '\n';
        }
        out.flush();
        // Printed only after the listing succeeded, so a failed listing writes nothing on stdout.
        std::fputs(text.toUtf8().constData(), stdout);
        return {};
    }
    if (c == QLatin1String("mv"))
        return move(fs, o, texts);
    if (c == QLatin1String("put")) {
        // put checks its remote key a[1] as a file before any upload starts.
        if (auto kept = keepExisting(fs, o, texts, a[1], false))
            return *kept;
        ok = fs.UploadFile(a[0], a[1]);
    } else if (c == QLatin1String("get")) {
        ok = fs.DownloadFile(a[0], a[1]);
    } else if (c == QLatin1String("mkdir")) {
        ok = fs.CreateDirectory(a[0]);
    } else if (c == QLatin1String("rmdir")) {
        ok = fs.RemoveDirectory(a[0]);
    } else if (c == QLatin1String("rm")) {
        ok = fs.RemoveFile(a[0]);
    }
    // A name matched by no branch leaves ok false and ends as Failed.
    return ok ? Outcome{} : failedWith(fs);
}

// Says why the command failed, as the user reads it (the reason as the window gives it); answers the exit
// status.
int report(const Outcome &outcome, const TAliOssFileSystem &fs, const CliArgs::Options &o, const CliTexts &texts,
           const Messages &messages, const QString &endpoint) {
    if (outcome.end == Outcome::End::Refused)
        return Exit::Failed;
    const QString what = QStringLiteral("cloud ") + o.cloudCommand;
    const CloudFailure &f = outcome.failure;
    // The partial-move notice comes first, then the failure's own reason below.
    if (outcome.partialMove)
        printError(texts.text(QStringLiteral("cloudMovePartial"), {o.operands.value(0), o.operands.value(1)}));
    switch (f.kind) {
    case CloudFailure::Kind::Cancelled:
        printError(texts.text(QStringLiteral("interrupted")));
        // Status 204 prints the aborted notice, any other non-zero status prints the failed-abort
        // notice with that number, and zero adds nothing.
        if (fs.lastAbortStatus() == 204)
            printError(texts.text(QStringLiteral("cloudAborted")));
        else if (fs.lastAbortStatus() != 0)
            printError(texts.text(QStringLiteral("cloudAbortFailed"), {QString::number(fs.lastAbortStatus())}));
        return Exit::Failed;
    case CloudFailure::Kind::NoConnection:
        printError(texts.text(QStringLiteral("cloudNoConnection"), {endpoint, f.detail}));
        return Exit::NoLink;
    case CloudFailure::Kind::Refused: {
        QString code = f.code;
        // A text that comes back equal to its key counts as none; with a text, code "X" becomes
        // "X" plus the reason, joined by a space only in English.
        const QString why = texts.text(QStringLiteral("oss.") + code);
        if (!code.isEmpty() && why != QStringLiteral("oss.") + code)
            code += (texts.english() ? QStringLiteral(" ") : QString()) + why;
        // trimmed drops the trailing space left when the server sent no code.
        printError(texts.text(QStringLiteral("cloudRefused"), {what, QString::number(f.status), code}).trimmed());
        return Exit::Failed;
    }
    default:
        // Every other kind is described as the window describes it.
        printError(texts.text(QStringLiteral("cloudFailed"), {what, CloudFailureReason(messages, f)}));
        return Exit::Failed;
    }
}
} // namespace

int runCloudCommand(const CliArgs::Options &o, const AppSettings &appSettings, const CliTexts &texts,
                    InterruptNotifier *interrupt) {
    const Messages &messages = texts.messages();
    // config.ini first, the options over it.
    CloudSettings settings = appSettings.cloudSettings();
    if (!o.endpoint.isEmpty())
        settings.endpoint = o.endpoint;
    if (!o.bucket.isEmpty())
        settings.bucket = o.bucket;
    if (!o.proxy.isEmpty())
        settings.proxy = o.proxy;
    // pathStyle below zero means not given; 1 turns it on, any other value off.
    if (o.pathStyle >= 0)
        settings.pathStyle = o.pathStyle == 1;
    // Unusable settings end as a usage error before any keys are looked up.
    const CloudFailure unusable = CloudFailure::ofSettings(settings);
    if (unusable.kind != CloudFailure::Kind::None) {
        printError(CloudFailureReason(messages, unusable));
        return Exit::Usage;
    }
    // The local source is checked before any network use.
    if (o.cloudCommand == QLatin1String("put") && !QFileInfo(o.operands[0]).isFile()) {
        printError(texts.text(QStringLiteral("cloudNoSuchFile"), {o.operands[0]}));
        return Exit::Usage;
    }

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const CloudCredentialsLookup creds = LoadCloudCredentials(env, DefaultCloudCredentialsFile(env));
    const std::unique_ptr<TAliOssFileSystem> fs = creds.found ? settings.openFileSystem(creds.credentials) : nullptr;
    // Missing keys and a client that could not be opened both end here with NoLink.
    if (!fs) {
        printError(texts.text(QStringLiteral("cloudNoCredentials"), {creds.error}));
        return Exit::NoLink;
    }
    // Ctrl-C ends the request under way; a multipart upload is then aborted on the server.
    QMetaObject::Connection cancelling;
    // Without an interrupt source the connection stays empty and the later disconnect does
    // nothing.
    if (interrupt)
        cancelling =
            QObject::connect(interrupt, &InterruptNotifier::interrupted, interrupt, [&fs] { fs->oss().Cancel(); });
    const Outcome outcome = run(*fs, o, texts);
    QObject::disconnect(cancelling);
    // The endpoint goes to report so a no-connection error names the store that was tried.
    return outcome.end == Outcome::End::Done ? Exit::Done : report(outcome, *fs, o, texts, messages, settings.endpoint);
}
