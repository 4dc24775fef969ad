#pragma once

#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "link/dispatcherview.h"
#include "support/recordingsink.h"

#include <QStringList>

// The command grid: a list of rows and a selection.
class GridRows : public CommandRows {
public:
    int rowCount() const override { return rows.size(); }
    QString rowText(int row) const override { return rows.value(row); }
    bool selectRow(int row) override {
        if (row < 0 || row >= rows.size())
            return false;
        selected = row;
        return true;
    }
    int selectedRow() const override { return selected; }
    void applyRowToServos(const QString &text) override { applied << text; }
    QString moveTime() const override { return time; }

    QStringList rows;
    int selected = -1;
    QStringList applied;
    QString time = QStringLiteral("1000");
};

// Writes every effect on the window as one line of text, so a test compares a list.
class RecordingView : public DispatcherView {
public:
    void showTip(PromptKind kind, const QString &text) override { events << QStringLiteral("tip%1:%2").arg(int(kind)).arg(text); }
    bool debugMode() const override { return debug; }
    void appendReceived(const QString &chunk) override { received += chunk; }
    void setLogText(const QString &text) override { logText = text; }
    void setCaption(const QString &text) override { events << QStringLiteral("caption:") + text; }
    void setWorkAreaEnabled(bool enabled) override { events << QStringLiteral("work:%1").arg(enabled ? 1 : 0); }
    void setProgress(int percent) override { events << QStringLiteral("progress:%1").arg(percent); }
    void setProgressLabel(const QString &text) override { events << QStringLiteral("label:") + text; }
    void setGamepadKey(const QString &text) override { events << QStringLiteral("key:") + text; }
    bool agfPromptSuppressed() const override { return agfSuppressed; }
    void checkBoardBaud(int port, const QString &rate) override {
        events << QStringLiteral("baud%1:%2").arg(port).arg(rate);
    }
    void writeConfig(const QString &key, const QString &value) override {
        events << QStringLiteral("config:%1=%2").arg(key, value);
    }
    void hideGamepadPanel() override { events << QStringLiteral("hide:ps2_set"); }
    void hideRemotePanel() override { events << QStringLiteral("hide:Rectanglenrf24"); }
    void setTiltReading(const Protocol::TiltReading &r) override {
        events << QStringLiteral("tilt:%1|%2|%3").arg(r.pitch, r.roll, r.yaw);
    }
    void applyBoardSettingsFile(const QString &path) override { events << QStringLiteral("apply:") + path; }
    void setFileList(const QList<Protocol::BoardFile> &files) override {
        QStringList parts;
        for (const auto &f : files)
            parts << f.name + QLatin1Char('/') + f.size;
        events << QStringLiteral("files:") + parts.join(QLatin1Char(';'));
    }
    void clearReadBack() override {
        readBack.clear();
        events << QStringLiteral("readback:clear");
    }
    int readBackRowCount() const override { return readBack.size(); }
    void appendReadBackRow(const QString &number, const QString &command) override {
        readBack << number + QLatin1Char(' ') + command;
    }

    QStringList events;
    QStringList readBack;
    QString received;
    QString logText;
    bool debug = false;
    bool agfSuppressed = false;
};
