/*
 * Defines lcLink, the logging category the link classes log to.
 */
#include "link/linklog.h"

Q_LOGGING_CATEGORY(lcLink, "zeltrix.link")
