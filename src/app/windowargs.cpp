/*
 * Scans the arguments left to right into one request, returning at the first help or version flag
 * met before "--".
 */
#include "app/windowargs.h"

namespace WindowArgs {

Request parse(const QStringList &args, bool checkUnknown) {
    Request r;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        if (!optionsEnded) {
            if (arg == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (arg == QLatin1String("-h") || arg == QLatin1String("--help") || arg == QLatin1String("-?"))
                return {Action::Help, QString(), QString()};
            if (arg == QLatin1String("-v") || arg == QLatin1String("--version"))
                return {Action::Version, QString(), QString()};
            // A lone "-" counts as a file name; only the first unknown option is recorded, and
            // once it is, later file arguments are ignored.
            if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
                if (checkUnknown && r.action == Action::Open)
                    r = {Action::UnknownOption, QString(), arg};
                continue;
            }
        }
        // Only the first file argument is kept, so "a b" opens a.
        if (r.action == Action::Open && r.file.isEmpty())
            r.file = arg;
    }
    return r;
}

} // namespace WindowArgs
