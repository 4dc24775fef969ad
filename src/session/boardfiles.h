#pragma once

#include "link/protocol.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

class CommandSink;
class DispatcherView;
class ReceiveDispatcher;

// The board's file store, the same under the window and the CLI: the list of its files, reading one back,
// running a group or setting it to run offline, deleting a file and formatting the store. Every command is
// built here, and here the board's settings file is kept from being deleted. The board's answers come back
// through the receive walk; the list it sends is kept here, in its order, for the views to show.
class BoardFiles : public QObject {
    Q_OBJECT
public:
    // What became of an operation. Only Sent put a line on the wire.
    enum class Result { Sent, NotConnected, SendFailed, NotAGroup, SettingsFile };
    Q_ENUM(Result)

    BoardFiles(CommandSink *sink, ReceiveDispatcher &dispatcher, QObject *parent = nullptr);

    void setSink(CommandSink *sink) { m_sink = sink; }
    // Asked whether debug mode is on, the one state in which the settings file may be deleted; nullptr: off.
    void setView(const DispatcherView *view) { m_view = view; }

    // The group the board runs at power-on, as this program last set it. The board cannot be asked: the mark
    // comes only from this program's own "#Enable#" g "GC" n answered by "Enable+OK", and goes with
    // "Disable+OK", with a format, or with an "Enable+OK" for an offline run set elsewhere (group unknown).
    // Kept per link (serial port or TCP address): another board on another link has its own.
    struct OfflineMark {
        QString group; // empty: none known
        QDateTime since;
        bool isSet() const { return !group.isEmpty(); }
        bool operator==(const OfflineMark &o) const { return group == o.group && since == o.since; }
        bool operator!=(const OfflineMark &o) const { return !(*this == o); }
        // "3 2026-12-17T10:40:00Z" as config.ini keeps it; "" for none.
        QString text() const;
        static OfflineMark fromText(const QString &text);
    };

    // The link whose mark is shown and set from now on ("" before any).
    void setLink(const QString &link);
    const QString &link() const { return m_link; }
    OfflineMark offlineMark() const { return m_offline.value(m_link); }
    // A mark kept from an earlier run for link.
    void restoreOfflineMark(const QString &link, const OfflineMark &mark);

    // A link is open: the operations that need one (read, delete, format) can go out.
    bool isOpen() const;

    // A file whose name holds ".txt" is an action group the board can run.
    static bool isGroupFile(const QString &name);
    // A name holding the board's settings file's name ("desktop.ini").
    static bool isSettingsFile(const QString &name);
    // False for the settings file outside debug mode: deleting it is refused and nothing is sent.
    bool mayDelete(const QString &name) const;

    // The last list the board sent, or the one set at start; deleted files are taken out of it.
    const QList<Protocol::BoardFile> &files() const { return m_files; }
    // The list kept from an earlier run (the FileList of config.ini); no list from the board.
    void setFiles(const QList<Protocol::BoardFile> &files);
    // The board has sent its list since this session began.
    bool hasBoardList() const { return m_boardList; }

    // "#Flist"; the board's list arrives through the walk.
    Result list();
    // "#FRead-" name; the walk collects the rows. Refused without a link.
    Result read(const QString &name);
    // "#" group "GC" times: the group runs times times; the board answers "AGF" when it has finished.
    Result run(const QString &name, const QString &times);
    // "#Enable#" group "GC" times: the board runs the group on its own; "#Disable" stops that.
    Result setOffline(const QString &name, const QString &times);
    Result disableOffline();
    // "#FDel-" name. Needs a link; the settings file only in debug mode. The file leaves the list once sent.
    Result remove(const QString &name);
    // "#Format": the board empties its store (about a minute); the list waits for the next refresh.
    Result format();

Q_SIGNALS:
    void filesChanged(const QList<Protocol::BoardFile> &files);
    // A read of name went out; its rows follow through the walk.
    void readStarted(const QString &name);
    // The mark shown for the current link changed (another link, or the board confirmed a change).
    void offlineMarkChanged(const BoardFiles::OfflineMark &mark);
    // The board confirmed a change of link's mark (to keep it).
    void offlineMarkConfirmed(const QString &link, const BoardFiles::OfflineMark &mark);

private:
    Result send(const QString &line);
    void confirmOffline(const QString &group);

    CommandSink *m_sink;
    ReceiveDispatcher &m_dispatcher;
    const DispatcherView *m_view = nullptr;
    QList<Protocol::BoardFile> m_files;
    bool m_boardList = false;
    QString m_link;
    QHash<QString, OfflineMark> m_offline;
    QString m_pendingOffline; // the group of an "#Enable#" sent and not yet answered
};
