#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

// Parsers for the command lines the workbench sends to the board. Each takes one line without its line end
// and answers std::nullopt (or false) when the line is not of that form; none of them has side effects.
namespace BoardCommands {

constexpr int channelCount = 32;

// "#5P1620#6P1500T100": the channels with their pulse widths and the move time (0 when "T" is missing).
struct Move {
    QList<QPair<int, int>> targets; // channel 1..32, pulse width in microseconds
    int timeMs = 0;
};
std::optional<Move> parseMove(const QByteArray &line);

// "#3GC2" (run group 3 twice) and "#Enable#3GC2" (the same, offline).
struct Run {
    int group = 0;
    int count = 0;
};
std::optional<Run> parseRun(const QByteArray &line);
std::optional<Run> parseEnable(const QByteArray &line);

// "#Baud1=115200": the port (1 or 2) and a rate the board supports.
struct Baud {
    int port = 0;
    int rate = 0;
};
std::optional<Baud> parseBaud(const QByteArray &line);

// "#PS2#1K<c1>#2K<c2>...#12K<c12>" (prefix "#PS2") and "#Nrf#1K..." (prefix "#Nrf"): the twelve key commands.
std::optional<QStringList> parseKeyMap(const QByteArray &line, const QByteArray &prefix);

// "#Mpu.1.-003.+012.05.#0GC1": reference pitch and roll, allowed error (texts as sent) and the fall command.
struct TiltSettings {
    QString pitch;
    QString roll;
    QString error;
    QString command;
};
std::optional<TiltSettings> parseTilt(const QByteArray &line);

// The argument of "#FRead-", "#FDel-": the file name as sent, or nullopt for another command.
std::optional<QString> fileArgument(const QByteArray &line, const QByteArray &prefix);

// A file name from the wire that names a file directly inside the store folder: no folder parts, no "." or
// "..", no control characters, not empty and not longer than 255 bytes.
bool isSafeFileName(const QString &name);

// The action group number of a store file name: "12.txt" gives 12; anything else -1.
int groupOfFileName(const QString &name);

// The total move time of one pass over the rows of a group: the sum of the "T" times of its move rows.
qint64 totalMoveTime(const QList<QByteArray> &rows);

} // namespace BoardCommands
