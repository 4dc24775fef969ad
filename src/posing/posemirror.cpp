/*
 * Mirrors poses and move rows across the profile's mirror pairs. pairs() settles each pair's sign,
 * and references() gives each channel's relative zero, from the panel or from a file's table.
 * mirrorPose writes mirrored relative values into a model and returns the channels it touched,
 * which moveLine turns into one move line. mirrorRow does the same work on a text row: it computes
 * absolute widths from the references, clamps them to the target channel's limits, and rebuilds
 * the row only when something changed.
 */
#include "posing/posemirror.h"

#include "posing/cmdrows.h"
#include "posing/servoreferencetable.h"
#include "seams/rowgrammar.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace PoseMirror {

QList<Pair> pairs(const RobotProfile &profile) {
    QList<Pair> out;
    for (const auto &[left, right] : profile.mirrorPairs()) {
        const RobotProfile::Channel &l = profile.channel(left);
        // The left channel's sign is used when it names the right as its mirror; otherwise the
        // right channel's.
        const int sign = l.mirror == right ? l.mirrorSign : profile.channel(right).mirrorSign;
        out.append({left, right, sign});
    }
    return out;
}

References references(const ServoModel &channels) {
    References refs{};
    for (int n = 1; n <= ServoModel::Count; ++n)
        refs[size_t(n)] = channels.reference(n);
    return refs;
}

References references(const ServoReferenceTable &table) {
    References refs{};
    for (int n = 1; n <= ServoModel::Count; ++n)
        refs[size_t(n)] = table.at(n);
    return refs;
}

QList<int> mirrorPose(ServoModel &channels, Direction direction, ServoModel::Origin origin) {
    // Every pair reads the pose as it was before the first one moves.
    std::array<int, ServoModel::Count + 1> before{};
    for (int n = 1; n <= ServoModel::Count; ++n)
        before[size_t(n)] = channels.relative(n);
    QList<int> touched;
    for (const Pair &p : pairs(channels.profile())) {
        if (!channels.isVisible(p.left) || !channels.isVisible(p.right))
            continue;
        const int left = before[size_t(p.left)], right = before[size_t(p.right)];
        // With Swap both branches run, and both read the snapshot. Example: left +100 and right
        // −40 with sign −1 give right −100 and left +40.
        if (direction != Direction::RightToLeft)
            channels.setRelative(p.right, p.sign * left, origin);
        if (direction != Direction::LeftToRight)
            channels.setRelative(p.left, p.sign * right, origin);
        touched << p.left << p.right;
    }
    // Pairs that share a channel list it once, so the move line names each channel a single time,
    // ascending.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return touched;
}

QString moveLine(const ServoModel &channels, const QList<int> &touched, const QString &time) {
    if (touched.isEmpty())
        return QString();
    QString line;
    for (int n : touched)
        line += QStringLiteral("#%1P%2").arg(n).arg(channels.pulse(n));
    return line + QLatin1Char('T') + time;
}

QString mirrorRow(const QString &row, const RobotProfile &profile, const References &references, Direction direction) {
    // Only move rows of the row grammar are mirrored; any other row is not touched.
    const std::optional<RowGrammar::Move> move = RowGrammar::readMove(row);
    if (!move || move->pairs.isEmpty())
        return row;
    QHash<int, int> value; // the row's pulse width per channel; a channel written twice moves to the last
    QHash<int, int> last;  // index of a channel's last pair
    for (int i = 0; i < move->pairs.size(); ++i) {
        value.insert(move->pairs[i].channel, move->pairs[i].width);
        last.insert(move->pairs[i].channel, i);
    }

    const auto mirrored = [&](int from, int to, int sign) {
        const RobotProfile::Channel &c = profile.channel(to);
        // Example: a source width of 1700 on reference 1500 is relative 200; with a target
        // reference of 1520 and sign −1 it gives 1320, before clamping to the target's minimum and
        // maximum. The sum is done in 64 bits.
        const qint64 relative = qint64(value.value(from)) - references[size_t(from)];
        return int(std::clamp<qint64>(references[size_t(to)] + sign * relative, c.minimum, c.maximum));
    };
    QHash<int, int> set;                     // a channel of the row takes a new pulse width
    QHash<int, QPair<int, int>> rename;      // a channel's pairs become its partner's: (partner, pulse width)
    QMap<int, QList<QPair<int, int>>> added; // after the pair of index: (channel, pulse width)
    const auto target = [&](int from, int to, int sign) {
        if (!value.contains(from))
            return;
        const int v = mirrored(from, to, sign);
        // A partner already in the row has its pairs rewritten in place; otherwise it is inserted
        // after the source channel's last pair.
        if (value.contains(to))
            set.insert(to, v);
        else
            added[last.value(from)].append({to, v});
    };
    for (const Pair &p : pairs(profile)) {
        switch (direction) {
        case Direction::LeftToRight:
            target(p.left, p.right, p.sign);
            break;
        case Direction::RightToLeft:
            target(p.right, p.left, p.sign);
            break;
        case Direction::Swap:
            if (value.contains(p.left) && value.contains(p.right)) {
                set.insert(p.left, mirrored(p.right, p.left, p.sign));
                set.insert(p.right, mirrored(p.left, p.right, p.sign));
            } else if (value.contains(p.left)) {
                rename.insert(p.left, {p.right, mirrored(p.left, p.right, p.sign)});
            } else if (value.contains(p.right)) {
                rename.insert(p.right, {p.left, mirrored(p.right, p.left, p.sign)});
            }
            break;
        }
    }
    // When nothing is mirrored, the row comes back as written, formatting included.
    if (set.isEmpty() && rename.isEmpty() && added.isEmpty())
        return row;

    RowGrammar::Move out;
    out.hasTime = move->hasTime;
    out.timeMs = move->timeMs;
    // The original pair order is kept; each pair of a channel written twice takes the same new
    // value.
    for (int i = 0; i < move->pairs.size(); ++i) {
        const RowGrammar::Pair &pair = move->pairs[i];
        if (rename.contains(pair.channel)) {
            const auto [partner, v] = rename.value(pair.channel);
            out.pairs.append({partner, v});
        } else if (set.contains(pair.channel)) {
            out.pairs.append({pair.channel, set.value(pair.channel)});
        } else {
            out.pairs.append(pair);
        }
        // Index i is the source channel's last pair, so partners follow everything that channel
        // wrote.
        for (const auto &[channel, v] : added.value(i))
            out.pairs.append({channel, v});
    }
    return RowGrammar::writeMove(out);
}

} // namespace PoseMirror
