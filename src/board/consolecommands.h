#pragma once

#include "board/lineframer.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <memory>

class BoardEngine;

// Commands on stdin for scripts and tests, one per line, each answered with one line on stdout:
//   status          -> "pulses P1 ... P32"
//   pulse N         -> "pulse N P"
//   state           -> "state download=0|1 format=0|1 run=0|1 tilt=0|1 offline=#3GC1|-"
//   key NAME D|U    -> sends "Key=NAME" + D/U to the workbench; "ok"
//   ack             -> sends a lone "A" (a board still waiting for download rows); "ok"
//   send TEXT       -> sends TEXT + CR LF as it is; "ok"
//   tilt P R Y      -> values of the tilt-sensor stream; "ok"
//   quit            -> "bye", then the board exits
// Anything else answers "error ...".
class ConsoleCommands : public QObject {
    Q_OBJECT
public:
    explicit ConsoleCommands(BoardEngine *engine, QObject *parent = nullptr);

    // Watches stdin (fd 0) until it ends.
    void watchStdin();
    // Sends a gamepad event every intervalMs: key down, key up, then the next of the twelve keys.
    void startKeyEvents(int intervalMs);

    // One command line; answers the line to print.
    QByteArray execute(const QByteArray &line);

    static const QStringList &gamepadKeyNames(); // L_U, L_D, ... R_2

signals:
    void output(const QByteArray &line);
    void quitRequested();

private:
    void readStdin();
    void nextKeyEvent();

    BoardEngine *m_engine;
    std::unique_ptr<QSocketNotifier> m_stdin;
    LineFramer m_framer{4096};
    QTimer m_keyTimer;
    int m_keyStep = 0;
};
