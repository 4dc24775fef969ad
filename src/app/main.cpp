#include "app/firstframeprobe.h"
#include "app/tmain.h"
#include "shell/apppaths.h"
#include "shell/messages.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZELTRIX"));
    QApplication::setApplicationName(QStringLiteral("ZELTRIX"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/update/zeltrix.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zeltrix-workbench")); // the installed desktop entry

    Messages messages; // the translator goes in before any widget exists
    QStringList args = app.arguments();
    args.removeFirst();
    Tmain window(messages, AppPaths::configIni(), args);
    FirstFrameProbe probe; // with ZELTRIX_STARTUP_PROBE set (the start-up bench)
    if (qEnvironmentVariableIsSet("ZELTRIX_STARTUP_PROBE")) {
        window.winId(); // the native window exists from here on
        window.windowHandle()->installEventFilter(&probe);
    }
    window.show();
    return app.exec();
}
