/*
 * Defines the Qt logging category lcPosing for the posing code.
 */
#include "posing/posinglog.h"

Q_LOGGING_CATEGORY(lcPosing, "zeltrix.posing")
