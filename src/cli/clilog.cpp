/*
 * Defines the logging category lcCli, named "zeltrix.cli".
 */
#include "cli/clilog.h"

Q_LOGGING_CATEGORY(lcCli, "zeltrix.cli")
