/*
 * Handles an INI file as a whole list of lines. Every read calls load, which decodes the bytes and
 * splits them into lines, then scans for section headers and key=value lines, matching names
 * without regard to case. Every write loads the file, edits the line list in place and saves it
 * whole through QSaveFile. Besides the path, the only state is the last error, so each call sees
 * what is on disk at that moment.
 */
#include "shell/profilefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// "[Name]" with optional blanks around; returns the name or a null string.
QString sectionName(const QString &line) {
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// "key=value": key and value trimmed of surrounding blanks (a hand-edited "k = v" reads as "v"), the value
// otherwise verbatim after the first '='. Answers false for other lines.
bool keyValue(const QString &line, QString *key, QString *value) {
    // An eq of -1 (no '=') or 0 (a line beginning with '=') is not a key. A key beginning with ';'
    // after trimming, as in "  ;a=b", is a comment.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    if (key->isEmpty() || key->startsWith(QLatin1Char(';')))
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::decode(const QByteArray &data, bool *ok) {
    if (ok)
        *ok = true;
    // A byte order mark names the encoding: UTF-16 is what Windows Notepad saves as "Unicode".
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16.decode(data.mid(2));
        if (ok)
            *ok = !utf16.hasError();
        return text;
    }
    QByteArray bytes = data;
    // The UTF-8 mark is dropped before decoding; otherwise U+FEFF would lead the first line and
    // sectionName would miss a header there.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a file from a Chinese Windows install, in its ANSI code page.
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    // When no GB18030 codec is available, the bytes are read as Latin-1 and *ok is false.
    if (gbk.isValid()) {
        text = gbk.decode(bytes);
        if (ok)
            *ok = !gbk.hasError();
        return text;
    }
    if (ok)
        *ok = false;
    return QString::fromLatin1(bytes);
}

QStringList ProfileFile::splitText(QString text) {
    // CR LF is replaced first so that one CR LF gives one break and not two. For example,
    // "a\r\nb\r\n" splits to "a", "b", "", and dropping the trailing empty entry leaves "a", "b".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList ProfileFile::splitLines(const QByteArray &data) {
    return splitText(decode(data));
}

QStringList ProfileFile::load() const {
    QFile f(m_path);
    // A missing or unreadable file gives no lines: readers then answer their defaults, and writers
    // build the file from nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return splitLines(f.readAll());
}

bool ProfileFile::save(const QStringList &lines) {
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves the
    // old file as it was.
    if (f.write(out) != out.size() || !f.commit()) {
        m_error = f.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &def) const {
    const QStringList lines = load();
    bool inSection = false;
    for (const QString &line : lines) {
        const QString sec = sectionName(line);
        // Every header resets inSection, so a section that appears again later is scanned again;
        // the first matching key wins.
        if (!sec.isNull()) {
            inSection = sameName(sec, section);
            continue;
        }
        QString k, v;
        if (inSection && keyValue(line, &k, &v) && sameName(k, key))
            return v;
    }
    return def;
}

QList<QPair<QString, QString>> ProfileFile::readSection(const QString &section) const {
    QList<QPair<QString, QString>> pairs;
    bool inSection = false;
    for (const QString &line : load()) {
        const QString sec = sectionName(line);
        if (!sec.isNull()) {
            inSection = sameName(sec, section);
            continue;
        }
        QString k, v;
        if (inSection && keyValue(line, &k, &v))
            pairs.append({k, v});
    }
    return pairs;
}

bool ProfileFile::contains(const QString &section, const QString &key) const {
    const QString marker = QStringLiteral("\x01missing\x01");
    return readString(section, key, marker) != marker;
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value) {
    return writeStrings(section, {{key, value}});
}

bool ProfileFile::writeStrings(const QString &section, const QList<QPair<QString, QString>> &pairs) {
    // A line break inside a value would start new keys of its own: refuse the whole write.
    for (const auto &kv : pairs) {
        if (kv.first.contains(QLatin1Char('\r')) || kv.first.contains(QLatin1Char('\n')) ||
            kv.second.contains(QLatin1Char('\r')) || kv.second.contains(QLatin1Char('\n'))) {
            m_error = QStringLiteral("the value of %1 holds a line break").arg(kv.first.simplified());
            return false;
        }
    }
    QStringList lines = load();
    // The section is searched again for each pair, because earlier pairs may have appended it or
    // inserted lines that shift indices.
    for (const auto &kv : pairs) {
        // Find the section's range, then the key inside it.
        int secStart = -1, secEnd = lines.size();
        for (int i = 0; i < lines.size(); ++i) {
            const QString sec = sectionName(lines[i]);
            if (sec.isNull())
                continue;
            // The range ends at the first header after the first matching section; later repeats
            // of that section are not searched here.
            if (secStart >= 0) {
                secEnd = i;
                break;
            }
            if (sameName(sec, section))
                secStart = i;
        }
        if (secStart < 0) {
            // A missing section is appended at the end with its key, and the next pair's search
            // then finds it.
            lines << QLatin1Char('[') + section + QLatin1Char(']');
            lines << kv.first + QLatin1Char('=') + kv.second;
            continue;
        }
        bool done = false;
        int lastKeyLine = secStart;
        for (int i = secStart + 1; i < secEnd; ++i) {
            QString k;
            if (!keyValue(lines[i], &k, nullptr))
                continue;
            lastKeyLine = i;
            if (sameName(k, kv.first)) {
                // The name keeps the spelling it has in the file, trimmed, and only the value
                // changes: "Foo = 1" becomes "Foo=2".
                lines[i] = k + QLatin1Char('=') + kv.second;
                done = true;
                break;
            }
        }
        // A new key goes after the section's last key line, so blank lines and comments that end
        // the section stay after it. In an empty section it goes right under the header.
        if (!done)
            lines.insert(lastKeyLine + 1, kv.first + QLatin1Char('=') + kv.second);
    }
    return save(lines);
}
