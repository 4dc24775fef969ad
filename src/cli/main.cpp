// zeltrix-cli: the workbench's board and cloud commands for scripts and computers without a screen.

#include "cli/cliapp.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The same names as the window, so both find the same config.ini.
    QCoreApplication::setOrganizationName(QStringLiteral("ZELTRIX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZELTRIX"));
    // Output is for the user and for scripts: the subsystems' debug traces only on request (QT_LOGGING_RULES).
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.debug=false\nzeltrix.*.info=false"));
    const QStringList arguments = app.arguments().mid(1);
    const int status = runBoardCli(arguments);
    std::fflush(stdout);
    return status;
}
