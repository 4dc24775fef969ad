/*
 * Turns the argument list after the program name into an Options value and at most one Error.
 * parse reads global options with a Reader until the first argument that is not an option, checks
 * the link options against each other and takes the command word. It then hands the same Reader to
 * parseCommand, which reads that command's options and positional arguments in one pass and checks
 * their count afterwards; cloud hands its positional arguments on to parseCloud. The first fault
 * found ends parsing and comes back as a CliTexts key with arguments, nothing printed here.
 */
#include "cli/cliargs.h"

#include "cloud/oss/aliosssigner.h"
#include "cloud/oss/aliossutil.h"
#include "session/boardfiles.h"

#include <algorithm>
#include <optional>

namespace CliArgs {

namespace {

// The key is a Latin-1 literal; args fill the message's placeholders in order.
Error error(const char *key, const QStringList &args = {}) {
    return Error{QLatin1String(key), args};
}

std::optional<qint64> number(const QString &text, qint64 min, qint64 max) {
    bool ok = false;
    // Only base 10 is accepted, so "0x10" fails; a leading '+' is refused even though toLongLong
    // takes it. Example: number("70000", 1, 65535) is nullopt, number("6000", 1, 65535) is 6000.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || text.startsWith(QLatin1Char('+')) || value < min || value > max)
        return std::nullopt;
    return value;
}

// Walks the argument list; every option that takes a value finds it in the next argument.
class Reader {
public:
    // Keeps a reference to args, so the list must outlive the Reader.
    explicit Reader(const QStringList &args) : m_args(args) {}
    bool atEnd() const { return m_pos >= m_args.size(); }
    // Only valid when atEnd() is false.
    const QString &peek() const { return m_args.at(m_pos); }
    QString next() { return m_args.at(m_pos++); }
    // The value of option `name`; sets err when it is missing.
    QString value(const QString &name, Error *err) {
        // An option given as the last argument has no value; callers ignore the empty string
        // returned because err is now set.
        if (atEnd()) {
            *err = error("missingValue", {name});
            return QString();
        }
        // The next argument is taken whatever it looks like, so "--robot --help" sets the robot to
        // "--help".
        return next();
    }
    // On success out holds a value in [min, max]; otherwise err tells a missing value from one out
    // of range (with both bounds for the message) and out is left untouched. err must be null on
    // entry, since any earlier error reads as a missing value.
    bool numberValue(const QString &name, qint64 min, qint64 max, qint64 *out, Error *err) {
        const QString text = value(name, err);
        if (!err->isNull())
            return false;
        const auto n = number(text, min, max);
        if (!n) {
            *err = error("badNumber", {name, text, QString::number(min), QString::number(max)});
            return false;
        }
        *out = *n;
        return true;
    }

private:
    const QStringList &m_args;
    int m_pos = 0;
};

// "--" itself counts as an option; a single-dash word other than "-h", such as "-5" or "-", is an
// ordinary argument.
bool isOption(const QString &arg) {
    return arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-h");
}

bool isHelp(const QString &arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// HOST:PORT, the host possibly in brackets ([::1]:6000).
bool parseAddress(const QString &text, QString *host, quint16 *port) {
    // The last colon splits host from port, so an unbracketed "::1:6000" gives host "::1" and port
    // 6000; colon <= 0 refuses text with no colon or with nothing before it.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString h = text.left(colon);
    // Brackets come off only as a pair: "[::1]" becomes "::1", "[::1" stays as it is.
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    const auto p = number(text.mid(colon + 1), 1, 65535);
    // A host of only spaces is refused, but a non-empty host keeps its surrounding spaces; host
    // and port are written only on success.
    if (h.trimmed().isEmpty() || !p)
        return false;
    *host = h;
    *port = quint16(*p);
    return true;
}

// The object-store key an operand names (without one leading "/"), or the reason it cannot be one.
Error checkKey(const QString &key) {
    // A key failing both checks reports cloudBadKey, since ValidateObject runs first.
    if (!OssSigning::ValidateObject(key))
        return error("cloudBadKey", {key});
    if (HasDotSegment(key))
        return error("cloudDotSegment", {key});
    return Error{};
}

// The cloud command's subcommand and operands (options already taken out).
Error parseCloud(const QStringList &positional, Options &o) {
    // Each subcommand with its least and most operand count; ls takes zero or one operand, the
    // others a fixed number.
    static const QList<std::pair<QString, std::pair<int, int>>> arity = {
        {QStringLiteral("ls"), {0, 1}},    {QStringLiteral("put"), {2, 2}},   {QStringLiteral("get"), {2, 2}},
        {QStringLiteral("mkdir"), {1, 1}}, {QStringLiteral("rmdir"), {1, 1}}, {QStringLiteral("rm"), {1, 1}},
        {QStringLiteral("mv"), {2, 2}},
    };
    if (positional.isEmpty())
        return error("cloudMissingCommand");
    // Stored before it is validated, so even an unknown subcommand is left in the options.
    o.cloudCommand = positional.constFirst();
    QStringList ops = positional.mid(1);
    const auto it = std::find_if(arity.begin(), arity.end(), [&](const auto &a) { return a.first == o.cloudCommand; });
    if (it == arity.end())
        return error("cloudUnknownCommand", {o.cloudCommand});
    const QString word = QStringLiteral("cloud ") + o.cloudCommand;
    if (ops.size() < it->second.first)
        return error("missingArgument", {word});
    if (ops.size() > it->second.second)
        return error("tooManyArguments", {word, ops.at(it->second.second)});
    // Which operands are keys; folders get their trailing "/" as the store writes them.
    const QString &c = o.cloudCommand;
    // Indices of the operands that are keys; the other operand of put and get is a local path and
    // ls has none checked.
    QList<int> keys;
    if (c == QLatin1String("put"))
        keys = {1};
    else if (c == QLatin1String("get") || c == QLatin1String("rm"))
        keys = {0};
    else if (c == QLatin1String("mv"))
        keys = {0, 1};
    // One leading slash is stripped before the check, so "/a/b" is checked and stored as "a/b".
    for (int i : keys)
        ops[i] = StripLeadingSlash(ops[i]);
    for (int i : keys) {
        const Error err = checkKey(ops[i]);
        if (!err.isNull())
            return err;
    }
    // Trailing slashes are trimmed and one put back only for the check, while the operand keeps
    // the bare name: "/photos//" is checked as "photos/" and stored as "photos".
    if (c == QLatin1String("mkdir") || c == QLatin1String("rmdir")) {
        QString folder = StripLeadingSlash(ops[0]);
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // A folder of only slashes, such as "/" or "//", is refused with the operand as typed.
        if (folder.isEmpty())
            return error("cloudBadKey", {ops[0]});
        const Error err = checkKey(folder + QLatin1Char('/'));
        if (!err.isNull())
            return err;
        ops[0] = folder;
    }
    o.operands = ops;
    return Error{};
}

// The options and arguments after the command word.
Error parseCommand(Reader &r, Options &o) {
    const QString &cmd = o.command;
    QStringList positional;
    bool linesOnly = false; // after "--" every argument of send is a line
    while (!r.atEnd()) {
        const QString arg = r.next();
        // Options and positional arguments may be interleaved; after "--" every argument is
        // positional.
        if (linesOnly || !isOption(arg)) {
            positional << arg;
            continue;
        }
        Error err;
        qint64 n = 0;
        // Help is accepted for every command but reading goes on, so a later unknown option still
        // refuses.
        if (isHelp(arg)) {
            o.help = true;
        } else if ((cmd == QLatin1String("send") || cmd == QLatin1String("cloud")) && arg == QLatin1String("--")) {
            linesOnly = true;
        } else if (cmd == QLatin1String("cloud") &&
                   (arg == QLatin1String("--endpoint") || arg == QLatin1String("--bucket") ||
                    arg == QLatin1String("--proxy"))) {
            const QString v = r.value(arg, &err);
            if (!err.isNull())
                return err;
            // The value is stored trimmed, but one made only of spaces or holding a line break is
            // refused.
            if (v.trimmed().isEmpty() || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))
                return error("badValue", {arg, v});
            (arg == QLatin1String("--endpoint") ? o.endpoint
             : arg == QLatin1String("--bucket") ? o.bucket
                                                : o.proxy) = v.trimmed();
        } else if (cmd == QLatin1String("cloud") && arg == QLatin1String("--path-style")) {
            // --path-style and --virtual-host may both appear; the later one wins.
            o.pathStyle = 1;
        } else if (cmd == QLatin1String("cloud") && arg == QLatin1String("--virtual-host")) {
            o.pathStyle = 0;
        } else if (cmd == QLatin1String("cloud") && arg == QLatin1String("--force")) {
            o.force = true;
        } else if (cmd == QLatin1String("send") && arg == QLatin1String("--wait")) {
            // 0 to 600000 ms; 0 is allowed.
            if (!r.numberValue(arg, 0, 600000, &n, &err))
                return err;
            o.waitMs = int(n);
        } else if (cmd == QLatin1String("play") && arg == QLatin1String("--loop")) {
            o.loop = true;
        } else if ((cmd == QLatin1String("play") || cmd == QLatin1String("download")) &&
                   arg == QLatin1String("--step")) {
            // The step is 10 to 1000 ms for play and download alike.
            if (!r.numberValue(arg, 10, 1000, &n, &err))
                return err;
            o.easeStepMs = int(n);
        } else if (cmd == QLatin1String("download") && arg == QLatin1String("--verify")) {
            o.verify = true;
        } else if ((cmd == QLatin1String("play") || cmd == QLatin1String("download")) &&
                   arg == QLatin1String("--strict")) {
            o.strict = true;
        } else if ((cmd == QLatin1String("run") || cmd == QLatin1String("offline")) &&
                   arg == QLatin1String("--times")) {
            // 1 to 999 times.
            if (!r.numberValue(arg, 1, 999, &n, &err))
                return err;
            o.times = int(n);
        } else if (cmd == QLatin1String("run") && arg == QLatin1String("--no-wait")) {
            o.noWait = true;
        } else if (cmd == QLatin1String("offline") && arg == QLatin1String("--disable")) {
            o.disable = true;
        } else if (cmd == QLatin1String("format") && arg == QLatin1String("--yes")) {
            o.yes = true;
        } else if (cmd == QLatin1String("mirror") &&
                   (arg == QLatin1String("--swap") || arg == QLatin1String("--right-to-left"))) {
            const Mirror way = arg == QLatin1String("--swap") ? Mirror::Swap : Mirror::RightToLeft;
            // Repeating the same direction is allowed, naming both refuses; LeftToRight has no
            // flag, so it counts as unset.
            if (o.mirror != Mirror::LeftToRight && o.mirror != way)
                return error("mirrorTwoWays");
            o.mirror = way;
        } else if (cmd == QLatin1String("export") && arg == QLatin1String("--format")) {
            // Lowercased before the check, so "JSON" is accepted as "json"; on a missing value the
            // empty string is lowercased and err is returned next.
            o.format = r.value(arg, &err).toLower();
            if (!err.isNull())
                return err;
            if (o.format != QLatin1String("csv") && o.format != QLatin1String("json") &&
                o.format != QLatin1String("header"))
                return error("badValue", {arg, o.format});
        } else if (cmd == QLatin1String("export") && arg == QLatin1String("--raw")) {
            o.raw = true;
        } else if (cmd == QLatin1String("export") && arg == QLatin1String("--step")) {
            if (!r.numberValue(arg, 10, 1000, &n, &err))
                return err;
            o.exportStepMs = int(n);
        } else if ((cmd == QLatin1String("mirror") || cmd == QLatin1String("export")) &&
                   arg == QLatin1String("--robot")) {
            // Set after the command word, this overwrites a global --robot given before it.
            o.robot = r.value(arg, &err);
            if (!err.isNull())
                return err;
            if (o.robot.isEmpty())
                return error("badName", {o.robot});
        } else {
            // An option known only to other commands refuses as well; the command is named in the
            // message.
            return error("unknownOption", {arg, cmd});
        }
    }
    // With help the positional arguments are not checked, so "send --help" needs no line.
    if (o.help)
        return Error{};

    // Positional arguments of each command.
    auto exactly = [&](int count) -> Error {
        if (positional.size() < count)
            return error("missingArgument", {cmd});
        if (positional.size() > count)
            return error("tooManyArguments", {cmd, positional.at(count)});
        return Error{};
    };
    Error err;
    if (cmd == QLatin1String("send")) {
        // send needs at least one line; there is no upper limit.
        if (positional.isEmpty())
            return error("missingArgument", {cmd});
        for (const QString &line : positional) {
            // One argument is one command line: a line break inside would send a second command.
            if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
                return error("lineBreakInLine", {});
        }
        o.lines = positional;
    } else if (cmd == QLatin1String("cloud")) {
        // The assignment keeps parseCloud's error for the return.
        if (!(err = parseCloud(positional, o)).isNull())
            return err;
    } else if (cmd == QLatin1String("play") || cmd == QLatin1String("download")) {
        if (!(err = exactly(1)).isNull())
            return err;
        o.file = positional.constFirst();
    } else if (cmd == QLatin1String("export")) {
        if (!(err = exactly(1)).isNull())
            return err;
        o.file = positional.constFirst();
        if (o.file.isEmpty())
            return error("badName", {o.file});
        // Checked after the file argument, so a missing file is reported before a missing
        // --format.
        if (o.format.isEmpty())
            return error("exportNeedsFormat");
    } else if (cmd == QLatin1String("mirror") || cmd == QLatin1String("import")) {
        if (!(err = exactly(2)).isNull())
            return err;
        o.file = positional.at(0);
        o.output = positional.at(1);
        // The input is reported first when both are empty; the message argument is then the empty
        // name itself.
        if (o.file.isEmpty() || o.output.isEmpty())
            return error("badName", {o.file.isEmpty() ? o.file : o.output});
    } else if (cmd == QLatin1String("offline") && o.disable) {
        if (!(err = exactly(0)).isNull())
            return err;
    } else if (cmd == QLatin1String("read") || cmd == QLatin1String("run") || cmd == QLatin1String("offline") ||
               cmd == QLatin1String("delete")) {
        if (!(err = exactly(1)).isNull())
            return err;
        o.name = positional.constFirst();
        if (o.name.isEmpty() || o.name.contains(QLatin1Char('\r')) || o.name.contains(QLatin1Char('\n')))
            return error("badName", {o.name});
        // A board action group is a file N.txt; its number is the name without ".txt".
        if ((cmd == QLatin1String("run") || cmd == QLatin1String("offline")) && !BoardFiles::isGroupFile(o.name))
            return error("notActionGroup", {o.name});
    } else {
        // ports, files, format and settings take no positional arguments.
        if (!(err = exactly(0)).isNull())
            return err;
    }
    // format refuses without --yes only once its arguments are otherwise valid.
    if (cmd == QLatin1String("format") && !o.yes)
        return error("formatNeedsYes");
    return Error{};
}

} // namespace

// Built on the first call; parse and needsLink also use it to recognize command words.
const QStringList &commands() {
    static const QStringList list = {
        QStringLiteral("ports"),  QStringLiteral("send"),   QStringLiteral("play"),     QStringLiteral("download"),
        QStringLiteral("files"),  QStringLiteral("read"),   QStringLiteral("run"),      QStringLiteral("offline"),
        QStringLiteral("delete"), QStringLiteral("format"), QStringLiteral("settings"), QStringLiteral("mirror"),
        QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("cloud"),
    };
    return list;
}

// Unknown words answer false, as do ports, cloud, mirror, export and import.
bool needsLink(const QString &command) {
    return commands().contains(command) && command != QLatin1String("ports") && command != QLatin1String("cloud") &&
           command != QLatin1String("mirror") && command != QLatin1String("export") &&
           command != QLatin1String("import");
}

Result parse(const QStringList &arguments) {
    Result result;
    Options &o = result.options;
    Reader r(arguments);
    // Tracked apart from o.link so the link conflicts are checked only after every global option
    // is read.
    bool sawTcp = false;
    bool sawSerial = false;
    bool sawBaud = false;
    // Global options up to the command word.
    while (!r.atEnd() && isOption(r.peek())) {
        const QString arg = r.next();
        Error &err = result.error;
        qint64 n = 0;
        if (isHelp(arg)) {
            o.help = true;
        } else if (arg == QLatin1String("--version")) {
            o.version = true;
        } else if (arg == QLatin1String("--tcp")) {
            const QString text = r.value(arg, &err);
            if (!err.isNull())
                return result;
            // host and port are left untouched on a bad address.
            if (!parseAddress(text, &o.host, &o.port)) {
                err = error("badAddress", {text});
                return result;
            }
            // Repeating --tcp or --serial keeps the last value; giving both refuses below.
            sawTcp = true;
        } else if (arg == QLatin1String("--serial")) {
            o.device = r.value(arg, &err);
            if (!err.isNull())
                return result;
            if (o.device.isEmpty()) {
                err = error("badName", {o.device});
                return result;
            }
            sawSerial = true;
        } else if (arg == QLatin1String("--baud")) {
            // 1 to 4000000; baudGiven records that the config.ini rate is overridden.
            if (!r.numberValue(arg, 1, 4000000, &n, &err))
                return result;
            o.baud = qint32(n);
            o.baudGiven = true;
            sawBaud = true;
        } else if (arg == QLatin1String("--lang")) {
            o.lang = r.value(arg, &err);
            if (!err.isNull())
                return result;
            if (o.lang != QLatin1String("zh") && o.lang != QLatin1String("en")) {
                err = error("badLang", {o.lang});
                // The refused value is cleared so it is not left in the options.
                o.lang.clear();
                return result;
            }
        } else if (arg == QLatin1String("--timeout")) {
            if (!r.numberValue(arg, 1, 86400000, &n, &err))
                return result;
            o.timeoutMs = int(n);
        } else if (arg == QLatin1String("--robot")) {
            o.robot = r.value(arg, &err);
            if (!err.isNull())
                return result;
            if (o.robot.isEmpty()) {
                err = error("badName", {o.robot});
                return result;
            }
        } else {
            // The second argument is empty because no command has been read yet.
            err = error("unknownOption", {arg, QString()});
            return result;
        }
    }
    if (sawTcp && sawSerial) {
        result.error = error("bothLinks");
        return result;
    }
    // --baud needs --serial, in either order.
    if (sawBaud && !sawSerial) {
        result.error = error("baudWithoutSerial");
        return result;
    }
    o.link = sawTcp ? Link::Tcp : (sawSerial ? Link::Serial : Link::None);
    // No command word is fine with --help or --version alone, leaving command empty.
    if (r.atEnd()) {
        if (!o.help && !o.version)
            result.error = error("missingCommand");
        return result;
    }
    // Only the command word is taken; anything after it is not read, so bad options there go
    // unnoticed.
    if (o.help || o.version) {
        // "--help COMMAND" asks for that command's help.
        o.command = r.next();
        if (!commands().contains(o.command))
            result.error = error("unknownCommand", {o.command});
        return result;
    }
    o.command = r.next();
    if (!commands().contains(o.command)) {
        result.error = error("unknownCommand", {o.command});
        return result;
    }
    result.error = parseCommand(r, o);
    // noLink is checked only after the command parsed cleanly and not for help, so usage errors
    // win over a missing link.
    if (result.ok() && !o.help && needsLink(o.command) && o.link == Link::None)
        result.error = error("noLink", {o.command});
    return result;
}

} // namespace CliArgs
