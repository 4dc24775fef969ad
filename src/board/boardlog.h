#pragma once

#include <QLoggingCategory>

// Log category of the virtual board: what it received but could not act on, transport events.
Q_DECLARE_LOGGING_CATEGORY(lcBoard)
