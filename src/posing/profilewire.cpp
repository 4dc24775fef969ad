#include "posing/profilewire.h"

#include "posing/robotprofile.h"

#include <algorithm>

namespace ProfileWire {

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
} // namespace

bool isMoveLine(QStringView line) {
    return line.size() >= 2 && line[0] == u'#' && isDigit(line[1]);
}

QString apply(const QString &line, const RobotProfile &profile, const Reference &reference, QList<Clamp> *clamps) {
    if (!isMoveLine(line) || profile.isDefault())
        return line;
    QString out;
    out.reserve(line.size() + 8);
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        // "#" digits "P" digits: a channel and its width; anything else is copied as it stands.
        if (line[i] != u'#') {
            out += line[i++];
            continue;
        }
        qsizetype k = i + 1;
        int channel = 0;
        while (k < n && isDigit(line[k]) && channel <= RobotProfile::Count)
            channel = channel * 10 + (line[k++].unicode() - u'0');
        if (k == i + 1 || k >= n || line[k] != u'P' || !RobotProfile::valid(channel)) {
            out += line[i++];
            continue;
        }
        qsizetype d = k + 1;
        qint64 width = 0;
        // Every digit is consumed; the value stops growing once it is far beyond any servo.
        for (; d < n && isDigit(line[d]); ++d) {
            if (width < 100000)
                width = width * 10 + (line[d].unicode() - u'0');
        }
        if (d == k + 1) {
            out += line[i++];
            continue;
        }
        const RobotProfile::Channel &c = profile.channel(channel);
        qint64 asked = width;
        if (c.reverse) {
            const int ref = reference ? reference(channel) : 1500;
            asked = 2 * qint64(ref) - width;
        }
        const int sent = int(std::clamp<qint64>(asked, c.minimum, c.maximum));
        if (sent != asked && clamps)
            clamps->append({channel, int(std::clamp<qint64>(asked, -99999, 99999)), sent});
        out += QStringLiteral("#%1P%2").arg(channel).arg(sent);
        i = d;
    }
    return out;
}

QList<RowClamp> check(const QStringList &rows, const RobotProfile &profile, const Reference &reference) {
    QList<RowClamp> out;
    if (profile.isDefault())
        return out;
    for (int r = 0; r < rows.size(); ++r) {
        QList<Clamp> clamps;
        apply(rows.at(r), profile, reference, &clamps);
        if (!clamps.isEmpty())
            out.append({r + 1, clamps});
    }
    return out;
}

QString describe(const QList<RowClamp> &rows, const RobotProfile &profile, int maxRows) {
    QStringList lines;
    for (int i = 0; i < rows.size() && i < maxRows; ++i) {
        QStringList parts;
        for (const Clamp &c : rows.at(i).clamps) {
            const QString name = profile.channel(c.channel).name;
            const QString who = name.isEmpty() ? QStringLiteral("S%1").arg(c.channel)
                                               : QStringLiteral("S%1 (%2)").arg(c.channel).arg(name);
            parts.append(QStringLiteral("%1 %2 -> %3").arg(who).arg(c.asked).arg(c.sent));
        }
        lines.append(QStringLiteral("%1: %2").arg(rows.at(i).row).arg(parts.join(QStringLiteral(", "))));
    }
    if (rows.size() > maxRows)
        lines.append(QStringLiteral("... +%1").arg(rows.size() - maxRows));
    return lines.join(QLatin1Char('\n'));
}

} // namespace ProfileWire
