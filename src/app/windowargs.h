#pragma once

#include <QString>
#include <QStringList>

// The window program's command line: an action file to open at start, or a request to print the usage or
// the version and leave without a window. "--" ends the options, so that a file name may start with "-".
namespace WindowArgs {

enum class Action { Open, Help, Version, UnknownOption };

struct Request {
    Action action = Action::Open;
    QString file;   // Open: the action file, empty for none
    QString option; // UnknownOption: the option as given
};

// args: the arguments after the program name. Help and version win wherever they stand before "--";
// checkUnknown: any other argument starting with "-" is an unknown option (off before the toolkit has taken
// its own options out, on after).
Request parse(const QStringList &args, bool checkUnknown);

} // namespace WindowArgs
