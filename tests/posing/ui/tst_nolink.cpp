// Without a link the buttons and sliders that talk to the board say so instead of doing nothing silently:
// Play, Cycle Play and Download show Notonline in the prompt, a moved slider in the status bar.

#include "link/ui/porttoolbar.h"
#include "link/ui/statusbar.h"
#include "posing/playback.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"

#include <QLabel>
#include <QSlider>

class TestNoLink : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PosingWindow> w;

    QString notOnline() const { return w->messages->GetText("Notonline"); }
    QString statusText() const { return w->window->statusBar()->labLink->text(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        w = std::make_unique<PosingWindow>(m_dir->filePath("config.ini"));
        w->sink.open = false;
        w->fillRows({"#1P1500T100"});
    }
    void cleanup() {
        w.reset();
        m_dir.reset();
    }

    void buttonsSayNotonline_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Play") << "btnplay";
        QTest::newRow("Cycle Play") << "btncplay";
        QTest::newRow("Download") << "btndown";
    }
    void buttonsSayNotonline() {
        QFETCH(QString, button);
        QTest::mouseClick(w->tab->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(w->promptText(), notOnline());
        QVERIFY(!w->posing->playback().isRunning());
        QVERIFY(w->sink.sent.isEmpty());
        // With a link the same press starts instead.
        w->closePrompt();
        w->sink.open = true;
        QTest::mouseClick(w->tab->findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(w->promptText() != notOnline());
        QTRY_VERIFY(!w->sink.sent.isEmpty());
    }

    void slidersSayNotonline_data() {
        QTest::addColumn<QString>("slider");
        QTest::newRow("servo widget") << "Servo1";
        QTest::newRow("master slider") << "TrackBar1";
    }
    void slidersSayNotonline() {
        QFETCH(QString, slider);
        QVERIFY(!statusText().contains(notOnline()));
        if (slider == "TrackBar1") {
            auto *bar = w->window->toolBar()->TrackBar1;
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_PageUp);
        } else {
            w->panel->servo(1)->setServoDQ(1700); // as a drag does: the widget's own change
        }
        QTRY_VERIFY2(statusText().contains(notOnline()), qPrintable(statusText()));
        QVERIFY(!w->window->prompt()->isVisible()); // no prompt in the middle of a drag
        QVERIFY(w->sink.sent.isEmpty());
    }
};

QTEST_MAIN(TestNoLink)
#include "tst_nolink.moc"
