#include "cli/cloudcommand.h"

#include "cloud/cloudcredentials.h"
#include "cloud/cloudsettings.h"
#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/apppaths.h"

#include <QFileInfo>
#include <QNetworkProxy>
#include <QTextStream>
#include <QUrl>

namespace {
enum Exit { Done = 0, Failed = 1, Usage = 2, NoAccess = 3 };

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

int usage(const QString &why) {
    if (!why.isEmpty())
        err() << "zeltrix-cli cloud: " << why << '\n';
    err() << "usage: zeltrix-cli cloud [--endpoint URL] [--bucket NAME] [--path-style] [--proxy URL] COMMAND\n"
             "  ls [FOLDER]          list a folder\n"
             "  put LOCAL KEY        upload a file\n"
             "  get KEY LOCAL        download a file\n"
             "  mkdir FOLDER | rmdir FOLDER | rm KEY | mv SRC DEST\n"
             "credentials: OSS_ACCESS_KEY_ID, OSS_ACCESS_KEY_SECRET [, OSS_SESSION_TOKEN], or a 0600 file\n";
    err().flush();
    return Usage;
}

struct Invocation {
    QString endpoint;
    QString bucket;
    QString proxy;
    bool pathStyle = false;
    QString command;
    QStringList operands;
};

// Parses the options before the command; an empty command means a usage error (message in why).
Invocation parse(const QStringList &args, QString *why) {
    Invocation inv;
    int i = 0;
    for (; i < args.size() && args[i].startsWith(QLatin1String("--")); ++i) {
        const QString opt = args[i];
        if (opt == QLatin1String("--path-style")) {
            inv.pathStyle = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            *why = opt + QStringLiteral(" needs a value");
            return {};
        }
        if (opt == QLatin1String("--endpoint"))
            inv.endpoint = args[++i];
        else if (opt == QLatin1String("--bucket"))
            inv.bucket = args[++i];
        else if (opt == QLatin1String("--proxy"))
            inv.proxy = args[++i];
        else {
            *why = QStringLiteral("unknown option ") + opt;
            return {};
        }
    }
    if (i >= args.size()) {
        *why = QStringLiteral("no command");
        return {};
    }
    inv.command = args[i];
    inv.operands = args.mid(i + 1);
    static const QHash<QString, QPair<int, int>> arity{{"ls", {0, 1}},    {"put", {2, 2}},   {"get", {2, 2}},
                                                       {"mkdir", {1, 1}}, {"rmdir", {1, 1}}, {"rm", {1, 1}},
                                                       {"mv", {2, 2}}};
    const auto it = arity.constFind(inv.command);
    if (it == arity.constEnd()) {
        *why = QStringLiteral("unknown command ") + inv.command;
        return {};
    }
    if (inv.operands.size() < it->first || inv.operands.size() > it->second) {
        *why = QStringLiteral("wrong number of operands for ") + inv.command;
        return {};
    }
    return inv;
}

bool run(TAliOssFileSystem &fs, const Invocation &inv) {
    const QStringList &a = inv.operands;
    if (inv.command == QLatin1String("ls")) {
        TAliOssFileInfoList files;
        if (!fs.ListDirectory(a.value(0), files, true))
            return false;
        for (const auto &f : files) {
            if (f.isDir)
                out() << "d\t" << f.name << '\n';
            else
                out() << "f\t" << f.size << '\t' << f.modified.toString(Qt::ISODate) << '\t' << f.name << '\n';
        }
        return true;
    }
    if (inv.command == QLatin1String("put")) {
        if (!QFileInfo(a[0]).isFile()) {
            err() << "zeltrix-cli cloud: no such file: " << a[0] << '\n';
            return false;
        }
        return fs.UploadFile(a[0], a[1]);
    }
    if (inv.command == QLatin1String("get"))
        return fs.DownloadFile(a[0], a[1]);
    if (inv.command == QLatin1String("mkdir")) {
        QString folder = a[0];
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1); // the marker object gets its one "/" from the operation
        return !folder.isEmpty() && fs.CreateDirectory(folder);
    }
    if (inv.command == QLatin1String("rmdir"))
        return fs.RemoveDirectory(a[0]);
    if (inv.command == QLatin1String("rm"))
        return fs.RemoveFile(a[0]);
    return fs.RenameFile(a[0], a[1]);
}
} // namespace

int runCloudCommand(const QStringList &args) {
    struct Flush {
        ~Flush() {
            out().flush();
            err().flush();
        }
    } flushOnReturn;
    QString why;
    const Invocation inv = parse(args, &why);
    if (inv.command.isEmpty())
        return usage(why);

    const CloudSettings settings = CloudSettings::load(AppPaths::configIni());
    const QString endpoint = inv.endpoint.isEmpty() ? settings.endpoint : inv.endpoint;
    const QString bucket = inv.bucket.isEmpty() ? settings.bucket : inv.bucket;
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (!inv.proxy.isEmpty()) {
        const QUrl url = QUrl::fromUserInput(inv.proxy);
        if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
            return usage(QStringLiteral("--proxy needs http://HOST:PORT"));
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port()));
    }

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const CloudCredentialsLookup creds = LoadCloudCredentials(env, DefaultCloudCredentialsFile(env));
    if (!creds.found) {
        err() << "zeltrix-cli cloud: " << creds.error << '\n';
        return NoAccess;
    }

    bool ok = false;
    int status = 0;
    QString code;
    try {
        TAliOssFileSystem fs(creds.credentials.accessKeyId, creds.credentials.accessKeySecret, endpoint, false);
        fs.oss().SetSecurityToken(creds.credentials.securityToken);
        fs.oss().SetEnableDomainStyle(!inv.pathStyle);
        fs.oss().SetProxy(proxy);
        fs.ChangeVolumn(bucket);
        ok = run(fs, inv);
        status = fs.lastStatus();
        code = fs.lastErrorCode();
    } catch (const EAliOssException &e) {
        err() << "zeltrix-cli cloud: " << e.message() << '\n';
        return NoAccess;
    }
    out().flush();
    if (ok)
        return Done;
    if (status == -1) {
        err() << "zeltrix-cli cloud: no connection to " << endpoint << '\n';
        return NoAccess;
    }
    err() << "zeltrix-cli cloud: " << inv.command << " failed";
    if (status > 0)
        err() << " (HTTP " << status << (code.isEmpty() ? QString() : QStringLiteral(" ") + code) << ')';
    err() << '\n';
    return Failed;
}
