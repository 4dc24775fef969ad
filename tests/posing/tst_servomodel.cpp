// The servo model: the channel arithmetic the widgets and the CLI share, and the origins that decide what the
// delayed senders put on the wire.
#include "link/delayedsenders.h"
#include "posing/servomodel.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TstServoModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void outOfRange();
    void origins_data();
    void origins();
    void layoutIsNotThePose();
};

// Steps on channel 5: "p=V" pulse, "r=V" reference, "d=V" relative, "min=V" / "max=V" limits, "all=V" every
// channel (the master slider). Then the state of channel 5 and whether a pose change was announced at all.
void TstServoModel::arithmetic_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("relative");
    QTest::addColumn<bool>("announced");

    QTest::newRow("start") << QStringList{} << 1500 << 1500 << 0 << false;
    QTest::newRow("pulse") << QStringList{"p=1700"} << 1700 << 1500 << 200 << true;
    QTest::newRow("pulse above 2500") << QStringList{"p=3000"} << 2500 << 1500 << 1000 << true;
    QTest::newRow("pulse below 500") << QStringList{"p=-7"} << 500 << 1500 << -1000 << true;
    QTest::newRow("unchanged pulse") << QStringList{"p=1500"} << 1500 << 1500 << 0 << false;
    QTest::newRow("reference alone keeps the relative value") << QStringList{"r=1400"} << 1500 << 1400 << 0 << false;
    QTest::newRow("reference clamps") << QStringList{"r=100"} << 1500 << 500 << 0 << false;
    QTest::newRow("next pulse measures from the new reference")
        << QStringList{"r=1400", "p=1510"} << 1510 << 1400 << 110 << true;
    QTest::newRow("unchanged pulse after a reference recomputes the relative value")
        << QStringList{"p=1700", "r=1400", "p=1700"} << 1700 << 1400 << 300 << true;
    QTest::newRow("relative") << QStringList{"d=-266"} << 1234 << 1500 << -266 << true;
    QTest::newRow("relative clamps reference + value") << QStringList{"d=1200"} << 2500 << 1500 << 1000 << true;
    QTest::newRow("relative beyond the span") << QStringList{"r=600", "d=-3000"} << 500 << 600 << -100 << true;
    QTest::newRow("relative of an extreme value") << QStringList{"d=-2147483647"} << 500 << 1500 << -1000 << true;
    QTest::newRow("unchanged relative after a reference") << QStringList{"r=1400", "d=0"} << 1400 << 1400 << 0 << true;
    QTest::newRow("narrowed limits bound the pulse")
        << QStringList{"min=800", "max=2200", "p=500"} << 800 << 1500 << -700 << true;
    QTest::newRow("narrowed limits move the pulse in") << QStringList{"min=1600"} << 1600 << 1500 << 100 << true;
    QTest::newRow("master slider") << QStringList{"all=1234"} << 1234 << 1500 << -266 << true;
}

void TstServoModel::arithmetic() {
    QFETCH(QStringList, steps);
    ServoModel model;
    QSignalSpy changes(&model, &ServoModel::channelChanged);
    for (const QString &step : steps) {
        const QString key = step.section(QLatin1Char('='), 0, 0);
        const int value = step.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("p"))
            model.setPulse(5, value, ServoModel::File);
        else if (key == QLatin1String("r"))
            model.setReference(5, value);
        else if (key == QLatin1String("d"))
            model.setRelative(5, value, ServoModel::File);
        else if (key == QLatin1String("min"))
            model.setLimits(5, value, model.maximum(5), ServoModel::File);
        else if (key == QLatin1String("max"))
            model.setLimits(5, model.minimum(5), value, ServoModel::File);
        else if (key == QLatin1String("all"))
            model.setAllPulses(value, ServoModel::File);
        else
            QFAIL(qPrintable(step));
    }
    QTEST(model.pulse(5), "pulse");
    QTEST(model.reference(5), "reference");
    QTEST(model.relative(5), "relative");
    QFETCH(bool, announced);
    bool channel5 = false;
    for (const auto &args : changes)
        channel5 = channel5 || args.at(0).toInt() == 5;
    QCOMPARE(channel5, announced);
    // The other channels are untouched unless every channel was set.
    if (!steps.join(QString()).contains(QLatin1String("all")))
        QCOMPARE(model.pulse(6), 1500);
}

void TstServoModel::outOfRange() {
    ServoModel model;
    QSignalSpy changes(&model, &ServoModel::channelChanged);
    QSignalSpy layout(&model, &ServoModel::layoutChanged);
    for (int ch : {0, 33, -1}) {
        model.setPulse(ch, 1700);
        model.setReference(ch, 1700);
        model.setRelative(ch, 10);
        model.setVisible(ch, false);
        model.setPosition(ch, QPoint(1, 1));
        QCOMPARE(model.pulse(ch), 0);
        QCOMPARE(model.relative(ch), 0);
        QVERIFY(!model.isVisible(ch));
    }
    QVERIFY(changes.isEmpty());
    QVERIFY(layout.isEmpty());
}

// A change of each origin through the senders the session wires to the model: only the user's goes to the
// wire, once, with the pulse width it set, even when the pose moves again before the send.
void TstServoModel::origins_data() {
    QTest::addColumn<ServoModel::Origin>("origin");
    QTest::addColumn<QStringList>("moves");
    QTest::newRow("user") << ServoModel::User << QStringList{"#3P1820T100\r\n"};
    QTest::newRow("playback") << ServoModel::Playback << QStringList{};
    QTest::newRow("file") << ServoModel::File << QStringList{};
    QTest::newRow("board") << ServoModel::Board << QStringList{};
}

void TstServoModel::origins() {
    QFETCH(ServoModel::Origin, origin);
    QFETCH(QStringList, moves);
    ServoModel model;
    RecordingSink sink;
    DelayedSenders senders(&sink, &model, nullptr, nullptr);
    connect(&model, &ServoModel::channelChanged, &senders, &DelayedSenders::ServoChang);
    QSignalSpy changes(&model, &ServoModel::channelChanged);

    model.setPulse(3, 1800, origin);
    model.setRelative(3, 320, origin); // a drag step: 1820
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().at(1).value<ServoModel::Origin>(), origin);
    // The pose moves on by another origin before the timer fires: the user's value is what goes.
    model.setPulse(3, 900, ServoModel::Playback);
    QTRY_VERIFY(!senders.timer("delaysend")->isActive());
    QCOMPARE(sink.moves, moves);
    QCOMPARE(sink.sent, moves);
    QCOMPARE(senders.servonum(), origin == ServoModel::User ? 3 : 0);
}

// Visibility, position and colour are what the widget looks like: announced apart, never a pose change.
void TstServoModel::layoutIsNotThePose() {
    ServoModel model;
    QSignalSpy changes(&model, &ServoModel::channelChanged);
    QSignalSpy layout(&model, &ServoModel::layoutChanged);
    QCOMPARE(model.position(10), QPoint(108, 95));
    QCOMPARE(model.color(10), quint32(0xFF9932CC));
    model.setVisible(10, false);
    model.setPosition(10, QPoint(7, 8));
    model.setColor(10, 0xFF000000);
    model.setVisible(10, false); // unchanged: nothing
    QCOMPARE(layout.size(), 3);
    QVERIFY(changes.isEmpty());
    QVERIFY(!model.isVisible(10));
    QCOMPARE(model.position(10), QPoint(7, 8));
}

QTEST_GUILESS_MAIN(TstServoModel)
#include "tst_servomodel.moc"
