// The motion view in the real window: a click picks the row at that time, hovering names the curve, the
// playback cursor follows the rows played, and every list edit shows at once.

#include "posing/playback.h"
#include "posing/ui/motionview.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"

#include <sys/resource.h>

#include <limits>

Q_DECLARE_METATYPE(Easing)

namespace {
// The process's peak resident size so far.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

class TestMotionView : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;
    MotionView *view = nullptr;

    // Row spans: 0..400, 400..600 (eased), MP3 600..1600, LED 1600..2600, 2600..2900.
    const QStringList m_rows{"#1P1500#2P1500T400", "#1P2500T200", "#MP3=0001", "#LED-L1#LED-R0", "#2P700T300"};

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        w->window->resize(1200, 800);
        view = w->window->findChild<MotionView *>("MotionView");
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        w->fillRows(m_rows);
        w->model().setRowEasing(1, Easing::EaseIn);
    }
    void cleanup() { w.reset(); }

    void clickSelectsTheRowAtThatTime_data() {
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<int>("row");
        QTest::newRow("first row") << 100 << 0;
        QTest::newRow("eased row") << 500 << 1;
        QTest::newRow("mp3 marker span") << 1000 << 2;
        QTest::newRow("led marker span") << 2000 << 3;
        QTest::newRow("last row") << 2800 << 4;
    }
    void clickSelectsTheRowAtThatTime() {
        QFETCH(int, timeMs);
        QFETCH(int, row);
        const QPoint at(qRound(view->xOf(timeMs)), qRound(view->plotRect().center().y()));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QCOMPARE(w->model().selectedRow(), row);
        QCOMPARE(w->tab->GridCmd->selectionModel()->selectedRows().value(0).row(), row);
        // As a click on the grid: the row goes to the board.
        QTRY_COMPARE(w->sink.sent.value(0), m_rows.at(row) + "\r\n");
    }

    void hoverNamesChannelTimeAndValue() {
        // Channel 1 half-way through the eased row: a quarter of the way from 1500 to 2500.
        const QPoint on(qRound(view->xOf(500)), qRound(view->yOf(1750)));
        const double t = view->timeAt(on.x()); // the pixel's own time, close to 500 ms
        QVERIFY(qAbs(t - 500) < 10);
        const int value = qRound(*view->curve().valueAt(1, t));
        QVERIFY(qAbs(value - 1750) < 20);
        QCOMPARE(view->hoverText(on),
                 w->messages->GetText("MotionTip").arg(1).arg(qRound(t)).arg(QString::number(value) + " µs"));
        const QPoint off(qRound(view->xOf(500)), qRound(view->yOf(600)));
        QCOMPARE(view->hoverText(off), QString());
        w->servos->setVisible(1, false); // hidden channels are not drawn and not named
        QCOMPARE(view->hoverText(on), QString());
    }

    void followsEveryEditAtOnce() {
        QCOMPARE(view->curve().totalMs(), qint64(2900));
        w->model().AddCmd("#1P600T100");
        QCOMPARE(view->curve().totalMs(), qint64(3000));
        QCOMPARE(view->curve().valueAt(1, 500), std::optional<double>(1750));
        w->model().setRowEasing(1, Easing::EaseOut);
        QCOMPARE(view->curve().valueAt(1, 500), std::optional<double>(2250));
        w->model().removeRowAt(0);
        QCOMPARE(view->curve().rowCount(), 5);
    }

    // A curve with far more points than pixel columns is drawn per column from its lowest to its highest
    // value there: a one-row spike in a long flat list still shows, a quick swing fills the band it spans,
    // and nothing is drawn where the curve never goes.
    // Move times near 2^31 ms (a list, or a time pasted into the time box of an older version) once overflowed
    // the total into a negative span and sampled it every 5 ms until the window died of bad_alloc. The curve
    // is drawn in full, to the last row, and drawing it takes a bounded amount of memory.
    void hugeMoveTimesStayDrawable_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Easing>("easing");
        // A row takes at most 65535 ms: these lists pass 2^31 ms, their second half held at 600.
        QStringList rows;
        for (int i = 0; i < 32800; ++i)
            rows << (i >= 16400 ? "#1P600T65535" : i % 2 ? "#1P2500T65535" : "#1P1500T65535");
        QTest::newRow("eased, past 2^31") << (rows + QStringList{"#1P600T65535"}) << Easing::EaseInOut;
        QTest::newRow("linear, past 2^31") << (rows + QStringList{"#1P600T65535", "#1P600T10"}) << Easing::Linear;
    }
    void hugeMoveTimesStayDrawable() {
        QFETCH(QStringList, rows);
        QFETCH(Easing, easing);
        w->showFirstChannels(1);
        const long before = peakKiB();
        w->model().setRows(rows, QVector<Easing>(rows.size(), easing));
        QVERIFY(view->curve().totalMs() > std::numeric_limits<int>::max());
        const QImage image = view->grab().toImage();
        const long grown = peakKiB() - before;
        QVERIFY2(grown < 200 * 1024, qPrintable(QString::number(grown)));
        // The last row's value is drawn at the right edge.
        const QRgb colour = MotionView::channelColour(1).rgb();
        const int x = qFloor(view->xOf(double(view->curve().totalMs()))) - 1, y = qFloor(view->yOf(600));
        bool drawn = false;
        for (int dy = -1; dy <= 1; ++dy)
            drawn = drawn || image.pixel(x, y + dy) == colour;
        QVERIFY(drawn);
        QVERIFY(!view->hoverText(QPoint(x, y)).isEmpty());
    }

    void denseCurvesKeepEveryExtreme_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("spikeRow"); // -1: the rows swing between 600 and 2400
        QStringList swing, flat;
        for (int i = 0; i < 5000; ++i) {
            swing << QStringLiteral("#1P%1T10").arg(i % 2 ? 2400 : 600);
            flat << QStringLiteral("#1P%1T10").arg(i == 2700 ? 2000 : 1000);
        }
        QTest::newRow("swing") << swing << -1;
        QTest::newRow("one-row spike") << flat << 2700;
    }
    void denseCurvesKeepEveryExtreme() {
        QFETCH(QStringList, rows);
        QFETCH(int, spikeRow);
        w->showFirstChannels(1);
        w->fillRows(rows);
        QVERIFY(rows.size() > 2 * view->plotRect().width());
        const QImage image = view->grab().toImage();
        const QRgb colour = MotionView::channelColour(1).rgb();
        // The curve's colour within a pixel of the value's height in the column at tMs.
        const auto drawnAt = [&](double tMs, double pulse) {
            const int x = qFloor(view->xOf(tMs)), y = qFloor(view->yOf(pulse));
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixel(x, y + dy) == colour)
                    return true;
            return false;
        };
        for (double t = 1000; t < 49000; t += 997) {
            if (spikeRow < 0) {
                QVERIFY2(drawnAt(t, 2400) && drawnAt(t, 1500) && drawnAt(t, 600), qPrintable(QString::number(t)));
                QVERIFY(!drawnAt(t, 2450) && !drawnAt(t, 550));
            } else if (qAbs(t - spikeRow * 10) > 200) {
                QVERIFY2(drawnAt(t, 1000) && !drawnAt(t, 1500), qPrintable(QString::number(t)));
            }
        }
        if (spikeRow >= 0)
            QVERIFY(drawnAt(spikeRow * 10 + 10, 2000));
    }

    // The view keeps its picture between frames: every change that alters the picture shows in the next one.
    void pictureFollowsEveryChange_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("pulse");  // where channel 1 is drawn afterwards
        QTest::addColumn<bool>("drawn"); // in its colour
        QTest::newRow("nothing") << "" << 1000 << true;
        QTest::newRow("channel hidden") << "hide" << 1000 << false;
        QTest::newRow("curve switched off in the legend") << "legend" << 1000 << false;
        QTest::newRow("rows edited") << "edit" << 2000 << true;
        QTest::newRow("view resized") << "resize" << 1000 << true;
    }
    void pictureFollowsEveryChange() {
        QFETCH(QString, change);
        QFETCH(int, pulse);
        QFETCH(bool, drawn);
        QStringList rows;
        for (int i = 0; i < 3000; ++i)
            rows << QStringLiteral("#1P1000T10");
        w->showFirstChannels(1);
        w->fillRows(rows);
        view->grab(); // the picture is made
        if (change == QLatin1String("hide")) {
            w->servos->setVisible(1, false);
        } else if (change == QLatin1String("legend")) {
            QCOMPARE(view->legend(), QStringList{"S1"});
            QTest::mouseClick(view, Qt::LeftButton, {}, view->legendRect(0).center().toPoint());
            QVERIFY(!view->drawn(1));
        } else if (change == QLatin1String("edit")) {
            for (QString &row : rows)
                row = QStringLiteral("#1P2000T10");
            w->fillRows(rows);
        } else if (change == QLatin1String("resize")) {
            const int before = view->width();
            w->window->resize(1000, 700);
            QTRY_VERIFY(view->width() != before);
        }
        const QImage image = view->grab().toImage();
        const QRgb colour = MotionView::channelColour(1).rgb();
        const int x = qFloor(view->xOf(15000)), y = qFloor(view->yOf(pulse));
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            found = found || image.pixel(x, y + dy) == colour;
        QCOMPARE(found, drawn);
    }

    // Every channel has a colour of its own, dark enough to see on white.
    void channelsHaveDistinctColours() {
        QSet<QRgb> seen;
        for (int ch = 1; ch <= 32; ++ch) {
            const QColor c = MotionView::channelColour(ch);
            QVERIFY2(c.lightnessF() <= 0.5, qPrintable(QString::number(ch)));
            seen.insert(c.rgb());
        }
        QCOMPARE(seen.size(), 32);
        const auto differ = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        };
        for (int ch = 1; ch < 32; ++ch) // neighbours, which a panel of joints shows side by side, apart
            QVERIFY2(differ(MotionView::channelColour(ch), MotionView::channelColour(ch + 1)) > 60,
                     qPrintable(QString::number(ch)));
    }

    // Channels held at one value are left out until the legend's switch shows them; a channel's entry hides and
    // shows its curve; hovering names only what is drawn.
    void onlyMovingChannelsDrawn_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("drawnFirst"); // channels drawn before any click
        QTest::addColumn<QStringList>("legendFirst");
        QTest::newRow("one moves, two held") << QStringList{"#1P1500#2P1500#3P900T400", "#1P2000T400", "#2P1500T400"}
                                             << QList<int>{1} << QStringList{"Show 2 still", "S1"};
        QTest::newRow("nothing moves: all drawn")
            << QStringList{"#1P1500#2P1200T400", "#MP3=0001"} << QList<int>{1, 2} << QStringList{"S1", "S2"};
        QTest::newRow("all move") << QStringList{"#1P1500#2P1200T400", "#1P1000#2P1300T400"} << QList<int>{1, 2}
                                  << QStringList{"S1", "S2"};
    }
    void onlyMovingChannelsDrawn() {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, drawnFirst);
        QFETCH(QStringList, legendFirst);
        w->window->SetLanguage(Messages::English);
        w->showFirstChannels(3);
        w->fillRows(rows);
        QCOMPARE(view->legend(), legendFirst);
        for (int ch = 1; ch <= 3; ++ch)
            QCOMPARE(view->drawn(ch), drawnFirst.contains(ch));
        const bool hasSwitch = legendFirst.first().startsWith("Show");
        if (hasSwitch) {
            // Held channel 3 is not hovered where it lies.
            const int x = qRound(view->xOf(1000));
            QVERIFY(!view->hoverText(QPoint(x, qRound(view->yOf(900)))).contains("Servo 3"));
            QTest::mouseClick(view, Qt::LeftButton, {}, view->legendRect(0).center().toPoint());
            QCOMPARE(view->legend(), (QStringList{"Hide still (2)", "S1", "S2", "S3"}));
            QVERIFY(view->drawn(2) && view->drawn(3));
            QVERIFY(view->hoverText(QPoint(x, qRound(view->yOf(900)))).contains("Servo 3"));
        }
        // The first channel's entry switches its curve off and on; the list's rows stay as they were.
        const int entry = hasSwitch ? 1 : 0;
        QTest::mouseClick(view, Qt::LeftButton, {}, view->legendRect(entry).center().toPoint());
        QVERIFY(!view->drawn(1));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->legendRect(entry).center().toPoint());
        QVERIFY(view->drawn(1));
        QCOMPARE(w->model().texts(), rows);
        QCOMPARE(w->model().selectedRow(), -1); // a legend click picks no row
    }

    void playbackCursorFollowsTheRowsPlayed() {
        w->fillRows({"#1P1500T30", "#1P2000T100", "#MP3=0001", "#1P1000T20"});
        w->model().setRowEasing(1, Easing::EaseInOut);
        Playback &play = w->posing->playback();
        QList<int> rowsSeen;
        connect(&play, &Playback::positionChanged, this, [&](int row) {
            QCOMPARE(view->playRow(), row);
            QCOMPARE(w->model().selectedRow(), row);
            const auto &span = view->curve().span(row);
            const double at = view->playPositionMs();
            QVERIFY(at >= span.startMs && at <= span.startMs + span.durationMs);
            rowsSeen.append(row);
        });
        w->tab->btnplay->click();
        QTRY_VERIFY(!play.isRunning());
        // The eased row went as two sub-rows at the 50 ms step.
        QCOMPARE(rowsSeen, (QList<int>{0, 1, 1, 2, 3}));
        QCOMPARE(view->playPositionMs(), -1.0);
    }
};

QTEST_MAIN(TestMotionView)
#include "tst_motionview.moc"
