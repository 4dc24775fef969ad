/*
 * Writes a motion list as CSV, JSON or a C header, carrying either the raw list values or the
 * values as received. For received values, every row and the reference pose first pass through the
 * robot profile via received(). CSV and JSON write one record per MotionSteps step. The header
 * instead expands eased rows with EaseExpand into separate lines, and writes one frame per line
 * with its start, move time, full pose and any non-move command. write picks the format; only the
 * header can fail, with NoMoves or TooLong, and describe turns a fault into message text.
 */
#include "posing/motionexport.h"

#include "posing/cmdrows.h"
#include "posing/profilewire.h"
#include "posing/safename.h"
#include "shell/messages.h"

#include <QHash>

namespace MotionExport {

namespace {

QString num(qint64 v) {
    return QString::number(v);
}

// --- JSON -------------------------------------------------------------------------------------------------

QString jsonString(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"')
            out += QLatin1String("\\\"");
        else if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString jsonPulses(const QVector<int> &channels, const MotionList::Pose &pose) {
    // Keys are channel numbers written as strings and values are the pose widths, e.g. {"3": 1500,
    // "7": 1620}.
    QStringList parts;
    for (int n : channels)
        parts << QStringLiteral("\"%1\": %2").arg(n).arg(pose[size_t(n)]);
    return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
}

// --- C header ---------------------------------------------------------------------------------------------

// Text inside /* */: nothing in it may close or open a comment, and it stays on its line.
QString commentText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters become spaces rather than being dropped, so the words on either side
        // stay apart.
        if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            out += QChar(u' ');
        else if (c.isSurrogate() || !SafeName::dropped(u)) // no bidirectional override turns the source around
            out += c;
    }
    // Until neither mark is left: "**//" would otherwise leave one behind.
    while (out.contains(QLatin1String("*/")) || out.contains(QLatin1String("/*"))) {
        out.replace(QLatin1String("*/"), QLatin1String("* /"));
        out.replace(QLatin1String("/*"), QLatin1String("/ *"));
    }
    return out;
}

// A C string literal of the UTF-8 bytes: quotes, backslashes and question marks (trigraphs) escaped,
// everything outside printable ASCII as three octal digits.
QString cString(const QString &text) {
    QString out = QStringLiteral("\"");
    // Works on UTF-8 bytes, so é becomes the two escapes \303\251. The fixed three octal digits
    // mean that a digit which follows cannot join the escape.
    for (const char b : text.toUtf8()) {
        const uchar u = uchar(b);
        if (u == '"' || u == '\\' || u == '?')
            out += QLatin1String("\\") + QLatin1Char(char(u));
        else if (u < 0x20 || u >= 0x7f)
            out += QStringLiteral("\\%1").arg(uint(u), 3, 8, QLatin1Char('0'));
        else
            out += QLatin1Char(char(u));
    }
    return out + QLatin1Char('"');
}

// One frame of the header's arrays, one per expanded line.
struct Frame {
    qint64 startMs = 0;
    qint64 timeMs = 0;
    MotionList::Pose pose{};
    QString command; // a row that is no move
    QString note;    // which row it comes from
};

// Values of a one-dimensional array, twelve to a line.
void appendValues(QString &out, const QVector<qint64> &values) {
    // The last value on each line also gets a comma, which C array initialisers allow; inside a
    // line, values are joined by ", ".
    for (int i = 0; i < values.size(); i += 12) {
        out += QLatin1String("    ");
        for (int k = i; k < qMin(i + 12, int(values.size())); ++k)
            out += num(values.at(k)) +
                   (k + 1 < qMin(i + 12, int(values.size())) ? QLatin1String(", ") : QLatin1String(","));
        out += QLatin1Char('\n');
    }
}

// The reference pose as the robot would receive it: sent as one line through the profile.
MotionList::Pose heldReference(const MotionList &list) {
    // Builds one move line that sets every channel to the reference, passes it through received()
    // and reads it back. The reference therefore meets the same profile as the played rows.
    // Channels that the line does not bring back keep the list's value.
    QVector<MoveRow::Pair> pairs;
    for (int n = 1; n <= RobotProfile::Count; ++n)
        pairs.append({n, list.reference[size_t(n)]});
    MotionList::Pose pose = list.reference;
    for (const MoveRow::Pair &p : MoveRows::read(received(list, MoveRows::write(pairs, 0))).pairs)
        pose[size_t(p.channel)] = p.pulse;
    return pose;
}

const char *unsignedType(qint64 largest) {
    // Example: 65535 still fits uint16_t, while 65536 needs uint32_t. header() rejects start times
    // beyond 32 bits before this choice is made.
    return largest <= 0xFFFF ? "uint16_t" : "uint32_t";
}

} // namespace

std::optional<Format> formatFromName(const QString &name) {
    // Case and surrounding blanks are ignored, so " JSON " names Json; any other name gives
    // nothing.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("csv"))
        return Format::Csv;
    if (n == QLatin1String("json"))
        return Format::Json;
    if (n == QLatin1String("header"))
        return Format::Header;
    return std::nullopt;
}

QString suffix(Format format) {
    switch (format) {
    case Format::Json:
        return QStringLiteral("json");
    case Format::Header:
        return QStringLiteral("h");
    case Format::Csv:
        break;
    }
    // Csv, and any value not listed in the switch, give the csv suffix.
    return QStringLiteral("csv");
}

QString columnName(const RobotProfile &profile, int channel) {
    const QString name = profile.channel(channel).name;
    // Example: channel 3 named Knee gives "S3 Knee", and an unnamed channel gives "S3".
    return QLatin1Char('S') + num(channel) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

QString csvField(const QString &text) {
    // Quoted only when the text holds a comma, quote or line break. Inner quotes are doubled, so
    // a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvCommand(const QString &command) {
    static const QString formulaStart = QStringLiteral("=+-@\t\r'");
    // A command that begins with a formula character gets an apostrophe in front: =X becomes 'X
    // with the apostrophe before the =. A command that already begins with an apostrophe also gets
    // one, so stripping a single apostrophe restores it.
    if (!command.isEmpty() && formulaStart.contains(command.front()))
        return csvField(QLatin1Char('\'') + command);
    return csvField(command);
}

QString csvCommandText(const QString &cell) {
    // Removes only the one apostrophe that csvCommand added.
    return cell.startsWith(QLatin1Char('\'')) ? cell.mid(1) : cell;
}

QString received(const MotionList &list, const QString &line) {
    return ProfileWire::apply(line, list.profile, [&list](int channel) {
        // For each channel, the callback gives the panel reference where it is non-zero, and
        // otherwise the list's reference.
        const int panel = list.panelReference[size_t(channel)];
        return panel != 0 ? panel : list.reference[size_t(channel)];
    });
}

MotionList received(const MotionList &in) {
    MotionList out = in;
    // Each row is converted against the input list. The profile itself is copied unchanged.
    for (QString &row : out.rows)
        row = received(in, row);
    out.reference = heldReference(in);
    return out;
}

QString profileNote(const MotionList &list, Values values) {
    QStringList changed;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        const RobotProfile::Channel &c = list.profile.channel(n);
        // Example part for a channel that is both limited and reversed: "S2 Hip 900..2100
        // reversed". Parts are joined with "; ".
        const bool limited = c.minimum != PulseRange::Min || c.maximum != PulseRange::Max;
        if (!limited && !c.reverse)
            continue;
        QString part = columnName(list.profile, n);
        if (limited)
            part += QStringLiteral(" %1..%2").arg(c.minimum).arg(c.maximum);
        if (c.reverse)
            part += QLatin1String(" reversed");
        changed << part;
    }
    QString profile = QStringLiteral("robot profile");
    profile += changed.isEmpty() ? QStringLiteral(": no limits and nothing reversed")
                                 : QLatin1String(": ") + changed.join(QLatin1String("; "));
    // The note always describes the raw list's profile; for raw values it adds that the profile
    // was not applied.
    if (values == Values::Raw)
        return QLatin1String("values: raw list values; ") + profile + QLatin1String(" (not applied)");
    return QLatin1String("values: received; ") + profile;
}

QByteArray csv(const MotionList &raw, Values values) {
    const MotionList list = values == Values::Raw ? raw : received(raw);
    // There are columns only for channels that some row sets.
    const QVector<int> channels = MotionSteps::channels(list.rows);
    // The note line is a single field, quoted whenever it holds a comma.
    QString out = csvField(QLatin1String("# ") + profileNote(raw, values)) + QLatin1String("\r\n");
    QStringList head{QStringLiteral("start_ms"), QStringLiteral("time_ms")};
    for (int n : channels)
        head << csvField(columnName(list.profile, n));
    head << QStringLiteral("easing") << QStringLiteral("command") << QStringLiteral("moves");
    out += head.join(QLatin1Char(',')) + QLatin1String("\r\n");
    for (const MotionStep &s : MotionSteps::steps(list)) {
        // A step without a time leaves time_ms empty.
        QStringList fields{num(s.startMs), s.timeMs ? num(*s.timeMs) : QString()};
        for (int n : channels)
            fields << num(s.pose[size_t(n)]);
        QStringList moved;
        for (int n : s.moved)
            moved << num(n);
        // Channel numbers in moves are separated by spaces, so the field needs no quoting.
        fields << Easings::name(s.easing) << csvCommand(s.command) << moved.join(QLatin1Char(' '));
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray json(const MotionList &raw, Values values) {
    const MotionList list = values == Values::Raw ? raw : received(raw);
    const QVector<int> channels = MotionSteps::channels(list.rows);
    const QVector<MotionStep> steps = MotionSteps::steps(list);
    QString out = QStringLiteral("{\n  \"rows\": [");
    for (int i = 0; i < steps.size(); ++i) {
        const MotionStep &s = steps.at(i);
        QStringList moved;
        for (int n : s.moved)
            moved << num(n);
        // A move step carries null as its command, and a step without a time carries null as its
        // time.
        out += (i ? QLatin1String(",\n    ") : QLatin1String("\n    ")) +
               QStringLiteral("{\"start\": %1, \"time\": %2, \"easing\": %3, \"pulses\": %4, \"moves\": [%5], "
                              "\"command\": %6}")
                   .arg(num(s.startMs), s.timeMs ? num(*s.timeMs) : QStringLiteral("null"),
                        jsonString(Easings::name(s.easing)), jsonPulses(channels, s.pose),
                        moved.join(QLatin1String(", ")), s.move ? QStringLiteral("null") : jsonString(s.command));
    }
    // An empty list closes the array on the same line, giving "rows": [],.
    out += steps.isEmpty() ? QLatin1String("],\n") : QLatin1String("\n  ],\n");
    QVector<int> all;
    for (int n = 1; n <= RobotProfile::Count; ++n)
        all << n;
    // The reference lists all channels, unlike pulses, which list only the channels that rows set.
    out += QLatin1String("  \"reference\": ") + jsonPulses(all, list.reference) + QLatin1String(",\n");
    QStringList names;
    for (int n = 1; n <= RobotProfile::Count; ++n)
        if (const QString name = list.profile.channel(n).name; !name.isEmpty())
            names << QStringLiteral("\"%1\": %2").arg(n).arg(jsonString(name));
    out += QLatin1String("  \"names\": {") + names.join(QLatin1String(", ")) + QLatin1String("},\n");
    out += QLatin1String("  \"values\": ") +
           jsonString(values == Values::Raw ? QStringLiteral("raw") : QStringLiteral("received")) +
           QLatin1String(",\n");
    QStringList limits;
    QStringList reversed;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        // Taken from raw's profile; received() copies the profile, so both lists give the same
        // result.
        const RobotProfile::Channel &c = raw.profile.channel(n);
        if (c.minimum != PulseRange::Min || c.maximum != PulseRange::Max)
            limits << QStringLiteral("\"%1\": [%2, %3]").arg(n).arg(c.minimum).arg(c.maximum);
        if (c.reverse)
            reversed << num(n);
    }
    out += QLatin1String("  \"profile\": {\"limits\": {") + limits.join(QLatin1String(", ")) +
           QLatin1String("}, \"reversed\": [") + reversed.join(QLatin1String(", ")) + QLatin1String("]}\n}\n");
    return out.toUtf8();
}

Result header(const MotionList &raw, const Options &options) {
    const int stepMs = options.stepMs;
    const bool asReceived = options.values == Values::Received;
    // The reference pose held inside the limits; rows are expanded as the list holds them and each line then
    // passes the profile, as playback sends it.
    MotionList list = raw;
    if (asReceived)
        list.reference = heldReference(raw);
    Result result;
    const QVector<int> channels = MotionSteps::channels(raw.rows);
    // When no row sets any channel, nothing is written.
    if (channels.isEmpty()) {
        result.fault = Fault::NoMoves;
        return result;
    }
    // The lines playback sends, each a frame; the pose and the waits follow playback's.
    const QVector<EaseExpand::Line> lines = EaseExpand::expandList(raw.rows, raw.easings, stepMs);
    QHash<int, int> linesOfRow;
    // Counts the lines of each source row, so that a row expanded into several lines can be
    // labelled step i/n.
    for (const EaseExpand::Line &line : lines)
        ++linesOfRow[line.sourceRow];
    QVector<Frame> frames;
    frames.reserve(lines.size());
    MotionList::Pose pose = list.reference;
    qint64 start = 0;
    // start advances by each line's wait. wait begins at FirstWait, so that waitAfter has a
    // previous wait to carry.
    qint64 wait = MotionSteps::FirstWait;
    int part = 0;
    for (int j = 0; j < lines.size(); ++j) {
        const EaseExpand::Line &line = lines.at(j);
        const int parts = linesOfRow.value(line.sourceRow);
        // Counts from 1 within consecutive lines of one row; a row expanded into 3 lines gives
        // parts 1, 2 and 3.
        part = (j > 0 && lines.at(j - 1).sourceRow == line.sourceRow) ? part + 1 : 1;
        Frame f;
        f.startMs = start;
        // With received values, the line passes the profile before it is read; the command text of
        // a non-move line is kept as written.
        const MoveRow move = MoveRows::read(asReceived ? received(raw, line.text) : line.text);
        if (move.isMove()) {
            for (const MoveRow::Pair &p : move.pairs)
                pose[size_t(p.channel)] = p.pulse;
            // A missing or negative time becomes 0.
            f.timeMs = qMax(0, move.timeMs.value_or(0));
        } else {
            f.command = line.text;
        }
        f.pose = pose;
        f.note = QStringLiteral("row %1").arg(line.sourceRow + 1);
        if (parts > 1) {
            f.note += QStringLiteral(", step %1/%2").arg(part).arg(parts);
            // Example: a row expanded into 3 lines of 20 ms waits 20, 20 and then 25 ms.
            wait = f.timeMs + (part == parts ? 5 : 0); // a sub-row waits its own time, the row's 5 ms at its end
        } else {
            // A line that is the whole row takes waitAfter's wait, given the previous wait for
            // rows that name no time.
            wait = MotionSteps::waitAfter(line.text, wait);
        }
        frames.append(std::move(f));
        start += wait;
    }
    // lastStart and longest pick the array types. A start beyond 0xFFFFFFFF fits no uint32_t, so
    // the export stops with TooLong.
    qint64 lastStart = 0, longest = 0;
    for (const Frame &f : frames) {
        lastStart = qMax(lastStart, f.startMs);
        longest = qMax(longest, f.timeMs);
    }
    if (lastStart > qint64(0xFFFFFFFF)) {
        result.fault = Fault::TooLong;
        return result;
    }

    QString out;
    out += QStringLiteral("/* Motion written by ZELTRIX Workbench: list rows %1, frames %2, channels %3; eased rows "
                          "in steps of %4 ms. */\n")
               .arg(raw.rows.size())
               .arg(frames.size())
               .arg(channels.size())
               .arg(stepMs);
    // The note holds channel names from the profile, so it passes commentText.
    out += QLatin1String("/* Pulse ") + commentText(profileNote(raw, options.values)) + QLatin1String(". */\n");
    out += QLatin1String("#ifndef ZELTRIX_MOTION_H\n#define ZELTRIX_MOTION_H\n\n#include <stdint.h>\n\n");
    out += QStringLiteral("#define ZELTRIX_MOTION_CHANNELS %1\n#define ZELTRIX_MOTION_FRAMES %2\n\n")
               .arg(channels.size())
               .arg(frames.size());
    out += QLatin1String("/* Board channel of each pulse column. */\n"
                         "static const uint8_t zeltrix_motion_channel[ZELTRIX_MOTION_CHANNELS] = {\n");
    for (int n : channels)
        out += QStringLiteral("    %1, /* %2 */\n").arg(n).arg(commentText(columnName(list.profile, n)));
    out += QLatin1String("};\n\n/* Reference pose: pulse width (us) of each column before the first frame. */\n"
                         "static const uint16_t zeltrix_motion_reference[ZELTRIX_MOTION_CHANNELS] = {\n");
    QVector<qint64> values;
    // In columns: the reference held through the profile for received values, otherwise the list's
    // own reference.
    for (int n : channels)
        values << list.reference[size_t(n)];
    appendValues(out, values);
    out += QStringLiteral("};\n\n/* Start of each frame, ms after the first. */\n"
                          "static const %1 zeltrix_motion_start_ms[ZELTRIX_MOTION_FRAMES] = {\n")
               .arg(QLatin1String(unsignedType(lastStart)));
    values.clear();
    for (const Frame &f : frames)
        values << f.startMs;
    appendValues(out, values);
    out += QStringLiteral("};\n\n/* Move time of each frame, ms (0 for a frame that is no move). */\n"
                          "static const %1 zeltrix_motion_time_ms[ZELTRIX_MOTION_FRAMES] = {\n")
               .arg(QLatin1String(unsignedType(longest)));
    values.clear();
    for (const Frame &f : frames)
        values << f.timeMs;
    appendValues(out, values);
    out += QLatin1String("};\n\n/* Pulse width (us) of each column at the end of each frame. */\n"
                         "static const uint16_t zeltrix_motion_pulse[ZELTRIX_MOTION_FRAMES][ZELTRIX_MOTION_CHANNELS] = "
                         "{\n");
    for (const Frame &f : frames) {
        QStringList cells;
        for (int n : channels)
            cells << num(f.pose[size_t(n)]);
        // The note is built only from numbers and fixed words, so it goes into the comment
        // unfiltered.
        out += QStringLiteral("    {%1}, /* %2 */\n").arg(cells.join(QLatin1String(", ")), f.note);
    }
    out += QLatin1String("};\n\n/* Board command of each frame that is no move (MP3, LED), else 0. */\n"
                         "static const char *const zeltrix_motion_command[ZELTRIX_MOTION_FRAMES] = {\n");
    for (const Frame &f : frames)
        out += QLatin1String("    ") + (f.command.isNull() ? QStringLiteral("0") : cString(f.command)) +
               QLatin1String(",\n");
    out += QLatin1String("};\n\n#endif /* ZELTRIX_MOTION_H */\n");
    result.bytes = out.toUtf8();
    return result;
}

Result write(const MotionList &list, Format format, const Options &options) {
    // JSON and CSV cannot fail; CSV is also written for any format value not listed.
    switch (format) {
    case Format::Json:
        return Result{json(list, options.values), Fault::None};
    case Format::Header:
        return header(list, options);
    case Format::Csv:
        break;
    }
    return Result{csv(list, options.values), Fault::None};
}

QString describe(Fault fault, const Messages *messages) {
    // Every fault other than NoMoves uses the TooLong key. Without a message catalogue, the key
    // itself is returned.
    const QString key = fault == Fault::NoMoves ? QStringLiteral("ExportNoMoves") : QStringLiteral("ExportTooLong");
    return messages ? messages->GetText(key) : key;
}

} // namespace MotionExport
