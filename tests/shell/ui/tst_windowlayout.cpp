// The window as a user meets it, in both languages: every panel and every prompt kind opened, and for each
// nothing overlapping, nothing outside its panel, no cut caption, no panel over the menu bar; styled buttons
// that look different when disabled.
#include "app/tmain.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/settingspanels.h"
#include "posing/ui/servopanel.h"
#include "shell/messages.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/stylebook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

bool isInput(const QWidget *w) {
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

// The part of w that can be seen, in the coordinates of top (every ancestor clips it); empty when hidden.
QRect visibleRect(const QWidget *w, const QWidget *top) {
    if (!w->isVisibleTo(top))
        return {};
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r;
}

// The inputs that the user sees under scope: inputs inside other inputs (a spin box's edit) are parts of them.
QList<QWidget *> inputsOf(QWidget *scope, QWidget *top) {
    QList<QWidget *> out;
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        if (!isInput(w) || visibleRect(w, top).isEmpty())
            continue;
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != scope; p = p->parentWidget())
            part = part || isInput(p);
        if (!part)
            out << w;
    }
    return out;
}

QString describe(const QWidget *w) {
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

QString plainCaption(const QAbstractButton *b) {
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    return t;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    // Opens one state of the window; answers the panel it shows (the work area for the plain window).
    QWidget *open(const QString &state) {
        Tmain &w = *m_window;
        if (state == "window")
            return w.Rectangleall();
        if (state == "file tab") {
            w.TabControl1()->setCurrentIndex(1);
            return w.Rectangleall();
        }
        if (state == "settings") {
            w.settingPanel()->MenusettingClick();
            return w.settingPanel();
        }
        if (state == "gamepad") {
            w.ps2Panel()->Menups2Click();
            return w.ps2Panel();
        }
        if (state == "remote") {
            w.nrf24Panel()->Menunrf24l01Click();
            return w.nrf24Panel();
        }
        if (state == "tilt") {
            w.tiltPanel()->Menumpu6050Click();
            return w.tiltPanel();
        }
        if (state.startsWith("prompt")) {
            const int kind = state.right(1).toInt();
            // A question long enough to wrap in both languages.
            const QString text = m_messages->GetText("EnterTimes") + QLatin1Char(' ') + m_messages->GetText("DoYouFormat") +
                                 QLatin1Char(' ') + m_messages->GetText("Continuetoadd");
            w.prompt()->showtip(PromptKind(kind), text, "3");
            return w.prompt();
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { qApp->setStyleSheet(StyleBook::styleSheet()); }
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        m_messages = std::make_unique<Messages>();
    }
    void cleanup() {
        m_window.reset();
        m_messages.reset();
    }

    void layout_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("state");
        const QStringList states{"window",  "file tab", "settings", "gamepad", "remote",
                                 "tilt",    "prompt 1", "prompt 2", "prompt 3", "prompt 4"};
        for (bool english : {false, true})
            for (const QString &state : states)
                QTest::newRow(qPrintable((english ? "en " : "zh ") + state)) << english << QSize(1000, 680) << state;
        QTest::newRow("en window 1280x720") << true << QSize(1280, 720) << "window";
        QTest::newRow("zh gamepad 1280x720") << false << QSize(1280, 720) << "gamepad";
    }
    void layout() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        QFETCH(QString, state);
        m_window = std::make_unique<Tmain>(*m_messages, m_dir.filePath("config.ini"));
        m_window->resize(size);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        if (english)
            m_window->MenuEnglishClick();
        // The connect button in its wider look.
        m_window->toolBar()->ButtonOpenClose->setText(m_messages->GetText("DisConnect"));
        m_window->toolBar()->fitConnectButton();
        QWidget *panel = open(state);
        QVERIFY(panel);
        for (int i = 0; i < 3; ++i) // the language change reaches every widget, then the captions are fitted
            QCoreApplication::processEvents();
        Tmain *top = m_window.get();

        // No two input controls overlap.
        const QList<QWidget *> inputs = inputsOf(panel, top);
        for (int i = 0; i < inputs.size(); ++i)
            for (int j = i + 1; j < inputs.size(); ++j)
                QVERIFY2(!visibleRect(inputs[i], top).intersects(visibleRect(inputs[j], top)),
                         qPrintable(describe(inputs[i]) + " overlaps " + describe(inputs[j])));

        // Every child lies inside its panel.
        for (QWidget *child : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(panel) || child->isWindow())
                continue;
            if (panel == top->Rectangleall() && (child == top->mlog() || child == top->mrx()))
                continue;
            QVERIFY2(panel->rect().contains(child->geometry()), qPrintable(describe(child) + " sticks out"));
        }

        // Every caption fits its button.
        for (QAbstractButton *b : panel->findChildren<QAbstractButton *>()) {
            if (visibleRect(b, top).isEmpty() || plainCaption(b).isEmpty() || qobject_cast<QToolButton *>(b))
                continue;
            if (!qobject_cast<QPushButton *>(b))
                continue;
            const int needed = b->fontMetrics().horizontalAdvance(plainCaption(b)) + 8;
            QVERIFY2(needed <= b->contentsRect().width() + 2,
                     qPrintable(QString("%1: \"%2\" needs %3 px, has %4")
                                    .arg(describe(b), plainCaption(b))
                                    .arg(needed)
                                    .arg(b->contentsRect().width())));
        }
        // The connect button too (it lives in the tool bar, part of the work area).
        QPushButton *connect = top->toolBar()->ButtonOpenClose;
        QVERIFY(connect->fontMetrics().horizontalAdvance(plainCaption(connect)) + 8 <= connect->width());

        // A prompt's text stays clear of its controls.
        if (panel == top->prompt()) {
            auto *text = panel->findChild<QLabel *>("labtip");
            for (QWidget *input : inputsOf(panel, top))
                QVERIFY2(!visibleRect(text, top).intersects(visibleRect(input, top)),
                         qPrintable("the prompt text runs under " + describe(input)));
        }

        // Every panel lies inside the window, below the menu bar.
        const int menuBottom = top->menu()->geometry().bottom();
        for (QWidget *p : {panel, static_cast<QWidget *>(top->prompt())}) {
            if (!p->isVisible())
                continue;
            QVERIFY2(top->rect().contains(p->geometry()), qPrintable(describe(p) + " leaves the window"));
            QVERIFY2(p->y() > menuBottom, qPrintable(describe(p) + " covers the menu bar"));
        }
    }

    // Styled buttons look different when disabled (rendered pixels): nothing frozen looks clickable. (STOP is
    // never disabled: tst_stopbutton.)
    void disabledLookDiffers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("look"); // empty: the button's own
        QTest::newRow("Connect") << "ButtonOpenClose" << "Connectbtn";
        QTest::newRow("DisConnect") << "ButtonOpenClose" << "disConnectbtn";
        QTest::newRow("tool bar of the list") << "btnplay" << "";
        QTest::newRow("close X") << "Button3" << "";
    }
    void disabledLookDiffers() {
        QFETCH(QString, button);
        QFETCH(QString, look);
        m_window = std::make_unique<Tmain>(*m_messages, m_dir.filePath("config.ini"));
        m_window->show();
        m_window->settingPanel()->MenusettingClick();
        auto *b = m_window->findChild<QPushButton *>(button);
        QVERIFY(b);
        if (!look.isEmpty())
            StyleBook::setStyleLookup(b, look);
        b->setEnabled(true);
        const QImage enabled = b->grab().toImage();
        b->setEnabled(false);
        const QImage disabled = b->grab().toImage();
        QVERIFY2(enabled != disabled, qPrintable(button + " looks the same when disabled"));
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
