/*
 * Tests the servo panel on its own against a ServoModel, without the main window. Covered here:
 * the widgets' names, colours, keys and grid places; model changes reaching the widgets and widget
 * edits reaching the model with the User origin; the late building of hidden channels and angle
 * boxes; the master slider; move mode and dragging; the visibility check boxes; the menu signals;
 * the language; and where the wheel goes. Each test builds its own model and panel, and the panel
 * is built after its model. ShownPanel provides a shown 1000x450 panel for the tests that check
 * geometry, pixels or real input.
 */
#include "posing/ui/servopanel.h"
#include "posing/ui/servopanelmenu.h"
#include "posing/ui/tservo.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>

// Each private slot is one test run by QTEST_MAIN, and each _data slot supplies the rows for the
// test of the same name.
class TstServoPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widgets_data();
    void widgets();
    void channels_data();
    void channels();
    void channelOutOfRange();
    void userChanges();
    void lazyWidgets();
    void masterSlider();
    void moveMode();
    void drag_data();
    void drag();
    void visibilityCheckBoxes();
    void showAngle();
    void menuEntries_data();
    void menuEntries();
    void contextMenu();
    void language();
    void wheel();
};

namespace {

// A shown panel as in the window: 1000 wide, the widgets in the reset grid.
struct ShownPanel {
    ServoModel model;
    // Members are built in declaration order, so the panel is constructed with a model that
    // already exists.
    ServoPanel panel{model};
    ShownPanel() {
        // The expected coordinates in these tests assume this size, such as the background point
        // (700, 420) and the move-mode box ending at x 999.
        panel.resize(1000, 450);
        panel.show();
    }
};

// Renders the whole widget and reads one pixel, which is how move mode's background colour is told
// apart from the normal one.
QRgb pixelAt(QWidget &w, QPoint p) {
    return w.grab().toImage().pixel(p);
}

} // namespace

// The rows take channels at the edges of the grid rows: 1 and 8 bound the first row, and 9 and 17
// start the next ones. Keys count up by character code from 'A' for channel 1, so after 'Z' for 26
// come '[', '\\' and '`' for 32. Rows sit 90 pixels apart: channel 9 is at y 95 and channel 17 at
// y 185.
void TstServoPanel::widgets_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("1") << 1 << QRgb(0xFF6495ED) << "A" << QPoint(5, 5);
    QTest::newRow("8") << 8 << QRgb(0xFF6495ED) << "H" << QPoint(720, 5);
    QTest::newRow("9") << 9 << QRgb(0xFF9932CC) << "I" << QPoint(5, 95);
    QTest::newRow("17") << 17 << QRgb(0xFF8FBC8F) << "Q" << QPoint(5, 185);
    QTest::newRow("26") << 26 << QRgb(0xFF87CEFA) << "Z" << QPoint(108, 275);
    QTest::newRow("27") << 27 << QRgb(0xFF87CEFA) << "[" << QPoint(210, 275);
    QTest::newRow("28") << 28 << QRgb(0xFF87CEFA) << "\\" << QPoint(312, 275);
    QTest::newRow("32") << 32 << QRgb(0xFF87CEFA) << "`" << QPoint(720, 275);
}

// The panel is not shown here, so this checks only the structure as built.
void TstServoPanel::widgets() {
    QFETCH(int, channel);
    QFETCH(QRgb, color);
    QFETCH(QString, key);
    QFETCH(QPoint, pos);
    ServoModel model;
    ServoPanel panel(model);
    QCOMPARE(panel.objectName(), QStringLiteral("ServopanelX"));
    // The named scroll area sits inside the panel, and the servo widgets are parented to
    // panel.surface() within it.
    QVERIFY(panel.findChild<QScrollArea *>("Servopanel"));
    auto *w = panel.findChild<TServo *>(QStringLiteral("Servo%1").arg(channel));
    QVERIFY(w);
    QCOMPARE(w, panel.servo(channel));
    QCOMPARE(w->parentWidget(), panel.surface());
    QCOMPARE(w->ServoCaption(), QStringLiteral("S%1").arg(channel));
    QCOMPARE(w->ServoColor().rgba(), color);
    QCOMPARE(w->Key(), key);
    QCOMPARE(w->pos(), pos);
    // A fresh model holds every channel at 1500.
    QCOMPARE(w->ServoDQ(), 1500);
    auto *box = panel.findChild<QCheckBox *>(QStringLiteral("CheckBoxS%1").arg(channel));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("S%1").arg(channel));
    QVERIFY(box->isChecked());
    // All 32 widgets exist at once because every channel starts visible, as the checked box shows.
    QCOMPARE(panel.findChildren<TServo *>().size(), 32);
}

// Steps on the servo model; the widget of channel 5 shows the result.
// Steps: "pN=V" pulse, "rN=V" reference, "dN=V" relative, "vN=0|1" visibility, "xN=X,Y" position.
void TstServoPanel::channels_data() {
    // The expected values are read after all steps. Pulse and reference are clamped to 500..2500:
    // for example, 3000 becomes 2500 and 100 becomes 500. Setting the reference alone leaves
    // relative at 0. A later pulse recomputes it, as with r5=1400 then p5=1510, which gives 110.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("relative");

    QTest::newRow("pulse") << QStringList{"p5=1700"} << 1700 << 1500 << 200;
    QTest::newRow("pulse clamps") << QStringList{"p5=3000"} << 2500 << 1500 << 1000;
    QTest::newRow("reference alone") << QStringList{"r5=1400"} << 1500 << 1400 << 0;
    QTest::newRow("reference clamps") << QStringList{"r5=100"} << 1500 << 500 << 0;
    QTest::newRow("pulse after reference") << QStringList{"r5=1400", "p5=1510"} << 1510 << 1400 << 110;
    QTest::newRow("unchanged pulse after reference")
        << QStringList{"p5=1700", "r5=1400", "p5=1700"} << 1700 << 1400 << 300;
    QTest::newRow("relative") << QStringList{"d5=-266"} << 1234 << 1500 << -266;
    // From reference 1500, a relative of 1200 would give 2700. The pulse clamps to 2500 and
    // relative reads 1000.
    QTest::newRow("relative clamps") << QStringList{"d5=1200"} << 2500 << 1500 << 1000;
    QTest::newRow("unchanged relative after reference") << QStringList{"r5=1400", "d5=0"} << 1400 << 1400 << 0;
    // Reference 600 minus 3000 clamps the pulse to 500, so relative becomes 500 - 600 = -100.
    QTest::newRow("relative beyond its box") << QStringList{"r5=600", "d5=-3000"} << 500 << 600 << -100;
    QTest::newRow("hidden keeps values") << QStringList{"p5=1800", "v5=0"} << 1800 << 1500 << 300;
    QTest::newRow("position") << QStringList{"x5=10,20", "v5=1"} << 1500 << 1500 << 0;
    QTest::newRow("position beyond the view") << QStringList{"x5=1500,900"} << 1500 << 1500 << 0;
}

void TstServoPanel::channels() {
    QFETCH(QStringList, steps);
    ShownPanel shown;
    ServoModel &model = shown.model;
    for (const QString &step : steps) {
        const QChar op = step.at(0);
        // The channel is the text between the operation letter and '=', and the argument is what
        // follows. For example, "x5=10,20" gives channel 5 and the point (10, 20).
        const int ch = step.mid(1).section(QLatin1Char('='), 0, 0).toInt();
        const QString arg = step.section(QLatin1Char('='), 1);
        // Every step uses the File origin where the setter takes one, so none of them counts as a
        // user change.
        if (op == QLatin1Char('p'))
            model.setPulse(ch, arg.toInt(), ServoModel::File);
        else if (op == QLatin1Char('r'))
            model.setReference(ch, arg.toInt());
        else if (op == QLatin1Char('d'))
            model.setRelative(ch, arg.toInt(), ServoModel::File);
        else if (op == QLatin1Char('v'))
            model.setVisible(ch, arg == QLatin1String("1"));
        else if (op == QLatin1Char('x'))
            model.setPosition(ch, QPoint(arg.section(',', 0, 0).toInt(), arg.section(',', 1).toInt()));
    }
    QFETCH(int, pulse);
    QFETCH(int, reference);
    QFETCH(int, relative);
    QCOMPARE(model.pulse(5), pulse);
    QCOMPARE(model.reference(5), reference);
    QCOMPARE(model.relative(5), relative);
    // The widget shows the channel, and a position outside the view makes the surface scrollable to it.
    TServo *w = shown.panel.servo(5);
    QCOMPARE(w->isHidden(), !model.isVisible(5));
    QCOMPARE(w->pos(), model.position(5));
    QCOMPARE(w->findChild<QSlider *>("FTrackBar")->value(), pulse);
    QCOMPARE(w->findChild<QSpinBox *>("FEditbarnum")->value(), pulse);
    QCOMPARE(w->findChild<QSpinBox *>("FEditnumXD")->value(), relative);
    // Only a shown widget is checked for fitting on the surface. For (1500, 900), the surface must
    // have grown past the 1000x450 panel.
    if (!w->isHidden())
        QVERIFY(shown.panel.surface()->rect().contains(w->geometry()));
}

// Channels 0, 33 and -1 lie outside 1..32. Every setter is expected to leave them alone: the reads
// give 0 and not visible, and the panel has no widget for them.
void TstServoPanel::channelOutOfRange() {
    ServoModel model;
    ServoPanel panel(model);
    for (int ch : {0, 33, -1}) {
        model.setPulse(ch, 1700);
        model.setReference(ch, 1700);
        model.setRelative(ch, 10);
        model.setVisible(ch, false);
        model.setPosition(ch, QPoint(1, 1));
        QCOMPARE(model.pulse(ch), 0);
        QVERIFY(!model.isVisible(ch));
        QVERIFY(!panel.servo(ch));
    }
}

// What the user does in a widget reaches the model as the user's change of that channel; code posing the model
// with another origin moves the widget too.
void TstServoPanel::userChanges() {
    ServoModel model;
    ServoPanel panel(model);
    QSignalSpy changes(&model, &ServoModel::channelChanged);
    // Edits made through the widget's own setters stand for user input and must each emit exactly
    // one channelChanged.
    panel.servo(5)->setServoDQ(1600);
    panel.servo(7)->setServoXD(-10);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.first().at(0).toInt(), 5);
    QCOMPARE(changes.last().at(0).toInt(), 7);
    for (const auto &args : changes)
        QCOMPARE(args.at(1).value<ServoModel::Origin>(), ServoModel::User);

    changes.clear();
    // A change from code keeps its own origin and still moves the widget.
    model.setPulse(3, 900, ServoModel::Playback);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(1).value<ServoModel::Origin>(), ServoModel::Playback);
    QCOMPARE(panel.servo(3)->findChild<QSlider *>("FTrackBar")->value(), 900);
    // Relative follows the new pulse: 900 minus the unchanged reference of 1500 gives -600.
    QCOMPARE(panel.servo(3)->findChild<QSpinBox *>("FEditnumXD")->value(), -600);
}

// A hidden channel has no widget until it is first shown; the angle boxes exist only in angle mode.
void TstServoPanel::lazyWidgets() {
    ServoModel model;
    // The channel is hidden before the panel exists, so the panel skips its widget.
    model.setVisible(9, false);
    model.setPulse(9, 1700, ServoModel::File);
    ServoPanel panel(model);
    panel.resize(1000, 450);
    panel.show();
    QVERIFY(!panel.servo(9));
    QVERIFY(!panel.findChild<TServo *>("Servo9"));
    // 31 widgets is 32 channels minus the hidden one.
    QCOMPARE(panel.findChildren<TServo *>().size(), 31);
    // The angle boxes are not built at all outside angle mode.
    QVERIFY(!panel.findChild<QWidget *>("FEditbarnum_JD"));
    QVERIFY(!panel.findChild<QWidget *>("FEditnumXD_JD"));
    QVERIFY(!panel.findChild<QWidget *>("FEditnumCK"));

    model.setVisible(9, true);
    TServo *w = panel.findChild<TServo *>("Servo9");
    QVERIFY(w);
    QCOMPARE(w, panel.servo(9));
    QVERIFY(w->isVisible());
    // The late widget lands on channel 9's grid place, the same as in widgets_data, and carries
    // the pulse set while it was hidden.
    QCOMPARE(w->pos(), QPoint(5, 95));
    QCOMPARE(w->ServoDQ(), 1700);
    QCOMPARE(w->findChild<QSlider *>("FTrackBar")->value(), 1700);

    panel.applyShowAngle(true);
    // Angle mode builds a box on each of the 32 widgets, including the late one.
    QCOMPARE(panel.findChildren<QWidget *>("FEditbarnum_JD").size(), 32);
    QCOMPARE(w->findChild<QDoubleSpinBox *>("FEditbarnum_JD")->value(), TServo::angleOfPulse(1700));
    panel.applyShowAngle(false);
    // Leaving angle mode removes the boxes rather than just hiding them.
    QVERIFY(!panel.findChild<QWidget *>("FEditbarnum_JD"));
}

void TstServoPanel::masterSlider() {
    ServoModel model;
    ServoPanel panel(model);
    QWidget toolBar;
    QSlider *slider = panel.createMasterSlider(&toolBar);
    QCOMPARE(slider->objectName(), QStringLiteral("TrackBar1"));
    QCOMPARE(slider->size(), QSize(200, 15));
    // Channel 9 is hidden after the slider exists, yet the loop below still expects 1234 on it. On
    // the bare panel, the master slider moves every channel regardless of visibility.
    model.setVisible(9, false);

    QSignalSpy master(&panel, &ServoPanel::masterSliderTracking);
    int pulseWhenAnnounced = 0;
    // Records channel 1's pulse at the moment the signal fires, to prove the order of events.
    connect(&panel, &ServoPanel::masterSliderTracking, this, [&] { pulseWhenAnnounced = model.pulse(1); });
    slider->setValue(1234);

    QCOMPARE(master.size(), 1);
    QCOMPARE(master.first().at(0).toInt(), 1234);
    QCOMPARE(pulseWhenAnnounced, 1500); // announced before any channel moves, so the senders hold back first
    for (int ch = 1; ch <= 32; ++ch)
        QCOMPARE(model.pulse(ch), 1234);
}

void TstServoPanel::moveMode() {
    ShownPanel shown;
    ServoPanel &panel = shown.panel;
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *move = panel.findChild<QAction *>("Menu2_Move");
    auto *visibility = panel.findChild<QWidget *>("pangvisibleset");
    QVERIFY(move && visibility);
    // A point on the bare background, clear of every widget, whose colour shows the mode.
    const QPoint background(700, 420);
    QCOMPARE(pixelAt(panel, background), QRgb(0xFFFFFFFF));
    QVERIFY(!visibility->isVisible());
    QSignalSpy save(&panel, &ServoPanel::layoutSaveRequested);

    move->trigger();
    QVERIFY(panel.ServoEnableMove());
    QVERIFY(move->isChecked());
    QVERIFY(visibility->isVisible());
    // The visibility panel appears at the right-hand edge only in move mode.
    QCOMPARE(visibility->geometry(), QRect(828, 2, 171, 273));
    QCOMPARE(pixelAt(panel, background), QRgb(0xFFDDA0DD));

    move->trigger();
    QVERIFY(!panel.ServoEnableMove());
    QVERIFY(!move->isChecked());
    QVERIFY(!visibility->isVisible());
    QCOMPARE(pixelAt(panel, background), QRgb(0xFFFFFFFF));
    // Toggling through the menu action never asks for the layout to be stored.
    QVERIFY(save.isEmpty());

    // A double click on the background toggles as well; leaving that way asks for the layout to be stored.
    QWidget *surface = panel.surface();
    const QPoint free = surface->mapFrom(&panel, background);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, free);
    QVERIFY(panel.ServoEnableMove());
    QVERIFY(move->isChecked());
    QVERIFY(save.isEmpty());
    // Entering by double click requests nothing; leaving by double click requests one save.
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, free);
    QVERIFY(!panel.ServoEnableMove());
    QCOMPARE(save.size(), 1);

    // A double click on a widget is not one on the panel.
    QTest::mouseDClick(panel.servo(1)->childAt(70, 10), Qt::LeftButton, Qt::NoModifier, QPoint(70, 10));
    QVERIFY(!panel.ServoEnableMove());
}

void TstServoPanel::drag_data() {
    QTest::addColumn<bool>("moveMode");
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("end");
    // From channel 5's grid place (414, 5), a move-mode drag by (50, 30) ends at (464, 35). A drag
    // past the edges stops at (0, 0). Without move mode, or when grabbed by the caption, the card
    // stays where it was.
    const QPoint card(70, 10); // the card's background, clear of the caption, the boxes and the slider
    QTest::newRow("move mode off") << false << card << QPoint(50, 30) << QPoint(414, 5);
    QTest::newRow("move mode on") << true << card << QPoint(50, 30) << QPoint(464, 35);
    QTest::newRow("past the left and top edges") << true << card << QPoint(-600, -100) << QPoint(0, 0);
    QTest::newRow("by the caption") << true << QPoint(45, 8) << QPoint(50, 30) << QPoint(414, 5);
}

void TstServoPanel::drag() {
    QFETCH(bool, moveMode);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, end);
    ShownPanel shown;
    ServoPanel &panel = shown.panel;
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setMoveMode(moveMode);
    TServo *w = panel.servo(5);
    QSignalSpy changes(&shown.model, &ServoModel::channelChanged);

    // Presses go to the child under the pointer, as the window system would deliver them.
    QWidget *target = w->childAt(grab);
    QVERIFY(target);
    const QPoint startGlobal = w->mapToGlobal(grab);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(startGlobal));
    // Six steps of delta * i / 6 give the widget a motion path, not a single jump.
    const int steps = 6;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(target, target->mapFromGlobal(startGlobal + delta * i / steps));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(startGlobal + delta));

    QCOMPARE(w->pos(), end);
    QCOMPARE(shown.model.position(5), end);
    // Dragging a card never changes the pulse or emits channelChanged.
    QCOMPARE(w->ServoDQ(), 1500);
    QVERIFY(changes.isEmpty());
}

void TstServoPanel::visibilityCheckBoxes() {
    ShownPanel shown;
    ServoPanel &panel = shown.panel;
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    shown.model.setVisible(7, false); // as a layout would
    shown.model.setPulse(7, 1800, ServoModel::File);
    // Move mode shows the visibility panel, so the check boxes can be clicked.
    panel.setMoveMode(true);
    QCheckBox *box7 = panel.visibilityCheckBox(7);
    QCOMPARE(box7, panel.findChild<QCheckBox *>("CheckBoxS7"));
    QVERIFY(!box7->isChecked());
    QCOMPARE(box7->geometry().topLeft(), QPoint(85, 72));

    QSignalSpy toggled(&panel, &ServoPanel::channelVisibilityChanged);
    // Showing channel 7 builds its widget with the 1800 set while it was hidden.
    QTest::mouseClick(box7, Qt::LeftButton);
    QVERIFY(box7->isChecked());
    QVERIFY(panel.servo(7)->isVisible());
    QCOMPARE(panel.servo(7)->ServoDQ(), 1800);

    QCheckBox *box3 = panel.visibilityCheckBox(3);
    QTest::mouseClick(box3, Qt::LeftButton);
    QVERIFY(!shown.model.isVisible(3));
    QVERIFY(panel.servo(3)->isHidden());
    // The signal's arguments are the channel and its new visibility, one emission per click.
    QCOMPARE(toggled.size(), 2);
    QCOMPARE(toggled.last().at(0).toInt(), 3);
    QCOMPARE(toggled.last().at(1).toBool(), false);
}

void TstServoPanel::showAngle() {
    ServoModel model;
    ServoPanel panel(model);
    QSignalSpy stored(&panel, &ServoPanel::showAngleChanged);
    // CheckBox1JDChange is the user's path and emits showAngleChanged once. applyShowAngle below
    // only applies the setting, so the count stays at 1.
    panel.CheckBox1JDChange(true);
    for (int ch = 1; ch <= 32; ++ch)
        QVERIFY(panel.servo(ch)->ServoShowJD());
    QCOMPARE(stored.size(), 1);
    panel.applyShowAngle(false);
    for (int ch = 1; ch <= 32; ++ch)
        QVERIFY(!panel.servo(ch)->ServoShowJD());
    QCOMPARE(stored.size(), 1);
}

void TstServoPanel::menuEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("signal");
    // Each row pairs an action's object name with the panel signal it must emit. SIGNAL() yields
    // the string form that QSignalSpy accepts.
    QTest::newRow("MenuItem11") << "MenuItem11" << QByteArray(SIGNAL(loadFileAsRelativeRequested()));
    QTest::newRow("MenuItem8") << "MenuItem8" << QByteArray(SIGNAL(setReferenceRequested()));
    QTest::newRow("MenuItem9") << "MenuItem9" << QByteArray(SIGNAL(returnToReferenceRequested()));
    QTest::newRow("Menu2_Reset") << "Menu2_Reset" << QByteArray(SIGNAL(resetLayoutRequested()));
    QTest::newRow("Menu2_Hexapod") << "Menu2_Hexapod" << QByteArray(SIGNAL(hexapodLayoutRequested()));
    QTest::newRow("Menu2_17dof") << "Menu2_17dof" << QByteArray(SIGNAL(humanoidLayoutRequested()));
    QTest::newRow("Menu2_arm") << "Menu2_arm" << QByteArray(SIGNAL(armLayoutRequested()));
    QTest::newRow("Menu2_Move") << "Menu2_Move" << QByteArray(SIGNAL(moveModeChanged(bool)));
}

void TstServoPanel::menuEntries() {
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);
    ServoModel model;
    ServoPanel panel(model);
    auto *action = panel.findChild<QAction *>(entry);
    QVERIFY(action);
    QVERIFY(!action->text().isEmpty());
    QSignalSpy spy(&panel, signal.constData());
    action->trigger();
    QCOMPARE(spy.size(), 1);
}

void TstServoPanel::contextMenu() {
    ShownPanel shown;
    ServoPanel &panel = shown.panel;
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QWidget *card = panel.servo(2)->childAt(70, 10);
    // A mouse context-menu event on the card background of channel 2 must pop up the panel menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(70, 10), card->mapToGlobal(QPoint(70, 10)));
    QApplication::sendEvent(card, &event);
    auto *menu = panel.findChild<ServoPanelMenu *>("MenuPanel");
    QVERIFY(menu);
    // QTRY waits because the menu may be shown after the event returns.
    QTRY_VERIFY(menu->isVisible());
    // Closed so that the open menu does not outlast the test.
    menu->close();
}

void TstServoPanel::language() {
    ServoModel model;
    ServoPanel panel(model);
    auto *move = panel.findChild<QAction *>("Menu2_Move");
    QCOMPARE(panel.stopButton()->text(), QStringLiteral("停止"));
    QCOMPARE(move->text(), QStringLiteral("设置面板"));
    // A separate Messages object is used: the panel follows a language set through it, so the
    // language is shared state and not per instance.
    Messages messages;
    messages.setLanguage(Messages::English);
    // QTRY allows the texts to be updated after setLanguage returns.
    QTRY_COMPARE(panel.stopButton()->text(), QStringLiteral("STOP"));
    QTRY_COMPARE(move->text(), QStringLiteral("Move"));
    QCOMPARE(panel.findChild<QAction *>("MenuItem9")->text(), QStringLiteral("Returns to refer State"));
    messages.setLanguage(Messages::Chinese);
    QTRY_COMPARE(panel.stopButton()->text(), QStringLiteral("停止"));
    QTRY_COMPARE(move->text(), QStringLiteral("设置面板"));
}

// The wheel over a servo's slider scrolls the panel unless the user focused that slider.
void TstServoPanel::wheel() {
    ServoModel model;
    ServoPanel panel(model);
    panel.resize(1000, 200);
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QScrollBar *bar = panel.scrollBox()->verticalScrollBar();
    // The 200-pixel height leaves room to scroll, which the first wheel needs in order to show an
    // effect.
    QVERIFY(bar->maximum() > 0);
    auto *slider = panel.servo(1)->findChild<QSlider *>("FTrackBar");
    const auto wheelOn = [](QWidget *w) {
        const QPoint p = w->rect().center();
        QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
        // Marks the event as spontaneous so it is handled as window-system input, and notify
        // passes it through the application's event filters.
        QSpontaneKeyEvent::setSpontaneous(&ev);
        qApp->notify(w, &ev);
    };
    wheelOn(slider);
    // The unfocused slider keeps its value while the panel scrolls.
    QCOMPARE(slider->value(), 1500);
    QVERIFY(bar->value() > 0);

    slider->setFocus();
    QTRY_VERIFY(slider->hasFocus());
    wheelOn(slider);
    QVERIFY(slider->value() != 1500);
    // Once focused, the slider takes the wheel, and the model follows the new value.
    QCOMPARE(panel.model().pulse(1), slider->value());
}

QTEST_MAIN(TstServoPanel)
#include "tst_servopanel.moc"
