#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class ActionDownload;
class Messages;
class ReceiveDispatcher;

// Verify after download: when a download ends with the board's group number, the group is read back
// ("#FRead-N.txt") and compared line by line with what was sent. The outcome names the first line that
// differs. Runs only while enabled; a read that stops arriving for the time-out is reported as no answer.
class DownloadVerifier : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Match, Mismatch, NoAnswer };
    Q_ENUM(Outcome)

    struct Result {
        Outcome outcome = Outcome::Match;
        QString group;  // the board's group number
        int row = 0;    // 1-based first differing line (Mismatch)
        QString sent;   // that line as sent (empty when the board holds more lines)
        QString stored; // and as stored (empty when the board holds fewer)
    };

    // sentLines: the lines the download sent, asked for when it ends.
    DownloadVerifier(ActionDownload &download, ReceiveDispatcher &dispatcher, std::function<QStringList()> sentLines,
                     QObject *parent = nullptr);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    void setTimeoutInterval(int ms) { m_timeout.setInterval(ms); }
    bool isRunning() const { return m_running; }

    // The first line (0-based) where stored differs from sent, blanks around a line ignored; a line
    // missing on either side differs. Nothing when they agree.
    static std::optional<int> firstDifference(const QStringList &sent, const QStringList &stored);
    // The group number in the board's answer text ("+003", "3") as the file name's number ("3").
    static QString groupNumber(const QString &reply);
    // A line the board sends unasked (a gamepad key, the tilt stream, a finished group, a lone "A"): it can
    // arrive amid a read-back and is no row of the group.
    static bool isUnaskedTraffic(const QString &line);
    // The outcome as the user reads it, in the catalogue's current language.
    static QString describe(const Result &result, const Messages &messages);

Q_SIGNALS:
    void started(const QString &group);
    void finished(const DownloadVerifier::Result &result);

private:
    void begin(const QString &group);
    void end(Outcome noAnswerOrCompare);

    ActionDownload &m_download;
    ReceiveDispatcher &m_dispatcher;
    std::function<QStringList()> m_sentLines;
    QTimer m_timeout;
    bool m_enabled = false;
    bool m_running = false;
    bool m_armed = false; // a download was started here and has not ended
    QString m_group;
    QStringList m_sent;
    QStringList m_stored;
};
