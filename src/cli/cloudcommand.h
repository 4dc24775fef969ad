#pragma once

#include <QStringList>

// zeltrix-cli cloud [--endpoint URL] [--bucket NAME] [--path-style] [--proxy URL] COMMAND ...
// args are the words after "cloud". Exit status: 0 done, 1 refused or failed, 2 usage, 3 no credentials or
// no connection.
int runCloudCommand(const QStringList &args);
