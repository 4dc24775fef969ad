// STOP from every state, through the real window offscreen against the virtual board over TCP: with one of the
// program's dialogs up (the click goes through the platform, where a modal dialog would swallow it), during a
// download (ended with "#Stop" first, nothing stored from STOP, the partial group named and deletable), and
// during a mouse gesture (a curve drag or a held slider sends nothing more and commits nothing).
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/motionview.h"
#include "posing/ui/robotprofiledialog.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/aboutbox.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/promptpanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
}

class TestStopOnWire : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    CommandListModel &model() const { return m_window->posing()->model(); }
    Playback &playback() const { return m_window->posing()->playback(); }
    CommandTab *tab() const { return m_window->posing()->commandTab(); }
    QPushButton *stopButton() const { return m_window->findChild<QPushButton *>("btnstop"); }
    QStringList received() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }
    bool start(const QStringList &boardOptions = {}) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        if (!m_board->start(boardOptions))
            return false;
        m_messages = std::make_unique<Messages>();
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->resize(1200, 800);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) &&
               connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp"));
    }
    // A click on STOP as the platform delivers it: a modal dialog would keep it from the window.
    void clickStopThroughThePlatform() {
        QPushButton *stop = stopButton();
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          stop->mapTo(m_window.get(), stop->rect().center()));
    }
    // After "#STOP" the board received nothing but the sync marker.
    void verifyNothingAfterStop() {
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        const QStringList trace = m_board->traceLines();
        const int stop = int(trace.lastIndexOf("#STOP"));
        QVERIFY2(stop >= 0, qPrintable(trace.join(' ')));
        QVERIFY2(trace.size() == stop + 2, qPrintable(trace.mid(stop).join(' ')));
        QVERIFY(syncMarker.match(trace.last()).hasMatch());
    }
    void mouse(QWidget *w, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void escape() { QTest::keyClick(m_window.get(), Qt::Key_Escape); }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    // Cycle Play runs, one of the program's dialogs is up: STOP is clicked, "#STOP" goes out and no row follows;
    // the dialog answered afterwards changes nothing on the wire.
    void stopWithADialogUp_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open") << "Menuopen"
                              << "OpenDialogXml";
        QTest::newRow("save as") << "Menusaveas"
                                 << "SaveDialogXml";
        QTest::newRow("export") << "MenuExport"
                                << "ExportDialog";
        QTest::newRow("import csv") << "MenuImportCsv"
                                    << "OpenDialogCsv";
        QTest::newRow("robot profile") << "MenuRobotProfile"
                                       << "RobotProfileDialog";
        QTest::newRow("about") << "Menuabout"
                               << "TfrmAbout";
    }
    void stopWithADialogUp() {
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        QVERIFY(start());
        const QStringList rows{"#1P1000T100", "#1P2000T100", "#1P1500T100"};
        model().setTexts(rows);
        tab()->btncplay->click();
        QVERIFY(playback().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(received().contains(rows.at(1)), 5000);

        QAction *action = m_window->menu()->findChild<QAction *>(entry);
        QVERIFY2(action, qPrintable(entry));
        action->trigger();
        if (m_window->prompt()->isVisible() && m_window->prompt()->kind() == PromptKind::SaveChanges)
            m_window->prompt()->btndiscardClick(); // the unsaved list may be replaced
        QWidget *shown = nullptr;
        QTRY_VERIFY((shown = m_window->findChild<QWidget *>(dialog)) && shown->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        clickStopThroughThePlatform();
        QVERIFY(!playback().isRunning());
        verifyNothingAfterStop();
        QVERIFY(shown->isVisible()); // the dialog stays for the user to finish or close
        shown->close();
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(m_board->traceLines().mid(m_board->traceLines().lastIndexOf("#STOP") + 1).filter("#1P").size(), 0);
    }

    // A list edited while the Open dialog is up: the chosen file replaces it only after the Save changes
    // question was asked again.
    void openAnsweredAfterAnEditAsksAgain() {
        QVERIFY(start());
        const QString path = m_dir->filePath("other.tox");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<NewDataSet><Table1><ID>01</ID><Cmd>#2P900T100</Cmd></Table1></NewDataSet>");
        file.close();
        model().setTexts({"#1P1000T100"}); // unsaved: Open asks first
        m_window->menu()->Menuopen->trigger();
        QCOMPARE(m_window->prompt()->kind(), PromptKind::SaveChanges);
        m_window->prompt()->btndiscardClick();
        QFileDialog *open = nullptr;
        QTRY_VERIFY((open = m_window->findChild<QFileDialog *>("OpenDialogXml")) && open->isVisible());
        model().setTexts({"#1P1000T100", "#1P1200T100"}); // edited meanwhile
        open->selectFile(path);
        static_cast<QDialog *>(open)->accept();
        QVERIFY(m_window->prompt()->isVisible());
        QCOMPARE(m_window->prompt()->kind(), PromptKind::SaveChanges);
        QCOMPARE(model().texts(), QStringList({"#1P1000T100", "#1P1200T100"}));
        m_window->prompt()->btndiscardClick();
        QCOMPARE(model().count(), 1); // the file's one row, made absolute against the reference pose
        QVERIFY2(model().rowText(0).startsWith("#2P"), qPrintable(model().rowText(0)));
    }

    // STOP while a download's rows go: "#Stop" ends the download, then "#STOP"; no row follows, the stored group
    // holds the rows sent and no "#STOP", the message names it, and Yes deletes it.
    void stopDuringADownload() {
        QVERIFY(start({"--ack-delay", "20"}));
        QStringList rows;
        for (int i = 0; i < 300; ++i)
            rows << QStringLiteral("#1P%1T100").arg(1000 + i);
        model().setTexts(rows);
        ActionDownload *download = m_window->session()->dispatcher().download();
        tab()->btndown->click();
        QVERIFY(download->DownStart());
        QTRY_VERIFY_WITH_TIMEOUT(received().filter("#1P").size() >= 20, 10000);
        clickStopThroughThePlatform();
        QVERIFY(!download->DownStart());
        QTRY_VERIFY_WITH_TIMEOUT(download->state() == ActionDownload::State::Idle, 5000);

        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        const QStringList trace = received();
        const int end = int(trace.indexOf("#Stop"));
        QVERIFY2(end > 0 && trace.value(end + 1) == "#STOP", qPrintable(trace.mid(end - 2).join(' ')));
        // After the board's stop command only the file list asked for, to show the partial group.
        QCOMPARE(trace.mid(end + 2), QStringList{"#Flist"});
        const QStringList sent = trace.mid(trace.indexOf("#Down") + 1, end - trace.indexOf("#Down") - 1);
        QCOMPARE(sent, rows.mid(0, sent.size()));

        QDir store(m_dir->filePath("store"));
        const QStringList groups = store.entryList({"*.txt"}, QDir::Files);
        QCOMPARE(groups.size(), 1);
        QFile group(store.filePath(groups.first()));
        QVERIFY(group.open(QIODevice::ReadOnly));
        const QStringList stored = QString::fromLatin1(group.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QVERIFY2(!stored.contains("#STOP"), qPrintable(stored.join(' ')));
        QCOMPARE(stored, sent);

        const QString number = groups.first().chopped(4);
        PromptPanel *prompt = m_window->prompt();
        QTRY_VERIFY(prompt->isVisible() && prompt->kind() == PromptKind::Confirm);
        QCOMPARE(
            prompt->text(),
            m_messages->GetText("DownStopped").arg(QString::number(sent.size()), QString::number(rows.size()), number));
        prompt->btnyesClick();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(store.filePath(groups.first())), 5000);
        QVERIFY(received().contains("#FDel-" + groups.first()));
    }

    // A curve dragged on the motion view when Esc (STOP) comes: no row goes after "#STOP", the moves that follow
    // send nothing, and the release commits nothing.
    void stopEndsACurveDrag() {
        QVERIFY(start());
        auto *view = m_window->findChild<MotionView *>("MotionView");
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        const QStringList rows{"#1P1500#2P1300T400", "#1P2500T200", "#2P700T300"};
        model().setTexts(rows);
        const QPointF at(view->xOf(400), view->yOf(1500));
        mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(view, QEvent::MouseMove, QPointF(at.x(), view->yOf(1650)), Qt::LeftButton);
        QTRY_VERIFY(received().contains("#1P1650#2P1300T400"));
        escape();
        for (int pulse : {1700, 1750, 1800})
            mouse(view, QEvent::MouseMove, QPointF(at.x(), view->yOf(pulse)), Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, QPointF(at.x(), view->yOf(1800)), Qt::NoButton);
        QCOMPARE(model().texts(), rows);
        verifyNothingAfterStop();
    }

    // A slider held when Esc (STOP) comes: on its groove it repeats no more, by its handle it follows the pointer
    // no more, and nothing reaches the board after "#STOP" until it is let go.
    void stopEndsAHeldSlider_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<bool>("groove");
        QTest::newRow("servo slider on its groove") << "FTrackBar" << true;
        QTest::newRow("master slider by its handle") << "TrackBar1" << false;
    }
    void stopEndsAHeldSlider() {
        QFETCH(QString, slider);
        QFETCH(bool, groove);
        QVERIFY(start());
        QSlider *s = nullptr;
        for (QSlider *candidate : m_window->findChildren<QSlider *>(slider))
            if (candidate->isVisible())
                s = candidate;
        QVERIFY2(s, qPrintable(slider));
        QSignalSpy actions(s, &QAbstractSlider::actionTriggered);
        const int y = s->height() / 2;
        const QPointF press(groove ? s->width() - 3 : s->width() / 2.0, y);
        mouse(s, QEvent::MouseButtonPress, press, Qt::LeftButton);
        if (groove) {
            QTRY_VERIFY_WITH_TIMEOUT(actions.size() >= 3, 5000); // the held groove repeats
        } else {
            mouse(s, QEvent::MouseMove, press + QPointF(20, 0), Qt::LeftButton);
            QTRY_VERIFY(s->value() != 1500);
        }
        QTRY_VERIFY(received().filter(QRegularExpression("^#\\d+P")).size() > 0);
        escape();
        const int value = s->value();
        actions.clear();
        if (groove)
            QVERIFY(!actions.wait(700)); // no step more while the button is still held
        mouse(s, QEvent::MouseMove, press + QPointF(40, 0), Qt::LeftButton);
        mouse(s, QEvent::MouseMove, QPointF(3, y), Qt::LeftButton);
        QCOMPARE(s->value(), value);
        mouse(s, QEvent::MouseButtonRelease, QPointF(3, y), Qt::NoButton);
        QCOMPARE(s->value(), value);
        verifyNothingAfterStop();
        // A new press is a new gesture: it moves the slider again.
        mouse(s, QEvent::MouseButtonPress, QPointF(3, y), Qt::LeftButton);
        mouse(s, QEvent::MouseButtonRelease, QPointF(3, y), Qt::NoButton);
        QVERIFY(s->value() != value);
    }
};

QTEST_MAIN(TestStopOnWire)
#include "tst_stop_on_wire.moc"
