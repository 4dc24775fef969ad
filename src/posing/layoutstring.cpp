/*
 * Reads and writes the per-channel layout string. parse splits the text at each "#" and uses
 * EntryReader to take the fields in their fixed order. Any number field that does not parse takes
 * the previous entry's value for that field. XMLtoServoXY applies the parsed entries to the
 * ServoModel and to servocankao, and ServoXYtoXML writes the model back in the same format.
 */
#include "posing/layoutstring.h"

#include "posing/cmdrows.h"
#include "posing/posinglog.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <limits>

namespace ServoLayout {

int Entry::channel() const {
    const auto n = CmdRows::parseInteger(channelText);
    // Text that is not a whole number, or is outside the table's valid range, gives 0, and callers
    // skip that entry.
    return n && ServoReferenceTable::valid(*n) ? *n : 0;
}

namespace {

// Reads one entry's fields from its text (everything between its "#" and the next one).
class EntryReader {
public:
    explicit EntryReader(const QString &s) : m_s(s) {}

    // The text from the cursor to the next delim; the cursor moves past it. Empty when delim is missing.
    QString take(QChar delim) {
        const int i = m_s.indexOf(delim, m_cur);
        // The cursor stays where it is, so later fields can still be found.
        if (i < 0)
            return QString();
        const QString out = m_s.mid(m_cur, i - m_cur);
        m_cur = i + 1;
        return out;
    }
    void skipPast(QChar delim) {
        // Drops the text between "S" and "V", which ServoXYtoXML always writes empty.
        const int i = m_s.indexOf(delim, m_cur);
        if (i >= 0)
            m_cur = i + 1;
    }
    bool has(QChar delim) const { return m_s.indexOf(delim, m_cur) >= 0; }
    QString rest() const { return m_s.mid(m_cur); }

private:
    // The reader holds a reference, so it must not outlive the string; in parse both live for one
    // loop pass.
    const QString &m_s;
    int m_cur = 0;
};

int numberOr(const QString &text, int &previous) {
    // Updates previous only on success, so a bad field repeats the last good value. For example,
    // "X?" after an entry with "X120" gives 120.
    if (const auto v = CmdRows::parseInteger(text))
        previous = *v;
    return previous;
}

int clampToInt(qint64 v) {
    // The caller forms p - d in 64 bits, so two extreme ints cannot overflow. The result is then
    // pinned to the int range, e.g. INT_MAX - (-1) gives INT_MAX.
    return static_cast<int>(
        qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
}

} // namespace

QVector<Entry> parse(const QString &text) {
    QVector<Entry> entries;
    int prevX = 0, prevY = 0, prevP = 0, prevD = 0;
    // Text before the first "#" is ignored; each entry runs up to the next "#".
    int start = text.indexOf(QLatin1Char('#'));
    while (start >= 0) {
        const int next = text.indexOf(QLatin1Char('#'), start + 1);
        const bool last = next < 0;
        const QString s = last ? text.mid(start + 1) : text.mid(start + 1, next - start - 1);
        start = next;

        EntryReader r(s);
        Entry e;
        // A missing delimiter gives an empty field. An empty field takes the carried value, and an
        // empty visibility field counts as visible.
        e.channelText = r.take(QLatin1Char('S'));
        r.skipPast(QLatin1Char('V'));
        e.visible = r.take(QLatin1Char('X')) != QLatin1String("0");
        e.x = numberOr(r.take(QLatin1Char('Y')), prevX);
        e.y = numberOr(r.take(QLatin1Char('P')), prevY);
        e.hasRelative = r.has(QLatin1Char('D'));
        QString pulseText = e.hasRelative ? r.take(QLatin1Char('D')) : r.rest();
        // Only the last entry's text runs to the end of the whole string, so only that entry is
        // cut.
        if (!e.hasRelative && last)
            pulseText.truncate(10);
        e.pulse = numberOr(pulseText, prevP);
        if (e.hasRelative) {
            QString relText = r.rest();
            if (last)
                relText.truncate(10);
            e.relative = numberOr(relText, prevD);
        }
        entries.append(e);
    }
    return entries;
}

QString ServoXYtoXML(const ServoModel &channels) {
    QString text;
    // Every channel is written, hidden ones included, each with its "D" field, so parse reads
    // every entry back with hasRelative set.
    for (int n = 1; n <= ServoModel::Count; ++n) {
        const QPoint pos = channels.position(n);
        text += QStringLiteral("#%1SV%2X%3Y%4P%5D%6")
                    .arg(n)
                    .arg(channels.isVisible(n) ? 1 : 0)
                    .arg(pos.x())
                    .arg(pos.y())
                    .arg(channels.pulse(n))
                    .arg(channels.relative(n));
    }
    return text;
}

int XMLtoServoXY(ServoModel &channels, ServoReferenceTable &servocankao, bool setxd, const QString &temp,
                 QVector<int> *clamped) {
    int missingRelative = 0;
    for (const Entry &e : parse(temp)) {
        const int n = e.channel();
        // An entry that names no channel changes nothing and is not counted as missing "D".
        if (n == 0)
            continue;
        channels.setVisible(n, e.visible);
        channels.setPosition(n, QPoint(e.x, e.y));
        // Visibility and place are already applied here; only the pulse and reference are left
        // unchanged.
        if (!e.hasRelative) {
            ++missingRelative;
            qCWarning(lcPosing) << "layout entry for channel" << n << "has no relative value";
            continue;
        }
        const int written = clampToInt(qint64(e.pulse) - e.relative);
        const int reference = ServoModel::clamp(written);
        // The clamped value is still applied after the warning.
        if (reference != written) {
            qCWarning(lcPosing) << "reference of channel" << n << "was" << written << "- clamped to" << reference;
            if (clamped)
                clamped->append(n);
        }
        if (setxd) {
            channels.setReference(n, reference);
            channels.setPulse(n, e.pulse, ServoModel::File); // the relative value measures from the new reference
            servocankao.set(n, channels.reference(n));
        } else {
            // Example: p 1600 and d 100 move the channel to 1500, and its reference is untouched.
            channels.setPulse(n, reference, ServoModel::File);
            servocankao.set(n, reference);
        }
    }
    return missingRelative;
}

} // namespace ServoLayout
