// A drag against the virtual board on a slow wire (1200 baud: a move line takes 108 ms, far longer than the
// scheduling pauses of a busy machine), over TCP and over a pty: the board gets the last
// position, never an older position after a newer one, other lines in their place, and the link never keeps
// more than the line on the wire and one waiting move behind the hand.
#include "link/delayedsenders.h"
#include "link/transport.h"
#include "posing/servomodel.h"
#include "support/boardchild.h"
#include "support/sessionrig.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
QStringList boardLines(const QString &trace) {
    QFile f(trace);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}
} // namespace

class TestSlowLink : public QObject {
    Q_OBJECT
private slots:
    void drag_data() {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("tcp") << true;
        QTest::newRow("pty") << false;
    }
    void drag() {
        QFETCH(bool, tcp);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString trace = dir.filePath(QStringLiteral("trace.txt"));
        BoardChild board({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--pty"),
                          dir.filePath(QStringLiteral("tty")), QStringLiteral("--baud"), QStringLiteral("1200"),
                          QStringLiteral("--store"), dir.path(), QStringLiteral("--trace"), trace});
        QVERIFY(board.waitReady());

        SessionRig s(SessionRig::OverTransport);
        Transport &link = s.transport();
        link.setBaudRate(1200);
        if (tcp) {
            link.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(board.tcpPort));
            QVERIFY(link.tcpConnect());
        } else {
            link.setSerialPortName(board.ptyDevice);
            QVERIFY(link.openSerial());
        }
        QString replies;
        connect(&link, &Transport::received, this, [&replies](const QString &text) { replies += text; });

        ServoModel &servos = s.servos;
        DelayedSenders &senders = s.senders();

        // Several slider events per turn of the event loop, faster than the wire carries lines; half-way a
        // file-list request goes out as an ordinary line.
        constexpr int ticks = 1000, perTick = 1;
        int pulse = 1000, tick = 0, pulseAtList = 0, doneAtLast = -1;
        QEventLoop dragging;
        QTimer drag;
        drag.setInterval(1);
        drag.setTimerType(Qt::PreciseTimer);
        connect(&drag, &QTimer::timeout, this, [&] {
            for (int i = 0; i < perTick; ++i) {
                servos.setPulse(5, ++pulse);
                senders.ServoChang(5, ServoModel::User);
            }
            if (++tick == ticks / 2) {
                pulseAtList = pulse;
                QVERIFY(link.sendData(QStringLiteral("#Flist\r\n")));
            }
            if (tick == ticks) {
                drag.stop();
                doneAtLast = int(boardLines(trace).size());
                dragging.quit();
            }
        });
        drag.start();
        QTimer::singleShot(60000, &dragging, &QEventLoop::quit);
        dragging.exec(); // a real event loop: the slider events come as fast as they would from the mouse
        QVERIFY(doneAtLast >= 0);
        const QString last = QStringLiteral("#5P%1T100").arg(1000 + ticks * perTick);
        QTRY_VERIFY_WITH_TIMEOUT(boardLines(trace).value(boardLines(trace).size() - 1) == last, 60000);
        const QStringList got = boardLines(trace);

        // Behind the hand: the line on the wire, one waiting move, and one the board has taken but not logged.
        QVERIFY2(got.size() - doneAtLast <= 3, qPrintable(QStringLiteral("%1 lines still to come after the drag")
                                                              .arg(got.size() - doneAtLast)));
        int previous = 0;
        bool listSeen = false;
        for (const QString &line : got) {
            if (line == QLatin1String("#Flist")) {
                QVERIFY(!listSeen);
                listSeen = true;
                QVERIFY(previous <= pulseAtList); // a waiting move went first
                continue;
            }
            const auto m = QRegularExpression(QStringLiteral("^#5P(\\d+)T100$")).match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int p = m.captured(1).toInt();
            QVERIFY2(p > previous, qPrintable(QStringLiteral("%1 after %2").arg(p).arg(previous)));
            if (listSeen)
                QVERIFY(p >= pulseAtList);
            previous = p;
        }
        QVERIFY(listSeen);
        QVERIFY2(got.size() - 1 <= ticks + 1, qPrintable(QString::number(got.size())));
        QTRY_VERIFY(replies.contains(QStringLiteral("Name:")));
    }
};

QTEST_GUILESS_MAIN(TestSlowLink)
#include "tst_slowlink.moc"
