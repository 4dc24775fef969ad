/*
 * Pure string rules for cloud names and paths, with no request to the store: the home folder and
 * the write check, the check of names the user types, and the mapping of cloud keys and names to
 * local paths for downloads and save dialogs. Extensions come from extensionOf, which looks only
 * past the last slash or backslash.
 */
#include "cloud/cloudnames.h"

#include <QDir>
#include <QFileInfo>

namespace CloudNames {

namespace {
bool hasControl(const QString &s) {
    for (const QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The extension with its dot, "" when the last part has none ("a.b/c" has none; ".x" counts as one).
QString extensionOf(const QString &name) {
    // Both separators count, so "a\b.c/d" has no extension. With no separator the value is -1, so
    // any dot counts and ".x" is an extension.
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? name.mid(dot) : QString();
}
} // namespace

QString homeFolder(const QString &user) {
    return QStringLiteral("Private/") + user + QLatin1Char('/');
}

bool canWrite(const QString &user, const QString &path) {
    // A case-sensitive prefix test: with user "ann", "Private/ann/x/" passes, while "Private/Ann/"
    // and "Private/annie/" do not.
    return !user.isEmpty() && path.startsWith(homeFolder(user), Qt::CaseSensitive);
}

bool isValidName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !hasControl(name);
}

QString lastPart(const QString &key) {
    QString k = key;
    while (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    // lastIndexOf gives -1 when no slash is left, so the +1 keeps the whole name.
    return k.mid(k.lastIndexOf(QLatin1Char('/')) + 1);
}

QString localPathBelow(const QString &folder, const QStringList &parts) {
    if (folder.isEmpty() || parts.isEmpty())
        return QString();
    // The folder is cleaned once, and each part is appended unchanged after its check. A part that
    // is empty, ".", "..", or holds a separator, ":" or a control character empties the whole
    // result instead of leading out of the folder.
    QString path = QDir::cleanPath(folder);
    for (const QString &p : parts) {
        if (!isValidName(p) || p.contains(QLatin1Char(':')))
            return QString();
        path += QLatin1Char('/') + p;
    }
    return QDir::toNativeSeparators(path);
}

QString withCloudExtension(const QString &chosen, const QString &cloudName) {
    if (chosen.isEmpty())
        return chosen;
    const QString old = extensionOf(chosen);
    // Example: chosen "C:/d/report.txt" and cloud name "plan.tox" give "C:/d/report.tox". A cloud
    // name without an extension strips the chosen one.
    return chosen.left(chosen.size() - old.size()) + extensionOf(cloudName);
}

QString withoutExtension(const QString &cloudName) {
    return cloudName.left(cloudName.size() - extensionOf(cloudName).size());
}

} // namespace CloudNames
