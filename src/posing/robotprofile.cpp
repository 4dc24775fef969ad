#include "posing/robotprofile.h"

#include "posing/safename.h"
#include "shell/profilefile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {
const RobotProfile::Channel DefaultChannel{};

bool isLeftName(const QString &name) {
    return name.startsWith(QLatin1Char('L')) || name.startsWith(QString::fromUtf8("左"));
}

struct Named {
    int channel;
    const char *name;
    int mirror;
};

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

// Reads an integer key; a present but unusable value keeps def and is reported.
int intKey(const QList<QPair<QString, QString>> &keys, const QString &section, const char *key, int def,
           QStringList *problems) {
    for (const auto &kv : keys) {
        if (kv.first.compare(QLatin1String(key), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int v = kv.second.toInt(&ok);
        if (ok)
            return v;
        if (problems)
            problems->append(QStringLiteral("[%1] %2=%3").arg(section, QLatin1String(key), kv.second));
        return def;
    }
    return def;
}

QString stringKey(const QList<QPair<QString, QString>> &keys, const char *key) {
    for (const auto &kv : keys)
        if (kv.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return kv.second;
    return QString();
}

// Sections of an INI text: name (as written) -> its key = value lines, in order.
QList<QPair<QString, QList<QPair<QString, QString>>>> sections(const QByteArray &data) {
    QList<QPair<QString, QList<QPair<QString, QString>>>> out;
    for (const QString &raw : ProfileFile::splitLines(data)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || out.isEmpty())
            continue;
        out.last().second.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}
} // namespace

const RobotProfile::Channel &RobotProfile::channel(int n) const {
    return valid(n) ? m_ch[size_t(n - 1)] : DefaultChannel;
}

void RobotProfile::setChannel(int n, Channel c) {
    if (!valid(n))
        return;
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
    return std::all_of(m_ch.begin(), m_ch.end(), [](const Channel &c) { return c == DefaultChannel; });
}

QString RobotProfile::label(int n) const {
    const QString &name = channel(n).name;
    return name.isEmpty() ? QStringLiteral("S%1").arg(n) : name;
}

QList<QPair<int, int>> RobotProfile::mirrorPairs() const {
    QList<QPair<int, int>> pairs;
    for (int n = 1; n <= Count; ++n) {
        const int m = channel(n).mirror;
        if (m == 0)
            continue;
        const int a = std::min(n, m), b = std::max(n, m);
        if (pairs.contains(QPair<int, int>(a, b)) || pairs.contains(QPair<int, int>(b, a)))
            continue;
        const bool bLeft = isLeftName(channel(b).name) && !isLeftName(channel(a).name);
        pairs.append(bLeft ? QPair<int, int>(b, a) : QPair<int, int>(a, b));
    }
    return pairs;
}

QByteArray RobotProfile::toIni() const {
    QString text;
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

RobotProfile RobotProfile::parse(const QByteArray &data, QStringList *problems) {
    RobotProfile p;
    for (const auto &section : sections(data)) {
        const QString &name = section.first;
        bool ok = false;
        const int n = name.startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? name.mid(1).toInt(&ok) : 0;
        if (!ok || !valid(n)) {
            if (problems)
                problems->append(QStringLiteral("[%1]").arg(name));
            continue;
        }
        const auto &keys = section.second;
        Channel c;
        c.name = stringKey(keys, "Name");
        // A name holding a control character would reach captions and messages: it is dropped.
        for (const QChar ch : c.name) {
            if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7f && ch.unicode() <= 0x9f)) {
                c.name.clear();
                break;
            }
        }
        c.minimum = intKey(keys, name, "Min", PulseRange::Min, problems);
        c.maximum = intKey(keys, name, "Max", PulseRange::Max, problems);
        c.reverse = intKey(keys, name, "Reverse", 0, problems) != 0;
        c.mirror = intKey(keys, name, "Mirror", 0, problems);
        c.mirrorSign = intKey(keys, name, "MirrorSign", -1, problems);
        // A speed limit is a number of 0..MaxSpeedCeiling; anything else keeps "no limit" and is named.
        c.maxSpeed = intKey(keys, name, "MaxSpeed", 0, problems);
        if (c.maxSpeed < 0 || c.maxSpeed > MaxSpeedCeiling) {
            if (problems)
                problems->append(QStringLiteral("[%1] MaxSpeed=%2").arg(name).arg(c.maxSpeed));
            c.maxSpeed = 0;
        }
        const bool outside = c.minimum < PulseRange::Min || c.maximum > PulseRange::Max || c.minimum > c.maximum;
        if (outside && problems)
            problems->append(QStringLiteral("[%1] Min=%2 Max=%3").arg(name).arg(c.minimum).arg(c.maximum));
        p.setChannel(n, c);
    }
    return p;
}

bool RobotProfile::load(const QString &path, RobotProfile *out, QString *error, QStringList *problems) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // A profile is a few kilobytes; anything far larger is not one.
    constexpr qint64 MaxBytes = 1 << 20;
    if (file.size() > MaxBytes) {
        if (error)
            *error = path + QStringLiteral(": not a robot profile (too large)");
        return false;
    }
    *out = parse(file.readAll(), problems);
    return true;
}

bool RobotProfile::save(const QString &path, QString *error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toIni()) < 0 || !file.commit()) {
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
        return fromTable({{21, "LF tibia", 12},  {22, "LF femur", 11},  {23, "LF coxa", 10},  {24, "LM tibia", 9},
                          {25, "LM femur", 8},   {26, "LM coxa", 7},    {27, "LB tibia", 6},  {28, "LB femur", 5},
                          {29, "LB coxa", 4},    {10, "RF coxa", 23},   {11, "RF femur", 22}, {12, "RF tibia", 21},
                          {7, "RM coxa", 26},    {8, "RM femur", 25},   {9, "RM tibia", 24},  {4, "RB coxa", 29},
                          {5, "RB femur", 28},   {6, "RB tibia", 27}});
    case Preset::Humanoid17:
        return fromTable({{10, "L shoulder", 12}, {9, "L elbow", 13},   {8, "L hand", 14},   {11, "Head", 0},
                          {12, "R shoulder", 10}, {13, "R elbow", 9},   {14, "R hand", 8},   {5, "L hip roll", 16},
                          {4, "L hip", 17},       {3, "L knee", 18},    {2, "L ankle", 19},  {1, "L foot", 20},
                          {16, "R hip roll", 5},  {17, "R hip", 4},     {18, "R knee", 3},   {19, "R ankle", 2},
                          {20, "R foot", 1}});
    case Preset::Arm:
        return fromTable({{1, "Base", 0},
                          {2, "Shoulder", 0},
                          {3, "Elbow", 0},
                          {4, "Wrist pitch", 0},
                          {5, "Wrist roll", 0},
                          {6, "Gripper", 0}});
    }
    return RobotProfile();
}
