#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>

class ActionDownload;
class Messages;
class ReceiveDispatcher;

// Verify after download: when a download ends with the board's group number, the group is read back
// ("#FRead-N.txt") and compared line by line with what was sent. The outcome names the list row (and, for a
// row that went as several sub-rows, the sub-row) of the first line that differs. Runs only while enabled;
// a read that stops arriving for the time-out, or is abandoned, is reported as no answer.
class DownloadVerifier : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Match, Mismatch, NoAnswer };
    Q_ENUM(Outcome)

    struct Result {
        Outcome outcome = Outcome::Match;
        QString group;   // the board's group number
        int row = 0;     // 1-based list row of the first line that differs (Mismatch)
        int subRow = 0;  // 1-based sub-row of that line when its row went as several lines; else 0
        int subRows = 0; // how many lines that row went as (0 when subRow is 0)
        QString sent;    // that line as sent (empty when the board holds more lines)
        QString stored;  // and as stored (empty when the board holds fewer)
    };

    // Where two lists first part: the index of that line in each, -1 on the side that has run out.
    struct Difference {
        int sent = -1;
        int stored = -1;
        bool operator==(const Difference &o) const { return sent == o.sent && stored == o.stored; }
    };

    // sentLines: the lines the download sent, asked for when it ends.
    DownloadVerifier(ActionDownload &download, ReceiveDispatcher &dispatcher, std::function<QStringList()> sentLines,
                     QObject *parent = nullptr);

    // The 0-based list row each sent line came from (eased rows go as several lines); unset, line i is row i.
    void setSourceRows(std::function<QVector<int>()> sourceRows) { m_sourceRows = std::move(sourceRows); }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    void setTimeoutInterval(int ms) { m_timeout.setInterval(ms); }
    bool isRunning() const { return m_running; }

    // The first line where stored differs from sent, blanks around a line ignored. Blank lines are skipped on
    // both sides: the board keeps an empty row but a read never returns one. A line missing on either side
    // differs. Nothing when they agree.
    static std::optional<Difference> firstDifference(const QStringList &sent, const QStringList &stored);
    // The group number in the board's answer text ("+003", "3") as the file name's number ("3").
    static QString groupNumber(const QString &reply);
    // The outcome as the user reads it, in the catalogue's current language.
    static QString describe(const Result &result, const Messages &messages);

Q_SIGNALS:
    void started(const QString &group);
    void finished(const DownloadVerifier::Result &result);

private:
    void begin(const QString &group);
    void end(Outcome noAnswerOrCompare);
    void nameRow(Result &r, const Difference &diff) const;

    ActionDownload &m_download;
    ReceiveDispatcher &m_dispatcher;
    std::function<QStringList()> m_sentLines;
    std::function<QVector<int>()> m_sourceRows;
    QTimer m_timeout;
    bool m_enabled = false;
    bool m_running = false;
    bool m_armed = false; // a download was started here and has not ended
    QString m_group;
    QStringList m_sent;
    QVector<int> m_sentRows;
    QStringList m_stored;
};
