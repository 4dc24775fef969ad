#pragma once

#include "link/protocol.h"
#include "link/setinisnapshot.h"
#include "shell/promptkind.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class ActionDownload;
class CommandRows;
class CommandSink;
class DispatcherView;
class Messages;
class BoardSettingsStore;
class ReceiveSource;

// Timer periods of the link; tests shorten them.
struct DispatcherIntervals {
    int downloadTimeout = 3000; // downchaoshi
    int applySettings = 1000;   // delayreadset
};

// The receive walk. What arrives is appended to usbrxdata and walked at once: every complete line is acted
// on in arrival order (one reply per line, recognised by the reply table), the download's "A"
// acknowledgements are taken where they stand, and only an unfinished line stays in the buffer. Lines go
// out through CommandSink, settings the board confirms go into the settings store (config.ini), and what the
// front end shows comes out as signals; DispatcherView answers the walk's two questions.
class ReceiveDispatcher : public QObject {
    Q_OBJECT
public:
    // The unfinished line in usbrxdata never holds more; the oldest text is dropped (a line that never ends,
    // noise, wrong baud). Complete lines are acted on at once and are never cut.
    static constexpr int MaxBuffer = 64 * 1024;
    // A file or settings read longer than this ends as a failure with a message ("ReadTooLong").
    static constexpr int DefaultReadLimit = 16 * 1024 * 1024;
    // A file or settings read that gets no line from the board for this long is abandoned with a message;
    // config.ini ReadTimeout (milliseconds) changes it.
    static constexpr int DefaultReadTimeoutMs = 3000;

    ReceiveDispatcher(ReceiveSource *source, CommandSink *sink, CommandRows *rows, DispatcherView *view,
                      const Messages *messages, QObject *parent = nullptr);
    ~ReceiveDispatcher() override;

    void setIntervals(const DispatcherIntervals &intervals);
    // The lines go out through sink and the effects show in view from now on (also the download's);
    // a null view shows nothing.
    void setSink(CommandSink *sink);
    void setView(DispatcherView *view);
    // Where confirmed board baud rates and applied board settings are kept; none: not kept.
    void setSettingsStore(BoardSettingsStore *store) { m_settings = store; }
    // Where a settings read is saved; AppPaths::setIni() unless set.
    void setSettingsPath(const QString &path) { m_setIniPath = path; }
    void setReadLimit(int chars) { m_readLimit = chars; }
    // ms <= 0: DefaultReadTimeoutMs.
    void setReadTimeout(int ms);
    int readTimeout() const;
    QString settingsPath() const;

    // Stops taking received text (the window is closing); detach() cannot be undone.
    void detach();

    ActionDownload *download() const { return m_download; }

    // State (read-only views for the window, the CLI and tests).
    const QString &usbrxdata() const { return m_usbrxdata; }
    bool Freadbtn() const { return m_freadbtn; }
    bool readsetbtn() const { return m_readsetbtn; }
    // The last file or settings read ended without its end line: too long, a line that never ended, no line
    // for the read time-out, or the link dropped.
    bool readFailed() const { return m_readFailed; }
    const QStringList &readsetfilestr() const { return m_readsetfilestr; }
    // A download or a file or settings read is under way: the board's lines belong to it, and nothing but its
    // own lines may go out meanwhile (a gamepad nudge would be stored in the group).
    bool exchangeRunning() const;

    // MenufileopenClick: "#FRead-" + name, then the walk fills the read-back grid. Refused (false, nothing
    // sent, Freadbtn not set) without an open transport.
    bool readFile(const QString &name);
    // btnreadallsetClick: "#FRead-desktop.ini"; the walk collects the lines into set.ini.
    bool readSettings();

    // "delayreadset", "readchaoshi", "downchaoshi"
    QTimer *timer(const char *objectName) const;

public Q_SLOTS:
    // Appends one received chunk and walks every complete reply in it (the source calls it on arrival).
    void processChunk(const QString &chunk);

    void delayreadsetTimer();
    // The read time-out: no line of a running read came for readTimeout() ms.
    void readchaoshiTimer();
    // The link went down: a running read is abandoned, and an unfinished line is no start of the next reply.
    void linkClosed();

Q_SIGNALS:
    // set.ini was written at path after a settings read; delayreadset applies it a second later.
    void settingsSaved(const QString &path);
    void walked(); // a received chunk has been walked
    // The walk acted on a board reply (the CLI waits for these).
    void replyRecognised(Protocol::ReplyKind kind);
    void fileListReceived(const QList<Protocol::BoardFile> &files);
    void fileReadFinished();
    // A file read began (the read-back grid StringGrid1 empties), and one content line of it with its number.
    void readBackCleared();
    void readBackRow(const QString &number, const QString &command);
    // The file read whose rows are in the read-back grid was abandoned: those rows are not the whole file.
    void readBackIncomplete();
    // A file or settings read ended without its end line (its message is in the prompt).
    void readAbandoned();

    // What the front end shows. prompt also carries the download's prompts.
    void prompt(PromptKind kind, const QString &text);
    void rawReceived(const QString &chunk);                   // every chunk, in debug mode only (mrx)
    void gamepadKey(const QString &report, const QString &reply); // a "Key=" line: labPS2key and mlog
    void boardBaudConfirmed(int port, const QString &rate);   // rau<port>_<rate>
    void gamepadMapStored();                                  // ps2_set closes
    void remoteMapStored();                                   // Rectanglenrf24 closes
    void tiltReading(const Protocol::TiltReading &reading);   // LabelPitch/Roll/Yaw
    // delayreadset fired: the board's settings read from set.ini, for the panels (ApplyBoardSettingsFile).
    void boardSettingsLoaded(const SetIniSnapshot &settings);

private:
    // What a reply's action did: refused (the reply is ignored), done quietly, or done with its prompt.
    enum class Acted { Refused, Quiet, Shown };
    struct ReplyRule;
    static const ReplyRule *replyTable(int *count);

    void walk();
    bool takeLeadingAck();
    void replyLine(const QString &line);
    void readLine(const QString &line);
    bool belongsToRead(const QString &line) const;
    void failRead(const char *why, const QString &message);
    void endRead();
    bool finishSettingsRead();
    // A catalogue message in the current language with its %1 and %2 filled in.
    QString text(const char *key, const QStringList &args = {}) const;
    void promptKey(const char *key, PromptKind kind = PromptKind::Message); // shown in the prompt

    Acted onDownOk(const QString &line);
    Acted onBaud1(const QString &line);
    Acted onBaud2(const QString &line);
    Acted onBaud(int port, const QString &line);
    Acted onGamepadOk(const QString &line);
    Acted onKey(const QString &line);
    Acted onGroupFinished(const QString &line);
    Acted onRemoteOk(const QString &line);
    Acted onTiltValues(const QString &line);
    Acted onFileList(const QString &line);
    // Writes to the settings store; false (and a prompt) when it failed.
    // Says so when the store could not keep what it was given; answers stored.
    bool storeSettings(bool stored);

    ReceiveSource *m_source;
    CommandSink *m_sink;
    DispatcherView *m_view;
    const Messages *m_messages;
    BoardSettingsStore *m_settings = nullptr;
    int m_readBackRows = 0;
    ActionDownload *m_download;

    QTimer *m_delayreadset;
    QTimer *m_readchaoshi;

    QString m_usbrxdata;
    bool m_walking = false;
    bool m_freadbtn = false;
    bool m_readsetbtn = false;
    bool m_readStarted = false; // the "#Start" line of the running read has come
    bool m_readFailed = false;
    qint64 m_readChars = 0;
    int m_readLimit = DefaultReadLimit;
    QStringList m_readsetfilestr;
    QString m_setIniPath;
    QString m_savedSetIni;
};
