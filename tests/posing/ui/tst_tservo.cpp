/*
 * Tests TServo, a fixed 90×67 panel bound to one ServoModel channel, by finding its child widgets
 * by object name and driving them as a user or caller would: property setters, typed text with
 * Enter, arrow keys and a mouse drag. Each check then requires the pulse (ServoDQ), reference
 * (ServoCK), relative value (ServoXD), slider and angle boxes to agree. It also checks whether
 * ServoChange fired, how often, and which child sent it. The angle boxes exist only in angle mode,
 * so readers switch to it first. In the tests' numbers a pulse starts at 1500 within 500..2500,
 * the relative value stays within ±1000, and an angle is (pulse − 500) × 0.09 − 90.
 */
#include "posing/ui/tservo.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Every slot builds its own ServoModel and TServo on the stack, so no state carries from one test
// or data row to the next.
class TstTServo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void children_data();
    void children();
    void chains_data();
    void chains();
    void showAngle();
    void key_data();
    void key();
    void captionShowsProfileName_data();
    void captionShowsProfileName();
    void boundsRect();
    void sliderDrag();
    void changeRaisedByCode();
    void oneChangePerStep_data();
    void oneChangePerStep();
};

namespace {

// Looks up either spin box kind by object name; it is null when no child has that name, as with
// the angle boxes outside angle mode.
QAbstractSpinBox *box(TServo &s, const QString &name) {
    return s.findChild<QAbstractSpinBox *>(name);
}

// Tries a double box first and falls back to an integer box, whose lookup is dereferenced
// unchecked, so the name must exist.
double boxValue(TServo &s, const char *name) {
    if (auto *d = s.findChild<QDoubleSpinBox *>(QLatin1String(name)))
        return d->value();
    return s.findChild<QSpinBox *>(QLatin1String(name))->value();
}

// Types text into a box as a user would: select all, type, press Enter.
void typeInto(TServo &s, const QString &name, const QString &text) {
    QAbstractSpinBox *b = box(s, name);
    // A failed QVERIFY2 here only returns from this helper; the failure is still recorded against
    // the running test.
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isVisible(), qPrintable(name + QLatin1String(" is hidden")));
    // Focus and select-all make the typed text replace the shown value instead of being inserted
    // into it.
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Return);
}

} // namespace

// The geometry is in the panel's own coordinates. FEditbarnum keeps its place in angle mode but is
// hidden there, because FEditbarnum_JD takes the same rectangle.
void TstTServo::children_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("angles");
    QTest::addColumn<bool>("shown");
    QTest::newRow("FRectPanel") << "FRectPanel" << QRect(0, 0, 90, 67) << false << true;
    QTest::newRow("FLabelservoname") << "FLabelservoname" << QRect(27, 0, 36, 17) << false << true;
    QTest::newRow("FLabelKey") << "FLabelKey" << QRect(3, 0, 31, 17) << false << true;
    QTest::newRow("FEditbarnum") << "FEditbarnum" << QRect(3, 20, 39, 21) << false << true;
    QTest::newRow("FEditbarnum in angle mode") << "FEditbarnum" << QRect(3, 20, 39, 21) << true << false;
    QTest::newRow("FEditbarnum_JD") << "FEditbarnum_JD" << QRect(3, 20, 39, 21) << true << true;
    QTest::newRow("FEditnumXD") << "FEditnumXD" << QRect(48, 20, 39, 21) << false << true;
    QTest::newRow("FEditnumXD_JD") << "FEditnumXD_JD" << QRect(48, 20, 39, 21) << true << true;
    QTest::newRow("FTrackBar") << "FTrackBar" << QRect(0, 48, 90, 19) << false << true;
}

void TstTServo::children() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, angles);
    QFETCH(bool, shown);
    ServoModel model;
    TServo s(model, 1);
    // The mode is set before show so that the visibility check reflects it.
    s.setServoShowJD(angles);
    s.show();
    QCOMPARE(s.size(), QSize(90, 67));
    auto *w = s.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->isVisible(), shown);
}

// Each row runs a few steps on a fresh widget, then checks the whole state. Steps:
// "dq=N", "ck=N", "xd=N", "min=N", "max=N" write properties; "jd" shows angles;
// "type:BOX=TEXT" types TEXT into the named box and presses Enter.
void TstTServo::chains_data() {
    // xd is the pulse minus the reference as of the last pulse change, and relAngle is xd × 0.09.
    // changed only records whether ServoChange fired at all during the steps.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("dq");
    QTest::addColumn<int>("ck");
    QTest::addColumn<int>("xd");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("relAngle");
    QTest::addColumn<bool>("changed");

    // 3000 clamps to 2500, so xd = 2500 − 1500 = 1000 and the angle is (2500 − 500) × 0.09 − 90 =
    // 90.
    QTest::newRow("pulse above the bounds") << QStringList{"dq=3000"} << 2500 << 1500 << 1000 << 90.0 << 90.0 << true;
    QTest::newRow("pulse below the bounds") << QStringList{"dq=0"} << 500 << 1500 << -1000 << -90.0 << -90.0 << true;
    // 500 clamps to the new minimum 800, giving xd −700 and angle (800 − 500) × 0.09 − 90 = −63.
    // The angle scale stays tied to 500..2500 whatever the bounds.
    QTest::newRow("narrowed bounds") << QStringList{"min=800", "max=2200", "dq=500"} << 800 << 1500 << -700 << -63.0
                                     << -63.0 << true;
    // Changing only the reference leaves xd at 0 rather than recomputing it as 100, and raises no
    // change.
    QTest::newRow("reference alone keeps the relative value")
        << QStringList{"ck=1400"} << 1500 << 1400 << 0 << 0.0 << 0.0 << false;
    // 1510 − 1400 = 110, so relAngle = 110 × 0.09 = 9.9, while the pulse's own angle is 1010 ×
    // 0.09 − 90 = 0.9.
    QTest::newRow("next pulse change measures from the new reference")
        << QStringList{"ck=1400", "dq=1510"} << 1510 << 1400 << 110 << 0.9 << 9.9 << true;
    // The reference 3000 is clamped to 2500, so xd = 1510 − 2500 = −990 and relAngle is −89.1.
    QTest::newRow("reference clamps to its box")
        << QStringList{"ck=3000", "dq=1510"} << 1510 << 2500 << -990 << 0.9 << -89.1 << true;
    // The pulse becomes 1500 − 266 = 1234, with angle 734 × 0.09 − 90 = −23.94.
    QTest::newRow("relative value from code moves the pulse")
        << QStringList{"xd=-266"} << 1234 << 1500 << -266 << -23.94 << -23.94 << true;
    // The pulse clamps at 2500, and xd is then reported as the clamped 1000, not the requested
    // 1200.
    QTest::newRow("relative value from code clamps the pulse")
        << QStringList{"xd=1200"} << 2500 << 1500 << 1000 << 90.0 << 90.0 << true;
    QTest::newRow("relative value beyond its box")
        << QStringList{"xd=-2600"} << 500 << 1500 << -1000 << -90.0 << -90.0 << true;
    QTest::newRow("typed relative value clamps the pulse")
        << QStringList{"type:FEditnumXD=1200"} << 2500 << 1500 << 1000 << 90.0 << 90.0 << true;
    QTest::newRow("typed pulse") << QStringList{"type:FEditbarnum=1620"} << 1620 << 1500 << 120 << 10.8 << 10.8 << true;
    QTest::newRow("typed pulse above the bounds")
        << QStringList{"type:FEditbarnum=3000"} << 2500 << 1500 << 1000 << 90.0 << 90.0 << true;
    // Text that is no number leaves every value where it was and raises nothing.
    QTest::newRow("typed text that is no number")
        << QStringList{"type:FEditbarnum=abc"} << 1500 << 1500 << 0 << 0.0 << 0.0 << false;
    // 30° gives 500 + 120 / 0.09 ≈ 1833.3. It is kept as the whole pulse 1833, which reads back as
    // 29.97.
    QTest::newRow("typed angle snaps to a whole pulse width")
        << QStringList{"jd", "type:FEditbarnum_JD=30"} << 1833 << 1500 << 333 << 29.97 << 29.97 << true;
    // 0.04° is less than one pulse width (0.09°), so the pulse stays 1500 and no change is raised.
    QTest::newRow("typed angle within the same pulse width")
        << QStringList{"jd", "type:FEditbarnum_JD=0.04"} << 1500 << 1500 << 0 << 0.0 << 0.0 << false;
    QTest::newRow("typed angle above the bounds")
        << QStringList{"jd", "type:FEditbarnum_JD=120"} << 2500 << 1500 << 1000 << 90.0 << 90.0 << true;
    // 10 / 0.09 ≈ 111.1 becomes xd 111, so the pulse is 1500 + 111 = 1611.
    QTest::newRow("typed relative angle")
        << QStringList{"jd", "type:FEditnumXD_JD=10"} << 1611 << 1500 << 111 << 9.99 << 9.99 << true;
    // −23.94 / 0.09 = −266 from the reference 1400 gives pulse 1134. Its own angle is 634 × 0.09 −
    // 90 = −32.94, which differs from relAngle because the reference is not 1500.
    QTest::newRow("typed negative relative angle") << QStringList{"jd", "ck=1400", "type:FEditnumXD_JD=-23.94"} << 1134
                                                   << 1400 << -266 << -32.94 << -23.94 << true;
}

// Steps run in order on one widget. The spy counts every ServoChange raised by any of them.
void TstTServo::chains() {
    QFETCH(QStringList, steps);
    ServoModel model;
    TServo s(model, 1);
    s.show();
    QSignalSpy changes(&s, &TServo::ServoChange);
    for (const QString &step : steps) {
        if (step == QLatin1String("jd")) {
            s.setServoShowJD(true);
            continue;
        }
        if (step.startsWith(QLatin1String("type:"))) {
            // mid(5) drops "type:"; the box name runs to the first '=' and the text is everything
            // after it.
            const QString rest = step.mid(5);
            const int eq = rest.indexOf(QLatin1Char('='));
            typeInto(s, rest.left(eq), rest.mid(eq + 1));
            continue;
        }
        const QString key = step.section(QLatin1Char('='), 0, 0);
        // A value that is no number reads as 0. An unknown key fails the row and names the step,
        // which catches mistyped data.
        const int value = step.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("dq"))
            s.setServoDQ(value);
        else if (key == QLatin1String("ck"))
            s.setServoCK(value);
        else if (key == QLatin1String("xd"))
            s.setServoXD(value);
        else if (key == QLatin1String("min"))
            s.setServoBarMin(value);
        else if (key == QLatin1String("max"))
            s.setServoBarMax(value);
        else
            QFAIL(qPrintable(step));
    }

    QFETCH(int, dq);
    QFETCH(int, ck);
    QFETCH(int, xd);
    QFETCH(double, angle);
    QFETCH(double, relAngle);
    QFETCH(bool, changed);
    s.setServoShowJD(true); // the angle boxes, built now if not yet, agree as well
    QCOMPARE(s.ServoDQ(), dq);
    // The slider must hold the same value as the pulse, not merely stay inside its range.
    QCOMPARE(s.findChild<QSlider *>("FTrackBar")->value(), dq);
    QCOMPARE(s.ServoCK(), ck);
    QCOMPARE(s.ServoXD(), xd);
    QCOMPARE(boxValue(s, "FEditbarnum_JD"), angle);
    QCOMPARE(boxValue(s, "FEditnumXD_JD"), relAngle);
    QCOMPARE(!changes.isEmpty(), changed);
}

// Angle mode swaps the visible pair of boxes, and leaving it destroys the angle boxes rather than
// hiding them.
void TstTServo::showAngle() {
    ServoModel model;
    TServo s(model, 1);
    s.show();
    s.setServoShowJD(true);
    QVERIFY(s.ServoShowJD());
    QVERIFY(s.findChild<QWidget *>("FEditbarnum_JD")->isVisible());
    QVERIFY(s.findChild<QWidget *>("FEditnumXD_JD")->isVisible());
    QVERIFY(!s.findChild<QWidget *>("FEditbarnum")->isVisible());
    QVERIFY(!s.findChild<QWidget *>("FEditnumXD")->isVisible());
    QVERIFY(!s.findChild<QWidget *>("FEditnumCK")); // the reference is the model's, not a hidden box's

    s.setServoShowJD(false);
    QVERIFY(!s.ServoShowJD());
    QVERIFY(!s.findChild<QWidget *>("FEditbarnum_JD")); // the angle boxes exist in angle mode only
    QVERIFY(!s.findChild<QWidget *>("FEditnumXD_JD"));
    QVERIFY(s.findChild<QWidget *>("FEditbarnum")->isVisible());
    QVERIFY(s.findChild<QWidget *>("FEditnumXD")->isVisible());
}

// Only the first character is kept and upper-cased. Empty text stays empty, and a character with
// no upper-case form is shown as it is.
void TstTServo::key_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lower case") << "b"
                                << "B";
    QTest::newRow("longer text") << "xyz"
                                 << "X";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("grave accent") << QString(QChar(96)) << QString(QChar(96));
}

void TstTServo::key() {
    QFETCH(QString, key);
    QFETCH(QString, shown);
    ServoModel model;
    TServo s(model, 1);
    s.setKey(key);
    // Key() returns the shown form, not the text that was passed in.
    QCOMPARE(s.Key(), shown);
    QCOMPARE(s.findChild<QLabel *>("FLabelKey")->text(), shown);
}

// The caption label shows the robot profile's name of the channel, elided to the label's 36 pixels with the
// whole name in its tip, and follows every new profile; without a name it shows the usual caption.
void TstTServo::captionShowsProfileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("no name") << "" << false;
    QTest::newRow("short name") << "Hd" << false;
    QTest::newRow("long name") << "L shoulder pitch joint" << true;
    QTest::newRow("Chinese name") << QString::fromUtf8("左肩膀关节") << true;
}

// Channel 7 ensures that the name comes from the panel's own channel of the profile, not from the
// first one.
void TstTServo::captionShowsProfileName() {
    QFETCH(QString, name);
    QFETCH(bool, elided);
    ServoModel model;
    TServo s(model, 7);
    s.setServoCaption("S7");
    auto *label = s.findChild<QLabel *>("FLabelservoname");
    RobotProfile profile;
    RobotProfile::Channel c;
    c.name = name;
    profile.setChannel(7, c);
    // The profile is changed on the model after the caption was set, so the label must follow
    // model changes by itself.
    model.setProfile(profile);

    QCOMPARE(s.ServoCaption(), QString("S7"));
    QCOMPARE(label->geometry(), QRect(27, 0, 36, 17)); // the layout stays
    if (name.isEmpty()) {
        QCOMPARE(label->text(), QString("S7"));
        QCOMPARE(label->toolTip(), QString());
    } else {
        // The tip is the caption, a space and the full name, e.g. "S7 Hd".
        QCOMPARE(label->toolTip(), "S7 " + name);
        QCOMPARE(label->text() != name, elided);
        // Whatever the label shows must fit its 36 pixels in its own font.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
        if (elided)
            QVERIFY(label->text().endsWith(QChar(0x2026)));
    }

    // Back to a profile without names: the usual caption again.
    model.setProfile(RobotProfile());
    QCOMPARE(label->text(), QString("S7"));
    QCOMPARE(label->toolTip(), QString());
}

void TstTServo::boundsRect() {
    ServoModel model;
    QWidget parent;
    auto *s = new TServo(model, 1, &parent);
    s->move(108, 95);
    // QRect's corners are inclusive: 197 = 108 + 90 − 1 and 161 = 95 + 67 − 1.
    QCOMPARE(s->GetBoundsRect(), QRect(QPoint(108, 95), QPoint(197, 161))); // (108, 95) to (198, 162) exclusive
    // Only the top-left is used: the requested 300×5 size is ignored, and the new position is also
    // stored in the model.
    s->SetBoundsRect(QRect(12, 34, 300, 5));
    QCOMPARE(s->pos(), QPoint(12, 34));
    QCOMPARE(model.position(1), QPoint(12, 34));
    QCOMPARE(s->size(), QSize(90, 67));
    QCOMPARE(s->GetBoundsRect().size(), QSize(90, 67));
}

void TstTServo::sliderDrag() {
    ServoModel model;
    TServo s(model, 1);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto *slider = s.findChild<QSlider *>("FTrackBar");
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = Qt::Horizontal;
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->value();
    opt.sliderValue = slider->value();
    // The handle's rectangle comes from the slider's style, so the press lands on the handle
    // whatever the style or platform.
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    QSignalSpy changes(&s, &TServo::ServoChange);

    const QPoint start = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    // Ten moves of 2 pixels each drag like a hand would, ending 20 pixels to the right.
    for (int dx = 2; dx <= 20; dx += 2)
        QTest::mouseMove(slider, start + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 0));

    QVERIFY(!changes.isEmpty());
    // Only the direction is checked, since pulses per pixel depend on the style and slider width.
    QVERIFY(s.ServoDQ() > 1500);
    QCOMPARE(slider->value(), s.ServoDQ());
    QCOMPARE(s.ServoXD(), s.ServoDQ() - 1500);
    QCOMPARE(model.pulse(1), s.ServoDQ());
    s.setServoShowJD(true);
    // The angle box is built only now, so this checks that a newly made box takes the current
    // pulse.
    QCOMPARE(boxValue(s, "FEditbarnum_JD"), (s.ServoDQ() - 500) * 0.09 - 90);
}

// Writing the pulse width from code acts like a drag: it raises the change event, with the slider as sender.
void TstTServo::changeRaisedByCode() {
    // A second write of the same value raises nothing, so only real changes reach listeners.
    ServoModel model;
    TServo s(model, 1);
    QSignalSpy changes(&s, &TServo::ServoChange);
    s.setServoDQ(1700);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).value<QObject *>(), s.findChild<QObject *>("FTrackBar"));
    changes.clear();
    s.setServoDQ(1700);
    QVERIFY(changes.isEmpty());
}

// One step of any control is one change, raised by the slider or the relative box, with every control
// agreeing afterwards: the board gets one line per step, not one per control the step passes through.
void TstTServo::oneChangePerStep_data() {
    // One arrow step moves every control by one pulse, the angle boxes included, so each row
    // expects 1501 and xd 1.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("angles");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("dq");
    QTest::addColumn<int>("xd");
    QTest::newRow("slider") << "FTrackBar" << false << "FTrackBar" << 1501 << 1;
    // Steps on the pulse box and the pulse-angle box are reported with the slider as sender, while
    // both relative boxes report FEditnumXD.
    QTest::newRow("pulse box") << "FEditbarnum" << false << "FTrackBar" << 1501 << 1;
    QTest::newRow("relative box") << "FEditnumXD" << false << "FEditnumXD" << 1501 << 1;
    QTest::newRow("pulse angle") << "FEditbarnum_JD" << true << "FTrackBar" << 1501 << 1;
    QTest::newRow("relative angle") << "FEditnumXD_JD" << true << "FEditnumXD" << 1501 << 1;
}

void TstTServo::oneChangePerStep() {
    QFETCH(QString, control);
    QFETCH(bool, angles);
    QFETCH(QString, sender);
    QFETCH(int, dq);
    QFETCH(int, xd);
    ServoModel model;
    TServo s(model, 1);
    s.setServoShowJD(angles);
    s.show();
    QSignalSpy changes(&s, &TServo::ServoChange);
    auto *w = s.findChild<QWidget *>(control);
    QVERIFY(w && w->isVisible());
    w->setFocus();
    // The slider steps with Right; every spin box steps with Up.
    QTest::keyClick(w, qobject_cast<QSlider *>(w) ? Qt::Key_Right : Qt::Key_Up);
    // Exactly one emission, even though the step passes through several linked controls.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).value<QObject *>(), s.findChild<QObject *>(sender));
    QCOMPARE(s.ServoDQ(), dq);
    QCOMPARE(s.findChild<QSlider *>("FTrackBar")->value(), dq);
    QCOMPARE(s.ServoXD(), xd);
    s.setServoShowJD(true);
    // The expected angles come from TServo's own static conversions rather than from a formula
    // repeated in the test.
    QCOMPARE(boxValue(s, "FEditbarnum_JD"), TServo::angleOfPulse(dq));
    QCOMPARE(boxValue(s, "FEditnumXD_JD"), TServo::angleOfRelative(xd));
}

QTEST_MAIN(TstTServo)
#include "tst_tservo.moc"
