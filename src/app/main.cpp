#include "app/firstframeprobe.h"
#include "app/tmain.h"
#include "app/windowargs.h"
#include "session/appsettings.h"
#include "shell/apppaths.h"
#include "shell/messages.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>

#include <cstdio>

namespace {

void setNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("ZELTRIX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZELTRIX"));
}

QStringList argumentsOf(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Usage, version or an unknown option: printed in the language of config.ini, and no window is made.
int answerWithoutWindow(const WindowArgs::Request &request) {
    if (request.action == WindowArgs::Action::Version) {
        std::fputs(("zeltrix " + Tmain::versionText() + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        return 0;
    }
    Messages messages;
    const AppSettings settings(AppPaths::configIni());
    messages.setLanguage(Messages::languageAtStart(settings.language()), false);
    const QByteArray usage = messages.windowText(QStringLiteral("Usage")).toLocal8Bit();
    if (request.action == WindowArgs::Action::Help) {
        std::fputs(usage.constData(), stdout);
        return 0;
    }
    const QString error = messages.windowText(QStringLiteral("UnknownOption")).arg(request.option);
    std::fprintf(stderr, "%s\n%s", error.toLocal8Bit().constData(), usage.constData());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Help and version need no display: answered before the toolkit starts.
    if (const WindowArgs::Request early = WindowArgs::parse(argumentsOf(argc, argv), false);
        early.action != WindowArgs::Action::Open) {
        QCoreApplication core(argc, argv);
        setNames();
        return answerWithoutWindow(early);
    }

    QApplication app(argc, argv);
    setNames();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/update/zeltrix.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zeltrix-workbench")); // the installed desktop entry

    // The toolkit has taken its own options out; what starts with "-" now is not ours either.
    QStringList args = app.arguments();
    args.removeFirst();
    const WindowArgs::Request request = WindowArgs::parse(args, true);
    if (request.action != WindowArgs::Action::Open)
        return answerWithoutWindow(request);

    Messages messages; // the translator goes in before any widget exists
    AppSettings settings(AppPaths::configIni());
    Tmain window(messages, settings, request.file.isEmpty() ? QStringList() : QStringList{request.file});
    FirstFrameProbe probe; // with ZELTRIX_STARTUP_PROBE set (the start-up bench)
    if (qEnvironmentVariableIsSet("ZELTRIX_STARTUP_PROBE")) {
        window.winId(); // the native window exists from here on
        window.windowHandle()->installEventFilter(&probe);
    }
    window.show();
    return app.exec();
}
