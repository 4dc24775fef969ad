#pragma once

#include "link/delayedsenders.h"
#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/downloadrows.h"
#include "posing/playback.h"
#include "posing/sentpose.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/speedwatch.h"
#include "session/boardfiles.h"
#include "session/downloadverifier.h"
#include "session/profiledsink.h"

#include <QObject>

class AppSettings;
class BoardSettingsStore;
class Messages;

// One session with the board, the same under the window and the CLI: the pose of the 32 servo channels, the
// transport, the receive walk with the download and its verification, the board's file store, the delayed
// senders, the command list with its editor, playback and the action files. Everything is wired here once and
// exists before any widget; the front ends answer the walk's questions (DispatcherView), show its signals and
// the pose, and write the user's changes into the servo model, whose user changes the delayed senders put on
// the wire.
class BoardSession : public QObject {
    Q_OBJECT
public:
    explicit BoardSession(const Messages &messages, QObject *parent = nullptr);
    ~BoardSession() override;

    // Takes the link's settings: the serial rate, the TCP address, the board's text encoding, the TCP
    // connect time-out and the read time-out, and the period of the delayed servo send (DelaySendTime), which
    // then follows every change of that setting at once. The front end's own choices (tool bar, options) come
    // after.
    void applyLinkSettings(const AppSettings &settings);
    // What the walk, the senders and the file store ask of the front end (debug mode, the AGF prompt);
    // nullptr: the defaults.
    // What they do shows through their signals.
    void setView(DispatcherView *view);
    // Where confirmed board settings are kept; nullptr keeps nothing.
    void setSettingsStore(BoardSettingsStore *store) { m_dispatcher.setSettingsStore(store); }
    // Where every line goes: the transport unless replaced (a recorder in tests); nullptr restores it.
    // The parts always send through the robot profile (ProfiledSink); this sets what lies behind it.
    void setCommandSink(CommandSink *sink);
    CommandSink &sink() const { return *m_sink; }
    // The download's lines as the board gets them: through the robot profile.
    QStringList sentDownloadLines() const;
    // Rows of the command list that go out held at a limit of the robot profile (1-based), before they go.
    QList<ProfileWire::RowClamp> rowsBeyondLimits() const;
    bool isOpen() const { return m_sink->isOpen(); }
    // Sends one line as given (no CR LF added); false when no link is open or the write failed.
    bool sendData(const QString &text) { return m_sink->sendData(text); }
    // The step eased rows are cut into, for playback, download and the speed check.
    void setEaseStep(int ms);

    ServoModel &servos() { return m_servos; }
    Transport &transport() { return m_transport; }
    ServoReferenceTable &servocankao() { return m_servocankao; }
    CommandListModel &model() { return m_model; }
    CommandEditor &editor() { return m_editor; }
    DownloadRows &downloadRows() { return m_downloadRows; }
    Playback &playback() { return m_playback; }
    ActionFiles &actionFiles() { return m_files; }
    ReceiveDispatcher &dispatcher() { return m_dispatcher; }
    DelayedSenders &senders() { return m_senders; }
    BoardFiles &boardFiles() { return m_boardFiles; }
    // Reads a finished download back and compares it with the lines sent, while enabled (off at start).
    DownloadVerifier &verifier() { return m_verifier; }
    // What the robot was last sent per channel, against the pose shown.
    SentPose &sentPose() { return m_sentPose; }
    // How fast the command list asks the servos to move, against the robot profile's MaxSpeed.
    SpeedWatch &speedWatch() { return m_speedWatch; }

    // The open link as the board's file store remembers it: the serial port's name, or host ":" port; "" when
    // none is open.
    QString linkName() const;
    // After a download the board stored, the file list is asked for again once no other exchange runs (a
    // read, its verification, a settings read); off at start.
    void setRefreshAfterDownload(bool on) { m_refreshAfterDownload = on; }
    // Something the board's answers are still due for: a download, a file or settings read, a verification.
    bool exchangeRunning() const;

Q_SIGNALS:
    // Play or a download started with rows the profile's limits hold back: they go clamped; the front end says
    // which.
    void clampedRows(const QList<ProfileWire::RowClamp> &rows);
    // A download this program started was stored by the board as the group number (as the board wrote it).
    void groupStored(const QString &number);

private:
    void settingChanged(const QString &key);
    void refreshWhenIdle();

    ServoModel m_servos;
    Transport m_transport;
    ProfiledSink m_profiled{m_servos, &m_transport}; // every line of the session passes the robot profile
    CommandSink *m_sink = &m_profiled;
    ServoReferenceTable m_servocankao;
    CommandListModel m_model;
    CommandEditor m_editor;
    DownloadRows m_downloadRows;
    Playback m_playback;
    ActionFiles m_files;
    ReceiveDispatcher m_dispatcher;
    DelayedSenders m_senders;
    BoardFiles m_boardFiles;
    DownloadVerifier m_verifier;
    SentPose m_sentPose{m_servos};
    SpeedWatch m_speedWatch{m_model, m_servos};
    bool m_refreshAfterDownload = false;
    bool m_refreshDue = false;
    const AppSettings *m_settings = nullptr; // whose DelaySendTime the senders follow
    bool m_downloadArmed = false; // a download started here has not ended
};
