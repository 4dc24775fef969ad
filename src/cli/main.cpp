#include "cli/cloudcommand.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("cloud"))
        return runCloudCommand(args.mid(1));
    return 0;
}
