// The window's controls say what they do: the strip's and the MP3/LED buttons, STOP and Connect have a tooltip
// in the window's language, and the servo controls and the grid have accessible names.
#include "posing/ui/commandgrid.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>

namespace {
const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
}

class TestNamedControls : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void buttonsExplainThemselves_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void buttonsExplainThemselves() {
        QFETCH(bool, english);
        PosingWindow w(m_dir->filePath("config.ini"));
        english ? w.window->MenuEnglishClick() : w.window->MenuChineseClick();
        for (const char *name : {"btnaddcmd", "btnchangcmd", "btncmdInsert", "btndown", "btnplay", "btncplay",
                                 "btnmp3led", "btnmp3paly", "btnmp3palyadd", "btnmp3stop", "btnmp3stopadd",
                                 "CornerL", "CornerR", "Button11", "btnstop", "ButtonOpenClose"}) {
            auto *button = w.window->findChild<QAbstractButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            const QString tip = button->toolTip();
            QVERIFY2(!tip.isEmpty(), name);
            QVERIFY2(chinese.match(tip).hasMatch() != english, qPrintable(QStringLiteral("%1: %2").arg(name, tip)));
        }
        TServo *three = w.panel->servo(3);
        // The names follow the language change, which reaches the widgets as a posted event.
        QTRY_COMPARE(three->findChild<QSpinBox *>("FEditbarnum")->accessibleName(),
                 english ? QString("Servo 3 pulse width") : QString::fromUtf8("舵机 3 脉宽"));
        QCOMPARE(three->findChild<QSpinBox *>("FEditnumXD")->accessibleName(),
                 english ? QString("Servo 3 relative value") : QString::fromUtf8("舵机 3 相对值"));
        QCOMPARE(three->findChild<QSlider *>("FTrackBar")->accessibleName(),
                 english ? QString("Servo 3 slider") : QString::fromUtf8("舵机 3 滑块"));
        QTRY_COMPARE(w.tab->GridCmd->accessibleName(), english ? QString("Command list") : QString::fromUtf8("命令列表"));
    }
};

QTEST_MAIN(TestNamedControls)
#include "tst_namedcontrols.moc"
