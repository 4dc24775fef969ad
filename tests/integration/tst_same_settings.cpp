// The window and zeltrix-cli read one config.ini the same way: each makes its settings object at start and hands
// it down, and both come to the same link (serial rate, TCP address, board text encoding, time-outs) and the
// same reference pose, whatever the file holds, values that cannot be used included.
#include "app/tmain.h"
#include "cli/cliargs.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/porttoolbar.h"
#include "posing/presetlayouts.h"
#include "session/appsettings.h"
#include "session/boardsession.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What one side's link and pose came to.
struct Link {
    int rate = 0;
    QString host;
    QString port;
    QString encoding;
    int connectTimeout = 0;
    int readTimeout = 0;
    QList<int> references;

    static Link of(BoardSession &s) {
        Link l;
        Transport &t = s.transport();
        l.rate = t.baudRate();
        l.host = t.tcpHost();
        l.port = t.tcpPortText();
        l.encoding = t.textEncoding();
        l.connectTimeout = t.connectTimeout();
        l.readTimeout = s.dispatcher().readTimeout();
        for (int n = 1; n <= 32; ++n)
            l.references << s.servocankao().at(n);
        return l;
    }
};

} // namespace

class TestSameSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("config.ini"); }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("ZELTRIX_CONFIG_DIR", m_dir.path().toUtf8());
    }

    void windowAndCliComeToTheSameLink_data() {
        QTest::addColumn<QByteArray>("ini"); // null: no file
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("readTimeout");
        QTest::addColumn<QString>("layout");
        const QString standard = PresetLayouts::standardLayout();
        const QString arm = PresetLayouts::layout(PresetLayouts::Preset::Arm);
        QTest::newRow("no file") << QByteArray() << 115200 << "11.11.11.1" << "6000" << "GB18030" << 3000 << standard;
        QTest::newRow("every link key")
            << QByteArray("[Config]\r\nBaud=57600\r\nTcpHost=127.0.0.2\r\nTcpPort=16123\r\nBoardEncoding=UTF-8\r\n"
                          "ReadTimeout=750\r\nTcpConnectTimeout=900\r\nServoSet=" + arm.toLatin1() + "\r\n")
            << 57600 << "127.0.0.2" << "16123" << "UTF-8" << 750 << arm;
        QTest::newRow("hand-edited: letter case, blanks, a rate the box lacks")
            << QByteArray("; mine\r\n[config]\r\nbaud = 250000 \r\ntcpport= 7000\r\nreadtimeout=1200\r\n")
            << 250000 << "11.11.11.1" << "7000" << "GB18030" << 1200 << standard;
        QTest::newRow("values that cannot be used")
            << QByteArray("[Config]\r\nBaud=-5\r\nTcpPort=abc\r\nReadTimeout=soon\r\nTcpConnectTimeout=0\r\n"
                          "BoardEncoding=\r\n")
            << 115200 << "11.11.11.1" << "6000" << "GB18030" << 3000 << standard;
    }
    void windowAndCliComeToTheSameLink() {
        QFETCH(QByteArray, ini);
        QFETCH(int, rate);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, encoding);
        QFETCH(int, readTimeout);
        QFETCH(QString, layout);
        QFile::remove(path());
        if (!ini.isNull()) {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }

        // The window, as its main() starts it.
        Messages windowMessages;
        AppSettings windowSettings(path());
        Tmain window(windowMessages, windowSettings);
        window.show();
        const Link w = Link::of(*window.session());

        // zeltrix-cli, as runBoardCli() starts it, with no link option that would override the file.
        Messages cliMessages;
        const CliTexts texts(cliMessages, false);
        const AppSettings cliSettings(path());
        CliArgs::Options options;
        options.command = QStringLiteral("files");
        CliSession cli(options, cliMessages, texts, nullptr);
        cli.applySettings(cliSettings);
        const Link c = Link::of(cli.session());

        QCOMPARE(w.rate, rate);
        QCOMPARE(c.rate, rate);
        QCOMPARE(w.host, host);
        QCOMPARE(c.host, host);
        QCOMPARE(w.port, port);
        QCOMPARE(c.port, port);
        QCOMPARE(w.encoding, encoding);
        QCOMPARE(c.encoding, encoding);
        QCOMPARE(w.readTimeout, readTimeout);
        QCOMPARE(c.readTimeout, readTimeout);
        QCOMPARE(w.connectTimeout, c.connectTimeout);
        QCOMPARE(w.references, c.references);
        // The window shows what it uses.
        QCOMPARE(window.toolBar()->ComboBoxDeviceBaud->currentText(), QString::number(rate));
        QCOMPARE(window.toolBar()->EditHost->text(), host);
        QCOMPARE(window.toolBar()->Editport->text(), port);
        QCOMPARE(windowSettings.servoSet(), layout);
    }

    // --serial without --baud opens at the rate of config.ini, the one the window's baud box starts on.
    void cliSerialWithoutBaudTakesTheStoredRate() {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Config]\r\nBaud=19200\r\n");
        f.close();
        Messages messages;
        const CliTexts texts(messages, false);
        const AppSettings settings(path());
        for (const bool given : {false, true}) {
            const CliArgs::Result parsed = CliArgs::parse(
                given ? QStringList{"--serial", "/dev/zeltrix-no-such-device", "--baud", "9600", "files"}
                      : QStringList{"--serial", "/dev/zeltrix-no-such-device", "files"});
            QVERIFY(parsed.ok());
            CliSession cli(parsed.options, messages, texts, nullptr);
            cli.applySettings(settings);
            QVERIFY(!cli.open()); // no such device; the rate is set before the attempt
            QCOMPARE(cli.transport().baudRate(), given ? 9600 : 19200);
        }
    }
};

QTEST_MAIN(TestSameSettings)
#include "tst_same_settings.moc"
