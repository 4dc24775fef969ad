#pragma once

#include "link/protocol.h"
#include "shell/promptkind.h"

#include <QString>

// Everything the poll and the download do to controls of the window, as one narrow interface. The window
// implements it over its widgets, the CLI over its output; every method has a harmless default so a
// user of the core overrides only what it shows.
class DispatcherView {
public:
    virtual ~DispatcherView() = default;

    // Prompt panel: showtip(kind, text).
    virtual void showTip(PromptKind kind, const QString &text) {
        Q_UNUSED(kind);
        Q_UNUSED(text);
    }
    // Debug view: mlog/mrx visible (debug mode), mrx receives every chunk, mlog takes a whole buffer.
    virtual bool debugMode() const { return false; }
    virtual void appendReceived(const QString &chunk) { Q_UNUSED(chunk); }
    virtual void setLogText(const QString &text) { Q_UNUSED(text); }
    virtual void setCaption(const QString &text) { Q_UNUSED(text); } // clicked row index in debug mode

    // Status bar and work area.
    virtual void setWorkAreaEnabled(bool enabled) { Q_UNUSED(enabled); }   // Rectangleall
    virtual void setProgress(int percent) { Q_UNUSED(percent); }           // ProgressBar
    virtual void setProgressLabel(const QString &text) { Q_UNUSED(text); } // Label2
    virtual void setGamepadKey(const QString &text) { Q_UNUSED(text); }    // labPS2key

    // Settings panels.
    virtual bool agfPromptSuppressed() const { return false; }   // CheckBoxagf checked
    virtual void checkBoardBaud(int port, const QString &rate) { // rau1_<rate> / rau2_<rate>
        Q_UNUSED(port);
        Q_UNUSED(rate);
    }
    virtual void writeConfig(const QString &key, const QString &value) { // config.ini, section Config
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    virtual void hideGamepadPanel() {}                                           // ps2_set
    virtual void hideRemotePanel() {}                                            // Rectanglenrf24
    virtual void setTiltReading(const Protocol::TiltReading &r) { Q_UNUSED(r); } // LabelPitch/Roll/Yaw
    // delayreadset fired: apply set.ini at path to the panels (ApplyBoardSettingsFile).
    virtual void applyBoardSettingsFile(const QString &path) { Q_UNUSED(path); }

    // File tab.
    virtual void setFileList(const QList<Protocol::BoardFile> &files) { Q_UNUSED(files); } // GridFile
    virtual void clearReadBack() {}                                                        // StringGrid1
    virtual int readBackRowCount() const { return 0; }
    virtual void appendReadBackRow(const QString &number, const QString &command) {
        Q_UNUSED(number);
        Q_UNUSED(command);
    }
};
