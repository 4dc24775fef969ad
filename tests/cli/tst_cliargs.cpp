// The command line of zeltrix-cli as a pure function: what each argument list means, and which are refused.

#include "cli/cliargs.h"
#include "cli/clitexts.h"
#include "shell/messages.h"

#include <QtTest>

using CliArgs::Link;

// Each test calls CliArgs::parse on a literal argument list and checks either the Options it fills
// or the error key it returns. No process or link is involved.
class TestCliArgs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows that parse. The summary packs every option into one pipe-joined string, so a whole
    // Options is checked in one comparison. The defaults show in each row: baud 115200, times 1,
    // wait 300.
    void accepted_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("summary");
        // summary: link|host|port|device|baud|lang|file|name|times|flags|lines|wait
        QTest::newRow("tcp files") << QStringList{"--tcp", "127.0.0.1:6000", "files"} << "files"
                                   << "tcp|127.0.0.1|6000||115200||||1|||300";
        // The brackets of an IPv6 address are stripped from the host, and the port is taken after
        // the closing bracket.
        QTest::newRow("ipv6 host") << QStringList{"--tcp", "[::1]:7", "settings"} << "settings"
                                   << "tcp|::1|7||115200||||1|||300";
        // For a serial link, host and port stay empty and device holds the path. read puts 3.txt
        // in name, the eighth field, not in file.
        QTest::newRow("serial baud lang")
            << QStringList{"--serial", "/dev/pts/3", "--baud", "9600", "--lang", "en", "read", "3.txt"} << "read"
            << "serial|||/dev/pts/3|9600|en||3.txt|1|||300";
        // --wait may sit between the lines. Every other word after send is a line, so lines holds
        // both commands and wait is 0.
        QTest::newRow("send lines wait") << QStringList{"--tcp", "h:1", "send", "#1P1500T100", "--wait", "0", "#STOP"}
                                         << "send"
                                         << "tcp|h|1||115200||||1||#1P1500T100,#STOP|0";
        // After --, a word that looks like an option becomes a line, and the wait keeps its
        // default of 300.
        QTest::newRow("send after --") << QStringList{"--tcp", "h:1", "send", "--", "--wait"} << "send"
                                       << "tcp|h|1||115200||||1||--wait|300";
        // play stores its file in file, unlike read and run, and --loop becomes the loop flag.
        QTest::newRow("play loop") << QStringList{"--tcp", "h:1", "play", "walk.tox", "--loop"} << "play"
                                   << "tcp|h|1||115200||walk.tox||1|loop||300";
        QTest::newRow("download") << QStringList{"--tcp", "h:1", "download", "a.txt"} << "download"
                                  << "tcp|h|1||115200||a.txt||1|||300";
        // run keeps its group in name, and --times and --no-wait both apply.
        QTest::newRow("run times nowait")
            << QStringList{"--tcp", "h:1", "run", "12.txt", "--times", "3", "--no-wait"} << "run"
            << "tcp|h|1||115200|||12.txt|3|nowait||300";
        // 999 is the largest accepted count; refused_data shows that 1000 is rejected.
        QTest::newRow("offline") << QStringList{"--tcp", "h:1", "offline", "0.txt", "--times", "999"} << "offline"
                                 << "tcp|h|1||115200|||0.txt|999|||300";
        // --disable needs no group name, so name stays empty.
        QTest::newRow("offline disable") << QStringList{"--tcp", "h:1", "offline", "--disable"} << "offline"
                                         << "tcp|h|1||115200||||1|disable||300";
        // desktop.ini passes the parser; tst_clicommands shows the CLI refusing it later with exit
        // 1, before anything is sent.
        QTest::newRow("delete") << QStringList{"--tcp", "h:1", "delete", "desktop.ini"} << "delete"
                                << "tcp|h|1||115200|||desktop.ini|1|||300";
        QTest::newRow("format yes") << QStringList{"--tcp", "h:1", "format", "--yes"} << "format"
                                    << "tcp|h|1||115200||||1|yes||300";
        // ports needs no link, so the link is none and host, port and device stay empty.
        QTest::newRow("ports no link") << QStringList{"ports"} << "ports"
                                       << "none||||115200||||1|||300";
        // --help after a command and --help before one both keep the command and set the help
        // flag, with no link needed.
        QTest::newRow("help of a command") << QStringList{"run", "--help"} << "run"
                                           << "none||||115200||||1|help||300";
        QTest::newRow("help before command") << QStringList{"--help", "download"} << "download"
                                             << "none||||115200||||1|help||300";
        // -h alone leaves the command empty: this is the program's own help.
        QTest::newRow("program help") << QStringList{"-h"} << ""
                                      << "none||||115200||||1|help||300";
    }
    void accepted() {
        QFETCH(QStringList, args);
        QFETCH(QString, command);
        QFETCH(QString, summary);
        const CliArgs::Result r = CliArgs::parse(args);
        // On failure the message shows the error key and its arguments, the same pair the texts
        // turn into a sentence.
        QVERIFY2(r.ok(), qPrintable(r.error.key + ' ' + r.error.args.join(',')));
        const CliArgs::Options &o = r.options;
        QCOMPARE(o.command, command);
        // The flags are added in a fixed order so that the joined string can match the data
        // column.
        QStringList flags;
        if (o.loop)
            flags << "loop";
        if (o.noWait)
            flags << "nowait";
        if (o.disable)
            flags << "disable";
        if (o.yes)
            flags << "yes";
        if (o.help)
            flags << "help";
        const QString link = o.link == Link::Tcp ? "tcp" : (o.link == Link::Serial ? "serial" : "none");
        // A port of 0 prints as an empty field, which is why the rows without a TCP link show
        // nothing there.
        const QString got = QStringList{link,
                                        o.host,
                                        o.port ? QString::number(o.port) : QString(),
                                        o.device,
                                        QString::number(o.baud),
                                        o.lang,
                                        o.file,
                                        o.name,
                                        QString::number(o.times),
                                        flags.join(','),
                                        o.lines.join(','),
                                        QString::number(o.waitMs)}
                                .join('|');
        QCOMPARE(got, summary);
    }

    // mirror needs no link; its direction, files and profile (after the word too) as parsed.
    void mirror_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("robot");
        // The mirror direction goes through the data table as an int and is compared as an int
        // below.
        QTest::newRow("left to right by default")
            << QStringList{"mirror", "a.tox", "b.tox"} << int(CliArgs::Mirror::LeftToRight) << "";
        // --robot is accepted after the word mirror, even between the two file names.
        QTest::newRow("right to left, profile after the word")
            << QStringList{"mirror", "--right-to-left", "a.tox", "--robot", "h.zrobot", "b.tox"}
            << int(CliArgs::Mirror::RightToLeft) << "h.zrobot";
        // --swap given twice is still one way; only different directions are refused
        // (mirrorTwoWays). A --robot placed before the command is taken too.
        QTest::newRow("swap given twice, profile before the word")
            << QStringList{"--robot", "h.zrobot", "mirror", "a.tox", "b.tox", "--swap", "--swap"}
            << int(CliArgs::Mirror::Swap) << "h.zrobot";
    }
    void mirror() {
        QFETCH(QStringList, args);
        QFETCH(int, way);
        QFETCH(QString, robot);
        const CliArgs::Result r = CliArgs::parse(args);
        QVERIFY2(r.ok(), qPrintable(r.error.key + ' ' + r.error.args.join(',')));
        // The first positional argument is the input file and the second is the output.
        QCOMPARE(r.options.link, Link::None);
        QVERIFY(!CliArgs::needsLink(r.options.command));
        QCOMPARE(r.options.file, QString("a.tox"));
        QCOMPARE(r.options.output, QString("b.tox"));
        QCOMPARE(int(r.options.mirror), way);
        QCOMPARE(r.options.robot, robot);
    }

    // For export, --format is lower-cased ("Header" reads as header) and the step defaults to 20
    // ms. import takes an output file and has no format.
    void exportAndImport_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("robot");
        QTest::addColumn<QString>("output");
        QTest::newRow("export csv") << QStringList{"export", "a.tox", "--format", "csv"} << "csv" << 20 << ""
                                    << "";
        QTest::newRow("export header, step and profile after the word")
            << QStringList{"export", "--format", "Header", "a.tox", "--step", "100", "--robot", "r.zrobot"}
            << "header" << 100 << "r.zrobot" << "";
        // import's second file goes to output, and format stays empty.
        QTest::newRow("import") << QStringList{"import", "a.tox", "b.tox"} << "" << 20 << "" << "b.tox";
    }
    void exportAndImport() {
        QFETCH(QStringList, args);
        QFETCH(QString, format);
        QFETCH(int, step);
        QFETCH(QString, robot);
        QFETCH(QString, output);
        const CliArgs::Result r = CliArgs::parse(args);
        QVERIFY2(r.ok(), qPrintable(r.error.key + ' ' + r.error.args.join(',')));
        QVERIFY(!CliArgs::needsLink(r.options.command));
        QCOMPARE(r.options.file, QString("a.tox"));
        QCOMPARE(r.options.format, format);
        QCOMPARE(r.options.exportStepMs, step);
        QCOMPARE(r.options.robot, robot);
        QCOMPARE(r.options.output, output);
    }

    // Argument lists that parse must reject, each paired with the key of its error text.
    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing") << QStringList{} << "missingCommand";
        QTest::newRow("unknown command") << QStringList{"--tcp", "h:1", "fly"} << "unknownCommand";
        QTest::newRow("unknown global") << QStringList{"--verbose", "files"} << "unknownOption";
        // --loop belongs to play, so files refuses it as unknown instead of ignoring it.
        QTest::newRow("option of another command") << QStringList{"--tcp", "h:1", "files", "--loop"} << "unknownOption";
        QTest::newRow("tcp without value") << QStringList{"--tcp"} << "missingValue";
        // A TCP address needs host:port with a non-empty host and a port from 1 to 65535. The next
        // three rows probe 0, 65536 and an empty host.
        QTest::newRow("tcp without port") << QStringList{"--tcp", "localhost", "files"} << "badAddress";
        QTest::newRow("tcp port 0") << QStringList{"--tcp", "h:0", "files"} << "badAddress";
        QTest::newRow("tcp port too big") << QStringList{"--tcp", "h:65536", "files"} << "badAddress";
        QTest::newRow("tcp empty host") << QStringList{"--tcp", ":6000", "files"} << "badAddress";
        // --tcp and --serial together are refused, whatever the command.
        QTest::newRow("both links") << QStringList{"--tcp", "h:1", "--serial", "/dev/x", "files"} << "bothLinks";
        // --baud is refused without --serial, even for ports, which needs no link.
        QTest::newRow("baud without serial") << QStringList{"--baud", "9600", "ports"} << "baudWithoutSerial";
        // The baud must be a positive number: text and 0 both give badNumber.
        QTest::newRow("baud not a number") << QStringList{"--serial", "x", "--baud", "fast", "files"} << "badNumber";
        QTest::newRow("baud zero") << QStringList{"--serial", "x", "--baud", "0", "files"} << "badNumber";
        // Only the CLI's two languages are accepted; en and zh appear elsewhere in these tests.
        QTest::newRow("lang") << QStringList{"--lang", "de", "ports"} << "badLang";
        QTest::newRow("no link") << QStringList{"files"} << "noLink";
        QTest::newRow("send nothing") << QStringList{"--tcp", "h:1", "send"} << "missingArgument";
        // A line holding CR or LF is refused, so one argument cannot carry two board commands.
        QTest::newRow("send line break") << QStringList{"--tcp", "h:1", "send", "#Flist\r\n#Format"}
                                         << "lineBreakInLine";
        QTest::newRow("send wait negative") << QStringList{"--tcp", "h:1", "send", "#A", "--wait", "-1"} << "badNumber";
        QTest::newRow("play no file") << QStringList{"--tcp", "h:1", "play"} << "missingArgument";
        QTest::newRow("play two files") << QStringList{"--tcp", "h:1", "play", "a", "b"} << "tooManyArguments";
        // run needs a group name ending in .txt; a bare "3" is refused.
        QTest::newRow("run no txt") << QStringList{"--tcp", "h:1", "run", "3"} << "notActionGroup";
        // --times accepts 1 to 999 written without a sign: 0, 1000 and +3 are all refused.
        QTest::newRow("run times 0") << QStringList{"--tcp", "h:1", "run", "3.txt", "--times", "0"} << "badNumber";
        QTest::newRow("run times 1000") << QStringList{"--tcp", "h:1", "run", "3.txt", "--times", "1000"}
                                        << "badNumber";
        QTest::newRow("run times +3") << QStringList{"--tcp", "h:1", "run", "3.txt", "--times", "+3"} << "badNumber";
        QTest::newRow("times without value")
            << QStringList{"--tcp", "h:1", "run", "3.txt", "--times"} << "missingValue";
        // --disable together with a group name counts as one argument too many.
        QTest::newRow("offline disable with name")
            << QStringList{"--tcp", "h:1", "offline", "3.txt", "--disable"} << "tooManyArguments";
        QTest::newRow("delete empty name") << QStringList{"--tcp", "h:1", "delete", ""} << "badName";
        QTest::newRow("format without yes") << QStringList{"--tcp", "h:1", "format"} << "formatNeedsYes";
        QTest::newRow("files with argument") << QStringList{"--tcp", "h:1", "files", "x"} << "tooManyArguments";
        // --help does not hide an unknown command; it is still refused.
        QTest::newRow("help unknown command") << QStringList{"--help", "fly"} << "unknownCommand";
        // --timeout must be positive.
        QTest::newRow("timeout zero") << QStringList{"--timeout", "0", "--tcp", "h:1", "files"} << "badNumber";
        QTest::newRow("mirror two ways") << QStringList{"mirror", "a.tox", "b.tox", "--right-to-left", "--swap"}
                                         << "mirrorTwoWays";
        QTest::newRow("mirror one file") << QStringList{"mirror", "a.tox"} << "missingArgument";
        QTest::newRow("mirror three files") << QStringList{"mirror", "a.tox", "b.tox", "c.tox"} << "tooManyArguments";
        QTest::newRow("mirror robot without value")
            << QStringList{"mirror", "a.tox", "b.tox", "--robot"} << "missingValue";
        // An empty output name is refused like an empty group name.
        QTest::newRow("mirror empty output") << QStringList{"mirror", "a.tox", ""} << "badName";
        QTest::newRow("export without a format") << QStringList{"export", "a.tox"} << "exportNeedsFormat";
        QTest::newRow("export to xml") << QStringList{"export", "a.tox", "--format", "xml"} << "badValue";
        // The export step must be at least 10 ms.
        QTest::newRow("export step below 10")
            << QStringList{"export", "a.tox", "--format", "header", "--step", "9"} << "badNumber";
        QTest::newRow("export two files") << QStringList{"export", "a.tox", "b.tox", "--format", "csv"}
                                          << "tooManyArguments";
        QTest::newRow("import one file") << QStringList{"import", "a.csv"} << "missingArgument";
        // Options that belong to one command are refused on the others: --format outside export,
        // and --swap outside mirror.
        QTest::newRow("format is export's own") << QStringList{"import", "a.csv", "b.tox", "--format", "csv"}
                                                << "unknownOption";
        QTest::newRow("swap is mirror's own")
            << QStringList{"--tcp", "h:1", "play", "a.tox", "--swap"} << "unknownOption";
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(QString, key);
        const CliArgs::Result r = CliArgs::parse(args);
        // Every row must fail; the key alone tells the cases apart.
        QVERIFY(!r.ok());
        QCOMPARE(r.error.key, key);
        // Every error has its text in both languages.
        QVERIFY2(CliTexts::keys().contains(key), qPrintable(key));
    }

    // Every text takes its arguments once, in both languages; an argument holding "%2" stays as given.
    void texts() {
        // Texts are built for both languages: false gives Chinese and true gives English.
        Messages messages;
        for (bool english : {false, true}) {
            const CliTexts texts(messages, english);
            // The argument "%2x" comes back literally. This shows arguments are filled in one
            // pass, and a placeholder inside an argument is not replaced again.
            QCOMPARE(texts.text("unknownCommand", {"%2x"}),
                     english ? QString("Unknown command \"%2x\". See --help.")
                             : QString::fromUtf8("未知命令 \"%2x\"。用 --help 查看用法。"));
            // Every known command has its own help text in both languages.
            for (const QString &command : CliArgs::commands())
                QVERIFY(texts.commandHelp(command).contains(english ? "Usage: zeltrix-cli" : "用法：zeltrix-cli"));
        }
    }
};

// Runs without a GUI; only the parser and the texts are exercised.
QTEST_GUILESS_MAIN(TestCliArgs)
#include "tst_cliargs.moc"
