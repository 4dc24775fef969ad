#include "cli/cloudcommand.h"

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "cli/interruptnotifier.h"
#include "cloud/cloudcredentials.h"
#include "cloud/cloudsettings.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/apppaths.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {
using CliCommands::Exit;

bool run(TAliOssFileSystem &fs, const CliArgs::Options &o) {
    const QString &c = o.cloudCommand;
    const QStringList &a = o.operands;
    if (c == QLatin1String("ls")) {
        TAliOssFileInfoList files;
        if (!fs.ListDirectory(a.value(0), files, true))
            return false;
        QString text;
        QTextStream out(&text);
        for (const auto &f : files) {
            if (f.isDir)
                out << "d\t" << f.name << '\n';
            else
                out << "f\t" << f.size << '\t' << f.modified.toString(Qt::ISODate) << '\t' << f.name << '\n';
        }
        out.flush();
        std::fputs(text.toUtf8().constData(), stdout);
        return true;
    }
    if (c == QLatin1String("put"))
        return fs.UploadFile(a[0], a[1]);
    if (c == QLatin1String("get"))
        return fs.DownloadFile(a[0], a[1]);
    if (c == QLatin1String("mkdir"))
        return fs.CreateDirectory(a[0]);
    if (c == QLatin1String("rmdir"))
        return fs.RemoveDirectory(a[0]);
    if (c == QLatin1String("rm"))
        return fs.RemoveFile(a[0]);
    return fs.RenameFile(a[0], a[1]);
}

// Says why the command failed, as the user reads it; answers the exit status.
int report(const TAliOssFileSystem &fs, const CliArgs::Options &o, const CliTexts &texts, const QString &endpoint) {
    const QString what = QStringLiteral("cloud ") + o.cloudCommand;
    const int status = fs.lastStatus();
    if (fs.lastCancelled()) {
        printError(texts.text(QStringLiteral("interrupted")));
        if (fs.lastAbortStatus() == 204)
            printError(texts.text(QStringLiteral("cloudAborted")));
        else if (fs.lastAbortStatus() != 0)
            printError(texts.text(QStringLiteral("cloudAbortFailed"), {QString::number(fs.lastAbortStatus())}));
        return Exit::Failed;
    }
    if (status == -1 && fs.lastBroken()) {
        printError(texts.text(QStringLiteral("cloudBroken"), {what, fs.lastError()}));
        return Exit::Failed;
    }
    if (status == -1) {
        printError(texts.text(QStringLiteral("cloudNoConnection"), {endpoint, fs.lastError()}));
        return Exit::NoLink;
    }
    if (status >= 300) {
        QString code = fs.lastErrorCode();
        const QString why = texts.text(QStringLiteral("oss.") + code);
        if (!code.isEmpty() && why != QStringLiteral("oss.") + code)
            code += (texts.english() ? QStringLiteral(" ") : QString()) + why;
        printError(texts.text(QStringLiteral("cloudRefused"), {what, QString::number(status), code}).trimmed());
        return Exit::Failed;
    }
    if (!fs.lastError().isEmpty())
        printError(texts.text(QStringLiteral("cloudFailed"), {what, fs.lastError()}));
    else
        printError(texts.text(QStringLiteral("cloudFailedPlain"), {what}));
    return Exit::Failed;
}
} // namespace

int runCloudCommand(const CliArgs::Options &o, const CliTexts &texts, InterruptNotifier *interrupt) {
    // config.ini first, the options over it.
    CloudSettings settings = CloudSettings::load(AppPaths::configIni());
    if (!o.endpoint.isEmpty())
        settings.endpoint = o.endpoint;
    if (!o.bucket.isEmpty())
        settings.bucket = o.bucket;
    if (!o.proxy.isEmpty())
        settings.proxy = o.proxy;
    if (o.pathStyle >= 0)
        settings.pathStyle = o.pathStyle == 1;
    switch (settings.problem()) {
    case CloudSettings::Problem::None:
        break;
    case CloudSettings::Problem::Endpoint:
        printError(texts.text(QStringLiteral("cloudBadEndpoint"), {settings.endpoint}));
        return Exit::Usage;
    case CloudSettings::Problem::Bucket:
        printError(texts.text(QStringLiteral("cloudBadBucket"), {settings.bucket}));
        return Exit::Usage;
    case CloudSettings::Problem::Proxy:
        printError(texts.text(QStringLiteral("cloudBadProxy"), {settings.proxy}));
        return Exit::Usage;
    }
    if (o.cloudCommand == QLatin1String("put") && !QFileInfo(o.operands[0]).isFile()) {
        printError(texts.text(QStringLiteral("cloudNoSuchFile"), {o.operands[0]}));
        return Exit::Usage;
    }

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const CloudCredentialsLookup creds = LoadCloudCredentials(env, DefaultCloudCredentialsFile(env));
    const std::unique_ptr<TAliOssFileSystem> fs = creds.found ? settings.openFileSystem(creds.credentials) : nullptr;
    if (!fs) {
        printError(texts.text(QStringLiteral("cloudNoCredentials"), {creds.error}));
        return Exit::NoLink;
    }
    // Ctrl-C ends the request under way; a multipart upload is then aborted on the server.
    QMetaObject::Connection cancelling;
    if (interrupt)
        cancelling =
            QObject::connect(interrupt, &InterruptNotifier::interrupted, interrupt, [&fs] { fs->oss().Cancel(); });
    const bool ok = run(*fs, o);
    QObject::disconnect(cancelling);
    return ok ? Exit::Done : report(*fs, o, texts, settings.endpoint);
}
