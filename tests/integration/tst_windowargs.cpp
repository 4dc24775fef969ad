// The window program's command line, run as a process: --help and --version print and leave without a window
// (and without a display: the toolkit is never started for them); an unknown option is refused the same way.

#include "shell/profilefile.h"
#include "version.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the window program named by ZELTRIX_WINDOW as a child process with the given arguments and
// Qt platform plugin, then checks its exit code, standard output and standard error. run() builds
// the environment, waits for the process and gathers both streams into a Run. init() deletes
// config.ini before each row, so only rows that name a language write one. printsAndLeaves
// compares the start of the output and searches the errors.
class TestWindowArgs : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // A Run from a process that had to be killed has finished false, and its exit code and streams
    // are not meaningful.
    struct Run {
        int exitCode = -1;
        bool finished = false;
        QString out;
        QString err;
    };
    Run run(const QStringList &args, const QString &platform) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the program at the test's temporary directory, where the config.ini written by a
        // row lives.
        env.insert("ZELTRIX_CONFIG_DIR", m_dir.path());
        env.insert("QT_QPA_PLATFORM", platform);
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZELTRIX_WINDOW"), args);
        Run r;
        // This returns false after 20 seconds, which is taken to mean a window opened; the process
        // is killed so the test does not hang.
        r.finished = p.waitForFinished(20000);
        if (!r.finished) { // a window came up instead
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(qEnvironmentVariable("ZELTRIX_WINDOW"))); }
    void init() { QFile::remove(m_dir.filePath("config.ini")); }

    void printsAndLeaves_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang"); // Lang in config.ini
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The version macro is joined to the literals at compile time, for example "zeltrix " plus
        // the version text plus a newline.
        const QString version = "zeltrix " ZELTRIX_VERSION_TEXT "\n";
        // No display at all: the toolkit would stop the program before it could print.
        QTest::newRow("--help") << QStringList{"--help"} << ""
                                << "none" << 0 << QString::fromUtf8("用法：zeltrix") << "";
        QTest::newRow("-h in English") << QStringList{"-h"} << "English"
                                       << "none" << 0 << "Usage: zeltrix"
                                       << "";
        QTest::newRow("help after a file") << QStringList{"walk.tox", "--help"} << "English"
                                           << "none" << 0 << "Usage: zeltrix"
                                           << "";
        QTest::newRow("--version") << QStringList{"--version"} << ""
                                   << "none" << 0 << version << "";
        QTest::newRow("-v") << QStringList{"-v"} << "English"
                            << "none" << 0 << version << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "English"
                                        << "offscreen" << 2 << ""
                                        << "Unknown option \"--bogus\".\nUsage: zeltrix";
        QTest::newRow("unknown option in Chinese") << QStringList{"-x", "walk.tox"} << ""
                                                   << "offscreen" << 2 << "" << QString::fromUtf8("未知选项“-x”。");
    }
    void printsAndLeaves() {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // An empty lang writes no config.ini; those rows expect Chinese text, as in the "--help"
        // and "-x" rows.
        if (!lang.isEmpty())
            QVERIFY(ProfileFile(m_dir.filePath("config.ini")).writeString("Config", "Lang", lang));
        const Run r = run(args, platform);
        QVERIFY2(r.finished, "the program kept running (a window opened)");
        QCOMPARE(r.exitCode, exitCode);
        // A prefix match, because the usage text goes on past the expected opening; an empty
        // expectation means nothing may be printed.
        QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
        QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err)); // beside Qt's own notes
        QVERIFY(!r.out.contains("Could not open"));
    }
};

QTEST_GUILESS_MAIN(TestWindowArgs)
#include "tst_windowargs.moc"
