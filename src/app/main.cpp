#include "shell/apppaths.h"
#include "shell/messages.h"
#include "app/tmain.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {
// With ZELTRIX_STARTUP_PROBE set (the start-up bench), "shown" goes to standard output once the window's
// first frame is drawn: the expose event draws it, so the line follows it through the event queue.
class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
            });
        }
        return false;
    }
};
} // namespace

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
    FirstFrameProbe probe;
    if (qEnvironmentVariableIsSet("ZELTRIX_STARTUP_PROBE")) {
        window.winId(); // the native window exists from here on
        window.windowHandle()->installEventFilter(&probe);
    }
    window.show();
    return app.exec();
}
