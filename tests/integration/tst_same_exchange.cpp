// The window and zeltrix-cli run the same board exchange against one scripted peer over real TCP: every reply
// split at random points and merged with unasked lines (a gamepad key, the tilt stream, a finished group),
// after a stray CR LF; file names and stored rows that read like replies. Both must send the same bytes and
// come to the same results.
#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "app/windowlink.h"
#include "cli/cliargs.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "link/actiondownload.h"
#include "link/protocol.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/porttoolbar.h"
#include "posing/commandlistmodel.h"
#include "session/boardsession.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A board that answers each command line from a table, in random pieces, each piece a write of its own.
class ScriptedBoard : public QObject {
public:
    // The seed fixes the cut points. A fresh board with the same seed therefore splits the replies
    // the same way, provided it is sent the same lines in the same order. Listening without a port
    // lets the system choose a free one.
    explicit ScriptedBoard(quint32 seed) : m_rng(seed) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // m_peer takes the accepted socket; a second connection would replace the first one.
            m_peer.reset(m_server.nextPendingConnection());
            // Turning off the delay on small writes lets the pieces leave one by one instead of
            // being held and merged.
            m_peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // The stray CR LF is queued before any command arrives, so it reaches the client
            // first.
            queue("\r\n"); // left over from an earlier reply
            connect(m_peer.get(), &QTcpSocket::readyRead, this, &ScriptedBoard::onCommand);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QByteArray received;

private:
    // Maps each complete command line to a canned reply. Lines not in the table get an empty
    // reply, which queue drops. The replies mix in lines nobody asked for, such as Key= lines,
    // AGF, a tilt line and the group line, and the file list holds names shaped like replies.
    // "#Down" and every "#1P" row get only "A", with no line end.
    static QByteArray answer(const QByteArray &line) {
        if (line == "#Flist")
            return "Key=L_1U\r\nName:0.txt--Size:120--Name:\xb6\xaf\xd7\xf7.txt--Size:9--Name:Baud1+57600+OK.txt--"
                   "Size:1--Name:FDel+OK.txt--Size:2--Name:Key=x.txt--Size:3--\r\nAGF\r\n";
        if (line == "#FRead-0.txt")
            return "MPU6050-P:1,R:2,Y:3\r\n#Start\r\n#1P1500T100\r\n\r\nKey=L_UD\r\nAGF\r\n#2P1600T200\r\n#End\r\n"
                   "Key=L_1D\r\n";
        if (line.startsWith("#Enable#"))
            return "AGF\r\nEnable+OK\r\n";
        if (line == "#Stop")
            return "Key=R_2U\r\nDown+OK+007\r\n";
        if (line == "#Down" || line.startsWith("#1P"))
            return "A";
        return QByteArray();
    }
    // Commands are buffered in m_pending because one line may arrive over several reads. For
    // example, "#Flist\r\n#FRe" answers "#Flist" and keeps "#FRe" until its CR LF comes.
    void onCommand() {
        const QByteArray bytes = m_peer->readAll();
        received += bytes;
        m_pending += bytes;
        for (int end = m_pending.indexOf("\r\n"); end >= 0; end = m_pending.indexOf("\r\n")) {
            queue(answer(m_pending.left(end)));
            // Each line is removed together with its CR LF. The next search then starts at the
            // following line, so the replies go out in command order.
            m_pending.remove(0, end + 2);
        }
    }
    // Cut into up to four pieces, sent one event-loop turn apart.
    void queue(const QByteArray &text) {
        if (text.isEmpty())
            return;
        // The cuts are the two ends plus three random points. Duplicate cuts give empty pieces,
        // which are skipped. For example, with 10 bytes and the points 7, 3, 7, the sorted cuts
        // are 0,3,7,7,10, giving the pieces 0–3, 3–7 and 7–10.
        QList<int> cuts{0, int(text.size())};
        for (int i = 0; i < 3; ++i)
            cuts << int(m_rng.bounded(text.size() + 1));
        std::sort(cuts.begin(), cuts.end());
        for (int i = 0; i + 1 < cuts.size(); ++i) {
            const QByteArray piece = text.mid(cuts.at(i), cuts.at(i + 1) - cuts.at(i));
            if (!piece.isEmpty())
                m_out << piece;
        }
        sendNext();
    }
    void sendNext() {
        // Only one timer is pending at a time. Pieces queued while one is pending wait in m_out,
        // so pieces from separate replies never interleave.
        if (m_out.isEmpty() || m_sending)
            return;
        m_sending = true;
        QTimer::singleShot(1, this, [this] {
            m_sending = false;
            if (m_peer && !m_out.isEmpty()) {
                m_peer->write(m_out.takeFirst());
                // Flushing pushes each piece out before the next timer fires, so every piece is a
                // write of its own.
                m_peer->flush();
            }
            sendNext();
        });
    }

    QRandomGenerator m_rng;
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_peer;
    QByteArray m_pending;
    QList<QByteArray> m_out;
    bool m_sending = false;
};

// What one side ended with.
struct Outcome {
    // These are the board's received bytes, copied once the exchange has ended.
    QByteArray sent;
    QStringList files;
    // Rows come from the side's own view: the window's file grid or the CLI's read-back.
    QStringList readBack;
    // The group name reported by the finished download, or "failed".
    QString group;
    bool offline = false;
};

// The exchange, given the side's dispatcher, transport, command list and read-back rows.
bool runExchange(ReceiveDispatcher &d, Transport &t, CommandListModel &model,
                 const std::function<QStringList()> &readBack, Outcome *out) {
    // The spies are made before the first send so no early signal is missed.
    QSignalSpy lists(&d, &ReceiveDispatcher::fileListReceived);
    QSignalSpy reads(&d, &ReceiveDispatcher::fileReadFinished);
    QSignalSpy replies(&d, &ReceiveDispatcher::replyRecognised);
    QSignalSpy finished(d.download(), &ActionDownload::finished);
    // Each step gives up after 5 s, or 10 s for the download. The caller's QVERIFY turns false
    // into a failure.
    if (!t.sendData(Protocol::fileList()) || !QTest::qWaitFor([&] { return lists.count() == 1; }, 5000))
        return false;
    for (const Protocol::BoardFile &f : lists.at(0).at(0).value<QList<Protocol::BoardFile>>())
        out->files << f.name + QLatin1Char('/') + f.size;
    if (!d.readFile(QStringLiteral("0.txt")) || !QTest::qWaitFor([&] { return reads.count() == 1; }, 5000))
        return false;
    out->readBack = readBack();
    // The expected wire form of this call is "#Enable#0GC2".
    if (!t.sendData(Protocol::enableOffline(QStringLiteral("0"), QStringLiteral("2"))))
        return false;
    // A missing EnableOk does not end the exchange; it only leaves offline false.
    out->offline = QTest::qWaitFor(
        [&] {
            // All recognised replies are scanned, because unasked lines such as AGF are recognised
            // too.
            for (const auto &args : replies)
                if (args.at(0).value<Protocol::ReplyKind>() == Protocol::ReplyKind::EnableOk)
                    return true;
            return false;
        },
        5000);
    model.setTexts({QStringLiteral("#1P1500T100"), QStringLiteral("#1P1600#2P900T200"), QStringLiteral("#1P700T50")});
    if (d.download()->btndownClick() != ActionDownload::Start::Started ||
        !QTest::qWaitFor([&] { return finished.count() == 1; }, 10000))
        return false;
    // The first argument tells success and the second holds the group. Against "Down+OK+007" both
    // sides must come to "7".
    out->group = finished.at(0).at(0).toBool() ? finished.at(0).at(1).toString() : QStringLiteral("failed");
    return true;
}

} // namespace

class TestSameExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void windowAndCliAgree_data() {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("split 1") << 1u;
        QTest::newRow("split 2") << 2u;
        QTest::newRow("split 3") << 3u;
    }
    // Both sides in a row use the same seed, so any difference in what they send or conclude comes
    // from them and not from the splits.
    void windowAndCliAgree() {
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        // This is set before either side is made, so both use the temporary directory.
        qputenv("ZELTRIX_CONFIG_DIR", dir.path().toUtf8());
        Messages messages;
        messages.setLanguage(Messages::English, false);

        // The window.
        Outcome viaWindow;
        {
            // The block scope destroys the window and its board before the CLI side starts on a
            // board of its own.
            ScriptedBoard board(seed);
            Tmain window(messages, dir.filePath(QStringLiteral("config.ini")));
            window.show();
            PortToolBar *bar = window.toolBar();
            bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText(QStringLiteral("TCP")));
            bar->EditHost->setText(QStringLiteral("127.0.0.1"));
            bar->Editport->setText(QString::number(board.port()));
            bar->ButtonOpenClose->click();
            Transport &t = window.session()->transport();
            QTRY_VERIFY(t.tcpConnected());
            // The read-back rows are the text of column 1 in each row of the file grid.
            const auto rows = [&window] {
                QStringList texts;
                QTableWidget *grid = window.fileTab()->StringGrid1;
                for (int r = 0; r < grid->rowCount(); ++r)
                    texts << grid->item(r, 1)->text();
                return texts;
            };
            QVERIFY(runExchange(window.session()->dispatcher(), t, window.posing()->model(), rows, &viaWindow));
            viaWindow.sent = board.received;
        }

        // The CLI's session.
        Outcome viaCli;
        {
            ScriptedBoard board(seed);
            CliArgs::Options options;
            options.link = CliArgs::Link::Tcp;
            options.host = QStringLiteral("127.0.0.1");
            options.port = board.port();
            const CliTexts texts(messages, true);
            CliSession session(options, messages, texts, nullptr);
            QVERIFY(session.open());
            QVERIFY(runExchange(session.dispatcher(), session.transport(), session.model(),
                                [&session] { return session.view().readBack(); }, &viaCli));
            viaCli.sent = board.received;
        }

        // The sides are first compared with each other, then checked against the expected values
        // below.
        QCOMPARE(viaWindow.sent, viaCli.sent);
        QCOMPARE(viaWindow.files, viaCli.files);
        QCOMPARE(viaWindow.readBack, viaCli.readBack);
        QCOMPARE(viaWindow.offline, viaCli.offline);
        QCOMPARE(viaWindow.group, viaCli.group);
        // And both got it right.
        QCOMPARE(viaCli.files, (QStringList{"0.txt/120", QString::fromUtf8("动作.txt/9"), "Baud1+57600+OK.txt/1",
                                            "FDel+OK.txt/2", "Key=x.txt/3"}));
        // The tilt line, the #Start/#End markers, the blank line and the Key= line after #End are
        // not rows. Key=L_UD and AGF between two rows are kept as rows.
        QCOMPARE(viaCli.readBack, (QStringList{"#1P1500T100", "Key=L_UD", "AGF", "#2P1600T200"}));
        // No file name was taken for the board's confirmation of a baud rate.
        QFile config(dir.filePath(QStringLiteral("config.ini")));
        // The file may never be written; the check applies only when it exists.
        if (config.open(QIODevice::ReadOnly))
            QVERIFY(!config.readAll().contains("57600"));
        QVERIFY(viaCli.offline);
        QCOMPARE(viaCli.group, QStringLiteral("7"));
        // Every row follows the board's "A" to the previous line, and "#Stop" follows the last
        // row.
        QCOMPARE(viaCli.sent, QByteArray("#Flist\r\n#FRead-0.txt\r\n#Enable#0GC2\r\n#Down\r\n#1P1500T100\r\n"
                                         "#1P1600#2P900T200\r\n#1P700T50\r\n#Stop\r\n"));
    }
};

QTEST_MAIN(TestSameExchange)
#include "tst_same_exchange.moc"
