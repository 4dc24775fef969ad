// A live take through the real window offscreen against the virtual board over TCP: the sliders moved by a
// script, the robot following live, the keep question, and what Keep, Discard and Undo leave in the list.
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/downloadrows.h"
#include "posing/motioncurve.h"
#include "posing/playback.h"
#include "posing/takerecorder.h"
#include "posing/takereduction.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/servopanelmenu.h"
#include "posing/ui/takecontroller.h"
#include "posing/ui/tservo.h"
#include "session/appsettings.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
// Channels 1 and 3 with channel 2 in between, linear rows: a take of channel 2 is laid in within tolerance.
const QStringList threeRows{"#1P1000#2P1200#3P1500T300", "#1P1400#2P1800T400", "#3P900T300"};
} // namespace

class TestTakeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;
    qint64 m_now = 0; // the script's clock, when the recorder reads it

    TakeController *take() const { return m_window->take(); }
    TakeRecorder &recorder() const { return take()->recorder(); }
    BoardSession &session() const { return *m_window->session(); }
    CommandListModel &list() const { return session().model(); }
    CommandListHistory &history() const { return m_window->posing()->history(); }
    TServo *servo(int n) const { return m_window->ServopanelX()->servo(n); }
    QSlider *slider(int n) const { return servo(n)->findChild<QSlider *>(QStringLiteral("FTrackBar")); }
    QPushButton *stopButton() const { return m_window->ServopanelX()->stopButton(); }
    QString text(const char *key) const { return m_messages->windowText(QLatin1String(key)); }

    QStringList boardReceived() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }
    int boardPulse(int channel) {
        const QString answer = m_board->command(QStringLiteral("pulse %1").arg(channel), QStringLiteral("pulse"));
        return answer.section(QLatin1Char(' '), 2, 2).toInt();
    }
    void arm(int channel) {
        QTest::mouseClick(servo(channel)->armButton(), Qt::LeftButton);
        QVERIFY(recorder().isArmed(channel));
        QVERIFY(servo(channel)->armed());
    }
    void useScriptClock() {
        m_now = 0;
        recorder().setClock([this] { return m_now; });
    }
    void stopWith(const QString &how) {
        if (how == QLatin1String("button")) {
            take()->button()->click();
        } else if (how == QLatin1String("STOP")) {
            QVERIFY(stopButton()->isEnabled());
            stopButton()->click();
        } else {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get())); // window shortcuts need the active window
            QTest::keyClick(m_window.get(), Qt::Key_R, Qt::ControlModifier);
        }
        QVERIFY(!recorder().isRecording());
    }
    void answer(const char *button) {
        QTRY_VERIFY(m_window->prompt()->isVisible());
        QCOMPARE(m_window->prompt()->text(), take()->question());
        auto *b = m_window->prompt()->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY(b && b->isVisible());
        b->click();
        QTRY_VERIFY(!m_window->prompt()->isVisible());
    }
    void setList(const QStringList &rows) {
        list().setRows(rows, QVector<Easing>(rows.size(), Easing::Linear));
        history().commitPending();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        m_messages = std::make_unique<Messages>();
        QVERIFY(m_board->start());
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        QVERIFY(connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp")));
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    // Record Take with the sliders of channels 1 and 2 moved by a script, over an empty list or over a list
    // that plays the other channels meanwhile; ended by the button, STOP or Ctrl+R; then kept, discarded, or
    // kept and undone.
    void takeFromTheSliders_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("armed");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("decision");
        QTest::newRow("empty list, kept") << QStringList{} << QList<int>{1, 2} << "button"
                                          << "keep";
        QTest::newRow("empty list, discarded") << QStringList{} << QList<int>{1, 2} << "Ctrl+R"
                                               << "discard";
        QTest::newRow("empty list, kept and undone") << QStringList{} << QList<int>{1, 2} << "STOP"
                                                     << "undo";
        QTest::newRow("over a list, kept") << threeRows << QList<int>{2} << "button"
                                           << "keep";
        QTest::newRow("over a list, discarded") << threeRows << QList<int>{2} << "STOP"
                                                << "discard";
        QTest::newRow("over a list, kept and undone") << threeRows << QList<int>{2} << "Ctrl+R"
                                                      << "undo";
    }
    void takeFromTheSliders() {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, armed);
        QFETCH(QString, stop);
        QFETCH(QString, decision);
        const bool layered = !rows.isEmpty();
        setList(rows);
        const QStringList before = list().texts();
        const int steps = history().count();
        for (int ch : armed)
            arm(ch);
        // Over a list the take shares the list's real clock; alone it runs on the script's.
        if (!layered)
            useScriptClock();
        QSignalSpy played(&session().playback(), &Playback::positionChanged);

        take()->button()->click();
        QVERIFY(recorder().isRecording());
        QCOMPARE(take()->button()->text(), text("TakeStop"));
        QCOMPARE(session().playback().isRunning(), layered);
        for (int ch = 1; ch <= 3; ++ch) // a running take's channels stay as they are
            QVERIFY(!servo(ch)->armButton()->isEnabled());
        QVERIFY(stopButton()->isEnabled());

        // The script: channel 2 a sine, channel 1 a ramp, one step every 20 ms.
        QList<int> script1{slider(1)->value()}, script2{slider(2)->value()};
        const int count = layered ? 60 : 40;
        for (int i = 1; i <= count; ++i) {
            if (armed.contains(1))
                slider(1)->setValue(1500 + 10 * i);
            slider(2)->setValue(1500 + qRound(300 * std::sin(2 * M_PI * i / 30.0)));
            script1 << slider(1)->value();
            script2 << slider(2)->value();
            QTest::qWait(20); // the robot follows: the delayed sender goes out meanwhile
            if (!layered) {
                m_now += TakeRecorder::PeriodMs;
                recorder().tick(m_now);
            }
        }
        if (layered)
            QTRY_VERIFY(!session().playback().isRunning()); // the list is shorter than the take
        stopWith(stop);
        QCOMPARE(take()->button()->text(), text("TakeRecord"));

        // The take holds what the script did; alone, sample for sample.
        const QVector<TakeReduction::Channel> recorded = recorder().take();
        QCOMPARE(recorded.size(), armed.size());
        const TakeReduction::Channel &ch2 = recorded.last();
        QCOMPARE(ch2.channel, 2);
        if (!layered) {
            QCOMPARE(recorded.first().samples, QVector<int>(script1.begin(), script1.end()));
            QCOMPARE(ch2.samples, QVector<int>(script2.begin(), script2.end()));
        } else {
            QVERIFY(ch2.samples.size() >= 50);
            QVERIFY(ch2.samples.contains(script2.last()));
        }

        // The robot followed live: the script's moves reached the board as they were made, not only the last.
        QTRY_COMPARE(boardPulse(2), script2.last());
        QStringList boardLines = boardReceived();
        const QStringList liveMoves = boardLines.filter(QRegularExpression("^#2P\\d+T\\d+$"));
        QVERIFY2(liveMoves.size() >= 10, qPrintable(boardLines.join('|')));
        if (layered) {
            // The played rows went out without the armed channel, in order, and the play cursor ran.
            const QStringList playedLines = boardLines.filter(QRegularExpression("#[13]P"));
            QCOMPARE(playedLines, (QStringList{"#1P1000#3P1500T300", "#1P1400T400", "#3P900T300"}));
            QVERIFY(played.size() >= 3);
        }

        // The question, then the answer.
        const TakeMerge::Result merged = take()->merged();
        QVERIFY(take()->question().endsWith(text("TakeKeepQuestion")));
        QVERIFY(!take()->question().contains(text("TakeTooLong")));
        QVERIFY2(merged.worstUs <= 10, qPrintable(QString::number(merged.worstUs)));
        answer(decision == QLatin1String("discard") ? "btndiscard" : "btnsave");
        QVERIFY(servo(2)->armButton()->isEnabled());
        QVERIFY(recorder().isArmed(2)); // armed for the next take
        if (decision == QLatin1String("discard")) {
            QCOMPARE(list().texts(), before);
            QCOMPARE(history().count(), steps);
            return;
        }
        QCOMPARE(list().texts(), merged.rows);
        QCOMPARE(history().count(), steps + 1); // one undo step
        if (!layered)
            QCOMPARE(merged.rows, TakeReduction::rows(recorded, TakeRecorder::PeriodMs, 10));
        // The kept list plays the armed channels as recorded and every other channel as before.
        const MotionCurve was(before, QVector<Easing>(before.size(), Easing::Linear));
        const MotionCurve now(list().texts(), list().easings());
        const qint64 offset = layered ? 0 : 20; // alone, the take's rows start with a 20 ms move to its pose
        for (int i = 0; i < ch2.samples.size(); ++i) {
            const qint64 t = offset + i * TakeRecorder::PeriodMs;
            const auto v = now.valueAt(2, double(t));
            if (!v) { // a row names the channel once the take moved it: before that it holds where it began
                QVERIFY2(layered && t < now.span(0).durationMs, qPrintable(QString::number(t)));
                QVERIFY(qAbs(ch2.samples.at(i) - ch2.samples.first()) <= 10);
                continue;
            }
            QVERIFY2(qAbs(*v - ch2.samples.at(i)) <= 10, qPrintable(QString("%1 ms: %2").arg(t).arg(*v)));
        }
        if (layered)
            for (int t = 0; t <= was.totalMs(); t += 10)
                for (int ch : {1, 3})
                    if (const auto v = was.valueAt(ch, t)) // where the list's own start is known
                        QCOMPARE(now.valueAt(ch, t).value_or(-1), *v);
        if (decision == QLatin1String("undo")) {
            history().undo();
            QCOMPARE(list().texts(), before);
        }
    }

    // Before the question: a take that ran an hour stopped by itself, and a list the board would not keep
    // whole; both are said, and Keep still keeps.
    void saysSoBeforeKeeping_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an hour") << "hour";
        QTest::newRow("more rows than the board keeps") << "rows";
    }
    void saysSoBeforeKeeping() {
        QFETCH(QString, kind);
        arm(1);
        useScriptClock();
        take()->button()->click();
        QVERIFY(recorder().isRecording());
        ServoModel &servos = session().servos();
        if (kind == QLatin1String("hour")) {
            servos.setPulse(1, 1700);
            m_now = TakeRecorder::MaxMs;
            recorder().tick(m_now); // the recorder stops itself; no button is pressed
            QVERIFY(!recorder().isRecording());
            QCOMPARE(recorder().durationMs(), TakeRecorder::MaxMs);
            QVERIFY(take()->question().contains(text("TakeTooLong")));
            QVERIFY(!take()->question().contains(text("TakeRowLimit").section("%1", 0, 0)));
        } else {
            // Every sample a key: as many rows as samples.
            for (int i = 1; i <= DownloadRows::BoardMaxRows; ++i) {
                servos.setPulse(1, i % 2 ? 1000 : 2000);
                m_now += TakeRecorder::PeriodMs;
                recorder().tick(m_now);
            }
            take()->button()->click();
            const TakeMerge::Result &merged = take()->merged();
            QVERIFY(merged.rows.size() > DownloadRows::BoardMaxRows);
            qint64 bytes = 0;
            for (const QString &row : merged.rows)
                bytes += row.size();
            const QString says = text("TakeRowLimit")
                                     .arg(merged.rows.size())
                                     .arg(bytes)
                                     .arg(DownloadRows::BoardMaxRows)
                                     .arg(DownloadRows::BoardMaxBytes);
            QVERIFY2(take()->question().contains(says), qPrintable(take()->question()));
            QVERIFY(!take()->question().contains(text("TakeTooLong")));
        }
        const QStringList kept = take()->merged().rows;
        answer("btnsave");
        QCOMPARE(list().texts(), kept);
    }

    // Another prompt taking the panel while Keep / Discard is asked does not drop the take: the question comes
    // back once that prompt is closed. Cancel answers it as Discard.
    void questionOutlivesAnotherPrompt() {
        arm(1);
        useScriptClock();
        take()->button()->click();
        session().servos().setPulse(1, 1700);
        m_now += 200;
        recorder().tick(m_now);
        take()->button()->click();
        QTRY_COMPARE(m_window->prompt()->text(), take()->question());
        const QStringList kept = take()->merged().rows;
        QSignalSpy decided(take(), &TakeController::decided);
        m_window->prompt()->showtip(PromptKind::Message, QStringLiteral("a board notice"));
        QCOMPARE(m_window->prompt()->text(), QStringLiteral("a board notice"));
        QVERIFY(decided.isEmpty());
        m_window->prompt()->closeshowtip();
        QTRY_COMPARE(m_window->prompt()->text(), take()->question());
        QTRY_VERIFY(m_window->prompt()->isVisible());
        answer("btnsave");
        QCOMPARE(decided.size(), 1);
        QCOMPARE(list().texts(), kept);

        // A second take cancelled: discarded, the list as it was.
        take()->button()->click();
        session().servos().setPulse(1, 1200);
        m_now += 200;
        recorder().tick(m_now);
        take()->button()->click();
        QTRY_COMPARE(m_window->prompt()->text(), take()->question());
        answer("btnCancel");
        QCOMPARE(decided.size(), 2);
        QCOMPARE(decided.last().at(0).toBool(), false);
        QCOMPARE(list().texts(), kept);
    }

    // Arming: the widgets' toggles and the menu's "all shown" and "none"; nothing armed starts no take.
    void arming() {
        ServoModel &servos = session().servos();
        servos.setVisible(5, false);
        take()->button()->click();
        QVERIFY(!recorder().isRecording());
        QTRY_COMPARE(m_window->prompt()->text(), text("TakeNothingArmed"));
        m_window->prompt()->closeshowtip();

        ServoPanelMenu *menu = m_window->ServopanelX()->menu();
        menu->MenuArmAllVisible->trigger();
        QList<int> visible;
        for (int ch = 1; ch <= ServoModel::Count; ++ch)
            if (servos.isVisible(ch))
                visible << ch;
        QCOMPARE(recorder().armed(), visible);
        QVERIFY(!recorder().isArmed(5));
        QVERIFY(servo(1)->armed() && servo(32)->armed());
        // A hidden channel's widget shows it is not armed, and is not once shown again.
        servos.setVisible(5, true);
        QVERIFY(servo(5) && !servo(5)->armed());
        QTest::mouseClick(servo(3)->armButton(), Qt::LeftButton);
        QVERIFY(!recorder().isArmed(3));
        menu->MenuDisarmAll->trigger();
        QVERIFY(recorder().armed().isEmpty());
        QVERIFY(!servo(1)->armed());
    }

    // A gamepad key mapped in config.ini nudges its channel on the robot and into the take.
    void gamepadKeyIntoTheTake() {
        QVERIFY(m_window->settings().setTakeGamepadKeys(QStringLiteral("L_U:1:25,L_D:1:-25")));
        arm(1);
        useScriptClock();
        const int start = session().servos().pulse(1);
        take()->button()->click();
        QCOMPARE(m_board->command(QStringLiteral("key L_U D")), QStringLiteral("ok"));
        QTRY_COMPARE(session().servos().pulse(1), start + 25);
        QCOMPARE(m_board->command(QStringLiteral("key L_U U")), QStringLiteral("ok")); // a release does nothing
        QTRY_COMPARE(boardPulse(1), start + 25);
        m_now += TakeRecorder::PeriodMs;
        recorder().tick(m_now);
        QCOMPARE(recorder().take().first().samples, (QVector<int>{start, start + 25}));
        take()->button()->click();
        answer("btndiscard");
        QVERIFY(list().isEmpty());
    }
};

QTEST_MAIN(TestTakeWindow)
#include "tst_take_window.moc"
