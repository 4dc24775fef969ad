/*
 * Turns the virtual board's command line into BoardOptions, or into a message to print when the
 * run should stop. parseBoardOptions declares every option and lets QCommandLineParser split the
 * arguments. It answers help and version before any value is checked, then range-checks the
 * numeric options with readInt and checks the pty, tilt and transport choices. Options are
 * returned only after every check passes. Each error path sets exit code 2, while help and version
 * return only a message.
 */
#include "board/boardoptions.h"

#include "version.h"

#include <QCommandLineParser>

namespace {

bool readInt(const QCommandLineParser &parser, const QCommandLineOption &option, int min, int max, int &out,
             QString *error) {
    // An unset option leaves out untouched, so the struct's default stands.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    // toInt fails on text such as "12ms" or a number beyond int. The bounds are inclusive.
    const int value = parser.value(option).toInt(&ok);
    // "--ack-delay 700000" fails here. The message names the option's first name and repeats the
    // text as given.
    if (!ok || value < min || value > max) {
        *error = QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"")
                     .arg(option.names().constFirst())
                     .arg(min)
                     .arg(max)
                     .arg(parser.value(option));
        return false;
    }
    out = value;
    return true;
}

} // namespace

BoardOptionsResult parseBoardOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Virtual ZELTRIX servo controller board: answers the workbench over TCP and/or a pseudo-terminal.\n"
        "Prints \"tcp PORT\", \"pty DEVICE\" and then \"ready\" on stdout.\n"
        "Commands on stdin, one per line: status | pulse N | state | key NAME D|U | ack | send TEXT | tilt P R Y | "
        "quit."));
    // Help is an ordinary option here and is answered by the isSet check below, which returns the
    // help text as the message.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption tcp(
        QStringLiteral("tcp"), QStringLiteral("Listen on 127.0.0.1:PORT (0: any free port, printed as \"tcp PORT\")."),
        QStringLiteral("PORT"));
    const QCommandLineOption pty(
        QStringLiteral("pty"),
        QStringLiteral("Create a pseudo-terminal, make LINK a symlink to it, print \"pty DEVICE\"."),
        QStringLiteral("LINK"));
    const QCommandLineOption store(QStringLiteral("store"),
                                   QStringLiteral("Folder of the board's files N.txt and desktop.ini (default: .)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption foreignNames(
        QStringLiteral("foreign-names"),
        QStringLiteral("List, read, delete and format files of any name ending in .txt in the store folder, as a card "
                       "written elsewhere holds them (default: only N.txt and desktop.ini)."));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Append every received line to FILE (LF after each)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption ackDelay(QStringLiteral("ack-delay"),
                                      QStringLiteral("Delay every download acknowledgement \"A\" by MS."),
                                      QStringLiteral("MS"));
    const QCommandLineOption noAckAfter(QStringLiteral("no-ack-after"),
                                        QStringLiteral("Acknowledge only the first N rows of a download."),
                                        QStringLiteral("N"));
    const QCommandLineOption lateAck(
        QStringLiteral("late-ack"),
        QStringLiteral("With --no-ack-after: send the first withheld \"A\" alone MS later (a board still waiting)."),
        QStringLiteral("MS"));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Send replies in random pieces with small random pauses."));
    const QCommandLineOption splitPause(QStringLiteral("split-pause"),
                                        QStringLiteral("Longest pause between pieces with --split (default 30)."),
                                        QStringLiteral("MS"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of --split (default 1)."),
                                  QStringLiteral("N"));
    const QCommandLineOption formatMs(QStringLiteral("format-ms"),
                                      QStringLiteral("Time from \"Format+Start\" to \"Format+OK\" (default 3000)."),
                                      QStringLiteral("MS"));
    const QCommandLineOption keyEvery(QStringLiteral("key-every"),
                                      QStringLiteral("Send a gamepad event every MS: key down, key up, next key."),
                                      QStringLiteral("MS"));
    const QCommandLineOption tilt(QStringLiteral("tilt"),
                                  QStringLiteral("Pitch, roll and yaw of the tilt-sensor stream (default 0,0,0)."),
                                  QStringLiteral("P,R,Y"));
    const QCommandLineOption wrongRow(
        QStringLiteral("store-wrong-row"),
        QStringLiteral("Store row N (1-based) of every download altered (a faulty store)."), QStringLiteral("N"));
    const QCommandLineOption baud(
        QStringLiteral("baud"),
        QStringLiteral("Read and answer at the speed of a serial wire of RATE baud, ten bits a byte (TCP and pty)."),
        QStringLiteral("RATE"));
    // An option that is not listed here is reported by parse() as unknown.
    parser.addOptions({help, version, tcp, pty, store, trace, ackDelay, noAckAfter, lateAck, split, splitPause, seed,
                       formatMs, keyEvery, tilt, wrongRow, baud, foreignNames});

    BoardOptionsResult result;
    // parse() fails on an unknown option or on an option that lacks its value.
    if (!parser.parse(arguments)) {
        result.message = parser.errorText();
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        result.message = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.message = QStringLiteral("zeltrix-board " ZELTRIX_VERSION_TEXT);
        return result;
    }
    // The board takes no positional arguments, so the first one is reported.
    if (!parser.positionalArguments().isEmpty()) {
        result.message = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        result.exitCode = 2;
        return result;
    }

    BoardOptions options;
    QString error;
    // The seed is read as an int from 0 to 2147483647, so the later cast to quint32 never wraps.
    int seedValue = 1;
    // The && chain stops at the first bad option, so only that error is reported. With
    // --no-ack-after 0, the check in acknowledgeRow fails from the first row on, so no row is
    // acknowledged. --store-wrong-row and --key-every start at 1, which leaves their off state
    // reachable only by omitting them.
    const bool numbersOk = readInt(parser, tcp, 0, 65535, options.tcpPort, &error) &&
                           readInt(parser, ackDelay, 0, 600000, options.engine.ackDelayMs, &error) &&
                           readInt(parser, noAckAfter, 0, 1000000, options.engine.noAckAfter, &error) &&
                           readInt(parser, lateAck, 0, 600000, options.engine.lateAckMs, &error) &&
                           readInt(parser, splitPause, 0, 10000, options.splitPauseMs, &error) &&
                           readInt(parser, seed, 0, 2147483647, seedValue, &error) &&
                           readInt(parser, formatMs, 0, 600000, options.engine.formatMs, &error) &&
                           readInt(parser, keyEvery, 1, 3600000, options.keyEveryMs, &error) &&
                           readInt(parser, wrongRow, 1, 1000000, options.engine.wrongRow, &error) &&
                           readInt(parser, baud, 50, 4000000, options.baud, &error);
    if (!numbersOk) {
        result.message = error;
        result.exitCode = 2;
        return result;
    }
    options.seed = quint32(seedValue);
    // Flag options carry no value, so only their presence counts.
    options.split = parser.isSet(split);
    options.foreignNames = parser.isSet(foreignNames);
    if (parser.isSet(pty)) {
        options.ptyLink = parser.value(pty);
        // "--pty=" gets past parse() with an empty value, so it is rejected here.
        if (options.ptyLink.isEmpty()) {
            result.message = QStringLiteral("--pty wants the path of the link to create");
            result.exitCode = 2;
            return result;
        }
    }
    if (parser.isSet(store))
        options.storeDir = parser.value(store);
    if (parser.isSet(trace))
        options.traceFile = parser.value(trace);
    if (parser.isSet(tilt)) {
        // "5, -3 ,0" splits on commas and is trimmed to 5, -3 and 0. Two or four parts fail, and
        // the loop stops at the first part that is not a number.
        const QStringList parts = parser.value(tilt).split(QLatin1Char(','));
        bool ok = parts.size() == 3;
        for (int i = 0; ok && i < 3; ++i)
            options.tilt[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) {
            result.message = QStringLiteral("--tilt wants three whole numbers P,R,Y");
            result.exitCode = 2;
            return result;
        }
    }
    // A given --tcp value is always 0..65535, so only an unset tcpPort can be negative here.
    // Together with an empty ptyLink, that leaves no transport to serve.
    if (options.tcpPort < 0 && options.ptyLink.isEmpty()) {
        result.message = QStringLiteral("nothing to serve: give --tcp PORT and/or --pty LINK (see --help)");
        result.exitCode = 2;
        return result;
    }
    result.options = options;
    return result;
}
