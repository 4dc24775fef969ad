// A point dragged on the motion view of the real window, connected to the virtual board over TCP and a pty:
// the edited row reaches the board while the drag goes on, the last line as the row was let go.
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/motionview.h"
#include "shell/messages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
}

class TestCurveDragWire : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    QStringList received() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }
    void send(MotionView *view, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    void draggedRowReachesTheBoard_data() {
        QTest::addColumn<QString>("via");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }
    void draggedRowReachesTheBoard() {
        QFETCH(QString, via);
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        QVERIFY(m_board->start());
        m_messages = std::make_unique<Messages>();
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->resize(1200, 800);
        m_window->show();
        QVERIFY(connectWindowToBoard(*m_window, *m_board, via));
        auto *view = m_window->findChild<MotionView *>("MotionView");
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        CommandListModel &model = m_window->posing()->model();
        model.setTexts({"#1P1500#2P1300T400", "#1P2500T200", "#2P700T300"});
        const int before = int(received().size());

        // Channel 1's point at the end of row 0, dragged from 1500 up to 1800 and held there, then let go.
        const QPointF start(view->xOf(400), view->yOf(1500));
        send(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(view, QEvent::MouseMove, QPointF(start.x(), view->yOf(1650)), Qt::LeftButton);
        QTRY_VERIFY(received().mid(before).contains("#1P1650#2P1300T400"));
        QCOMPARE(model.rowText(0), QString("#1P1500#2P1300T400")); // the list changes on release
        send(view, QEvent::MouseMove, QPointF(start.x(), view->yOf(1800)), Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, QPointF(start.x(), view->yOf(1800)), Qt::NoButton);
        QCOMPARE(model.rowText(0), QString("#1P1800#2P1300T400"));
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QTRY_COMPARE(received().value(received().size() - 1), QString("#1P1800#2P1300T400"));
    }
};

QTEST_MAIN(TestCurveDragWire)
#include "tst_curve_drag_wire.moc"
