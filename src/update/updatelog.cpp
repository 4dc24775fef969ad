/*
 * Defines the lcUpdate logging category that the update code logs through.
 */
#include "update/updatelog.h"

Q_LOGGING_CATEGORY(lcUpdate, "zeltrix.update")
