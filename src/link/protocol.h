#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The board's wire format: every command line the program sends, every reply pattern it recognises,
// and the field cutting of the replies. Pure functions of their inputs.
namespace Protocol {

inline const QString &crlf() {
    static const QString s = QStringLiteral("\r\n");
    return s;
}

// ---- Commands (each result ends in CR LF) ----

// "#" ch "P" pw ... "T" ms, for one or more channels in the given order.
QString moveLine(const QList<QPair<int, int>> &channelPulses, const QString &ms);
QString servoMove(int channel, int pulse, const QString &ms = QStringLiteral("100"));

QString stopMotion();                                              // "#STOP"
QString mp3Play(const QString &name);                              // "#MP3=" + name trimmed
bool mp3NameValid(const QString &name);                            // exactly 4 characters after trimming
QString mp3Pause();                                                // "#MP3-Pause"
QString ledLeft(bool on);                                          // "#LED-L1" / "#LED-L0"
QString ledRight(bool on);                                         // "#LED-R1" / "#LED-R0"
QString ledBoth(bool left, bool right);                            // "#LED-L" x "#LED-R" y
QString downloadStart();                                           // "#Down"
QString downloadStop();                                            // "#Stop"
QString fileList();                                                // "#Flist"
QString fileRead(const QString &name);                             // "#FRead-" name
QString settingsFileName();                                        // "desktop.ini"
QString settingsRead();                                            // "#FRead-desktop.ini"
QString fileDelete(const QString &name);                           // "#FDel-" name
QString format();                                                  // "#Format"
QString groupOf(const QString &fileName);                          // the file name with every ".txt" removed
QString runGroup(const QString &group, const QString &count);      // "#" g "GC" n
QString enableOffline(const QString &group, const QString &count); // "#Enable#" g "GC" n
QString disableOffline();                                          // "#Disable"
QString baud(int port, const QString &rate);                       // "#Baud1=" rate / "#Baud2=" rate
const QStringList &boardBaudRates();
// Index into boardBaudRates() of the rate a stored value selects (the last rate it contains), or -1.
int boardBaudIndex(const QString &value); // "9600" .. "115200", in matching order

// Gamepad key names in wire order (L_U, L_D, ... R_2), and the remote's "1".."12".
const QStringList &gamepadKeys();
QString gamepadMap(const QStringList &commands); // "#PS2#1K" c1 "#2K" c2 ... "#12K" c12
QString remoteMap(const QStringList &commands);  // "#Nrf#1K" c1 ... "#12K" c12
// Key maps and the fall command store moves the board runs later by itself, so each entry leaves as the robot
// must receive it: an entry that is a move row goes as bound(entry) (the robot profile applied); an entry that
// holds a move pair inside other text cannot be bounded and is refused; any other entry goes as it stands.
struct StoredEntries {
    QStringList entries;
    int unbounded = -1; // index of the first entry refused, -1 when none
};
StoredEntries boundStoredMoves(const QStringList &entries, const std::function<QString(const QString &)> &bound);

// Tilt-sensor number forms. value is the number box's value, boxText its own text.
QString tiltAngleField(double value, const QString &boxText);
QString tiltErrorField(const QString &boxText);
QString tiltSettings(double pitch, const QString &pitchText, double roll, const QString &rollText,
                     const QString &errorText, const QString &command); // "#Mpu.1." p "." r "." e "." c
QString tiltStreamStart();                                              // "#SMPU6050"
QString tiltStreamStop();                                               // "#NMPU6050"

// Read-back row number: at least two digits ("01", "02", ..., "100").
QString rowNumber(int oneBased);

// ---- Replies ----

namespace Reply {
inline constexpr const char *Ack = "A";
inline constexpr const char *DownOk = "Down+OK+";
inline constexpr const char *FileDeleted = "FDel+OK";
inline constexpr const char *Baud1 = "Baud1";
inline constexpr const char *Baud2 = "Baud2";
inline constexpr const char *GamepadOk = "PS2+OK";
inline constexpr const char *Key = "Key=";
inline constexpr const char *FormatStart = "Format+Start";
inline constexpr const char *FormatOk = "Format+OK";
inline constexpr const char *GroupFinished = "AGF";
inline constexpr const char *RemoteOk = "Nrf24L01+OK";
inline constexpr const char *TiltOk = "Mpu.1.+OK";
inline constexpr const char *TiltValues = "MPU6050-";
inline constexpr const char *EnableOk = "Enable+OK";
inline constexpr const char *DisableOk = "Disable+OK";
inline constexpr const char *FileEntry = "Name:";
inline constexpr const char *ReadStart = "#Start";
inline constexpr const char *ReadEndLine = "#End";
inline constexpr const char *Accepted = "R+OK+";
} // namespace Reply

// How a reply pattern meets a line: the reply is the whole line, or the line begins with it and fields follow.
// Replies are whole lines, so text inside another line (a file name in the list, a row of a read) is none.
enum class ReplyMatch { Line, Head };
// The line as replies are matched: without the blanks and stray CRs around it.
QString replyText(const QString &line);
bool replyMatches(const QString &line, const char *pattern, ReplyMatch match);

// The board's replies; the dispatcher's reply table gives their patterns and the order they are tested in.
enum class ReplyKind {
    DownOk,
    FileDeleted,
    Baud1,
    Baud2,
    GamepadOk,
    Key,
    FormatStart,
    GroupFinished,
    RemoteOk,
    TiltOk,
    TiltValues,
    EnableOk,
    FormatOk,
    DisableOk,
    FileList,
    Accepted,
};
// True when text holds a control character (below U+0020, DEL, or another Unicode control). Board fields that
// reach config.ini or the board's own commands must hold none: a CR or LF would add keys or lines.
bool hasControlCharacter(const QString &text);
// text with every control character written as a visible escape ("\x01", "\r", "\n", "\u0085"), for messages.
QString escapedControls(const QString &text);

// "Down+OK+005" -> "5": the text after "Down+OK" up to the next CR LF (or the end), with every "+00" and
// then every "+0" removed. Null when the marker is absent.
QString downOkNumber(const QString &buffer);
// True once the reply's line is complete (a CR LF follows the marker).
bool downOkComplete(const QString &buffer);

// The rate of a whole confirmation line "Baud<port>+" rate "+OK"; null when the line is not one.
QString baudLineRate(const QString &line, int port);

// The key report after "Key=" up to and including its "U" (or "D") before CR LF; empty when there is none.
QString keyReport(const QString &buffer);
bool keyReportComplete(const QString &buffer);

struct TiltReading {
    QString pitch, roll, yaw;
};
// Fields between "P:" and ",R", "R:" and ",Y", "Y:" and the next CR LF.
TiltReading tiltReading(const QString &buffer);
bool tiltReadingComplete(const QString &buffer);

struct BoardFile {
    QString name;
    QString size;
    bool operator==(const BoardFile &o) const { return name == o.name && size == o.size; }
};
// readfilename: the entries of a file-list text. ok is false (and the result empty) when the text holds no
// "Name:" or no CR LF: the grid then keeps its rows.
QList<BoardFile> readfilename(const QString &data, bool *ok = nullptr);
// The file-list text of entries (the FileList key of config.ini), without CR LF.
QString fileListText(const QList<BoardFile> &files);

} // namespace Protocol

Q_DECLARE_METATYPE(Protocol::ReplyKind)
Q_DECLARE_METATYPE(Protocol::BoardFile)
