#pragma once

#include <QString>

class Messages;

// The user's text for a refused or failed cloud request: no connection, or the server's status and code.
QString CloudFailureReason(const Messages &messages, int status, const QString &code);
