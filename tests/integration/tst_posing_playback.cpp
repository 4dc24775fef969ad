// End to end: the real window plays a three-row list against the virtual board over TCP on 127.0.0.1; the
// board receives the rows in order, and its servos end in the last pose.

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/transport.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/ui/commandtab.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Timeout in milliseconds for each wait on the board process and for each QTRY retry below.
constexpr int waitMs = 10000;

// Returns the trace file's non-empty lines, trimmed; if the file cannot be opened yet it returns
// an empty list, so the QTRY comparison below just retries.
QList<QByteArray> traceLines(const QString &path) {
    QFile f(path);
    QList<QByteArray> lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}
} // namespace

class TestPosingPlayback : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QProcess m_board;
    quint16 m_port = 0;

    // Reads one line from the board's output, waiting up to waitMs; it returns an empty line on
    // timeout or once the process has stopped. qMax keeps the wait at least 1 ms, since
    // waitForReadyRead(-1) would wait without limit.
    QByteArray boardLine() {
        QDeadlineTimer deadline(waitMs);
        while (!m_board.canReadLine() && !deadline.hasExpired() && m_board.state() != QProcess::NotRunning)
            m_board.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        return m_board.canReadLine() ? m_board.readLine().trimmed() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir().mkpath(m_dir.filePath("store")));
        m_board.setProgram(QString::fromLocal8Bit(qgetenv("ZELTRIX_BOARD")));
        // Port 0 lets the board pick a free port, which it announces on a "tcp <port>" line before
        // "ready".
        m_board.setArguments({"--tcp", "0", "--store", m_dir.filePath("store"), "--trace", m_dir.filePath("trace")});
        m_board.start();
        QVERIFY2(m_board.waitForStarted(waitMs), qPrintable(m_board.errorString()));
        for (;;) {
            const QByteArray line = boardLine();
            // An empty line means a timeout or an exited board, so the loop cannot spin forever.
            QVERIFY2(!line.isEmpty(), "the board did not say ready");
            if (line.startsWith("tcp "))
                m_port = quint16(line.mid(4).toUInt());
            if (line == "ready")
                break;
        }
        QVERIFY(m_port != 0);
    }
    void cleanupTestCase() {
        m_board.terminate();
        // A board that ignores terminate is killed after five seconds.
        if (!m_board.waitForFinished(5000)) {
            m_board.kill();
            m_board.waitForFinished(5000);
        }
    }

    void threeRowsArriveInOrder() {
        Messages messages;
        Tmain window(messages, m_dir.filePath("config.ini"));
        Transport &transport = window.session()->transport();
        transport.setTcpAddress("127.0.0.1", QString::number(m_port));
        QVERIFY(transport.tcpConnect());
        window.show();
        CommandTab *tab = window.posing()->commandTab();
        // Servo 1 ends at 1200 from row 2, and servos 2 and 3 end at 1800 and 700 from row 3.
        const QStringList rows{"#1P1000#2P2000T30", "#1P1200T20", "#2P1800#3P700T10"};
        window.posing()->model().setTexts(rows);

        tab->btnplay->click();
        // The click starts playback at once, so it is already running here.
        QVERIFY(window.posing()->playback().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!window.posing()->playback().isRunning(), waitMs);
        QCOMPARE(window.prompt()->text(), messages.GetText("PlayFinish"));
        QCOMPARE(tab->btnplay->text(), messages.GetText("Play"));

        QList<QByteArray> expected;
        for (const QString &row : rows)
            expected.append(row.toLatin1());
        // Rows are compared byte for byte as Latin-1, in order.
        QTRY_COMPARE_WITH_TIMEOUT(traceLines(m_dir.filePath("trace")), expected, waitMs);

        // The board's servos end in the pose of the rows: 1 from row 2, 2 and 3 from row 3.
        QByteArray status;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Each retry sends a fresh status request, because QTRY re-evaluates the lambda.
                m_board.write("status\n");
                status = boardLine();
                const QList<QByteArray> p = status.split(' ');
                // The reply must have 33 space-separated fields, with fields 1 to 3 holding the
                // expected positions.
                return p.size() == 33 && p.at(1) == "1200" && p.at(2) == "1800" && p.at(3) == "700";
            }(),
            waitMs);
    }
};

QTEST_MAIN(TestPosingPlayback)
#include "tst_posing_playback.moc"
