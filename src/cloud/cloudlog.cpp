/*
 * Defines the logging category lcCloud through which the cloud code writes its debug output.
 */
#include "cloud/cloudlog.h"

Q_LOGGING_CATEGORY(lcCloud, "zeltrix.cloud")
