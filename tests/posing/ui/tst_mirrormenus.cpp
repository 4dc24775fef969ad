// Mirroring in the real window: the servo panel's entries move the pose and send it as one line, the command
// grid's entries rewrite the selected row as one undo step; both offered only with a profile that has pairs.

#include "link/delayedsenders.h"
#include "posing/commandlisthistory.h"
#include "posing/robotprofile.h"
#include "posing/ui/edithistorycontroller.h"
#include "posing/ui/servopanelmenu.h"
#include "posingwindow.h"
#include "session/boardsession.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Channel 1 is the left shoulder, 2 the right; a relative value crosses negated.
RobotProfile shoulders() {
    // Both channels get a name and each names the other as its mirror; no other channel is set, so
    // channel 3 and beyond stay unpaired.
    RobotProfile p;
    RobotProfile::Channel left;
    left.name = QStringLiteral("Lshoulder");
    left.mirror = 2;
    RobotProfile::Channel right;
    right.name = QStringLiteral("Rshoulder");
    right.mirror = 1;
    p.setChannel(1, left);
    p.setChannel(2, right);
    return p;
}

} // namespace

class TestMirrorMenus : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;

    // Looks an entry up by object name among the servo panel menu's children; a missing name gives
    // null, which the tests' QVERIFY(action && ...) catches.
    QAction *panelEntry(const char *name) const { return w->panel->menu()->findChild<QAction *>(name); }
    // Same lookup in the command grid's MenuCMD menu.
    QAction *gridEntry(const char *name) const { return w->tab->MenuCMD->findChild<QAction *>(name); }
    // Runs the pending events once, so a step queued by one action is taken before the next.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The settings file is removed before the window is built, so no test reads what an earlier
    // one saved.
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        w->showFirstChannels(4);
        // Set before every test; offeredOnlyWithPairs swaps it out and back itself.
        w->servos->setProfile(shoulders());
    }
    void cleanup() { w.reset(); }

    void panelSendsOneLine_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("line");
        // Before: 1 at 1600 (+100), 2 at 1200 (-300), references 1500; the time box says 700.
        QTest::newRow("left to right") << "MenuMirrorLR"
                                       << "#1P1600#2P1400T700";
        QTest::newRow("right to left") << "MenuMirrorRL"
                                       << "#1P1800#2P1200T700";
        QTest::newRow("swap") << "MenuMirrorSwap"
                              << "#1P1800#2P1400T700";
    }
    void panelSendsOneLine() {
        QFETCH(QString, entry);
        QFETCH(QString, line);
        // ServoModel::File is passed for each pulse here so that no setPulse call sends anything
        // itself, and sink.sent holds only the mirror's line.
        w->servos->setPulse(1, 1600, ServoModel::File);
        w->servos->setPulse(2, 1200, ServoModel::File);
        w->servos->setPulse(3, 1700, ServoModel::File); // not paired: neither moved nor sent
        w->tab->Edittime->setText("700");
        QAction *action = panelEntry(qPrintable(entry));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(w->sink.sent, QStringList{line + "\r\n"});
        // Rebuilds the pose from the model and compares it with the sent line up to its T, so the
        // model holds exactly what was sent.
        QCOMPARE(QStringLiteral("#1P%1#2P%2").arg(w->servos->pulse(1)).arg(w->servos->pulse(2)),
                 line.section('T', 0, 0));
        QCOMPARE(w->servos->pulse(3), 1700);
        // Nothing waits to send a single channel after it.
        QVERIFY(!w->window->session()->senders().timer("delaysend")->isActive());
        QVERIFY(!w->window->session()->senders().timer("TimerMessage")->isActive());
    }

    void gridRowIsOneUndoStep_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("mirrored");
        // The row names channel 1 only: left to right adds channel 2 at 1500 - 100 = 1400; right
        // to left finds no channel 2 and leaves the row alone; swap moves the +100 across as
        // #2P1400 and drops channel 1.
        QTest::newRow("left to right") << "ItemMirrorLR"
                                       << "#1P1600#2P1400T500";
        QTest::newRow("right to left") << "ItemMirrorRL"
                                       << "#1P1600T500";
        QTest::newRow("swap") << "ItemMirrorSwap"
                              << "#2P1400T500";
    }
    void gridRowIsOneUndoStep() {
        QFETCH(QString, entry);
        QFETCH(QString, mirrored);
        const QStringList before{"#MP3=0001", "#1P1600T500"};
        w->fillRows(before);
        settle();
        // Row 1 sits below an mp3 row, so the entry must act on the selected row rather than the
        // first.
        w->model().setSelectedRow(1);
        QAction *action = gridEntry(qPrintable(entry));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        settle();
        QCOMPARE(w->rows(), (QStringList{"#MP3=0001", mirrored}));
        // Rewriting a grid row sends nothing to the board, unlike the panel entries.
        QVERIFY(w->sink.sent.isEmpty());
        // Only the right to left case leaves the row unchanged; it makes no history step, so undo
        // is not checked there.
        if (mirrored == before.at(1))
            return; // nothing to mirror, nothing to undo
        // One undo must restore the row whole, and redo must put back the same mirrored text.
        w->posing->editController()->ItemUndo->trigger();
        QCOMPARE(w->rows(), before);
        w->posing->editController()->ItemRedo->trigger();
        QCOMPARE(w->rows(), (QStringList{"#MP3=0001", mirrored}));
    }

    // Without pairs, or without a selected row for the grid, the entries are not offered.
    void offeredOnlyWithPairs() {
        w->fillRows({"#1P1600T500"});
        w->model().setSelectedRow(0);
        const QList<QAction *> entries{panelEntry("MenuMirrorLR"),   panelEntry("MenuMirrorRL"),
                                       panelEntry("MenuMirrorSwap"), gridEntry("ItemMirrorLR"),
                                       gridEntry("ItemMirrorRL"),    gridEntry("ItemMirrorSwap")};
        for (QAction *a : entries)
            QVERIFY(a && a->isEnabled());
        // An empty profile has no pairs, so all six entries must turn off.
        w->servos->setProfile(RobotProfile());
        for (QAction *a : entries)
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        w->servos->setProfile(shoulders());
        // With no selected row only the grid entries turn off; the panel entries work on the pose,
        // which still exists.
        w->model().setSelectedRow(-1);
        QVERIFY(!gridEntry("ItemMirrorLR")->isEnabled());
        QVERIFY(panelEntry("MenuMirrorLR")->isEnabled());
    }

    void captions_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << int(Messages::English)
                                 << QStringList{"Mirror left → right", "Mirror right → left", "Swap sides"};
        QTest::newRow("Chinese") << int(Messages::Chinese) << QStringList{"镜像：左 → 右", "镜像：右 → 左", "左右互换"};
    }
    void captions() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        w->window->SetLanguage(Messages::Language(language));
        const char *const panel[] = {"MenuMirrorLR", "MenuMirrorRL", "MenuMirrorSwap"};
        const char *const grid[] = {"ItemMirrorLR", "ItemMirrorRL", "ItemMirrorSwap"};
        for (int i = 0; i < 3; ++i) {
            // Polled, so a caption refreshed on a later event after SetLanguage still passes.
            QTRY_COMPARE(panelEntry(panel[i])->text(), texts.at(i));
            QTRY_COMPARE(gridEntry(grid[i])->text(), texts.at(i));
        }
    }
};

QTEST_MAIN(TestMirrorMenus)
#include "tst_mirrormenus.moc"
