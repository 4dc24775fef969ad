// Takes the README's pictures from the real window: a virtual board on a free TCP port with a few action groups
// in its store, the window connected to it over TCP with three recorded rows, then the File tab after Refresh and
// Read; each in Chinese and in English. Run offscreen (QT_QPA_PLATFORM=offscreen) through scripts/screenshots.sh.
#include "../../tests/support/boardchild.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/porttoolbar.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/tservo.h"
#include "shell/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
int fail(const QString &why) {
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(why));
    return 1;
}

// Runs the event loop until done() holds; false after ms milliseconds.
bool waitFor(const std::function<bool()> &done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets queued layout and language changes land before a grab.
void settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool save(QWidget &window, const QString &path) {
    const bool ok = window.grab().save(path, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZELTRIX"));
    QApplication::setApplicationName(QStringLiteral("ZELTRIX"));
    const QStringList args = app.arguments();
    const QString outDir = args.size() > 1 ? args.at(1) : QStringLiteral(ZELTRIX_SOURCE_DIR "/docs/images");
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create %1").arg(outDir));

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("store")))
        return fail(QStringLiteral("no temporary folder"));
    // A few action groups in the board's store, as downloads leave them.
    const QString store = dir.filePath(QStringLiteral("store"));
    const bool stored =
        writeFile(store + "/0.txt", "#1P1500#2P1500#3P1500T500\r\n#1P1000#2P2000T800\r\n#3P2200T400\r\n") &&
        writeFile(store + "/1.txt", "#1P1200T300\r\n#MP3=0001\r\n#1P1800T300\r\n#1P1500T300\r\n") &&
        writeFile(store + "/2.txt", "#4P900#5P2100T600\r\n#4P1500#5P1500T600\r\n");
    if (!stored)
        return fail(QStringLiteral("cannot fill the board's store"));

    BoardChild board({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--store"), store}, 20000,
                     QStringLiteral(ZELTRIX_BOARD_PATH));
    if (!board.waitReady() || board.tcpPort == 0)
        return fail(QStringLiteral("the virtual board did not start"));

    Messages messages;
    Tmain window(messages, dir.filePath(QStringLiteral("config.ini")));
    window.resize(1000, 680); // the window's own size, whatever the offscreen screen's
    window.show();
    settle();

    // Connect over TCP.
    PortToolBar *bar = window.toolBar();
    bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText(QStringLiteral("TCP")));
    bar->EditHost->setText(QStringLiteral("127.0.0.1"));
    bar->Editport->setText(QString::number(board.tcpPort));
    bar->ButtonOpenClose->click();
    if (!waitFor([&] { return bar->ButtonOpenClose->text() == messages.GetText(QStringLiteral("DisConnect")); }))
        return fail(QStringLiteral("the window did not connect"));

    // Three poses, each recorded with Add.
    ServoPanel *servos = window.ServopanelX();
    CommandTab *tab = window.posing()->commandTab();
    const QList<QList<QPair<int, int>>> poses{
        {{1, 1000}, {2, 2000}, {3, 1500}},
        {{1, 1800}, {3, 2200}},
        {{2, 1200}, {4, 900}, {5, 2100}},
    };
    for (const auto &pose : poses) {
        for (const auto &[channel, pulse] : pose)
            servos->servo(channel)->findChild<QSlider *>(QStringLiteral("FTrackBar"))->setValue(pulse);
        tab->btnaddcmd->click();
    }
    if (tab->rowCount() != poses.size())
        return fail(QStringLiteral("recorded %1 rows, not %2").arg(tab->rowCount()).arg(poses.size()));

    FileTab *files = window.fileTab();
    FileTabController *fileController = window.fileController();
    for (const auto &[language, suffix] : {qMakePair(Messages::Chinese, "zh"), qMakePair(Messages::English, "en")}) {
        if (language == Messages::English)
            window.MenuEnglishClick();
        else
            window.MenuChineseClick();
        window.TabControl1()->setCurrentIndex(0);
        settle();
        if (!save(window, QStringLiteral("%1/window-%2.png").arg(outDir, QLatin1String(suffix))))
            return 1;

        window.TabControl1()->setCurrentWidget(files);
        files->GridFile->setRowCount(0);
        files->StringGrid1->setRowCount(0);
        fileController->menufileRefreshClick();
        // The three groups and the board's own settings file.
        if (!waitFor([&] { return !files->GridFile->findItems(QStringLiteral("2.txt"), Qt::MatchExactly).isEmpty(); }))
            return fail(QStringLiteral("the File tab did not list the board's files"));
        files->GridFile->selectRow(0);
        fileController->MenufileopenClick();
        if (!waitFor([&] { return files->StringGrid1->rowCount() == 3; }))
            return fail(QStringLiteral("the File tab did not read the first file"));
        settle();
        if (!save(window, QStringLiteral("%1/files-%2.png").arg(outDir, QLatin1String(suffix))))
            return 1;
    }
    bar->ButtonOpenClose->click(); // disconnect before the board goes
    settle();
    return 0;
}
