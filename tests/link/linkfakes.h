/*
 * Turns the signals of a ReceiveDispatcher, its ActionDownload or a DelayedSenders into one text
 * entry each in events, so a test checks a whole run with a single list comparison. Read-back
 * rows, raw received text and the last key reply go to their own fields. Both DispatcherView
 * queries answer from plain flags that a test sets before feeding text. A test builds the session,
 * calls attach, feeds chunks, then compares; every connection hangs on one private context object.
 */
#pragma once

#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "link/setinisnapshot.h"
#include "seams/commandsink.h"
#include "support/recordingsink.h"

#include <QStringList>

// Writes every effect on the window as one line of text, so a test compares a list. attach() follows the
// signals of a dispatcher (with its download) or of a download or senders alone.
class RecordingView : public DispatcherView {
public:
    virtual ~RecordingView() = default;
    // Each signal gets its own entry form, so order and content are checked together. For example,
    // a tilt reading with pitch 1, roll -2 and yaw 3 becomes "tilt:1|-2|3". The download's entries
    // are attached last through attachDownload, so they interleave with the dispatcher's entries
    // in arrival order.
    void attach(ReceiveDispatcher &d) {
        QObject::connect(&d, &ReceiveDispatcher::prompt, &m_context,
                         [this](PromptKind kind, const QString &text) { showTip(kind, text); });
        // Raw text goes to received rather than events, so the entry list stays free of every
        // chunk the walk sees.
        QObject::connect(&d, &ReceiveDispatcher::rawReceived, &m_context, [this](const QString &c) { received += c; });
        QObject::connect(&d, &ReceiveDispatcher::gamepadKey, &m_context, [this](const QString &report, const QString &reply) {
            events << QStringLiteral("key:") + report;
            // Only the latest reply is kept; each key report replaces the previous logText.
            logText = reply;
        });
        QObject::connect(&d, &ReceiveDispatcher::boardBaudConfirmed, &m_context, [this](int port, const QString &rate) {
            events << QStringLiteral("baud%1:%2").arg(port).arg(rate);
        });
        QObject::connect(&d, &ReceiveDispatcher::gamepadMapStored, &m_context,
                         [this] { events << QStringLiteral("hide:ps2_set"); });
        QObject::connect(&d, &ReceiveDispatcher::remoteMapStored, &m_context,
                         [this] { events << QStringLiteral("hide:Rectanglenrf24"); });
        QObject::connect(&d, &ReceiveDispatcher::tiltReading, &m_context, [this](const Protocol::TiltReading &r) {
            events << QStringLiteral("tilt:%1|%2|%3").arg(r.pitch, r.roll, r.yaw);
        });
        QObject::connect(&d, &ReceiveDispatcher::boardSettingsLoaded, &m_context, [this](const SetIniSnapshot &s) {
            // Ps2.value(0) gives an empty string when the snapshot holds no Ps2 entry, so the
            // entry then ends with "|".
            events << QStringLiteral("apply:%1|%2|%3").arg(s.Baud1, s.Baud2, s.Ps2.value(0));
        });
        QObject::connect(&d, &ReceiveDispatcher::fileListReceived, &m_context,
                         [this](const QList<Protocol::BoardFile> &files) {
                             QStringList parts;
                             for (const auto &f : files)
                                 parts << f.name + QLatin1Char('/') + f.size;
                             // An empty file list still yields the entry "files:", which lets a
                             // test tell "a list came, every name left out" from "no list".
                             events << QStringLiteral("files:") + parts.join(QLatin1Char(';'));
                         });
        QObject::connect(&d, &ReceiveDispatcher::readBackCleared, &m_context, [this] {
            // Clearing first means readBack holds only the rows of the read that just began.
            readBack.clear();
            events << QStringLiteral("readback:clear");
        });
        QObject::connect(&d, &ReceiveDispatcher::readBackIncomplete, &m_context,
                         [this] { events << QStringLiteral("readback:incomplete"); });
        QObject::connect(&d, &ReceiveDispatcher::readBackRow, &m_context,
                         [this](const QString &number, const QString &command) {
                             // Rows stay out of events; checkReplies appends them afterwards as
                             // one "rows:" entry joined by "|".
                             readBack << number + QLatin1Char(' ') + command;
                         });
        // Dereferences d.download() without a check, so the dispatcher must already own its
        // download when attach is called.
        attachDownload(*d.download());
    }
    // A download on its own: its prompts, the work area and the progress.
    void attach(ActionDownload &download) {
        // Unlike the dispatcher overload, this one also connects the download's own prompt signal.
        QObject::connect(&download, &ActionDownload::prompt, &m_context,
                         [this](PromptKind kind, const QString &text) { showTip(kind, text); });
        attachDownload(download);
    }
    void attach(DelayedSenders &senders) {
        QObject::connect(&senders, &DelayedSenders::debugCaption, &m_context,
                         [this](const QString &text) { events << QStringLiteral("caption:") + text; });
    }

    // Virtual so that a test's subclass can act from inside a prompt. The kind is written as its
    // integer, giving entries such as "tip1:" and "tip6:".
    virtual void showTip(PromptKind kind, const QString &text) {
        events << QStringLiteral("tip%1:%2").arg(int(kind)).arg(text);
    }
    // Both queries just return the public flags below; a test sets them before feeding text.
    bool debugMode() const override { return debug; }
    bool agfPromptSuppressed() const override { return agfSuppressed; }

    QStringList events;
    QStringList readBack;
    QString received;
    QString logText;
    bool debug = false;
    bool agfSuppressed = false;

private:
    // The work area is written as 1 or 0, giving entries such as "work:0" when a download starts.
    void attachDownload(ActionDownload &download) {
        QObject::connect(&download, &ActionDownload::workAreaEnabled, &m_context,
                         [this](bool on) { events << QStringLiteral("work:%1").arg(on ? 1 : 0); });
        QObject::connect(&download, &ActionDownload::progressChanged, &m_context,
                         [this](int percent) { events << QStringLiteral("progress:%1").arg(percent); });
        QObject::connect(&download, &ActionDownload::progressLabelChanged, &m_context,
                         [this](const QString &text) { events << QStringLiteral("label:") + text; });
    }
    // Declared last, it is destroyed first, which disconnects every lambda before the lists they
    // write into go away.
    QObject m_context; // the connections end with the view
};
