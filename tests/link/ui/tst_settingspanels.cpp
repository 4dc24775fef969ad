/*
 * Drives the floating settings, gamepad, remote and tilt panels directly, without a board. Each
 * test checks what a panel sends through a recording command sink and what it writes to
 * config.ini. Every test gets a fresh, shown 1000x680 parent window and a fresh AppSettings on an
 * emptied config.ini, inside one temporary folder that is kept for the whole run. Panels are made
 * with new as children of that window, so they are deleted when init replaces it. Sent lines are
 * read through m_sent, stored keys through cfg(), and refusals and failed writes through
 * QSignalSpy on the FloatingPanel signals.
 */
#include "link/ui/settingspanels.h"
#include "posing/robotprofile.h"
#include "posing/servomodel.h"
#include "session/appsettings.h"
#include "session/profiledsink.h"
#include "shell/profilefile.h"
#include "support/recordingsink.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

class TestSettingsPanels : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Replaced in each init; every panel a test creates is its child and is deleted with it.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<AppSettings> m_config;
    RecordingSink m_link;
    // Bound to the sink's list of sent lines. m_link is declared just above, so it already exists
    // when this reference is formed.
    QStringList &m_sent = m_link.sent;
    CommandSink &sender() { return m_link; }
    // Reads the file at the settings' own path and returns "<missing>" when the key was never
    // written, so an absent key can be told from an empty one.
    QString cfg(const char *key) { return ProfileFile(m_config->path()).readString("Config", key, "<missing>"); }

private Q_SLOTS:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 680);
        m_window->show();
        // The temporary folder is shared by all tests, so the previous test's file is removed
        // before AppSettings opens the path.
        QFile::remove(m_dir.filePath("config.ini"));
        m_config = std::make_unique<AppSettings>(m_dir.filePath("config.ini"));
        m_sent.clear();
    }

    void baudClicks_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("staysChecked");
        // Each row names the radio button, the single line its click must send, and whether the
        // button is still checked afterwards; only port 1's 9600 button is expected to end
        // unchecked.
        QTest::newRow("port 1 9600") << "rau1_9600"
                                     << "#Baud1=9600\r\n"
                                     << false;
        QTest::newRow("port 1 115200") << "rau1_115200"
                                       << "#Baud1=115200\r\n"
                                       << true;
        QTest::newRow("port 2 9600") << "rau2_9600"
                                     << "#Baud2=9600\r\n"
                                     << true;
        QTest::newRow("port 2 38400") << "rau2_38400"
                                      << "#Baud2=38400\r\n"
                                      << true;
    }
    void baudClicks() {
        QFETCH(QString, button);
        QFETCH(QString, sent);
        QFETCH(bool, staysChecked);
        auto *panel = new SettingPanel(m_window.get(), *m_config, sender());
        panel->MenusettingClick();
        auto *radio = panel->findChild<QRadioButton *>(button);
        // A real mouse click, so the panel's handling of a user's choice is tested rather than a
        // setter.
        QTest::mouseClick(radio, Qt::LeftButton);
        QCOMPARE(m_sent, QStringList{sent});
        QCOMPARE(radio->isChecked(), staysChecked);
    }

    void checkingFromCodeSendsNothing() {
        auto *panel = new SettingPanel(m_window.get(), *m_config, sender());
        // checkBaud sets the buttons from code: nothing may reach the board, yet checkedBaud must
        // read both values back.
        panel->checkBaud(1, "115200");
        panel->checkBaud(2, "19200");
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(panel->checkedBaud(1), QString("115200"));
        QCOMPARE(panel->checkedBaud(2), QString("19200"));
    }

    void settingsOkWritesConfig() {
        auto *panel = new SettingPanel(m_window.get(), *m_config, sender());
        panel->MenusettingClick();
        // The first open places the settings panel at (50, 80) inside the window.
        QCOMPARE(panel->pos(), QPoint(50, 80));
        panel->Numdelaytime->setValue(120);
        panel->CheckBoxagf->setChecked(true);
        // OK stores the delay as "120" and the check box as "1", then hides the panel without
        // sending anything.
        QTest::mouseClick(panel->setbtnok, Qt::LeftButton);
        QCOMPARE(cfg("DelaySendTime"), QString("120"));
        QCOMPARE(cfg("DonotTipAGF"), QString("1"));
        QVERIFY(!panel->isVisible());
        QVERIFY(m_sent.isEmpty());
    }

    void gamepadDefaultMap() {
        auto *panel = new Ps2Panel(m_window.get(), *m_config, sender());
        // All twelve gamepad keys get "#0GC1".
        panel->setKeyTexts(QStringList(QVector<QString>(12, "#0GC1").toList()));
        panel->Menups2Click();
        QTest::mouseClick(panel->findChild<QPushButton *>("ps2btnok"), Qt::LeftButton);
        // The expected line is "#PS2", then "#1K#0GC1" and so on up to "#12K#0GC1", ended by CR
        // LF; each key is stored under PS2_R_ and its number, for example PS2_R_2.
        QString expected = "#PS2";
        for (int i = 1; i <= 12; ++i)
            expected += QString("#%1K#0GC1").arg(i);
        QCOMPARE(m_sent, QStringList{expected + "\r\n"});
        QCOMPARE(cfg("PS2_R_2"), QString("#0GC1"));
        QVERIFY(panel->isVisible()); // closed by the board's confirmation, not by OK
    }

    // Key maps and the fall command store moves the board runs by itself later: they leave as the robot profile
    // bounds them (S1 at most 1800, S2 reversed), and a move hidden inside other text is refused with the key named.
    void storedMovesBounded_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("sentPart"); // empty: nothing sent
        // In the first row, channel 1's 2500 must leave clipped to the profile's 1800, and channel
        // 2's 500 must leave reversed as 2500. A move that follows a group run, or a pulse
        // carrying a sign, must be refused with nothing sent.
        QTest::newRow("gamepad, move") << "ps2"
                                       << "#1P2500#2P500T500"
                                       << "#1K#1P1800#2P2500T500#2K";
        QTest::newRow("gamepad, group run") << "ps2"
                                            << "#3GC1"
                                            << "#1K#3GC1#2K";
        QTest::newRow("gamepad, move after a run") << "ps2"
                                                   << "#0GC1#1P2500T500"
                                                   << "";
        QTest::newRow("gamepad, signed move") << "ps2"
                                              << "#1P+2500T500"
                                              << "";
        QTest::newRow("remote, move") << "nrf"
                                      << "#1P2500T100"
                                      << "#1K#1P1800T100#2K";
        QTest::newRow("remote, move after a run") << "nrf"
                                                  << "#0GC1#1P2500T500"
                                                  << "";
        QTest::newRow("fall command, move") << "tilt"
                                            << "#2P500T300"
                                            << ".#2P2500T300\r\n";
        QTest::newRow("fall command, move after a run") << "tilt"
                                                        << "#0GC1#2P500T300"
                                                        << "";
    }
    void storedMovesBounded() {
        QFETCH(QString, panel);
        QFETCH(QString, entry);
        QFETCH(QString, sentPart);
        // Channel 1 gets only a maximum of 1800 and channel 2 only the reverse flag; every other
        // field keeps its default.
        ServoModel servos;
        RobotProfile profile;
        RobotProfile::Channel c;
        c.maximum = 1800;
        profile.setChannel(1, c);
        c = RobotProfile::Channel();
        c.reverse = true;
        profile.setChannel(2, c);
        servos.setProfile(profile);
        // The panels send through this sink, so every line passes the servo profile before it
        // reaches m_link.
        ProfiledSink sink(servos, &m_link);
        FloatingPanel *shown = nullptr;
        if (panel == "ps2") {
            auto *p = new Ps2Panel(m_window.get(), *m_config, sink);
            // Only the first gamepad key carries the entry; the other eleven keep the plain
            // "#0GC1" run.
            QStringList keys(12, "#0GC1");
            keys[0] = entry;
            p->setKeyTexts(keys);
            shown = p;
        } else if (panel == "nrf") {
            auto *p = new Nrf24Panel(m_window.get(), *m_config, sink);
            p->key(0)->setText(entry);
            shown = p;
        } else {
            // Built without a settings panel, since this test only needs the tilt panel's fall
            // command.
            auto *p = new TiltPanel(m_window.get(), *m_config, sink, nullptr);
            p->Edit1ag->setText(entry);
            shown = p;
        }
        // Attached before the OK handler runs, so that a refusal emitted during the click is
        // recorded.
        QSignalSpy refused(shown, &FloatingPanel::refused);
        // Each panel has its own OK handler; qobject_cast finds which kind was built above and
        // calls that handler.
        if (auto *p = qobject_cast<Ps2Panel *>(shown))
            p->ps2btnokClick();
        else if (auto *n = qobject_cast<Nrf24Panel *>(shown))
            n->Button8Click();
        else
            qobject_cast<TiltPanel *>(shown)->Button7Click();
        if (sentPart.isEmpty()) {
            QVERIFY(m_sent.isEmpty());
            QCOMPARE(refused.count(), 1);
            // A refusal carries "KeyMoveUnbounded" as its first argument and, as its second, a
            // non-empty text that names the key.
            QCOMPARE(refused.at(0).at(0).toString(), QString("KeyMoveUnbounded"));
            QVERIFY(!refused.at(0).at(1).toString().isEmpty());
        } else {
            // On success exactly one line goes out, and it must contain the bounded form from the
            // data row.
            QCOMPARE(m_sent.size(), 1);
            QVERIFY2(m_sent.at(0).contains(sentPart), qPrintable(m_sent.at(0)));
            QVERIFY(refused.isEmpty());
        }
    }

    void remoteMap() {
        auto *panel = new Nrf24Panel(m_window.get(), *m_config, sender());
        panel->key(0)->setText("#1GC1");
        panel->key(11)->setText("#12GC2");
        panel->Button8Click();
        // Key 2 was never set and is sent as "#0GC1". Each key goes out as "#nK" followed by its
        // text, and is stored as Nrf24L01 up to Nrf24L12.
        QVERIFY(m_sent.value(0).startsWith("#Nrf#1K#1GC1#2K#0GC1"));
        QVERIFY(m_sent.value(0).endsWith("#12K#12GC2\r\n"));
        QCOMPARE(cfg("Nrf24L01"), QString("#1GC1"));
        QCOMPARE(cfg("Nrf24L12"), QString("#12GC2"));
    }

    void tiltSet_data() {
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("roll");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("command");
        // Pitch and roll are written with a sign and three digits, the error with two: -3, 12 and
        // 5 become "-003", "+012" and "05".
        QTest::newRow("negative pitch") << -3.0 << 12.0 << 5 << "#Mpu.1.-003.+012.05.#0GC1";
        QTest::newRow("three digits") << 17.0 << 123.0 << 0 << "#Mpu.1.+017.+123.00.#0GC1";
        QTest::newRow("negative roll") << 5.0 << -12.0 << 50 << "#Mpu.1.+005.-012.50.#0GC1";
    }
    void tiltSet() {
        QFETCH(double, pitch);
        QFETCH(double, roll);
        QFETCH(int, error);
        QFETCH(QString, command);
        auto *setting = new SettingPanel(m_window.get(), *m_config, sender());
        setting->show();
        // The tilt panel is handed the shown settings panel; a successful set must hide that panel
        // while the tilt panel stays open.
        auto *tilt = new TiltPanel(m_window.get(), *m_config, sender(), setting);
        tilt->Menumpu6050Click();
        tilt->setAttitude(QString::number(pitch), QString::number(roll), "7");
        tilt->Labelwu->setValue(error);
        // Button7 sends the command and stores pitch and error under the 3DOF_ keys, while the
        // labels show the attitude that was set.
        QTest::mouseClick(tilt->Button7, Qt::LeftButton);
        QCOMPARE(m_sent, QStringList{command + "\r\n"});
        QCOMPARE(tilt->Labelp->text(), QString::number(pitch));
        QCOMPARE(tilt->Labelr->text(), QString::number(roll));
        QCOMPARE(cfg("3DOF_Pitch"), QString::number(pitch));
        QCOMPARE(cfg("3DOF_wu"), QString::number(error));
        QVERIFY(!setting->isVisible());
        QVERIFY(tilt->isVisible());
    }

    // A click on a panel, on its frame or on one of its controls, brings that panel in front of the others.
    void clickBringsPanelToFront_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("control"); // empty: the panel's own frame
        QTest::newRow("tilt frame") << "qingjiaosetting"
                                    << "";
        QTest::newRow("tilt control") << "qingjiaosetting"
                                      << "Edit1ag";
        QTest::newRow("remote control") << "Rectanglenrf24"
                                        << "nrfkey5";
        QTest::newRow("gamepad control") << "ps2_set"
                                         << "PS2_R_1";
        QTest::newRow("settings frame") << "setting"
                                        << "";
    }
    void clickBringsPanelToFront() {
        QFETCH(QString, panel);
        QFETCH(QString, control);
        auto *setting = new SettingPanel(m_window.get(), *m_config, sender());
        auto *ps2 = new Ps2Panel(m_window.get(), *m_config, sender());
        auto *nrf = new Nrf24Panel(m_window.get(), *m_config, sender());
        auto *tilt = new TiltPanel(m_window.get(), *m_config, sender(), setting);
        // bringToFront is called on all four panels, so each one is a shown sibling inside the
        // window.
        for (FloatingPanel *p : std::initializer_list<FloatingPanel *>{setting, ps2, nrf, tilt})
            p->bringToFront();
        auto *clicked = m_window->findChild<FloatingPanel *>(panel);
        // Put a different panel on top first.
        (clicked == setting ? static_cast<QWidget *>(tilt) : setting)->raise();
        // raise() moves a widget to the end of its parent's list of children, so children().last()
        // is the panel on top; this confirms the clicked panel is not already there.
        QVERIFY(m_window->children().last() != clicked);
        QWidget *target = control.isEmpty() ? clicked : clicked->findChild<QWidget *>(control);
        QVERIFY(target);
        // A frame is clicked near its corner at (3, 3) and a control at (2, 2) inside it. Either
        // click must move the owning panel to the end of the children list.
        QTest::mouseClick(target, Qt::LeftButton, {}, control.isEmpty() ? QPoint(3, 3) : QPoint(2, 2));
        QCOMPARE(m_window->children().last(), static_cast<QObject *>(clicked));
    }

    // Panels without a place of their own first open inside the work area, below the menu and tool bars.
    void firstOpenInsideWorkArea() {
        // The child named Rectangleall covers the window from y 60 down to the bottom edge, 1000
        // by 620.
        auto *work = new QWidget(m_window.get());
        work->setObjectName("Rectangleall");
        work->setGeometry(0, 60, 1000, 620);
        auto *setting = new SettingPanel(m_window.get(), *m_config, sender());
        auto *nrf = new Nrf24Panel(m_window.get(), *m_config, sender());
        auto *tilt = new TiltPanel(m_window.get(), *m_config, sender(), setting);
        nrf->Menunrf24l01Click();
        tilt->Menumpu6050Click();
        // Both first opens must lie wholly inside that area; on failure the message gives the
        // remote panel's place.
        QVERIFY2(work->geometry().contains(nrf->geometry()), qPrintable(QString("%1,%2").arg(nrf->x()).arg(nrf->y())));
        QVERIFY(work->geometry().contains(tilt->geometry()));
        nrf->move(nrf->pos() + QPoint(10, 10));
        const QPoint moved = nrf->pos();
        // After Button9Click and a second open, the place that was moved by hand must still be
        // used.
        nrf->Button9Click();
        nrf->Menunrf24l01Click();
        QCOMPARE(nrf->pos(), moved); // later opens keep the place
    }

    // A settings write that fails: the panel reports it, stays open and sends nothing.
    void failedWriteStopsHandler_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("settings OK") << "setting";
        QTest::newRow("gamepad OK") << "ps2_set";
        QTest::newRow("remote OK") << "Rectanglenrf24";
        QTest::newRow("tilt set") << "qingjiaosetting";
    }
    void failedWriteStopsHandler() {
        QFETCH(QString, panel);
        // A folder made under the name blocked.ini means the settings file cannot be written.
        QVERIFY(QDir().mkpath(m_dir.filePath("blocked.ini")));
        AppSettings blocked(m_dir.filePath("blocked.ini"));
        auto *setting = new SettingPanel(m_window.get(), blocked, sender());
        auto *ps2 = new Ps2Panel(m_window.get(), blocked, sender());
        auto *nrf = new Nrf24Panel(m_window.get(), blocked, sender());
        auto *tilt = new TiltPanel(m_window.get(), blocked, sender(), setting);
        auto *p = m_window->findChild<FloatingPanel *>(panel);
        // The settings panel is shown first, so the last check can tell that a failed tilt set
        // does not close it.
        setting->bringToFront();
        p->bringToFront();
        QSignalSpy failed(p, &FloatingPanel::writeFailed);
        if (p == setting)
            setting->setbtnokClick();
        else if (p == ps2)
            ps2->ps2btnokClick();
        else if (p == nrf)
            nrf->Button8Click();
        else
            tilt->Button7Click();
        QCOMPARE(failed.count(), 1);
        // The failure text starts with the settings file's path followed by ": ".
        QVERIFY(failed.at(0).at(0).toString().startsWith(blocked.path() + ": "));
        QVERIFY(m_sent.isEmpty());
        QVERIFY(p->isVisible());
        QVERIFY(setting->isVisible()); // the tilt panel's set does not go on to close the settings panel
    }

    void closingTiltWithStreamOnStopsTwice() {
        auto *tilt = new TiltPanel(m_window.get(), *m_config, sender(), nullptr);
        tilt->Menumpu6050Click();
        // Checking the box starts the attitude stream with a single #SMPU6050 line.
        QTest::mouseClick(tilt->CheckBoxshowmpu, Qt::LeftButton);
        QCOMPARE(m_sent, QStringList{"#SMPU6050\r\n"});
        m_sent.clear();
        // Closing with Button6 while the stream is on is expected to send #NMPU6050 twice, hide
        // the panel and clear the check box.
        QTest::mouseClick(tilt->Button6, Qt::LeftButton);
        QCOMPARE(m_sent, QStringList({"#NMPU6050\r\n", "#NMPU6050\r\n"}));
        QVERIFY(!tilt->isVisible());
        QVERIFY(!tilt->CheckBoxshowmpu->isChecked());
    }
};

QTEST_MAIN(TestSettingsPanels)
#include "tst_settingspanels.moc"
