// One board-file exchange through the window's File tab and through zeltrix-cli, each against its own virtual
// board with the same store: a refused deletion of the settings file, the list, a run and a deletion. Both
// front ends work on the session's file operations, so both boards must receive the same bytes and end with
// the same store.

#include "app/tmain.h"
#include "boardstore.h"
#include "cli/cliprocess.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/porttoolbar.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

namespace {

// What a front end ended with.
struct Outcome {
    QByteArray traced;
    QStringList listed; // name and size of each file after the list
    QString refusal;    // what the user read when the settings file was refused
    bool keptSettings = false;
    bool keptGroup = true;
};

const QByteArray kExchange = "#Flist\n#1GC1\n#FDel-1.txt\n";

} // namespace

class TestFileExchange : public QObject {
    Q_OBJECT
    Messages m_messages;

    // The window's File tab, as the user works it.
    bool viaWindow(Outcome *out) {
        BoardWithStore board;
        if (!board.start())
            return false;
        QTemporaryDir config;
        // In English, as the CLI is asked to speak.
        QFile ini(config.filePath(QStringLiteral("config.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Config]\r\nLang=English\r\n") < 0)
            return false;
        ini.close();
        Tmain window(m_messages, ini.fileName());
        window.show();
        PortToolBar *bar = window.toolBar();
        bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText(QStringLiteral("TCP")));
        bar->EditHost->setText(QStringLiteral("127.0.0.1"));
        bar->Editport->setText(QString::number(board.board->tcpPort));
        bar->ButtonOpenClose->click();
        if (!QTest::qWaitFor([&] { return window.session()->transport().tcpConnected(); }, 5000))
            return false;

        FileTab *tab = window.fileTab();
        PromptPanel *prompt = window.prompt();
        const auto trigger = [tab](const char *name) { tab->findChild<QAction *>(QLatin1String(name))->trigger(); };
        const auto select = [tab](const QString &name) {
            const QList<QTableWidgetItem *> found = tab->GridFile->findItems(name, Qt::MatchExactly);
            if (found.isEmpty())
                return false;
            tab->GridFile->selectRow(found.first()->row());
            return true;
        };
        const auto yes = [prompt] { prompt->findChild<QPushButton *>(QStringLiteral("btnyes"))->click(); };
        const auto boardHas = [&board](const QByteArray &lines) {
            return QTest::qWaitFor([&] { return board.traced() == lines; }, 5000);
        };

        trigger("menufileRefresh");
        if (!QTest::qWaitFor([tab] { return tab->GridFile->rowCount() == 3; }, 5000))
            return false;
        for (const Protocol::BoardFile &f : tab->files())
            out->listed << f.name + QLatin1Char('\t') + f.size;

        if (!select(QStringLiteral("desktop.ini")))
            return false;
        trigger("Menufiledel");
        out->refusal = prompt->isVisible() ? prompt->text() : QString();
        prompt->closeshowtip();

        if (!select(QStringLiteral("1.txt")))
            return false;
        trigger("menufilerun");
        yes(); // once
        if (!boardHas("#Flist\n#1GC1\n"))
            return false;
        // The board's "AGF" is shown before the next question, which it would otherwise replace.
        const QString finished = m_messages.GetText(QStringLiteral("AGF"));
        if (!QTest::qWaitFor([&] { return prompt->isVisible() && prompt->text() == finished; }, 5000))
            return false;
        prompt->closeshowtip();

        if (!select(QStringLiteral("1.txt")))
            return false;
        trigger("Menufiledel");
        yes();
        if (!boardHas(kExchange))
            return false;
        if (!QTest::qWaitFor([&] { return !board.holds(QStringLiteral("1.txt")); }, 5000))
            return false;
        out->traced = board.traced();
        out->keptSettings = board.holds(QStringLiteral("desktop.ini"));
        out->keptGroup = board.holds(QStringLiteral("1.txt"));
        // The grid lost the deleted file's row and only that.
        return tab->files().size() == 2 &&
               tab->GridFile->findItems(QStringLiteral("1.txt"), Qt::MatchExactly).isEmpty();
    }

    // The same steps as zeltrix-cli commands.
    bool viaCli(Outcome *out) {
        BoardWithStore board;
        if (!board.start())
            return false;
        QTemporaryDir config;
        const QStringList link{"--tcp", board.board->tcpAddress(), "--lang", "en"};
        const CliProcess::Result listed = CliProcess::run(link + QStringList{"files"}, config.path());
        if (listed.exitCode != 0)
            return false;
        out->listed = QString::fromUtf8(listed.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const CliProcess::Result refused = CliProcess::run(link + QStringList{"delete", "desktop.ini"}, config.path());
        if (refused.exitCode != 1)
            return false;
        out->refusal = QString::fromUtf8(refused.err).trimmed();
        if (CliProcess::run(link + QStringList{"run", "1.txt"}, config.path()).exitCode != 0 ||
            CliProcess::run(link + QStringList{"delete", "1.txt"}, config.path()).exitCode != 0)
            return false;
        out->traced = board.traced();
        out->keptSettings = board.holds(QStringLiteral("desktop.ini"));
        out->keptGroup = board.holds(QStringLiteral("1.txt"));
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("ZELTRIX_CLI") || qEnvironmentVariableIsEmpty("ZELTRIX_BOARD"))
            QSKIP("ZELTRIX_CLI and ZELTRIX_BOARD name the programs");
        m_messages.setLanguage(Messages::English, false);
    }

    void windowAndCliSendTheSameBytes() {
        QTemporaryDir home;
        qputenv("ZELTRIX_CONFIG_DIR", home.path().toUtf8());
        Outcome window;
        QVERIFY(viaWindow(&window));
        Outcome cli;
        QVERIFY(viaCli(&cli));

        QCOMPARE(window.traced, cli.traced);
        QCOMPARE(window.listed, cli.listed);
        QCOMPARE(window.refusal, cli.refusal);
        QCOMPARE(window.keptSettings, cli.keptSettings);
        QCOMPARE(window.keptGroup, cli.keptGroup);
        // And both got it right: the settings file never reached the board.
        QCOMPARE(cli.traced, kExchange);
        QCOMPARE(cli.refusal, m_messages.GetText(QStringLiteral("Sysfilecanotdel")));
        QVERIFY(cli.keptSettings);
        QVERIFY(!cli.keptGroup);
        QCOMPARE(cli.listed.size(), 3);
    }
};

QTEST_MAIN(TestFileExchange)
#include "tst_fileexchange.moc"
