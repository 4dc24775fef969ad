/*
 * Keeps desktop.ini as raw byte lines in file order. fromBytes cuts stored bytes into lines and
 * toBytes joins them again with CR LF, so a round trip keeps the order and any line that is not a
 * key=value pair. value and setValue both find a key through indexOf, which picks the first line
 * whose trimmed text before '=' matches the key without regard to case.
 */
#include "board/boardsettingsfile.h"

const QStringList &BoardSettingsFile::gamepadKeys() {
    static const QStringList keys = {QStringLiteral("PS2_L_U"), QStringLiteral("PS2_L_D"), QStringLiteral("PS2_L_L"),
                                     QStringLiteral("PS2_L_R"), QStringLiteral("PS2_L_1"), QStringLiteral("PS2_L_2"),
                                     QStringLiteral("PS2_R_U"), QStringLiteral("PS2_R_D"), QStringLiteral("PS2_R_L"),
                                     QStringLiteral("PS2_R_R"), QStringLiteral("PS2_R_1"), QStringLiteral("PS2_R_2")};
    return keys;
}

QStringList BoardSettingsFile::remoteKeys() {
    QStringList keys;
    // The number is zero-padded to two digits: i=1 gives "Nrf24L01" and i=12 gives "Nrf24L12".
    for (int i = 1; i <= 12; ++i)
        keys.append(QStringLiteral("Nrf24L%1").arg(i, 2, 10, QLatin1Char('0')));
    return keys;
}

BoardSettingsFile BoardSettingsFile::defaults() {
    BoardSettingsFile file;
    file.setValue(QStringLiteral("Baud1"), QStringLiteral("9600"));
    file.setValue(QStringLiteral("Baud2"), QStringLiteral("9600"));
    for (const QString &key : gamepadKeys())
        file.setValue(key, QStringLiteral("#0GC1"));
    return file;
}

BoardSettingsFile BoardSettingsFile::fromBytes(const QByteArray &bytes) {
    BoardSettingsFile file;
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting "a\r\nb\r\n" on LF gives "a\r", "b\r" and a final empty piece made by the last
    // line end; that piece is dropped and the CRs are chopped below. A file without a final LF
    // keeps its last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    file.m_lines = lines;
    return file;
}

QByteArray BoardSettingsFile::toBytes() const {
    QByteArray bytes;
    for (const QByteArray &line : m_lines)
        bytes += line + "\r\n";
    return bytes;
}

int BoardSettingsFile::indexOf(const QString &key) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const int eq = m_lines.at(i).indexOf('=');
        // Requiring eq > 0 skips lines with no '=' and lines that start with '=', since they have
        // no key.
        if (eq > 0 && QString::fromLatin1(m_lines.at(i).left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString BoardSettingsFile::value(const QString &key, const QString &def) const {
    const int i = indexOf(key);
    if (i < 0)
        return def;
    const QByteArray &line = m_lines.at(i);
    // Everything after the first '=' is the value, untrimmed, so "K=a=b" yields "a=b".
    return QString::fromLatin1(line.mid(line.indexOf('=') + 1));
}

void BoardSettingsFile::setValue(const QString &key, const QString &value) {
    // The line is rebuilt with the key spelled as the caller gives it, so replacing "baud1"
    // changes the spelling of an existing "Baud1" line; only the first matching line is replaced.
    const QByteArray line = key.toLatin1() + '=' + value.toLatin1();
    const int i = indexOf(key);
    if (i < 0)
        m_lines.append(line);
    else
        m_lines[i] = line;
}
