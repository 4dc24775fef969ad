/*
 * Builds the board's command lines as strings ending in CR LF, and cuts fields out of its replies.
 * Each function depends only on its arguments, crlf() and the Reply markers. Commands are joined
 * by concatenation and finished by line(), which appends the terminator. Reply parsers find a
 * marker in a received buffer, then take text up to a separator or the next CR LF, giving a null
 * or an empty string when a marker or terminator is missing. boundStoredMoves uses RowGrammar to
 * decide, entry by entry, whether a stored move is bounded, passed through or refused.
 */
#include "link/protocol.h"

#include "seams/rowgrammar.h"

#include <cmath>

namespace Protocol {

namespace {
QString line(const QString &text) {
    return text + crlf();
}

// Zero-pads on the left but keeps an empty string empty, so an empty box still gives an empty
// field: "7" at width 3 gives "007", while "1234" stays as it is.
QString padLeft(const QString &s, int width) {
    if (s.isEmpty())
        return s;
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char('0')) + s;
}

// Always writes exactly twelve "#nK" slots. commands.value(i) gives an empty string past the end,
// so a short list leaves its later slots empty, and entries beyond the twelfth are dropped.
QString keyMap(const QString &head, const QStringList &commands) {
    QString out = head;
    for (int i = 0; i < 12; ++i)
        out += QStringLiteral("#%1K").arg(i + 1) + commands.value(i);
    return line(out);
}
} // namespace

// Channels go out in list order: {{1,1500},{2,900}} with "100" gives "#1P1500#2P900T100" CR LF. An
// empty list gives only "T" and ms.
QString moveLine(const QList<QPair<int, int>> &channelPulses, const QString &ms) {
    QString out;
    for (const auto &cp : channelPulses)
        out += QStringLiteral("#%1P%2").arg(cp.first).arg(cp.second);
    return line(out + QLatin1Char('T') + ms);
}

QString servoMove(int channel, int pulse, const QString &ms) {
    return moveLine({{channel, pulse}}, ms);
}

QString stopMotion() {
    return line(QStringLiteral("#STOP"));
}
QString mp3Play(const QString &name) {
    return line(QStringLiteral("#MP3=") + name.trimmed());
}
bool mp3NameValid(const QString &name) {
    return name.trimmed().size() == 4;
}
QString mp3Pause() {
    return line(QStringLiteral("#MP3-Pause"));
}
QString ledLeft(bool on) {
    return line(on ? QStringLiteral("#LED-L1") : QStringLiteral("#LED-L0"));
}
QString ledRight(bool on) {
    return line(on ? QStringLiteral("#LED-R1") : QStringLiteral("#LED-R0"));
}
QString ledBoth(bool left, bool right) {
    return line(QStringLiteral("#LED-L%1#LED-R%2").arg(left ? 1 : 0).arg(right ? 1 : 0));
}
QString downloadStart() {
    return line(QStringLiteral("#Down"));
}
QString downloadStop() {
    return line(QStringLiteral("#Stop"));
}
QString fileList() {
    return line(QStringLiteral("#Flist"));
}
QString fileRead(const QString &name) {
    return line(QStringLiteral("#FRead-") + name);
}
QString settingsFileName() {
    return QStringLiteral("desktop.ini");
}
QString settingsRead() {
    return fileRead(settingsFileName());
}
QString fileDelete(const QString &name) {
    return line(QStringLiteral("#FDel-") + name);
}
QString format() {
    return line(QStringLiteral("#Format"));
}

// QString::remove takes out every occurrence, wherever it stands, so "a.txt.txt" becomes "a".
QString groupOf(const QString &fileName) {
    QString g = fileName;
    return g.remove(QStringLiteral(".txt"));
}

QString runGroup(const QString &group, const QString &count) {
    return line(QLatin1Char('#') + group + QStringLiteral("GC") + count);
}
QString enableOffline(const QString &group, const QString &count) {
    return line(QStringLiteral("#Enable#") + group + QStringLiteral("GC") + count);
}
QString disableOffline() {
    return line(QStringLiteral("#Disable"));
}

QString baud(int port, const QString &rate) {
    return line(QStringLiteral("#Baud%1=").arg(port) + rate);
}

const QStringList &boardBaudRates() {
    static const QStringList rates = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return rates;
}

// Later matches overwrite earlier ones, so when value holds several rates, the one later in the
// list wins. A value holding none gives -1.
int boardBaudIndex(const QString &value) {
    int checked = -1;
    for (int i = 0; i < boardBaudRates().size(); ++i)
        if (value.contains(boardBaudRates().at(i)))
            checked = i;
    return checked;
}

const QStringList &gamepadKeys() {
    static const QStringList keys = {QStringLiteral("PS2_L_U"), QStringLiteral("PS2_L_D"), QStringLiteral("PS2_L_L"),
                                     QStringLiteral("PS2_L_R"), QStringLiteral("PS2_L_1"), QStringLiteral("PS2_L_2"),
                                     QStringLiteral("PS2_R_U"), QStringLiteral("PS2_R_D"), QStringLiteral("PS2_R_L"),
                                     QStringLiteral("PS2_R_R"), QStringLiteral("PS2_R_1"), QStringLiteral("PS2_R_2")};
    return keys;
}

QString gamepadMap(const QStringList &commands) {
    return keyMap(QStringLiteral("#PS2"), commands);
}
QString remoteMap(const QStringList &commands) {
    return keyMap(QStringLiteral("#Nrf"), commands);
}

// An entry that holds a pair but is no move row stops the walk: its index is recorded and the
// entries are cleared, so callers get every entry or none. An empty bound function passes move
// rows through unchanged.
StoredEntries boundStoredMoves(const QStringList &entries, const std::function<QString(const QString &)> &bound) {
    StoredEntries out;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        if (RowGrammar::isMoveWithPairs(entry)) {
            out.entries << (bound ? bound(entry) : entry);
        } else if (RowGrammar::holdsPair(entry)) {
            out.unbounded = i;
            out.entries.clear();
            return out;
        } else {
            out.entries << entry;
        }
    }
    return out;
}

// Negative values take their digits from the value itself, rounded and padded to three: -4.5 gives
// "-004" and -12.6 gives "-013". Zero and positive values use the box text with "+" and padding
// instead, and an empty box text gives an empty field.
QString tiltAngleField(double value, const QString &boxText) {
    if (value < 0) {
        // std::nearbyint rounds halves to even in the default rounding mode.
        const auto digits = static_cast<long long>(std::nearbyint(std::fabs(value)));
        return QLatin1Char('-') + padLeft(QString::number(digits), 3);
    }
    if (boxText.isEmpty())
        return QString();
    return QLatin1Char('+') + padLeft(boxText, 3);
}

// Pads to two digits; "5" gives "05", and an empty box stays empty.
QString tiltErrorField(const QString &boxText) {
    return padLeft(boxText, 2);
}

QString tiltSettings(double pitch, const QString &pitchText, double roll, const QString &rollText,
                     const QString &errorText, const QString &command) {
    return line(QStringLiteral("#Mpu.1.") + tiltAngleField(pitch, pitchText) + QLatin1Char('.') +
                tiltAngleField(roll, rollText) + QLatin1Char('.') + tiltErrorField(errorText) + QLatin1Char('.') +
                command);
}

QString tiltStreamStart() {
    return line(QStringLiteral("#SMPU6050"));
}
QString tiltStreamStop() {
    return line(QStringLiteral("#NMPU6050"));
}

// Width 2 with '0' fill: 5 gives "05", and 100 keeps all three digits as "100".
QString rowNumber(int oneBased) {
    return QStringLiteral("%1").arg(oneBased, 2, 10, QLatin1Char('0'));
}

// ---- Replies ----

bool hasControlCharacter(const QString &text) {
    // QChar::Other_Control covers the C0 controls, DEL and the C1 controls.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// CR, LF and tab get letter escapes. Other controls below 0x100 get two hex digits, so 0x01
// becomes "\x01".
QString escapedControls(const QString &text) {
    QString out;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out += c;
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x100)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString replyText(const QString &line) {
    return line.trimmed();
}

bool replyMatches(const QString &line, const char *pattern, ReplyMatch match) {
    const QString text = replyText(line);
    const QLatin1String p(pattern);
    return match == ReplyMatch::Line ? text == p : text.startsWith(p);
}

// from skips only "Down+OK", so the cut text begins at the marker's last "+". For "Down+OK+005",
// the text "+005" loses "+00" and leaves "5". For "Down+OK+010", the text "+010" holds no "+00",
// loses "+0" and leaves "10". Without a CR LF the text runs to the end of the buffer.
QString downOkNumber(const QString &buffer) {
    const int p = buffer.indexOf(QLatin1String(Reply::DownOk));
    if (p < 0)
        return QString();
    const int from = p + 7; // just after "Down+OK"
    const int end = buffer.indexOf(crlf(), from);
    QString n = buffer.mid(from, end < 0 ? -1 : end - from);
    n.remove(QStringLiteral("+00"));
    n.remove(QStringLiteral("+0"));
    return n;
}

bool downOkComplete(const QString &buffer) {
    const int p = buffer.indexOf(QLatin1String(Reply::DownOk));
    return p >= 0 && buffer.indexOf(crlf(), p) >= 0;
}

// The length check stops head and tail from overlapping. "Baud1+115200+OK" for port 1 gives
// "115200". "Baud1+OK" has 8 characters, fewer than 6 + 3, so it gives null.
QString baudLineRate(const QString &line, int port) {
    const QString text = replyText(line);
    const QString head = QStringLiteral("Baud%1+").arg(port);
    const QLatin1String tail("+OK");
    if (!text.startsWith(head) || !text.endsWith(tail) || text.size() < head.size() + tail.size())
        return QString();
    return text.mid(head.size(), text.size() - head.size() - tail.size());
}

// Gives null when "Key=" is absent. Gives an empty but non-null string when nothing follows "Key="
// before the CR LF, or when the report ends in neither U nor D. "Key=L_UD" CR LF gives "L_UD".
QString keyReport(const QString &buffer) {
    const int k = buffer.indexOf(QLatin1String(Reply::Key));
    if (k < 0)
        return QString();
    // The report ends with its "U" (up) or "D" (down) right before the first CR LF after it.
    const int e = buffer.indexOf(crlf(), k);
    // With no CR LF, e is -1, so this test also covers an unfinished line.
    if (e <= k + 4)
        return QString(QLatin1String(""));
    const QChar last = buffer.at(e - 1);
    if (last != QLatin1Char('U') && last != QLatin1Char('D'))
        return QString(QLatin1String(""));
    return buffer.mid(k + 4, e - (k + 4));
}

bool keyReportComplete(const QString &buffer) {
    const int k = buffer.indexOf(QLatin1String(Reply::Key));
    return k >= 0 && buffer.indexOf(crlf(), k) >= 0;
}

namespace {
// Gives an empty, non-null string when either delimiter is missing after start.
QString between(const QString &buffer, const QString &from, const QString &to, int start) {
    const int p = buffer.indexOf(from, start);
    if (p < 0)
        return QString(QLatin1String(""));
    const int b = p + from.size();
    const int e = buffer.indexOf(to, b);
    if (e < 0)
        return QString(QLatin1String(""));
    return buffer.mid(b, e - b);
}
} // namespace

// qMax turns a missing marker (-1) into 0, so the fields are then searched from the start of the
// buffer. For "MPU6050-P:12,R:-3,Y:40" CR LF, pitch is "12", roll is "-3" and yaw is "40".
TiltReading tiltReading(const QString &buffer) {
    const int m = qMax(0, buffer.indexOf(QLatin1String(Reply::TiltValues)));
    TiltReading r;
    r.pitch = between(buffer, QStringLiteral("P:"), QStringLiteral(",R"), m);
    r.roll = between(buffer, QStringLiteral("R:"), QStringLiteral(",Y"), m);
    r.yaw = between(buffer, QStringLiteral("Y:"), crlf(), m);
    return r;
}

bool tiltReadingComplete(const QString &buffer) {
    const int m = buffer.indexOf(QLatin1String(Reply::TiltValues));
    return m >= 0 && buffer.indexOf(crlf(), m) >= 0;
}

// ok needs only some "Name:" and some CR LF in the text. Each entry then needs a "--" after its
// name, or parsing stops there. For "Name:a.txt--Size:12--Name:b.txt--", the result is {a.txt, 12}
// and then {b.txt, ""}.
QList<BoardFile> readfilename(const QString &data, bool *ok) {
    QList<BoardFile> files;
    const QLatin1String nameTag("Name:"), sizeTag("Size:"), sep("--");
    if (!data.contains(nameTag) || !data.contains(crlf())) {
        if (ok)
            *ok = false;
        return files;
    }
    if (ok)
        *ok = true;
    int pos = 0;
    for (;;) {
        const int n = data.indexOf(nameTag, pos);
        if (n < 0)
            break;
        const int nameEnd = data.indexOf(sep, n + nameTag.size());
        if (nameEnd < 0)
            break;
        BoardFile f;
        f.name = data.mid(n + nameTag.size(), nameEnd - n - nameTag.size());
        int next = nameEnd + sep.size();
        // The size belongs to this entry only when it comes before the next entry's name.
        const int nextName = data.indexOf(nameTag, next);
        const int s = data.indexOf(sizeTag, next);
        if (s >= 0 && (nextName < 0 || s < nextName)) {
            const int sizeEnd = data.indexOf(sep, s + sizeTag.size());
            if (sizeEnd >= 0) {
                f.size = data.mid(s + sizeTag.size(), sizeEnd - s - sizeTag.size());
                next = sizeEnd + sep.size();
            }
        }
        files << f;
        // pos moves past the name, and past the size when one was taken, so the next search starts
        // after this entry.
        pos = next;
    }
    return files;
}

// Writes every entry with both tags, even when its size is empty, and adds no CR LF at the end.
QString fileListText(const QList<BoardFile> &files) {
    QString out;
    for (const BoardFile &f : files)
        out += QStringLiteral("Name:") + f.name + QStringLiteral("--Size:") + f.size + QStringLiteral("--");
    return out;
}

} // namespace Protocol
