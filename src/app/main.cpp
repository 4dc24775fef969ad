#include "shell/apppaths.h"
#include "shell/messages.h"
#include "shell/ui/stylebook.h"
#include "shell/ui/tmain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZELTRIX"));
    QApplication::setApplicationName(QStringLiteral("ZELTRIX"));
    app.setStyleSheet(StyleBook::styleSheet());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/update/zeltrix.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zeltrix-workbench")); // the installed desktop entry

    Messages messages; // the translator goes in before any widget exists
    QStringList args = app.arguments();
    args.removeFirst();
    Tmain window(messages, AppPaths::configIni(), args);
    window.show();
    return app.exec();
}
