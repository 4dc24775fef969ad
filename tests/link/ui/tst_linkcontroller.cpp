// The tool bar's transport controls in the real window, without a board: the serial/TCP switch of the
// tool bar, what the connect button writes to config.ini, a failed TCP connect, a port that cannot open.
#include "app/tmain.h"
#include "app/windowlink.h"
#include "link/transport.h"
#include "link/ui/linkcontroller.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/statusbar.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/stylebook.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include "support/silentpeer.h"
#include <QtTest>
#include <memory>

class TestLinkController : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // cleanup resets these by hand, window first, so the window goes before the Messages it was
    // built from and before the folder that holds its config.ini.
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    PortToolBar *bar() const { return m_window->toolBar(); }
    // Reads a key of the Config section straight from the file and returns "<missing>" when the
    // key was never written.
    QString config(const QString &key) const {
        return ProfileFile(m_dir->filePath("config.ini")).readString("Config", key, "<missing>");
    }
    // Selects an entry the list holds, or types one it does not hold, such as a device path that
    // does not exist. It then calls the controller's change handler itself, so the tool bar
    // switches as it does for a user's choice.
    void choose(const QString &entry) {
        QComboBox *box = bar()->ComboBoxDeviceName;
        const int i = box->findText(entry);
        if (i >= 0)
            box->setCurrentIndex(i);
        else
            box->setEditText(entry);
        m_window->link()->controller()->ComboBoxDeviceNameChange();
    }

private Q_SLOTS:
    // Test mode points standard paths at test locations for the whole run, away from the user's
    // own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // Set before the window is built, so anything that reads this variable sees the fresh
        // temporary folder.
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toUtf8());
        m_messages = std::make_unique<Messages>();
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
    }
    void cleanup() {
        m_window.reset();
        m_messages.reset();
        m_dir.reset();
    }

    void portListEndsWithTcp() {
        QComboBox *box = bar()->ComboBoxDeviceName;
        QVERIFY(box->count() >= 1);
        QCOMPARE(box->itemText(box->count() - 1), QString("TCP"));
        // The default COM6 names no device here: the first serial device is chosen, or nothing without one.
        if (box->findText("COM6", Qt::MatchContains) < 0) {
            // With serial devices present the first one is chosen (index 0); with only the TCP
            // entry the count is 1 and nothing is chosen (index -1).
            QCOMPARE(box->currentIndex(), box->count() > 1 ? 0 : -1);
            QVERIFY(!bar()->Rectcp->isVisible());
        }
        // Opening the list reads it anew and keeps the entry in use.
        choose("TCP");
        // ComboBoxDeviceNameClick is what opening the list runs. After it, TCP must still be the
        // current entry and the last entry.
        m_window->link()->controller()->ComboBoxDeviceNameClick();
        QCOMPARE(box->currentText(), QString("TCP"));
        QCOMPARE(box->itemText(box->count() - 1), QString("TCP"));
    }

    void tcpAndSerialEntriesSwitchTheToolBar() {
        StatusBarWidget *status = m_window->statusBar();
        choose("TCP");
        QVERIFY(bar()->Rectcp->isVisible());
        // The places are fixed: in TCP mode the host and port box sits at x 104 and the connect
        // button at x 320. In serial mode below, the button is back at x 191, beside the baud
        // list.
        QCOMPARE(bar()->Rectcp->pos(), QPoint(104, 0));
        QCOMPARE(bar()->ButtonOpenClose->pos(), QPoint(320, 4));
        QVERIFY(!bar()->ComboBoxDeviceBaud->isVisible());
        QVERIFY(!status->ColorBoxRX->isVisible());
        QVERIFY(!status->ColorBoxTX->isVisible());
        QVERIFY(bar()->ButtonOpenClose->isEnabled());

        // A device path that no enumeration lists still switches the tool bar to serial mode and
        // reaches the transport, whose name is checked by its end.
        choose("/dev/zeltrix-no-such-device");
        QVERIFY(!bar()->Rectcp->isVisible());
        QCOMPARE(bar()->ButtonOpenClose->pos(), QPoint(191, 4));
        QVERIFY(bar()->ComboBoxDeviceBaud->isVisible());
        QVERIFY(status->ColorBoxRX->isVisible());
        QVERIFY(status->ColorBoxTX->isVisible());
        QVERIFY(m_window->session()->transport().serialPortName().endsWith("zeltrix-no-such-device"));
    }

    void noEntryDoesNothing() {
        // Clearing both the index and the edit text leaves no entry at all. ToggleConnection must
        // then write neither COM nor TcpHost and show no prompt.
        bar()->ComboBoxDeviceName->setCurrentIndex(-1);
        bar()->ComboBoxDeviceName->setEditText(QString());
        m_window->link()->controller()->ToggleConnection();
        QCOMPARE(config("COM"), QString("<missing>"));
        QCOMPARE(config("TcpHost"), QString("<missing>"));
        QVERIFY(!m_window->prompt()->isVisible());
    }

    void failedTcpConnectPromptsAndSavesAddress_data() {
        // Runs once in each language. The prompt and button texts are compared with
        // Messages::GetText, so they must follow the switch to English.
        QTest::addColumn<bool>("english");
        QTest::newRow("zh") << false;
        QTest::newRow("en") << true;
    }
    void failedTcpConnectPromptsAndSavesAddress() {
        QFETCH(bool, english);
        if (english)
            m_window->MenuEnglishClick();
        // A port that was just free: nothing listens there.
        QTcpServer probe;
        // listen() without a port takes a free one from the system; closing the server at once
        // leaves a port that nothing listens on.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString port = QString::number(probe.serverPort());
        probe.close();
        choose("TCP");
        bar()->EditHost->setText(" 127.0.0.1 ");
        bar()->Editport->setText(port + " ");
        // Host and port carry blanks on purpose. The failure arrives after click() returns, so
        // QTRY_VERIFY keeps the event loop running until the prompt shows.
        bar()->ButtonOpenClose->click();
        QTRY_VERIFY(m_window->prompt()->isVisible());
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("TCPConnectFailed"));
        QCOMPARE(bar()->ButtonOpenClose->text(), m_messages->GetText("Connect"));
        QCOMPARE(StyleBook::styleLookup(bar()->ButtonOpenClose), QString("Connectbtn"));
        // Saved as typed, whether or not the attempt succeeded (reading trims the blanks again).
        QFile ini(m_dir->filePath("config.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray saved = ini.readAll();
        // Checked on the raw bytes, with the blanks and the CR LF line ends still in place.
        QVERIFY2(saved.contains("TcpHost= 127.0.0.1 \r\n") && saved.contains("TcpPort=" + port.toLatin1() + " \r\n"),
                 saved.constData());
    }

    // A bridge that does not answer: the click returns at once, the button shows the attempt, the window keeps
    // serving events, and the configured time-out ends it with the prompt.
    void connectingDoesNotBlockTheWindow() {
        SilentPeer silent;
        QVERIFY(silent.ready());
        // The time-out is written first and the window rebuilt afterwards; the connectTimeout()
        // check shows the new window took the 600. The assignment destroys the window made by
        // init.
        QVERIFY(ProfileFile(m_dir->filePath("config.ini")).writeString("Config", "TcpConnectTimeout", "600"));
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        QCOMPARE(m_window->session()->transport().connectTimeout(), 600);
        choose("TCP");
        bar()->EditHost->setText("127.0.0.1");
        bar()->Editport->setText(QString::number(silent.port));
        bar()->ButtonOpenClose->click();
        // Right after click() returns, the attempt must still be running, so the click does not
        // wait for the connection.
        QVERIFY(m_window->session()->transport().tcpConnecting());
        QCOMPARE(bar()->ButtonOpenClose->text(), m_messages->GetText("Connecting"));
        QVERIFY(!bar()->Rectcp->isEnabled());
        bool served = false;
        // A zero-time timer fires only when the event loop turns. Finding tcpConnecting() still
        // true inside it shows that events are served during the attempt.
        QTimer::singleShot(0, this, [&] { served = m_window->session()->transport().tcpConnecting(); });
        QTRY_VERIFY(served);
        // The 5000 ms wait leaves room well beyond the 600 ms time-out for the prompt to appear.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->prompt()->isVisible(), 5000);
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("TCPConnectFailed"));
        QCOMPARE(bar()->ButtonOpenClose->text(), m_messages->GetText("Connect"));
        // Once the prompt is closed, the host box and the device list must be usable again.
        m_window->prompt()->closeshowtip();
        QVERIFY(bar()->Rectcp->isEnabled());
        QVERIFY(bar()->ComboBoxDeviceName->isEnabled());
    }

    // The look is drawn, not only named: the connect button is green, not the style's grey.
    void connectButtonWearsItsLook() {
        QPushButton *button = bar()->ButtonOpenClose;
        QCOMPARE(StyleBook::styleLookup(button), QString("Connectbtn"));
        // The button is rendered to an image and the pixel at mid-width, one row below the top, is
        // read. A green look needs green above both red and blue by more than 40.
        const QColor top = button->grab().toImage().pixelColor(button->width() / 2, 1);
        QVERIFY2(top.green() > top.red() + 40 && top.green() > top.blue() + 40, qPrintable(top.name()));
    }

    void portBoxThatIsNoNumberFailsQuietlyAsTcp() {
        choose("TCP");
        // A port text that is no number must end like a refused connection: the same prompt, and
        // no connection.
        bar()->Editport->setText("60x0");
        bar()->ButtonOpenClose->click();
        QTRY_VERIFY(m_window->prompt()->isVisible());
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("TCPConnectFailed"));
        QVERIFY(!m_window->session()->transport().tcpConnected());
    }

    void serialThatCannotOpenStaysClosed() {
        choose("/dev/zeltrix-no-such-device");
        // findText gives the index of the 9600 entry. The press must store both device and baud,
        // so the values are in config.ini even though the open fails.
        bar()->ComboBoxDeviceBaud->setCurrentIndex(bar()->ComboBoxDeviceBaud->findText("9600"));
        bar()->ButtonOpenClose->click();
        // Written on every press, before the attempt.
        QCOMPARE(config("COM"), QString("/dev/zeltrix-no-such-device"));
        QCOMPARE(config("Baud"), QString("9600"));
        QVERIFY(!m_window->session()->transport().isSerialOpen());
        QCOMPARE(bar()->ButtonOpenClose->text(), m_messages->GetText("Connect"));
        // The prompt panel says which device and why.
        QVERIFY(m_window->prompt()->isVisible());
        // The prompt must name the device and carry the system's reason for the failure.
        QVERIFY2(m_window->prompt()->text().contains("/dev/zeltrix-no-such-device") &&
                     m_window->prompt()->text().contains("No such file or directory"),
                 qPrintable(m_window->prompt()->text()));
        m_window->prompt()->closeshowtip();
        QVERIFY(bar()->ComboBoxDeviceName->isEnabled());
        // The chosen baud still reaches the transport, although the port never opened.
        QCOMPARE(m_window->session()->transport().baudRate(), 9600);
    }

    // A typed relative path opens the file it names in the working folder, is stored as that file, and is
    // selected again at the next start although no enumeration lists it.
    void typedRelativeDeviceOpensAndIsKept() {
        // socat links a pair of pseudo terminals at demo/ttyBOARD and demo/peer, which gives a
        // real device to open; without socat the test is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            QSKIP("socat is needed for this test");
        const QString home = QDir::currentPath();
        QVERIFY(QDir(m_dir->path()).mkpath("demo"));
        QProcess socat;
        socat.start("socat", {"pty,raw,echo=0,link=" + m_dir->filePath("demo/ttyBOARD"),
                              "pty,raw,echo=0,link=" + m_dir->filePath("demo/peer")});
        // The links may appear only after start() returns, so the test waits for the file.
        QTRY_VERIFY(QFile::exists(m_dir->filePath("demo/ttyBOARD")));
        // The working folder is changed only around the click, so the relative name resolves
        // inside the temporary folder, and it is restored right after.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        choose("demo/ttyBOARD");
        bar()->ButtonOpenClose->click();
        QDir::setCurrent(home);
        QVERIFY2(m_window->session()->transport().isSerialOpen(), qPrintable(m_window->prompt()->text()));
        // config.ini holds the absolute path of the opened file, not the typed relative name. The
        // second click closes the port again.
        QCOMPARE(config("COM"), m_dir->filePath("demo/ttyBOARD"));
        bar()->ButtonOpenClose->click();
        QVERIFY(!m_window->session()->transport().isSerialOpen());

        m_window.reset();
        // A new window reads the same config.ini and must select the stored path, although its
        // list comes from enumeration; the item list only feeds the failure message.
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        QStringList items;
        for (int i = 0; i < bar()->ComboBoxDeviceName->count(); ++i)
            items << bar()->ComboBoxDeviceName->itemText(i);
        QVERIFY2(bar()->ComboBoxDeviceName->currentText() == m_dir->filePath("demo/ttyBOARD"),
                 qPrintable(items.join(' ') + " / COM " + config("COM")));
        // The terminal pair exists only while socat runs, so socat is ended after the last check.
        socat.kill();
        socat.waitForFinished(3000);
    }
};

QTEST_MAIN(TestLinkController)
#include "tst_linkcontroller.moc"
