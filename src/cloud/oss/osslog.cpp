/*
 * Defines the logging category the object store code writes its messages under.
 */
#include "cloud/oss/osslog.h"

Q_LOGGING_CATEGORY(lcOss, "zeltrix.oss")
