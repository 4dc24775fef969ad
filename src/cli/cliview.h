#pragma once

#include "shell/promptkind.h"

#include <QObject>
#include <QStringList>

#include <cstdio>

class ReceiveDispatcher;

// What the walk shows, for the command line: prompts are printed on stderr, the read-back rows are kept, and
// the download's progress is drawn as a bar on stderr when that is a terminal. The walk's questions get the
// default answers: no debug mode, the finished-group prompt shown.
class CliView : public QObject {
    Q_OBJECT
public:
    // A file read keeps at most this many rows; a board that never sends its end line cannot grow us.
    static constexpr int MaxReadRows = 100000;

    explicit CliView(QObject *parent = nullptr);
    // Shows what the walk and its download do from now on.
    void attach(ReceiveDispatcher &dispatcher);

    void setProgressBar(bool on) { m_progressBar = on; }
    // Ends a bar that was drawn with a line break.
    void finishProgress();

    const QStringList &readBack() const { return m_readBack; }
    bool readBackOverflow() const { return m_readBackOverflow; }

    void showTip(PromptKind kind, const QString &text);
    void setProgress(int percent);
    void clearReadBack();
    void appendReadBackRow(const QString &number, const QString &command);

Q_SIGNALS:
    void changed(); // anything above happened

private:
    bool m_progressBar = false;
    int m_lastPercent = -1;
    QStringList m_readBack;
    bool m_readBackOverflow = false;
};
