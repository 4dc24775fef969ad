#pragma once

#include <QString>

struct SetIniSnapshot;

// Where the board's confirmed settings are kept for the next start (the window's settings file): a baud rate the
// board confirmed, and the rates and gamepad keys of a settings read. Each call answers false when they could
// not be kept; errorString() then says where and why.
class BoardSettingsStore {
public:
    virtual ~BoardSettingsStore() = default;
    virtual bool storeBoardBaud(int port, const QString &rate) = 0;
    virtual bool storeBoardSettings(const SetIniSnapshot &settings) = 0;
    virtual QString errorString() const = 0;
};
