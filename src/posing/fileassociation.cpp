/*
 * Registers the .tox type on platforms other than Windows. It writes a shared-mime-info package
 * and a .desktop entry under the user's data folder, each one atomically, and then runs the
 * desktop's database tools where they are installed. The path is checked first, and the mime file
 * is written before the desktop entry. A failed write stops the registration, leaving the error
 * set and written listing the files already saved. The tools' results fill only refreshed and
 * never change ok.
 */
#include "posing/fileassociation.h"

#ifndef Q_OS_WIN

#include "posing/posinglog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace FileAssociation {

namespace {

QString dataHome() {
    // XDG_DATA_HOME counts only when it is set to an absolute path; otherwise the XDG
    // base-directory default under the home folder is used.
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString xmlEscaped(const QString &text) {
    return text.toHtmlEscaped();
}

// A value of a .desktop entry: backslash and line breaks must be escaped.
QString desktopValue(const QString &text) {
    // A path such as a\b is written as a\\b, so that reading the entry gives back the original
    // text.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    // The target's folders are created first so that the save file can be opened in them.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Could not create the folder of \"%1\".").arg(path);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Could not write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Runs a database tool when it is installed; a missing tool is not an error, a failing one is logged.
bool refresh(const QString &tool, const QString &folder) {
    // A tool that is not found returns false without logging.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments({folder});
    process.start();
    // Waits at most 30 s, and a crash, a timeout or a nonzero exit each count as failure. After a
    // timeout the tool may still be running, so it is killed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcPosing) << tool << "failed:" << process.readAllStandardError();
        if (process.state() != QProcess::NotRunning)
            process.kill();
        return false;
    }
    return true;
}

} // namespace

bool hasRequiredRights() {
    // Always true here, so the window never shows the administrator message on these platforms.
    return true;
}

QString desktopExecLine(const QString &executablePath) {
    // A path with a line break gives an empty string, which registerToxType reports as an error.
    if (executablePath.contains(QLatin1Char('\n')) || executablePath.contains(QLatin1Char('\r')))
        return QString();
    // Inside double quotes the characters " ` $ \ are escaped with a backslash; % is doubled as field
    // codes use it. The whole value is then escaped once more as a .desktop string (desktopValue).
    QString quoted;
    for (const QChar c : executablePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // For example, /x/50%/a$b becomes "/x/50%%/a\$b" %f, and desktopValue later writes that
    // backslash as \\.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

Result registerToxType(const QString &executablePath, const QString &description) {
    Result result;
    // The path is made absolute before quoting, and an empty input path is rejected on its own
    // even when its absolute form is not empty.
    const QString exec = desktopExecLine(QFileInfo(executablePath).absoluteFilePath());
    if (executablePath.isEmpty() || exec.isEmpty()) {
        result.error = QStringLiteral("The program path \"%1\" cannot be registered.").arg(executablePath);
        return result;
    }
    const QString base = dataHome();
    const QString mimeDir = base + QStringLiteral("/mime");
    const QString appsDir = base + QStringLiteral("/applications");
    // Used as the type's comment in the mime file and the desktop entry when no description is
    // given.
    const QString name = description.isEmpty() ? QStringLiteral("Zeltrix File") : description;

    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"*.tox\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(mimeType(), xmlEscaped(name));
    const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=ZELTRIX Workbench\n"
                                           "Comment=%1\n"
                                           "Exec=%2\n"
                                           "MimeType=%3;\n"
                                           "Terminal=false\n")
                                .arg(desktopValue(name), desktopValue(exec), mimeType());

    const QString mimePath = mimeDir + QStringLiteral("/packages/") + mimePackageFileName();
    const QString desktopPath = appsDir + QLatin1Char('/') + desktopFileName();
    // If the desktop entry fails after the mime file was saved, written still lists the mime file,
    // while ok stays false.
    if (!writeAtomically(mimePath, mimeXml.toUtf8(), &result.error))
        return result;
    result.written << mimePath;
    if (!writeAtomically(desktopPath, desktop.toUtf8(), &result.error))
        return result;
    result.written << desktopPath;

    // Failed or missing tools only leave refreshed shorter; the registration counts as done once
    // both files are written.
    if (refresh(QStringLiteral("update-mime-database"), mimeDir))
        result.refreshed << QStringLiteral("update-mime-database");
    if (refresh(QStringLiteral("update-desktop-database"), appsDir))
        result.refreshed << QStringLiteral("update-desktop-database");
    qCInfo(lcPosing) << "registered .tox for" << executablePath;
    result.ok = true;
    return result;
}

} // namespace FileAssociation

#endif
