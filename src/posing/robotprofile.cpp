/*
 * Holds each channel's settings (name, limits, reversal, mirror partner and sign, speed limit),
 * reads and writes them as INI-style text, and maps widths between list and wire. parse first
 * collects key lines per channel section, then turns each channel's keys into a Channel, reporting
 * every value it had to drop or change. setChannel normalises whatever is stored, so presets and
 * parsed channels obey the same limits. load wraps parse with file checks and replaces the
 * caller's profile only when nothing unusable was found. listRange, listValue and atLimit undo on
 * the list side what reversal and limits do to outgoing widths.
 */
#include "posing/robotprofile.h"

#include "posing/safename.h"
#include "shell/profilefile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace {
// Returned for any channel number outside the valid range; every channel of a default profile
// equals it.
const RobotProfile::Channel DefaultChannel{};

// A name counts as left when it starts with 'L' or with the other character tested; mirrorPairs
// puts such a channel first.
bool isLeftName(const QString &name) {
    return name.startsWith(QLatin1Char('L')) || name.startsWith(QString::fromUtf8("左"));
}

struct Named {
    int channel;
    const char *name;
    int mirror;
};

// Builds a preset from names and mirror partners only. Every other field keeps Channel's defaults,
// and setChannel drops a partner that is invalid or the channel itself.
RobotProfile fromTable(std::initializer_list<Named> table) {
    RobotProfile p;
    for (const Named &n : table) {
        RobotProfile::Channel c;
        c.name = QString::fromUtf8(n.name);
        c.mirror = n.mirror;
        p.setChannel(n.channel, c);
    }
    return p;
}

// A key = value line of a channel's sections, with the line it came from.
struct KeyLine {
    QString key, value;
    int line;
    // Filled as "S" plus the channel number, whatever case or leading zeros the header used.
    QString section; // as written
};
using Keys = QList<KeyLine>;

// The keys parse accepts, compared case-insensitively; any other key is reported as UnknownKey and
// dropped.
const char *const KnownKeys[] = {"Name", "Min", "Max", "Reverse", "Mirror", "MirrorSign", "MaxSpeed"};

// The problem text of a key line, for example "[S1] Min=abc".
QString shown(const KeyLine &k) {
    return QStringLiteral("[%1] %2=%3").arg(k.section, k.key, k.value);
}

// The last line of the key: a later value wins, as a later section's does.
const KeyLine *find(const Keys &keys, const char *key) {
    // Searching from the end makes the last of repeated keys win, including keys merged from a
    // repeated section.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        if (it->key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

// An integer key; a present value that is no whole number keeps def and is reported.
int intKey(const Keys &keys, const char *key, int def, QList<ProfileProblem> *problems) {
    // A missing key returns def without a report. "Min=abc" reports NotNumber and gives def as the
    // value taken.
    const KeyLine *k = find(keys, key);
    if (!k)
        return def;
    bool ok = false;
    const int v = k->value.toInt(&ok);
    if (ok)
        return v;
    if (problems)
        problems->append({ProfileProblem::NotNumber, k->line, shown(*k), QString::number(def)});
    return def;
}

void report(QList<ProfileProblem> *problems, ProfileProblem::Kind kind, int line, const QString &text,
            const QString &taken = QString()) {
    if (problems)
        problems->append({kind, line, text, taken});
}

// Flags C0 controls (below U+0020), DEL and the C1 range U+0080..U+009F.
bool hasControl(const QString &text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return true;
    }
    return false;
}
} // namespace

const RobotProfile::Channel &RobotProfile::channel(int n) const {
    // Numbers outside the channel range read as the shared default rather than indexing the array.
    return valid(n) ? m_ch[size_t(n - 1)] : DefaultChannel;
}

void RobotProfile::setChannel(int n, Channel c) {
    // An invalid channel number is ignored and nothing is stored.
    if (!valid(n))
        return;
    // Stored limits always lie inside the servo range with the minimum not above the maximum. Any
    // non-negative sign becomes 1, speed is held to 0..MaxSpeedCeiling, and a partner that is
    // invalid or the channel itself becomes 0.
    c.minimum = std::clamp(c.minimum, int(PulseRange::Min), int(PulseRange::Max));
    c.maximum = std::clamp(c.maximum, int(PulseRange::Min), int(PulseRange::Max));
    if (c.maximum < c.minimum)
        std::swap(c.minimum, c.maximum);
    c.mirrorSign = c.mirrorSign >= 0 ? 1 : -1;
    c.maxSpeed = std::clamp(c.maxSpeed, 0, int(MaxSpeedCeiling));
    if (!valid(c.mirror) || c.mirror == n)
        c.mirror = 0;
    c.name = SafeName::clean(c.name); // no bidirectional override reaches a label or an exported header
    m_ch[size_t(n - 1)] = c;
}

bool RobotProfile::isDefault() const {
    // True only when every channel equals the default Channel, so a profile set back to defaults
    // counts as default too.
    return std::all_of(m_ch.begin(), m_ch.end(), [](const Channel &c) { return c == DefaultChannel; });
}

QString RobotProfile::label(int n) const {
    const QString &name = channel(n).name;
    // An empty name falls back to "S" and the number.
    return name.isEmpty() ? QStringLiteral("S%1").arg(n) : name;
}

QList<QPair<int, int>> RobotProfile::mirrorPairs() const {
    QList<QPair<int, int>> pairs;
    for (int n = 1; n <= Count; ++n) {
        const int m = channel(n).mirror;
        if (m == 0)
            continue;
        // Each pair is listed once, whichever side names it, and a one-sided Mirror still yields a
        // pair.
        const int a = std::min(n, m), b = std::max(n, m);
        if (pairs.contains(QPair<int, int>(a, b)) || pairs.contains(QPair<int, int>(b, a)))
            continue;
        // The lower channel comes first unless only the higher one's name is left. In the hexapod
        // preset, reaching 12 (RF tibia) with partner 21 (LF tibia) gives (21, 12).
        const bool bLeft = isLeftName(channel(b).name) && !isLeftName(channel(a).name);
        pairs.append(bLeft ? QPair<int, int>(b, a) : QPair<int, int>(a, b));
    }
    return pairs;
}

QByteArray RobotProfile::toIni() const {
    QString text;
    // Writes every channel, default ones included, so a saved file restates all fields. Sections
    // are separated by a blank line, lines end in CRLF, and the text is UTF-8.
    for (int n = 1; n <= Count; ++n) {
        const Channel &c = channel(n);
        text += QStringLiteral("[S%1]\r\nName=%2\r\nMin=%3\r\nMax=%4\r\nReverse=%5\r\nMirror=%6\r\nMirrorSign=%7\r\n"
                               "MaxSpeed=%8\r\n")
                    .arg(n)
                    .arg(c.name)
                    .arg(c.minimum)
                    .arg(c.maximum)
                    .arg(c.reverse ? 1 : 0)
                    .arg(c.mirror)
                    .arg(c.mirrorSign)
                    .arg(c.maxSpeed);
        if (n < Count)
            text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

RobotProfile RobotProfile::parse(const QByteArray &data, QList<ProfileProblem> *problems) {
    bool decoded = false;
    // decode reports through decoded whether the bytes read as text; a NUL character also marks
    // the data as binary.
    const QString text = ProfileFile::decode(data, &decoded);
    // Binary data, or bytes in none of the encodings a profile is read in, is no profile at all.
    if (!decoded || text.contains(QChar(0))) {
        report(problems, ProfileProblem::NotText, 0, QString());
        return RobotProfile();
    }
    // Every channel's keys, a repeated section's appended to the earlier ones.
    std::array<Keys, Count> keys;
    // The line of each channel's first section. 0 means not yet seen, which works because line
    // numbers start at 1.
    std::array<int, Count> firstLine{};
    // Starting at -1 makes keys that come before any section count as Stray.
    int current = -1; // the channel of the section being read; 0: a section that names none
    int lineNo = 0;
    bool anyChannel = false;
    for (const QString &raw : ProfileFile::splitText(text)) {
        ++lineNo;
        const QString line = raw.trimmed();
        // Blank lines and lines starting with ';' are comments and are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            bool ok = false;
            // Only "S" or "s" followed by a number names a channel: "S05" reads as 5, while
            // "Servo1" fails toInt and becomes a Section problem.
            const int n = name.startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? name.mid(1).toInt(&ok) : 0;
            if (!ok || !valid(n)) {
                report(problems, ProfileProblem::Section, lineNo, line);
                current = 0;
                continue;
            }
            current = n;
            anyChannel = true;
            // A repeated section keeps collecting into the same channel's keys; the problem names
            // the line of the first one.
            if (firstLine[size_t(n - 1)] != 0)
                report(problems, ProfileProblem::Repeated, lineNo, QStringLiteral("[S%1]").arg(n),
                       QString::number(firstLine[size_t(n - 1)]));
            else
                firstLine[size_t(n - 1)] = lineNo;
            continue;
        }
        if (current == 0)
            continue; // the keys of a skipped section go with it
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' (index -1), with an empty key (index 0), or before any section is
        // Stray.
        if (eq <= 0 || current < 0) {
            report(problems, ProfileProblem::Stray, lineNo, line);
            continue;
        }
        KeyLine k{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), lineNo, QStringLiteral("S%1").arg(current)};
        const bool known = std::any_of(std::begin(KnownKeys), std::end(KnownKeys), [&k](const char *name) {
            return k.key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
        if (!known) {
            report(problems, ProfileProblem::UnknownKey, lineNo, shown(k));
            continue;
        }
        Keys &channelKeys = keys[size_t(current - 1)];
        // A key already seen for this channel, in this or an earlier section, is reported but
        // still appended, so find takes the later value.
        for (const KeyLine &earlier : channelKeys)
            if (earlier.key.compare(k.key, Qt::CaseInsensitive) == 0) {
                report(problems, ProfileProblem::RepeatedKey, lineNo, shown(k), k.value);
                break;
            }
        channelKeys.append(k);
    }
    // Without one valid channel section nothing is kept, and load treats NoChannel as unusable.
    if (!anyChannel) {
        report(problems, ProfileProblem::NoChannel, 0, QString());
        return RobotProfile();
    }

    RobotProfile p;
    for (int n = 1; n <= Count; ++n) {
        const Keys &ks = keys[size_t(n - 1)];
        // Channels with no keys stay default, so a valid but empty section changes nothing.
        if (ks.isEmpty())
            continue;
        Channel c;
        if (const KeyLine *name = find(ks, "Name")) {
            // A name holding a control character would reach captions and messages: it is dropped.
            if (hasControl(name->value))
                report(problems, ProfileProblem::Name, name->line, QStringLiteral("[S%1] Name").arg(n));
            else
                c.name = name->value;
        }
        const auto limit = [&](const char *key, int def) {
            const int v = intKey(ks, key, def, problems);
            // The defaults PulseRange::Min and Max lie inside the range, so held differs from v
            // only when the key exists; the find calls below therefore always succeed.
            const int held = std::clamp(v, int(PulseRange::Min), int(PulseRange::Max));
            if (held != v)
                report(problems, ProfileProblem::Outside, find(ks, key)->line, shown(*find(ks, key)),
                       QString::number(held));
            return held;
        };
        c.minimum = limit("Min", PulseRange::Min);
        c.maximum = limit("Max", PulseRange::Max);
        // Reported with the values as written: Min=2000 Max=1000 becomes 1000..2000, with text
        // "[S1] Min=2000 Max=1000" and taken "1000..2000".
        if (c.minimum > c.maximum) {
            std::swap(c.minimum, c.maximum);
            const KeyLine *mx = find(ks, "Max");
            report(problems, ProfileProblem::Swapped, mx ? mx->line : 0,
                   QStringLiteral("[S%1] Min=%2 Max=%3").arg(n).arg(c.maximum).arg(c.minimum),
                   QStringLiteral("%1..%2").arg(c.minimum).arg(c.maximum));
        }
        c.reverse = intKey(ks, "Reverse", 0, problems) != 0;
        c.mirror = intKey(ks, "Mirror", 0, problems);
        // The default 0 means no partner, so a non-zero value means the key exists.
        if (c.mirror != 0 && (!valid(c.mirror) || c.mirror == n)) {
            report(problems, ProfileProblem::Partner, find(ks, "Mirror")->line, shown(*find(ks, "Mirror")));
            c.mirror = 0;
        }
        // An absent MirrorSign means -1. Other values take the sign of the number, with 0 counting
        // as positive: 5 and 0 become 1, and -3 becomes -1.
        c.mirrorSign = intKey(ks, "MirrorSign", -1, problems);
        if (c.mirrorSign != 1 && c.mirrorSign != -1) {
            const int taken = c.mirrorSign >= 0 ? 1 : -1;
            report(problems, ProfileProblem::Sign, find(ks, "MirrorSign")->line, shown(*find(ks, "MirrorSign")),
                   QString::number(taken));
            c.mirrorSign = taken;
        }
        // A speed limit is a number of 0..MaxSpeedCeiling; anything else keeps "no limit" and is named.
        c.maxSpeed = intKey(ks, "MaxSpeed", 0, problems);
        // The default 0 is in range, so a report here means the key was read.
        if (c.maxSpeed < 0 || c.maxSpeed > MaxSpeedCeiling) {
            report(problems, ProfileProblem::Speed, find(ks, "MaxSpeed")->line, shown(*find(ks, "MaxSpeed")));
            c.maxSpeed = 0;
        }
        // setChannel applies its own normalisation on top, including cleaning the name.
        p.setChannel(n, c);
    }
    return p;
}

bool RobotProfile::load(const QString &path, RobotProfile *out, QList<ProfileProblem> *problems) {
    QList<ProfileProblem> found;
    QFile file(path);
    // A profile is a few kilobytes; anything far larger is not one.
    constexpr qint64 MaxBytes = 1 << 20;
    if (!file.open(QIODevice::ReadOnly)) {
        found.append({ProfileProblem::CannotOpen, 0, file.errorString(), QString()});
    } else if (file.size() > MaxBytes) {
        found.append({ProfileProblem::TooLarge, 0, QString(), QString()});
    } else {
        const RobotProfile read = parse(file.readAll(), &found);
        // The caller's profile is replaced only when parsing found nothing unusable; CannotOpen
        // and TooLarge leave it as it was.
        if (!ProfileProblem::anyUnusable(found))
            *out = read;
    }
    const bool usable = !ProfileProblem::anyUnusable(found);
    // Every problem, warnings included, is appended for the caller even when the profile was
    // taken.
    if (problems)
        problems->append(found);
    return usable;
}

bool RobotProfile::save(const QString &path, QString *error) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toIni()) < 0 || !file.commit()) {
        // The error names the path followed by the file's reason.
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

RobotProfile RobotProfile::preset(Preset preset) {
    switch (preset) {
    case Preset::Hexapod:
        // Legs left front / middle / back on 23-21, 26-24, 29-27; right on 10-12, 7-9, 4-6 (coxa, femur, tibia).
        return fromTable({{21, "LF tibia", 12},
                          {22, "LF femur", 11},
                          {23, "LF coxa", 10},
                          {24, "LM tibia", 9},
                          {25, "LM femur", 8},
                          {26, "LM coxa", 7},
                          {27, "LB tibia", 6},
                          {28, "LB femur", 5},
                          {29, "LB coxa", 4},
                          {10, "RF coxa", 23},
                          {11, "RF femur", 22},
                          {12, "RF tibia", 21},
                          {7, "RM coxa", 26},
                          {8, "RM femur", 25},
                          {9, "RM tibia", 24},
                          {4, "RB coxa", 29},
                          {5, "RB femur", 28},
                          {6, "RB tibia", 27}});
    case Preset::Humanoid17:
        // Left and right joints name each other as partners; Head has none.
        return fromTable({{10, "L shoulder", 12},
                          {9, "L elbow", 13},
                          {8, "L hand", 14},
                          {11, "Head", 0},
                          {12, "R shoulder", 10},
                          {13, "R elbow", 9},
                          {14, "R hand", 8},
                          {5, "L hip roll", 16},
                          {4, "L hip", 17},
                          {3, "L knee", 18},
                          {2, "L ankle", 19},
                          {1, "L foot", 20},
                          {16, "R hip roll", 5},
                          {17, "R hip", 4},
                          {18, "R knee", 3},
                          {19, "R ankle", 2},
                          {20, "R foot", 1}});
    case Preset::Arm:
        // The arm joints are named and have no partners.
        return fromTable({{1, "Base", 0},
                          {2, "Shoulder", 0},
                          {3, "Elbow", 0},
                          {4, "Wrist pitch", 0},
                          {5, "Wrist roll", 0},
                          {6, "Gripper", 0}});
    }
    // Reset, or any other value, gives the default profile.
    return RobotProfile();
}

QPair<int, int> RobotProfile::listRange(int n, int reference) const {
    const Channel &c = channel(n);
    if (!c.reverse)
        return {c.minimum, c.maximum};
    const auto bound = [](int v) { return std::clamp(v, int(PulseRange::Min), int(PulseRange::Max)); };
    // A list value v goes out as 2 * reference - v, so staying within minimum..maximum needs v
    // within 2 * reference - maximum .. 2 * reference - minimum. Reference 1500 with limits
    // 1000..1800 gives 1200..2000, which is then held to the servo range.
    return {bound(2 * reference - c.maximum), bound(2 * reference - c.minimum)};
}

int RobotProfile::listValue(int n, int received, int reference) const {
    // This undoes wireWidth's turn. The result is held to the servo range, and
    // ReadBackRows::toList detects that hold by comparing it with 2 * reference - received.
    const int value = channel(n).reverse ? 2 * reference - received : received;
    return std::clamp(value, int(PulseRange::Min), int(PulseRange::Max));
}

bool RobotProfile::atLimit(int n, int received) const {
    const Channel &c = channel(n);
    // Only a limit narrower than the servo range counts: when the minimum is PulseRange::Min, a
    // width there is not reported as held.
    return (received == c.minimum && c.minimum > PulseRange::Min) ||
           (received == c.maximum && c.maximum < PulseRange::Max);
}
