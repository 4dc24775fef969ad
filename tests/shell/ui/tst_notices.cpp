// The messages that say something finished (Play, a download, a board run), in the real window: they close with
// Enter or Esc (Esc still stops the robot), and under quiet notices they go to the status bar only, without
// freezing the work area.
#include "link/receivedispatcher.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "posing/ui/posingwindow.h"
#include "session/appsettings.h"
#include "shell/profilefile.h"

#include <QCheckBox>
#include <QLabel>

class TestNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PosingWindow> w;

    PromptPanel *prompt() const { return w->window->prompt(); }
    QString statusText() const { return w->window->statusBar()->labLink->text(); }
    int stopsSent() const { return int(w->sink.sent.count("#STOP\r\n")); }
    // One finished message of each kind.
    void finish(const QString &what) {
        if (what == "play")
            w->window->showMessage(QStringLiteral("PlayFinish"));
        else
            w->window->session()->dispatcher().processChunk(QStringLiteral("AGF\r\n"));
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        w = std::make_unique<PosingWindow>(m_dir->filePath("config.ini"));
        w->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
    }
    void cleanup() {
        w.reset();
        m_dir.reset();
    }

    void closesWithEnterOrEsc_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stops");
        QTest::newRow("play, Enter") << "play" << int(Qt::Key_Return) << 0;
        QTest::newRow("play, keypad Enter") << "play" << int(Qt::Key_Enter) << 0;
        QTest::newRow("board run, Esc (STOP too)") << "run" << int(Qt::Key_Escape) << 1;
    }
    void closesWithEnterOrEsc() {
        QFETCH(QString, what);
        QFETCH(int, key);
        finish(what);
        QVERIFY(prompt()->isVisible());
        QVERIFY(!w->window->Rectangleall()->isEnabled());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w->window.get(), Qt::Key(key));
        QVERIFY(!prompt()->isVisible());
        QVERIFY(w->window->Rectangleall()->isEnabled());
        QTEST(stopsSent(), "stops");
    }

    // A question is not closed by Enter: the user answers it with its buttons.
    void questionStaysOnEnter() {
        prompt()->showtip(PromptKind::Confirm, QStringLiteral("Delete?"));
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QVERIFY(prompt()->isVisible());
    }

    // Quiet notices: switched on in the settings panel (kept in config.ini), the finished messages go to the
    // status bar, the work area stays usable; other messages still show.
    void quietNoticesGoToTheStatusBar_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("play") << "play";
        QTest::newRow("board run") << "run";
    }
    void quietNoticesGoToTheStatusBar() {
        QFETCH(QString, what);
        w->window->settingPanel()->CheckQuietNotices->setChecked(true);
        QCOMPARE(ProfileFile(m_dir->filePath("config.ini")).readString("Config", "QuietNotices"), QString("1"));
        finish(what);
        QVERIFY(!prompt()->isVisible());
        QVERIFY(w->window->Rectangleall()->isEnabled());
        const QString expected = what == "play" ? w->messages->GetText("PlayFinish") : w->messages->GetText("AGF");
        QTRY_VERIFY2(statusText().contains(expected.trimmed()), qPrintable(statusText()));
        w->window->showMessage(QStringLiteral("Listisempty"));
        QVERIFY(prompt()->isVisible());
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
