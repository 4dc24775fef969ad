// The language of a first start: the one stored in config.ini, else the system's. Each case starts the real
// window (this program again, in a child process) and the command-line program with the system locale given
// only by LC_ALL and LANG, as on a machine where that locale is not even installed.
#include "app/tmain.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/mainmenu.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {
const char *const kChildConfig = "ZELTRIX_START_CHILD";

// The child: opens the window on the given config.ini and prints the language it chose, the Tool menu's title
// and the system locale Qt saw.
int runChild(int argc, char **argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Messages messages;
    Tmain w(messages, qEnvironmentVariable(kChildConfig));
    const bool menuAgrees = w.menu()->MenuEnglish->isChecked() == (messages.language() == Messages::English) &&
                            w.menu()->MenuChinese->isChecked() == (messages.language() == Messages::Chinese);
    std::printf("%s\n%s\n%s\n%s\n", qPrintable(Messages::configName(messages.language())),
                menuAgrees ? "menu agrees" : "menu disagrees", w.menu()->Menu_tool->title().toUtf8().constData(),
                qPrintable(QLocale::system().name()));
    return 0;
}

QProcessEnvironment withSystemLocale(const QString &locale, const QString &configDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
} // namespace

class TestStartLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data() {
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no key, English system") << false << "" << "en_US.UTF-8" << "English";
        QTest::newRow("no key, Chinese system") << false << "" << "zh_CN.UTF-8" << "Chinese";
        QTest::newRow("no key, Chinese (Taiwan) system") << false << "" << "zh_TW.UTF-8" << "Chinese";
        QTest::newRow("no key, German system") << false << "" << "de_DE.UTF-8" << "English";
        QTest::newRow("no key, C locale") << false << "" << "C" << "English";
        QTest::newRow("empty value, English system") << true << "" << "en_US.UTF-8" << "English";
        QTest::newRow("stored Chinese, English system") << true << "Chinese" << "en_US.UTF-8" << "Chinese";
        QTest::newRow("stored English, Chinese system") << true << "English" << "zh_CN.UTF-8" << "English";
        QTest::newRow("stored lower-case english, English system") << true << "english" << "en_US.UTF-8" << "Chinese";
    }

    // The rule itself, with the system locale given.
    void choice() {
        QFETCH(bool, hasKey);
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        const QString configured = hasKey ? stored : QString();
        QCOMPARE(Messages::configName(Messages::languageAtStart(configured, QLocale(system.section('.', 0, 0)))),
                 expected);
    }

    void window_data() { choice_data(); }
    // The window, started in a system of that locale.
    void window() {
        QFETCH(bool, hasKey);
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString config = dir.filePath("config.ini");
        QVERIFY(ProfileFile(config).writeStrings("Config", {{"TcpPort", "6000"}}));
        if (hasKey)
            QVERIFY(ProfileFile(config).writeStrings("Config", {{"Lang", stored}}));

        QProcess child;
        QProcessEnvironment env = withSystemLocale(system, dir.path());
        env.insert(QLatin1String(kChildConfig), config);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForFinished(60000), "the window did not start and end");
        const QStringList out = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
        QVERIFY2(child.exitCode() == 0 && out.size() >= 4, child.readAllStandardError().constData());
        QCOMPARE(out[0], expected);
        QCOMPARE(out[1], QString("menu agrees"));
        QCOMPARE(out[2], expected == "English" ? QString("&Tool") : QString::fromUtf8("工具(&T)"));
        // The window's start leaves config.ini as it was: the choice is stored only from the menu.
        QCOMPARE(ProfileFile(config).readString("Config", "Lang", "<missing>"), hasKey ? stored : "<missing>");
    }

    void commandLine_data() { choice_data(); }
    // The command-line program follows the same rule when --lang is not given.
    void commandLine() {
        QFETCH(bool, hasKey);
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        const QString cli = qEnvironmentVariable("ZELTRIX_CLI");
        if (cli.isEmpty())
            QSKIP("ZELTRIX_CLI names the command-line program under CTest");
        QTemporaryDir dir;
        if (hasKey)
            QVERIFY(ProfileFile(dir.filePath("config.ini")).writeStrings("Config", {{"Lang", stored}}));
        QProcess p;
        p.setProcessEnvironment(withSystemLocale(system, dir.path()));
        p.start(cli, {"--help"});
        QVERIFY2(p.waitForStarted(), qPrintable(cli));
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(expected == "English" ? QString("Usage:") : QString::fromUtf8("用法：")),
                 qPrintable(out.left(80)));
    }
};

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsSet(kChildConfig))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestStartLanguage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startlanguage.moc"
