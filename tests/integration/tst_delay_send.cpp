// DelaySendTime drives the delayed servo send: read from config.ini at start (nonsense values bounded to the
// default), and a change in the settings panel of the real window takes effect on the next drag at once.
#include "app/tmain.h"
#include "link/delayedsenders.h"
#include "link/ui/settingspanels.h"
#include "session/appsettings.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "support/recordingsink.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestDelaySend : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("config.ini")); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void periodAtStart_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("logged");
        QTest::newRow("missing") << QByteArray() << 10 << false;
        QTest::newRow("120") << QByteArray("120") << 120 << false;
        QTest::newRow("lowest 10") << QByteArray("10") << 10 << false;
        QTest::newRow("highest 500") << QByteArray("500") << 500 << false;
        QTest::newRow("9999") << QByteArray("9999") << 10 << true;
        QTest::newRow("0") << QByteArray("0") << 10 << true;
        QTest::newRow("-50") << QByteArray("-50") << 10 << true;
        QTest::newRow("abc") << QByteArray("abc") << 10 << true;
    }
    // The window as main() starts it: the first drag after start goes out at the stored period.
    void periodAtStart() {
        QFETCH(QByteArray, raw);
        QFETCH(int, period);
        QFETCH(bool, logged);
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Config]\r\nLang=English\r\n" + (raw.isNull() ? QByteArray() : "DelaySendTime=" + raw + "\r\n"));
        f.close();
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config.ini: DelaySendTime="));
        Messages messages;
        AppSettings settings(path());
        Tmain window(messages, settings);
        BoardSession &session = *window.session();
        RecordingSink sink;
        session.setCommandSink(&sink);
        session.servos().setPulse(3, 1700); // a drag of servo 3
        QTimer *delaysend = session.senders().timer("delaysend");
        QVERIFY(delaysend->isActive());
        QCOMPARE(delaysend->interval(), period);
        QCOMPARE(session.senders().timer("rowEditSend")->interval(), period);
        QTRY_COMPARE(sink.moves, QStringList{QStringLiteral("#3P1700T100\r\n")});
    }

    // OK in the settings panel: the next drag waits the new period, without a restart.
    void panelChangeTakesEffectAtOnce() {
        QFile::remove(path());
        Messages messages;
        AppSettings settings(path());
        Tmain window(messages, settings);
        window.show();
        BoardSession &session = *window.session();
        RecordingSink sink;
        session.setCommandSink(&sink);
        SettingPanel *panel = window.settingPanel();
        panel->MenusettingClick();
        panel->Numdelaytime->setValue(240);
        QTest::mouseClick(panel->setbtnok, Qt::LeftButton);
        QCOMPARE(settings.delaySendMs(), 240);
        session.servos().setPulse(5, 1200);
        QTimer *delaysend = session.senders().timer("delaysend");
        QVERIFY(delaysend->isActive());
        QCOMPARE(delaysend->interval(), 240);
        QTRY_COMPARE(sink.moves, QStringList{QStringLiteral("#5P1200T100\r\n")});
    }

    // Whatever a caller hands the senders, the period stays within the setting's range.
    void sendersBoundThePeriod_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("period");
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("-1") << -1 << 10;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("333") << 333 << 333;
        QTest::newRow("501") << 501 << 500;
        QTest::newRow("int max") << std::numeric_limits<int>::max() << 500;
    }
    void sendersBoundThePeriod() {
        QFETCH(int, asked);
        QFETCH(int, period);
        DelayedSenders senders(nullptr, nullptr, nullptr, nullptr);
        senders.setDelaySendMs(asked);
        QCOMPARE(senders.delaySendMs(), period);
        QCOMPARE(senders.timer("rowEditSend")->interval(), period);
    }
};

QTEST_MAIN(TestDelaySend)
#include "tst_delay_send.moc"
