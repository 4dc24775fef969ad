// The window against the virtual board, over TCP and over a pty: servo moves, the master slider, replies shown
// in the prompt panel, split replies, the AGF switch and a vanishing serial peer.
#include "app/posingworkbench.h"
#include "link/delayedsenders.h"
#include "posing/ui/commandtab.h"
#include "session/boardsession.h"
#include "windowboard.h"

#include "app/tmain.h"
#include "app/windowlink.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/linkcontroller.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/tservo.h"
#include "shell/messages.h"
#include "session/appsettings.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/stylebook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

// Each test function gets a fresh temporary folder, a virtual board and a message catalogue from
// init. cleanup destroys them again.
class TestLinkWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on the test folder; some tests put board-side files under its store subfolder before
    // starting it.
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    // Created only after the board has started, in connectWindow or in the test function itself.
    std::unique_ptr<Tmain> m_window;

    // The one Connect/DisConnect button of the port toolbar; its text and style show the link
    // state.
    QPushButton *button() const { return m_window->toolBar()->ButtonOpenClose; }
    ReceiveDispatcher *dispatcher() const { return &m_window->session()->dispatcher(); }

    // Starts the board and the window; connects over "tcp" or "pty".
    bool connectWindow(const QString &via, const QStringList &boardOptions = {}) {
        // boardOptions go to the board process, such as --split to cut replies into pieces or
        // --tilt for a tilt stream.
        if (!m_board->start(boardOptions))
            return false;
        // The window reads and writes config.ini in the per-test folder.
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        // The via string, tcp or pty, chooses the transport for connectWindowToBoard.
        return connectWindowToBoard(*m_window, *m_board, via);
    }

    // Everything the window sent before this point has reached the board once the marker line has.
    void syncWithBoard() { QVERIFY(syncWindowWithBoard(*m_window, *m_board)); }

    // Shared data rows for the tests that run once over each transport.
    static void transports() {
        QTest::addColumn<QString>("via");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Every test needs the virtual board, so the whole class is skipped when ZELTRIX_BOARD is
        // unset.
        if (qEnvironmentVariableIsEmpty("ZELTRIX_BOARD"))
            QSKIP("ZELTRIX_BOARD does not name the virtual board");
    }
    void init() {
        // A fresh folder per test function keeps config.ini, set.ini and the board's store from
        // carrying over between cases.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toUtf8()); // set.ini and friends stay in the test's folder
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        m_messages = std::make_unique<Messages>();
    }
    void cleanup() {
        // The window goes before the board and the catalogue it was built on, and the folder goes
        // last because the others use its files.
        m_window.reset();
        m_board.reset();
        m_messages.reset();
        m_dir.reset();
    }

    void connectShowsDisconnectLook_data() { transports(); }
    void connectShowsDisconnectLook() {
        QFETCH(QString, via);
        QVERIFY(connectWindow(via));
        // Once connected, the button takes the disconnect style and the device list is locked.
        QCOMPARE(StyleBook::styleLookup(button()), QString("disConnectbtn"));
        QVERIFY(!m_window->toolBar()->ComboBoxDeviceName->isEnabled());
        if (via == QLatin1String("pty")) {
            // A new rate applies to the open port at once.
            QComboBox *baud = m_window->toolBar()->ComboBoxDeviceBaud;
            // Changing the rate while the pty is open reconfigures the port, and the port stays
            // open.
            baud->setCurrentIndex(baud->findText("9600"));
            QCOMPARE(m_window->session()->transport().baudRate(), 9600);
            QVERIFY(m_window->session()->transport().isSerialOpen());
            // A sync line proves the board still understands the window after the rate change.
            syncWithBoard();
        }
        // The button keeps the connected look across a language switch.
        m_window->MenuEnglishClick();
        QTRY_COMPARE(button()->text(), QString("DisConnect"));
        // Disconnecting restores the Connect text and style and unlocks the device list.
        button()->click();
        QTRY_COMPARE(button()->text(), QString("Connect"));
        QCOMPARE(StyleBook::styleLookup(button()), QString("Connectbtn"));
        QVERIFY(m_window->toolBar()->ComboBoxDeviceName->isEnabled());
    }

    void servoDragSendsOneLine_data() { transports(); }
    void servoDragSendsOneLine() {
        QFETCH(QString, via);
        QVERIFY(connectWindow(via));
        // Servo 5's slider, found by its object name inside the servo panel.
        QSlider *slider = m_window->ServopanelX()->servo(5)->findChild<QSlider *>("FTrackBar");
        QVERIFY(slider);
        // The connect's sync line may still be on the (9600-baud) wire; a move then goes out at once and the
        // rest of the drag follows as one more line. This case is about a drag on a free wire.
        QTRY_VERIFY(!m_window->session()->transport().wireBusy());
        // The four values are set while the slider is held down, making them one drag.
        slider->setSliderDown(true);
        for (int v : {1510, 1530, 1560, 1600})
            slider->setValue(v);
        slider->setSliderDown(false);
        // The board's own pulse for channel 5 shows the last value arrived.
        QTRY_COMPARE_WITH_TIMEOUT(m_board->command("pulse 5", "pulse"), QString("pulse 5 1600"), 5000);
        syncWithBoard();
        // The whole drag produced a single move line, carrying the final value only.
        const QStringList moves = m_board->traceMatching(QRegularExpression("^#\\d+P"));
        QCOMPARE(moves, QStringList{"#5P1600T100"});
    }

    void masterSliderSendsOneLineAfterLastChange_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("timeBox"); // empty: no command tab attached
        QTest::newRow("tcp") << "tcp"
                             << "";
        QTest::newRow("pty") << "pty"
                             << "";
        QTest::newRow("tcp time box") << "tcp"
                                      << "750";
    }
    void masterSliderSendsOneLineAfterLastChange() {
        QFETCH(QString, via);
        QFETCH(QString, timeBox);
        QVERIFY(connectWindow(via));
        // A time in the command tab replaces the move time the master line ends with: T750 instead
        // of T1000.
        if (!timeBox.isEmpty())
            m_window->posing()->commandTab()->Edittime->setText(timeBox);
        QSlider *master = m_window->toolBar()->TrackBar1;
        // TimerMessage delays the master slider's line; the first change starts it with a 200 ms
        // interval.
        QTimer *timer = m_window->session()->senders().timer("TimerMessage");
        master->setValue(1700);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 200);
        // A later change does not restart the wait: the line goes out on time with the value it then holds.
        QTRY_VERIFY(timer->remainingTime() < 120);
        // This change comes after at least 80 ms of the 200 ms wait. A remaining time still below
        // 120 ms shows the timer was not restarted.
        master->setValue(1800);
        QVERIFY(timer->remainingTime() < 120);
        // Nothing has been sent yet; the line waits for the timer.
        QVERIFY(m_board->traceMatching(QRegularExpression("^#1P")).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
        syncWithBoard();
        // The single expected line sets all 32 channels to 1800 and ends with one time, as in
        // #1P1800#2P1800…#32P1800T1000 without a time box.
        QString expected;
        for (int ch = 1; ch <= 32; ++ch)
            expected += QStringLiteral("#%1P1800").arg(ch);
        expected += "T" + (timeBox.isEmpty() ? QString("1000") : timeBox);
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#\\d+P")), QStringList{expected});
        QCOMPARE(m_board->command("pulse 32", "pulse"), QString("pulse 32 1800"));
    }

    // A drag that never pauses still moves the robot: a line every 200 ms while the slider moves.
    void masterSliderDragSendsWhileMoving() {
        QVERIFY(connectWindow("tcp"));
        QSlider *master = m_window->toolBar()->TrackBar1;
        // Matches only a master line, which begins with channels 1 and 2; single-servo moves do
        // not match.
        const QRegularExpression allChannels("^#1P\\d+#2P");
        QElapsedTimer drag;
        drag.start();
        int value = 1000;
        // Moves every few milliseconds, far more often than the interval, until two lines went out.
        while (m_board->traceMatching(allChannels).size() < 2 && drag.elapsed() < 10000) {
            // The value climbs by 5 and wraps from 2400 back to 1000, so every step is a real
            // change.
            master->setValue(value = value >= 2400 ? 1000 : value + 5);
            // Events run for up to 10 ms per step, so the send timer can fire during the drag.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // Two master lines within the 10 s limit show that the timer keeps firing while changes
        // keep coming.
        QVERIFY2(m_board->traceMatching(allChannels).size() >= 2,
                 qPrintable(QString("after %1 ms of dragging").arg(drag.elapsed())));
    }

    void downloadResultPrompt_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        // The Chinese result text for group 5, shown when the window stays in its starting
        // language.
        const QString zh = QString::fromUtf8("下载完毕 : 5");
        QTest::newRow("tcp zh") << "tcp" << false << false << zh;
        QTest::newRow("tcp en") << "tcp" << false << true << "Download Success : 5";
        QTest::newRow("pty zh") << "pty" << false << false << zh;
        // Split rows run the board with --split and a 200 ms pause, so the report reaches the
        // window in pieces.
        QTest::newRow("pty en split") << "pty" << true << true << "Download Success : 5";
        QTest::newRow("tcp zh split") << "tcp" << true << false << zh;
    }
    void downloadResultPrompt() {
        QFETCH(QString, via);
        QFETCH(bool, split);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        QVERIFY(connectWindow(via, split ? QStringList{"--split", "--split-pause", "200"} : QStringList{}));
        if (english)
            m_window->MenuEnglishClick();
        // The board sends the download report for group 5; "ok" is the board's own answer to the
        // command.
        QCOMPARE(m_board->command("send Down+OK+005"), QString("ok"));
        PromptPanel *prompt = m_window->prompt();
        QTRY_VERIFY_WITH_TIMEOUT(prompt->isVisible(), 5000);
        // The prompt keeps the report's line ending after the translated text and the group
        // number.
        QCOMPARE(prompt->text(), expected + "\r\n");
        // The whole report was consumed, leaving nothing in the receive buffer.
        QCOMPARE(dispatcher()->usbrxdata(), QString());
    }

    void splitRepliesStillMatch_data() { transports(); }
    void splitRepliesStillMatch() {
        QFETCH(QString, via);
        QVERIFY(connectWindow(via, {"--split", "--split-pause", "200", "--seed", "7"}));
        m_window->ps2Panel()->Menups2Click();
        QVERIFY(m_window->ps2Panel()->isVisible());
        m_window->ps2Panel()->ps2btnokClick(); // the board confirms with "PS2+OK", in pieces
        // The panel closes once the PS2+OK confirmation has been recognised, even though it
        // arrived in pieces.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->ps2Panel()->isVisible(), 5000);
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("PS2SetOK"));
        // A confirmed board baud rate checks its button and is stored.
        QVERIFY(m_window->SendData("#Baud2=57600\r\n"));
        // 57600 is the fourth button of rau2.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->settingPanel()->rau2[3]->isChecked(), 5000);
        // The confirmed rate is also written to config.ini under Baud2.
        QCOMPARE(ProfileFile(m_window->settings().path()).readString("Config", "Baud2"), QString("57600"));
    }

    void agfPromptFollowsCheckBox_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("tcp shown") << "tcp" << false;
        QTest::newRow("tcp suppressed") << "tcp" << true;
        QTest::newRow("pty suppressed") << "pty" << true;
    }
    void agfPromptFollowsCheckBox() {
        QFETCH(QString, via);
        QFETCH(bool, suppressed);
        QVERIFY(connectWindow(via));
        // The AGF check box decides whether the action-group-finished prompt is shown.
        m_window->settingPanel()->CheckBoxagf->setChecked(suppressed);
        QSignalSpy shown(m_window->prompt(), &PromptPanel::shown);
        // Walked as it arrives.
        QSignalSpy walks(dispatcher(), &ReceiveDispatcher::walked);
        QCOMPARE(m_board->command("send AGF"), QString("ok"));
        // Waits until the dispatcher has walked the received data and emptied its buffer, so the
        // AGF line has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(walks.count() > 0 && dispatcher()->usbrxdata().isEmpty(), 5000);
        QVERIFY(!dispatcher()->usbrxdata().contains("AGF"));
        // The spy sees one prompt when it is shown and none when it is suppressed.
        QCOMPARE(shown.count(), suppressed ? 0 : 1);
        QCOMPARE(m_window->prompt()->isVisible(), !suppressed);
        if (!suppressed)
            QCOMPARE(m_window->prompt()->text(), m_messages->GetText("AGF"));
    }

    // The demo run: a config folder whose config.ini names the board; choosing "TCP" and pressing Connect is all.
    void configuredAddressReachesBoard() {
        // The board starts before config.ini is written, because its TCP port is read from the
        // running board.
        QVERIFY(m_board->start());
        ProfileFile config(m_dir->filePath("config.ini"));
        // Host and port are written under Config before the window is built, so the window takes
        // its TCP fields from them.
        QVERIFY(config.writeStrings("Config",
                                    {{"TcpHost", "127.0.0.1"}, {"TcpPort", QString::number(m_board->tcpPort())}}));
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        QComboBox *names = m_window->toolBar()->ComboBoxDeviceName;
        names->setCurrentIndex(names->findText("TCP"));
        // Choosing TCP shows the TCP address area.
        QVERIFY(m_window->toolBar()->Rectcp->isVisible());
        button()->click();
        // The Chinese disconnect text shows the link is up; the address area is then locked.
        QTRY_COMPARE(button()->text(), QString::fromUtf8("断开"));
        QVERIFY(!m_window->toolBar()->Rectcp->isEnabled());
        syncWithBoard();
    }

    void debugViewEchoesSerialSendsAndReceivedText_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("echoed");
        QTest::newRow("tcp") << "tcp" << false;
        QTest::newRow("pty") << "pty" << true;
    }
    void debugViewEchoesSerialSendsAndReceivedText() {
        QFETCH(QString, via);
        QFETCH(bool, echoed);
        QVERIFY(connectWindow(via));
        // After eight tab clicks the debug view must be visible.
        for (int i = 0; i < 8; ++i)
            m_window->TabControl1Click();
        QVERIFY(m_window->mlog()->isVisible());
        StatusBarWidget *status = m_window->statusBar();
        // A fresh status bar gives the unlit style to compare against.
        const QString idleTx = StatusBarWidget().ColorBoxTX->styleSheet(); // the unlit look
        QVERIFY(m_window->SendData("#Flist\r\n"));                         // the board answers with its file list
        // Only the serial link echoes sent lines into the log view.
        QCOMPARE(m_window->mlog()->toPlainText().contains("#Flist"), echoed);
        // The board's list reply reaches the received-text view over both transports.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->mrx()->toPlainText().contains("Name:"), 5000);
        if (echoed) {
            // Serial traffic lights an indicator for 100 ms.
            QTRY_COMPARE(status->ColorBoxTX->styleSheet(), idleTx);
            Q_EMIT m_window->session()->transport().txActivity();
            QVERIFY(status->ColorBoxTX->styleSheet() != idleTx);
            QTRY_COMPARE(status->ColorBoxTX->styleSheet(), idleTx);
            QVERIFY(status->ColorBoxTX->isVisible());
        } else {
            // Over TCP, the TX light is hidden.
            QVERIFY(!status->ColorBoxTX->isVisible());
        }
    }

    void settingsReadFillsPanelsAndConfig_data() { transports(); }
    void settingsReadFillsPanelsAndConfig() {
        QFETCH(QString, via);
        // store/desktop.ini is the settings file the virtual board is given; PS2_L_D is left out
        // so its default can be checked.
        QDir(m_dir->path()).mkpath("store");
        QFile board(m_dir->filePath("store/desktop.ini"));
        QVERIFY(board.open(QIODevice::WriteOnly));
        board.write("Baud1=57600\r\nBaud2=19200\r\nPS2_L_U=#3GC2\r\n");
        board.close();
        QVERIFY(connectWindow(via));
        m_window->settingPanel()->btnreadallset->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->prompt()->text(), m_messages->GetText("ReadSetOK"), 5000);
        // rau1[3] is the button for 57600 and rau2[1] the one for 19200.
        QVERIFY(m_window->settingPanel()->rau1[3]->isChecked()); // 57600
        QVERIFY(m_window->settingPanel()->rau2[1]->isChecked()); // 19200
        QCOMPARE(m_window->ps2Panel()->key(0)->text(), QString("#3GC2"));
        QCOMPARE(m_window->ps2Panel()->key(1)->text(), QString("#GC1")); // PS2_L_D missing: its own default
        QCOMPARE(m_window->ps2Panel()->key(2)->text(), QString("#0GC1"));
        // The read values are also stored in config.ini, defaults included.
        ProfileFile config(m_dir->filePath("config.ini"));
        QCOMPARE(config.readString("Config", "Baud1"), QString("57600"));
        QCOMPARE(config.readString("Config", "Baud2"), QString("19200"));
        QCOMPARE(config.readString("Config", "PS2_L_U"), QString("#3GC2"));
        QCOMPARE(config.readString("Config", "PS2_L_D"), QString("#GC1"));
        QFile setIni(m_dir->filePath("set.ini"));
        QVERIFY(setIni.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = setIni.readAll().split('\n');
        // set.ini is written in the test folder with a [Config] header ending in CRLF, so
        // splitting on \n leaves the \r.
        QCOMPARE(lines.first(), QByteArray("[Config]\r"));
    }

    void repliesReachTheirControls_data() { transports(); }
    void repliesReachTheirControls() {
        QFETCH(QString, via);
        QDir(m_dir->path()).mkpath("store");
        // Group 3 on the board has two rows; the second row moves two servos.
        QFile group(m_dir->filePath("store/3.txt"));
        QVERIFY(group.open(QIODevice::WriteOnly));
        group.write("#1P1600T500\r\n#2P1400#3P1700T800\r\n");
        group.close();
        // The board's tilt stream is checked below as pitch -3, roll 12 and yaw 45.
        QVERIFY(connectWindow(via, {"--tilt", "-3,12,45"}));

        // Gamepad key report.
        QCOMPARE(m_board->command("key L_U D"), QString("ok"));
        // The status bar shows the key name and its state joined, as in L_UD.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->statusBar()->labPS2key->text(), QString("L_UD"), 5000);

        // File list and reading a group back.
        QVERIFY(m_window->SendData("#Flist\r\n"));
        QTableWidget *files = m_window->fileTab()->GridFile;
        // The listing arrives asynchronously, so the test waits for 3.txt before selecting it.
        QTRY_VERIFY_WITH_TIMEOUT(!files->findItems("3.txt", Qt::MatchExactly).isEmpty(), 5000);
        // Read from the file tab's menu: through the window's hook into the receive walk.
        files->selectRow(files->findItems("3.txt", Qt::MatchExactly).first()->row());
        m_window->fileController()->MenufileopenClick();
        // Freadbtn is set as soon as the read starts and clears when it ends.
        QVERIFY(dispatcher()->Freadbtn());
        QTableWidget *rows = m_window->fileTab()->StringGrid1;
        QTRY_VERIFY_WITH_TIMEOUT(!dispatcher()->Freadbtn(), 5000);
        QCOMPARE(rows->rowCount(), 2);
        // The first column numbers the rows, starting at 01.
        QCOMPARE(rows->item(0, 0)->text(), QString("01"));
        QCOMPARE(rows->item(1, 1)->text(), QString("#2P1400#3P1700T800"));

        // The tilt stream fills the live values.
        TiltPanel *tilt = m_window->tiltPanel();
        tilt->Menumpu6050Click();
        tilt->CheckBoxshowmpu->setChecked(true);
        // Yaw is checked as label text; pitch and roll are checked as numeric values.
        QTRY_COMPARE_WITH_TIMEOUT(tilt->LabelYaw->text(), QString("45"), 5000);
        QCOMPARE(tilt->LabelPitch->value(), -3.0);
        QCOMPARE(tilt->LabelRoll->value(), 12.0);
        tilt->Button5Click();

        // The download result completes the progress display and gives the work area back.
        m_window->Rectangleall()->setEnabled(false);
        QCOMPARE(m_board->command("send Down+OK+012"), QString("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->statusBar()->Label2->text(), QString("100%"), 5000);
        QCOMPARE(m_window->statusBar()->ProgressBar->value(), 100);
        // The prompt shows the success text with group 12 and the line ending.
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("DownOKtis") + " : 12\r\n");
        m_window->prompt()->btnCancelClick();
        // After the prompt is dismissed, the work area is enabled again.
        QVERIFY(m_window->Rectangleall()->isEnabled());
    }

    // The client made fresh after a failed connect still reports its later connect and the peer's close.
    void peerCloseAfterFailedConnectRestoresButton() {
        QVERIFY(m_board->start());
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        PortToolBar *bar = m_window->toolBar();
        bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText("TCP"));
        bar->EditHost->setText("127.0.0.1");
        // Port 0 makes the first connect fail.
        bar->Editport->setText("0"); // no port at all
        button()->click();
        QTRY_COMPARE(m_window->prompt()->text(), m_messages->GetText("TCPConnectFailed"));
        // The failure prompt is dismissed before the second attempt.
        m_window->prompt()->btnCancelClick();
        bar->Editport->setText(QString::number(m_board->tcpPort()));
        button()->click();
        QTRY_COMPARE(button()->text(), QString::fromUtf8("断开"));
        QVERIFY(!bar->Rectcp->isEnabled());
        // Killing the board closes the link from the peer's side. The button must return to 联机
        // with the address area and device list unlocked.
        m_board->kill();
        QTRY_COMPARE_WITH_TIMEOUT(button()->text(), QString::fromUtf8("联机"), 5000);
        QVERIFY(bar->Rectcp->isEnabled());
        QVERIFY(bar->ComboBoxDeviceName->isEnabled());
    }

    void vanishingPeerClosesPort_data() { transports(); }
    void vanishingPeerClosesPort() {
        QFETCH(QString, via);
        QVERIFY(connectWindow(via));
        Transport *transport = &m_window->session()->transport();
        // Counts serial errors; none may repeat once the port is closed.
        QSignalSpy errors(transport, &Transport::serialError);
        m_board->kill();
        QTRY_COMPARE_WITH_TIMEOUT(button()->text(), QString::fromUtf8("联机"), 5000);
        QCOMPARE(StyleBook::styleLookup(button()), QString("Connectbtn"));
        QVERIFY(!transport->isOpen());
        QVERIFY(m_window->toolBar()->ComboBoxDeviceName->isEnabled());
        // No error storm after the close: a few timer periods later the count is unchanged.
        const int seen = errors.count();
        // At most one error may come from the close itself.
        QVERIFY(seen <= 1);
        QTimer ticker;
        QSignalSpy ticks(&ticker, &QTimer::timeout);
        // Three 20 ms ticks give repeated errors time to show.
        ticker.start(20);
        QTRY_VERIFY(ticks.count() >= 3);
        QCOMPARE(errors.count(), seen);
        // The window stays usable: sending is refused quietly, the button can try again.
        QVERIFY(!m_window->SendData("#1P1500T100\r\n"));
        QVERIFY(button()->isEnabled());
    }
};

QTEST_MAIN(TestLinkWindow)
#include "tst_link_window.moc"
