// STOP in the real window: enabled, in front and clickable whatever freezes or covers the work area (a prompt
// while Cycle Play runs, the Save changes question, the debug memos, a floating panel, the text editor, a
// download, the question before a too-fast list plays), and Esc anywhere in the window clicks it.

#include "link/ui/settingspanels.h"
#include "posing/playback.h"
#include "posing/ui/posingwindow.h"
#include "posing/ui/speedquestion.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

class TestStopButton : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PosingWindow> w;

    QPushButton *stop() const { return w->panel->stopButton(); }
    // count matches whole entries, so only a sent item exactly equal to the STOP frame with its CR
    // LF is counted.
    int stopsSent() const { return int(w->sink.sent.count("#STOP\r\n")); }
    // The widget a click at each corner and at the centre of STOP reaches is STOP.
    bool uncovered() const {
        // The rectangle is shrunk by one pixel on each side so the four corners lie inside STOP.
        // For example, 80x30 at (900, 10) is tested at (901, 11) through (978, 38). The geometry
        // is in the window's coordinates because STOP's parent is the window.
        const QRect r = stop()->geometry().adjusted(1, 1, -1, -1);
        for (const QPoint &p : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            // childAt gives the topmost visible child at the point, so any widget stacked over
            // STOP is reported instead of it.
            QWidget *hit = w->window->childAt(p);
            if (hit != stop()) {
                qWarning() << "at" << p << "STOP is under" << (hit ? hit->objectName() : QStringLiteral("nothing"));
                return false;
            }
        }
        return true;
    }
    // Clicks tab 0's centre. Eight clicks in a row bring up the debug memos.
    void clickTabBar(int times) {
        QTabBar *bar = w->window->TabControl1()->tabBar();
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        w = std::make_unique<PosingWindow>(m_dir->filePath("config.ini"));
        w->window->resize(1000, 680);
        // Two rows give Play and Cycle Play something to send.
        w->fillRows({"#1P1500T100", "#1P1600T100"});
    }
    void cleanup() {
        // The window goes before its temporary directory, so its config.ini is never left without
        // its folder while the window still exists.
        w.reset();
        m_dir.reset();
    }

    void reachableInEveryState_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("prompt during Cycle Play") << "prompt";
        QTest::newRow("Save changes question") << "question";
        QTest::newRow("eight clicks on the tab bar") << "memos";
        QTest::newRow("floating panel over STOP") << "panel";
        QTest::newRow("row text editor") << "editor";
        QTest::newRow("download freezing the work area") << "download";
        QTest::newRow("too-fast rows question before Play") << "speed";
    }
    void reachableInEveryState() {
        QFETCH(QString, state);
        // Download and the speed question begin from idle. Every other state first starts Cycle
        // Play, so STOP is tested while playback runs.
        if (state != "download" && state != "speed") {
            w->tab->btncplay->click();
            QVERIFY(w->posing->playback().isRunning());
        }
        if (state == "prompt") {
            w->window->showMessage("AGF");
            QVERIFY(!w->window->Rectangleall()->isEnabled());
        } else if (state == "question") {
            w->window->menu()->Menuclose->trigger();
            QCOMPARE(w->window->prompt()->kind(), PromptKind::SaveChanges);
        } else if (state == "memos") {
            clickTabBar(8);
            QVERIFY(w->window->mlog()->isVisible() && w->window->mrx()->isVisible());
            // The memos lie below STOP, not under it.
            const QRect stopRect = stop()->geometry();
            for (QPlainTextEdit *memo : {w->window->mlog(), w->window->mrx()}) {
                const QRect r(memo->mapTo(w->window.get(), QPoint(0, 0)), memo->size());
                QVERIFY2(!r.intersects(stopRect), qPrintable(memo->objectName()));
            }
        } else if (state == "panel") {
            w->window->menu()->Menunrf24l01->trigger();
            QWidget *panel = w->window->nrf24Panel();
            // Puts the panel's top middle 10 px above STOP's centre, so the panel overlaps STOP.
            panel->move(stop()->geometry().center() - QPoint(panel->width() / 2, 10));
            // A click raises the panel. uncovered below then requires that STOP is still the
            // topmost widget at its own corners.
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5)); // brings it to the front
            QVERIFY(panel->geometry().intersects(stop()->geometry()));
        } else if (state == "editor") {
            w->doubleClickRow(0);
            QWidget *editor = w->window->findChild<QWidget *>("Rectanglecmd");
            QTRY_VERIFY(editor->isVisible());
        } else if (state == "download") {
            w->tab->btndown->click();
            QVERIFY(!w->window->Rectangleall()->isEnabled());
        } else if (state == "speed") {
            RobotProfile profile;
            RobotProfile::Channel s1;
            // Rows 1500 then 1600 in 100 ms ask (1600 - 1500) / 0.1 s = 1000 µs/s, twice this
            // limit, so Play must ask first.
            s1.maxSpeed = 500; // row 2 asks 1000 µs/s
            profile.setChannel(1, s1);
            w->servos->setProfile(profile);
            w->tab->btnplay->click();
            QCOMPARE(w->window->prompt()->kind(), PromptKind::Confirm);
            QVERIFY(w->window->speedQuestion()->isAsking());
            QVERIFY(!w->posing->playback().isRunning());
        }
        QVERIFY(stop()->isVisible());
        QVERIFY(stop()->isEnabled());
        QVERIFY(uncovered());
        const int before = stopsSent();
        // The test clicks whatever widget childAt finds at STOP's centre, not STOP itself. A
        // covering widget would take the click and no STOP frame would be sent.
        QTest::mouseClick(w->window->childAt(stop()->geometry().center()), Qt::LeftButton);
        QCOMPARE(stopsSent(), before + 1);
        if (state == "speed") {
            // STOP drops the waiting question: the list never goes.
            QVERIFY(!w->window->speedQuestion()->isAsking());
            QVERIFY(!w->window->prompt()->isVisible());
            QVERIFY(!w->posing->playback().isRunning());
            // filter finds no item containing "#1P", so no row of the list was ever sent.
            QCOMPARE(w->sink.sent.filter("#1P").size(), 0);
        }
    }

    void staysEnabledAndPlaced() {
        // STOP turns itself back on at once when disabled.
        stop()->setEnabled(false);
        QVERIFY(stop()->isEnabled());
        // At the servo area's top right, wherever the window's size puts it.
        for (const QSize &size : {QSize(1000, 680), QSize(800, 500), QSize(1200, 700)}) {
            w->window->resize(size);
            // A resize can take effect only after events are processed, so the size is polled.
            QTRY_COMPARE(w->window->size(), size);
            QCOMPARE(stop()->parentWidget(), w->window.get());
            const QRect area(w->panel->mapTo(w->window.get(), QPoint(0, 0)), w->panel->size());
            QVERIFY2(area.contains(stop()->geometry()),
                     qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
            // STOP has to sit within 60 px of the area's right edge and within 30 px of its top.
            QVERIFY(stop()->geometry().right() > area.right() - 60);
            QVERIFY(stop()->geometry().top() < area.top() + 30);
            QVERIFY(uncovered());
        }
    }

    void escapeClicksStop_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("command grid") << "GridCmd";
        QTest::newRow("time box") << "Edittime";
        QTest::newRow("while a prompt is up") << "prompt";
        QTest::newRow("floating panel edit box") << "nrfkey1";
    }
    void escapeClicksStop() {
        QFETCH(QString, focus);
        w->window->activateWindow();
        QWidget *target = nullptr;
        if (focus == "prompt") {
            w->window->showMessage("AGF");
            target = w->window->prompt()->findChild<QPushButton *>("btnCancel");
        } else if (focus == "nrfkey1") {
            w->window->menu()->Menunrf24l01->trigger();
            // key(0) is the floating nRF24 panel's first edit box.
            target = w->window->nrf24Panel()->key(0);
        } else {
            target = w->window->findChild<QWidget *>(focus);
        }
        QVERIFY(target);
        target->setFocus();
        QSignalSpy clicked(stop(), &QPushButton::clicked);
        // Escape goes to a widget other than STOP. It must still give exactly one clicked signal
        // and one STOP frame.
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(stopsSent(), 1);
    }
};

QTEST_MAIN(TestStopButton)
#include "tst_stopbutton.moc"
