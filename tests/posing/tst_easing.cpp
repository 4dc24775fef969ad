/*
 * Tests the easing curves and their names, the expansion of one eased row into timed sub-rows, and
 * Play and Download sending those sub-rows. expandRow and expandList are checked directly against
 * a start pose built by pose. Playback is driven by calling TMplayTimer by hand, and what it sent
 * is read from sink.sent. DownloadRows is followed as the CommandListModel under it changes,
 * including the caps on sub-rows per row and per list.
 */
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/downloadrows.h"
#include "posing/easing.h"
#include "posing/playback.h"
#include "posing/servomodel.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QtTest>

// Lets Easing travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Easing)

// Easing curves, the sub-rows an eased row becomes, and Play and Download sending them.
class TestEasing : public QObject {
    Q_OBJECT

    static std::array<int, 33> pose(std::initializer_list<std::pair<int, int>> values) {
        // Channels not listed stay 0; the unknown-start case below relies on channel 3 being left
        // out this way.
        std::array<int, 33> p{};
        for (auto [ch, v] : values)
            p[size_t(ch)] = v;
        return p;
    }

private Q_SLOTS:
    void curves_data() {
        QTest::addColumn<Easing>("easing");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("share");
        QTest::newRow("linear half") << Easing::Linear << 0.5 << 0.5;
        // The expected shares fit t² for ease-in (0.5 → 0.25) and 1 − (1 − t)² for ease-out (0.5 →
        // 0.75). For ease-in-out they fit 2t² up to the middle (0.25 → 0.125) and 1 − 2(1 − t)²
        // after it (0.75 → 0.875).
        QTest::newRow("in quarter") << Easing::EaseIn << 0.5 << 0.25;
        QTest::newRow("out three quarters") << Easing::EaseOut << 0.5 << 0.75;
        QTest::newRow("in-out quarter") << Easing::EaseInOut << 0.25 << 0.125;
        QTest::newRow("in-out half") << Easing::EaseInOut << 0.5 << 0.5;
        QTest::newRow("in-out three quarters") << Easing::EaseInOut << 0.75 << 0.875;
        // A t outside 0..1 is clamped first, so the share stays within 0..1.
        QTest::newRow("before start clamps") << Easing::EaseIn << -1.0 << 0.0;
        QTest::newRow("after end clamps") << Easing::EaseOut << 2.0 << 1.0;
    }
    void curves() {
        QFETCH(Easing, easing);
        QFETCH(double, t);
        QFETCH(double, share);
        // QCOMPARE on doubles compares fuzzily, so results need not be bit-exact.
        QCOMPARE(Easings::apply(easing, t), share);
    }

    void names() {
        // Each easing's name must read back as the same easing.
        for (Easing e : Easings::all())
            QCOMPARE(Easings::fromName(Easings::name(e)), std::optional<Easing>(e));
        // Name lookup ignores surrounding blanks and letter case; unknown and empty names give no
        // value.
        QCOMPARE(Easings::fromName(" Ease-In-Out "), std::optional<Easing>(Easing::EaseInOut));
        QVERIFY(!Easings::fromName("bounce"));
        QVERIFY(!Easings::fromName(""));
    }

    void expandRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Easing>("easing");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("lines");
        const auto start = QStringList{};
        QTest::newRow("linear stays one row") << "#1P2500T200" << Easing::Linear << 50 << QStringList{"#1P2500T200"};
        // Start 1500, target 2500, 200 ms at a 50 ms step gives four sub-rows at t = 0.25, 0.5,
        // 0.75 and 1. The ease-in shares 0.0625, 0.25, 0.5625 and 1 give 1562.5 → 1563, 1750,
        // 2062.5 → 2063 and 2500, each with T50.
        QTest::newRow("ease-in 4 steps") << "#1P2500T200" << Easing::EaseIn << 50
                                         << QStringList{"#1P1563T50", "#1P1750T50", "#1P2063T50", "#1P2500T50"};
        // The ease-out shares 0.4375, 0.75 and 0.9375 give 1937.5 → 1938, 2250 and 2437.5 → 2438.
        QTest::newRow("ease-out 4 steps") << "#1P2500T200" << Easing::EaseOut << 50
                                          << QStringList{"#1P1938T50", "#1P2250T50", "#1P2438T50", "#1P2500T50"};
        QTest::newRow("ease-in-out 4 steps") << "#1P2500T200" << Easing::EaseInOut << 50
                                             << QStringList{"#1P1625T50", "#1P2000T50", "#1P2375T50", "#1P2500T50"};
        // 100 ms at 50 ms is two sub-rows with a midpoint share of 0.5: channel 1 goes 1500 → 2000
        // and channel 2 goes 1500 → 1000, each eased from its own start.
        QTest::newRow("two channels, downward")
            << "#1P2500#2P500T100" << Easing::EaseInOut << 50 << QStringList{"#1P2000#2P1000T50", "#1P2500#2P500T50"};
        // 110 ms does not split evenly: three sub-rows of 37 + 36 + 37 = 110 ms. The first lands
        // at 1500 + 300 × (1/3)² ≈ 1533 and the second at 1500 + 300 × 4/9 ≈ 1633.
        QTest::newRow("times add up to the row's")
            << "#1P1800T110" << Easing::EaseIn << 50 << QStringList{"#1P1533T37", "#1P1633T36", "#1P1800T37"};
        // A row no longer than one step stays a single row.
        QTest::newRow("step covers the time") << "#1P2500T50" << Easing::EaseIn << 50 << QStringList{"#1P2500T50"};
        QTest::newRow("step of 100") << "#1P2500T200" << Easing::EaseIn << 100
                                     << QStringList{"#1P1750T100", "#1P2500T100"};
        // The pose gives channel 3 no start, so the row is not split.
        QTest::newRow("unknown start stays one row")
            << "#3P2000T200" << Easing::EaseIn << 50 << QStringList{"#3P2000T200"};
        // Rows with no move pass through unchanged, whatever their easing.
        QTest::newRow("mp3 row") << "#MP3=0001" << Easing::EaseIn << 50 << QStringList{"#MP3=0001"};
        QTest::newRow("led row") << "#LED-L1#LED-R0" << Easing::EaseOut << 50 << QStringList{"#LED-L1#LED-R0"};
        // So do moves whose time is not a number or is missing.
        QTest::newRow("time not a number") << "#1P2000Tabc" << Easing::EaseIn << 50 << QStringList{"#1P2000Tabc"};
        QTest::newRow("no time") << "#1P2000" << Easing::EaseIn << 50 << QStringList{"#1P2000"};
        // The 9000 target is clamped to 2500 before easing, so the midpoint is 2000 and the last
        // sub-row ends at 2500.
        QTest::newRow("pulse beyond the range is clamped")
            << "#1P9000T100" << Easing::EaseInOut << 50 << QStringList{"#1P2000T50", "#1P2500T50"};
        Q_UNUSED(start);
    }
    void expandRow() {
        QFETCH(QString, row);
        QFETCH(Easing, easing);
        QFETCH(int, step);
        QFETCH(QStringList, lines);
        // Every case starts from channels 1 and 2 at 1500.
        QCOMPARE(EaseExpand::expandRow(row, easing, pose({{1, 1500}, {2, 1500}}), step), lines);
    }

    void expandListStartsFromThePreviousRows() {
        const QStringList rows{"#1P1000#2P2000T500", "#MP3=0001", "#2P1000T100", "#1P2000#2P1500T100"};
        const QVector<Easing> eases{Easing::EaseIn, Easing::Linear, Easing::Linear, Easing::EaseOut};
        // For the last row the ease-out share at t = 0.5 is 0.75, which gives 1000 + 1000 × 0.75 =
        // 1750 and 1000 + 500 × 0.75 = 1375.
        const auto lines = EaseExpand::expandList(rows, eases, 50);
        QStringList texts;
        QList<int> sources;
        for (const auto &l : lines) {
            texts << l.text;
            sources << l.sourceRow;
        }
        // Row 1 has no known start and goes as it is; row 4 starts at channel 1 = 1000 and channel 2 = 1000.
        QCOMPARE(texts, (QStringList{"#1P1000#2P2000T500", "#MP3=0001", "#2P1000T100", "#1P1750#2P1375T50",
                                     "#1P2000#2P1500T50"}));
        // sourceRow maps each sent line back to its list row, so both sub-rows of the last row
        // report 3.
        QCOMPARE(sources, (QList<int>{0, 1, 2, 3, 3}));
    }

    void playSendsSubRowsWithTheirTimes() {
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        Playback play(editor);
        model.AddCmd("#1P1500T1000");
        model.AddCmd("#1P2500T200");
        model.AddCmd("#1P1500T100");
        model.setRowEasing(1, Easing::EaseIn);
        play.setEaseStep(50);
        QSignalSpy position(&play, &Playback::positionChanged);
        play.btnplayClick();
        QList<int> waits;
        QList<int> selected;
        // The timer is fired by hand until playback stops; interval() after each tick is the wait
        // before the next line.
        while (play.isRunning()) {
            play.TMplayTimer();
            waits << play.interval();
            selected << model.selectedRow();
        }
        QCOMPARE(sink.sent, (QStringList{"#1P1500T1000\r\n", "#1P1563T50\r\n", "#1P1750T50\r\n", "#1P2063T50\r\n",
                                         "#1P2500T50\r\n", "#1P1500T100\r\n"}));
        // A row's last line waits its time plus 5 ms (1000 → 1005, the last sub-row 50 → 55, 100 →
        // 105); the sub-rows before it wait exactly 50.
        QCOMPARE(waits, (QList<int>{1005, 50, 50, 50, 55, 105}));
        // The selection stays on the eased row for all four of its sub-rows.
        QCOMPARE(selected, (QList<int>{0, 1, 1, 1, 1, 2}));
        QCOMPARE(ch.pulse(1), 1500);
        // The time box shows the row's time, not the sub-row's: the next Add takes it.
        QCOMPARE(editor.timeText(), QString("100"));
        // There is one position signal per sent line; the fourth is row 1's third sub-row, two 50
        // ms steps into the row.
        QCOMPARE(position.size(), 6);
        QCOMPARE(position.at(3).at(0).toInt(), 1);   // row
        QCOMPARE(position.at(3).at(1).toInt(), 100); // offset into it
    }

    void downloadRowsFollowTheList() {
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        DownloadRows rows(editor);
        model.AddCmd("#1P1500T100");
        model.AddCmd("#1P2500T100");
        QCOMPARE(rows.rowCount(), 2);
        model.setRowEasing(1, Easing::EaseInOut);
        // Before any setEaseStep, the eased 100 ms row splits into two 50 ms lines, with 2000 at
        // the ease-in-out midpoint.
        QCOMPARE(rows.lines(), (QStringList{"#1P1500T100", "#1P2000T50", "#1P2500T50"}));
        QVERIFY(rows.selectRow(2));
        QCOMPARE(model.selectedRow(), 1);
        rows.setEaseStep(25);
        // At 25 ms the eased row gives 100 / 25 = 4 lines, plus the first row, for 5; the count
        // follows setEaseStep with no new list.
        QCOMPARE(rows.rowCount(), 5);
        model.removeRowAt(0);
        QCOMPARE(rows.lines(), (QStringList{"#1P2500T100"})); // no start any more
    }

    // The longest eased row (65535 ms) at a 10 or 13 ms step: at most MaxSubRowsPerRow sub-rows, wider steps, the row's
    // whole time, the row's own end.
    void longRowsGetWiderSteps_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        // At most MaxSubRowsPerRow: steps of 66 ms give 993.
        QTest::newRow("longest row at 13 ms") << "#2P700T65535" << 13 << 993;
        // At a 10 ms step the widened step is again 66 ms, so once the asked-for step is too
        // narrow, how narrow it was no longer matters.
        QTest::newRow("longest row at 10 ms") << "#2P700T65535" << 10 << 993;
        // 13000 ms at 13 ms is exactly 1000 sub-rows and keeps its step; 13001 ms would need 1001,
        // so the step becomes 14 and ceil(13001 / 14) = 929.
        QTest::newRow("just at the limit") << "#2P700T13000" << 13 << 1000;
        QTest::newRow("just above the limit: 14 ms steps") << "#2P700T13001" << 13 << 929;
        QTest::newRow("short row keeps its step") << "#2P700T1300" << 13 << 100;
    }
    void longRowsGetWiderSteps() {
        QFETCH(QString, row);
        QFETCH(int, step);
        QFETCH(int, count);
        const QStringList lines = EaseExpand::expandRow(row, Easing::EaseInOut, pose({{2, 2000}}), step);
        QCOMPARE(lines.size(), count);
        qint64 total = 0;
        for (const QString &line : lines)
            total += MoveRows::read(line).timeMs.value_or(-1);
        QCOMPARE(total, qint64(*MoveRows::read(row).timeMs));
        // The last sub-row ends exactly at the row's own target, 700.
        QCOMPARE(lines.last().left(7), QString("#2P700T"));
    }

    // A whole list gets at most MaxSubRowsPerList sub-rows; the eased rows after that go linearly, and
    // Download says so.
    void listOfLongEasedRowsIsBounded() {
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        DownloadRows rows(editor);
        QSignalSpy messages(&rows, &DownloadRows::message);
        QStringList texts{"#1P1500T100"};
        // Thirty 60000 ms rows alternate between 2500 and 1500, starting at 2500 after a first row
        // at 1500, so every one of them moves.
        for (int i = 0; i < 30; ++i)
            texts << QStringLiteral("#1P%1T60000").arg(i % 2 ? 1500 : 2500);
        model.setRows(texts, QVector<Easing>(texts.size(), Easing::EaseInOut));
        rows.setEaseStep(10);
        const QStringList lines = rows.lines();
        const int perRow = EaseExpand::MaxSubRowsPerRow;
        // This is how many eased rows fit under the list cap, each taking exactly perRow sub-rows,
        // as the count below requires.
        const int easedRows = EaseExpand::MaxSubRowsPerList / perRow;
        // Row 0 has no earlier start and stays one line; eased rows past the cap go out as one
        // linear line each.
        QCOMPARE(lines.size(), 1 + easedRows * perRow + (30 - easedRows));
        // linearFrom is the first list row sent linearly: one past the first row and the eased
        // rows that fit.
        QCOMPARE(rows.limits().linearFrom, 1 + easedRows);
        QCOMPARE(lines.last(), texts.last());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QString("EaseListLimit"));
        QCOMPARE(rows.rowCount(), lines.size()); // kept: said once
        QCOMPARE(messages.count(), 1);

        // Only two eased long rows fit under the list cap, so the list limit is not reported; the
        // per-row step widening is reported instead.
        model.setRows(texts.mid(0, 3), QVector<Easing>(3, Easing::EaseInOut));
        QCOMPARE(rows.rowCount(), 1 + 2 * perRow);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.at(1).at(0).toString(), QString("EaseStepWidened"));
    }
};

QTEST_GUILESS_MAIN(TestEasing)
#include "tst_easing.moc"
