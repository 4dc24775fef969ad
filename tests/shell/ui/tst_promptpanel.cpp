/*
 * Drives PromptPanel through Qt Test. Each test builds a fresh 1000x680 window with a work-area
 * child, shows prompts of each kind, and checks which buttons appear, where Cancel lands, and that
 * the work area is disabled while a prompt is up and enabled again once it closes. Other tests
 * cover the pending action kept under a number (setAction, ask, tipsgotonum) and how Yes runs it.
 * They also cover the Save changes question, whose handlers run at most once and are dropped when
 * another prompt replaces it. Every widget is found by object name, so these names must match the
 * panel's.
 */
#include "shell/ui/promptpanel.h"

#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QtTest>

class TestPromptPanel : public QObject {
    Q_OBJECT
    QWidget *m_window = nullptr;
    QWidget *m_work = nullptr;
    PromptPanel *m_panel = nullptr;

    // findChild returns nullptr when no child has that name, so each name used here has to stay in
    // step with the panel's object names.
    QPushButton *button(const char *name) { return m_panel->findChild<QPushButton *>(QLatin1String(name)); }
    QSpinBox *number() { return m_panel->findChild<QSpinBox *>(QStringLiteral("tipsedit")); }

private Q_SLOTS:
    // Qt Test calls init before every test function, so each test gets a new window, work area and
    // panel with no pending action left over from an earlier test.
    void init() {
        m_window = new QWidget;
        m_window->resize(1000, 680);
        m_work = new QWidget(m_window);
        m_work->setObjectName("Rectangleall");
        m_panel = new PromptPanel(m_window, m_work);
        // The window is shown because isVisible on a child is false until its top-level window is
        // shown, and the visibility checks below depend on it.
        m_window->show();
    }
    // The work area is a child of the window and is deleted with it; init reassigns all three
    // pointers before the next test uses them.
    void cleanup() { delete m_window; }

    void kinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("numberBox");
        QTest::addColumn<int>("cancelX");
        QTest::addColumn<int>("alignment");
        // With only Cancel on a 513-wide panel, the expected x centres an 80-wide button: (513 -
        // 80) / 2 = 216. When Yes is also shown, Cancel moves right to 377.
        QTest::newRow("1 message") << 1 << false << false << (513 - 80) / 2 << int(Qt::AlignCenter);
        QTest::newRow("2 left") << 2 << false << false << (513 - 80) / 2 << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("3 confirm") << 3 << true << false << 377 << int(Qt::AlignCenter);
        QTest::newRow("4 number") << 4 << true << true << 377 << int(Qt::AlignCenter);
    }
    void kinds() {
        QFETCH(int, kind);
        QFETCH(bool, yes);
        QFETCH(bool, numberBox);
        QFETCH(int, cancelX);
        QFETCH(int, alignment);
        // The int from each row is cast straight to PromptKind, so the rows depend on the enum's
        // values 1 to 4.
        m_panel->showtip(PromptKind(kind), "text", "1");
        QVERIFY(m_panel->isVisible());
        QCOMPARE(m_panel->text(), QString("text"));
        QCOMPARE(button("btnyes")->isVisible(), yes);
        QCOMPARE(number()->isVisible(), numberBox);
        QCOMPARE(button("btnCancel")->x(), cancelX);
        QCOMPARE(button("btnCancel")->y(), 115);
        QVERIFY(button("Button1")->isVisible());
        QCOMPARE(int(m_panel->findChild<QLabel *>("labtip")->alignment()), alignment);
        // The panel's expected top-left follows from the numbers below: (1000 - 513) / 2 - 10 =
        // 233 and (680 - 145) / 2 - 50 = 217.
        QVERIFY(!m_work->isEnabled());
        // Centred on the window, a little above the middle.
        QCOMPARE(m_panel->pos(), QPoint((1000 - 513) / 2 - 10, (680 - 145) / 2 - 50));
    }

    void closeReenablesWork_data() {
        QTest::addColumn<QString>("closer");
        QTest::newRow("X") << "Button1";
        QTest::newRow("Cancel") << "btnCancel";
    }
    void closeReenablesWork() {
        QFETCH(QString, closer);
        // ask stores 110 as the pending number and shows Yes for the Confirm kind. Both closers,
        // the X and Cancel, must then hide the panel and unfreeze the work area.
        m_panel->ask(110, PromptKind::Confirm, "delete?");
        QTest::mouseClick(button(qPrintable(closer)), Qt::LeftButton);
        QVERIFY(!m_panel->isVisible());
        QVERIFY(m_work->isEnabled());
        QCOMPARE(m_panel->tipsgotonum(), 110); // kept, but Yes is hidden until a new confirmation
        // A later plain message must not bring Yes back, even though the pending number is still
        // set.
        m_panel->showtip(PromptKind::Message, "info");
        QVERIFY(!button("btnyes")->isVisible());
    }

    void yesRunsPendingActionWithNumber() {
        QString got;
        // The handler receives the number box's text as a string and closes the panel itself. That
        // is why the panel is found hidden after Yes below.
        m_panel->setAction(20, [&](const QString &n) {
            got = n;
            m_panel->closeshowtip();
        });
        m_panel->ask(20, PromptKind::ConfirmNumber, "times?", "1");
        QCOMPARE(number()->text(), QString("1"));
        // Selecting all first makes the typed "0" replace the "1" that ask put in the box.
        number()->selectAll();
        QTest::keyClicks(number(), "0");
        QTest::mouseClick(button("btnyes"), Qt::LeftButton);
        QCOMPARE(got, QString("0")); // the box allows 0..999
        QVERIFY(!m_panel->isVisible());
    }

    void yesWithUnknownActionCloses() {
        // No handler was registered for 55 on this fresh panel. Yes must still close the panel and
        // unfreeze the work area.
        m_panel->ask(55, PromptKind::Confirm, "?");
        QTest::mouseClick(button("btnyes"), Qt::LeftButton);
        QVERIFY(!m_panel->isVisible());
        QVERIFY(m_work->isEnabled());
    }

    void secondCallReplacesFirst() {
        bool ran = false;
        m_panel->setAction(100, [&](const QString &) { ran = true; });
        m_panel->ask(100, PromptKind::Confirm, "format?");
        // The message replaces the text and hides Yes. It neither runs the action for 100 nor
        // clears that pending number.
        m_panel->showtip(PromptKind::Message, "board says hello"); // a reply arriving while the confirmation is open
        QCOMPARE(m_panel->text(), QString("board says hello"));
        QVERIFY(!button("btnyes")->isVisible());
        QCOMPARE(m_panel->tipsgotonum(), 100);
        QVERIFY(!ran);
    }

    void saveChangesAnswers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("ran"); // which handler ran: "save", "discard" or ""
        QTest::newRow("Save") << "btnsave" << "save";
        QTest::newRow("Discard") << "btndiscard" << "discard";
        QTest::newRow("Cancel") << "btnCancel" << "";
        QTest::newRow("X") << "Button1" << "";
    }
    void saveChangesAnswers() {
        QFETCH(QString, button);
        QFETCH(QString, ran);
        QString got;
        // Each handler appends to got rather than assigning, so a handler that ran twice would
        // show up as "savesave".
        m_panel->askSaveChanges("Save changes?", "Save", "Discard", [&] { got += "save"; }, [&] { got += "discard"; });
        QCOMPARE(m_panel->kind(), PromptKind::SaveChanges);
        QCOMPARE(m_panel->text(), QString("Save changes?"));
        QCOMPARE(this->button("btnsave")->text(), QString("Save"));
        QCOMPARE(this->button("btndiscard")->text(), QString("Discard"));
        QVERIFY(this->button("btnCancel")->isVisible());
        QVERIFY(!this->button("btnyes")->isVisible());
        QVERIFY(!m_work->isEnabled());
        // The local QString named button hides the member function, so the member is reached
        // through this->.
        QTest::mouseClick(this->button(qPrintable(button)), Qt::LeftButton);
        QCOMPARE(got, ran);
        QVERIFY(!m_panel->isVisible());
        QVERIFY(m_work->isEnabled());
        // An answered question runs nothing again.
        m_panel->showtip(PromptKind::Message, "next");
        QVERIFY(!this->button("btnsave")->isVisible() && !this->button("btndiscard")->isVisible());
        QCOMPARE(got, ran);
    }

    void saveChangesReplacedByAnotherPromptRunsNothing() {
        bool ran = false;
        m_panel->askSaveChanges("Save changes?", "Save", "Discard", [&] { ran = true; }, [&] { ran = true; });
        m_panel->showtip(PromptKind::Message, "board says hello");
        QVERIFY(!button("btnsave")->isVisible() && !button("btndiscard")->isVisible());
        // The click slots are called directly because the buttons are hidden. Once replaced, the
        // question's handlers must be gone, so neither call runs anything.
        m_panel->btnsaveClick();
        m_panel->btndiscardClick();
        QVERIFY(!ran);
    }
};

QTEST_MAIN(TestPromptPanel)
#include "tst_promptpanel.moc"
