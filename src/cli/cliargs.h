#pragma once

#include <QString>
#include <QStringList>

// The command line of zeltrix-cli as plain values. Parsing is a pure function of the argument list, so
// that tables of cases and the fuzzer can drive it without a board or an event loop.
//
//   zeltrix-cli [--tcp HOST:PORT | --serial DEVICE [--baud RATE]] [--lang zh|en] [--timeout MS] [--robot FILE]
//               COMMAND [ARGS]
// (mirror and export also take --robot after their word)
namespace CliArgs {

enum class Link { None, Tcp, Serial };
// Which way mirror copies a pose: left to right (default), right to left, or both sides exchanged.
enum class Mirror { LeftToRight, RightToLeft, Swap };

// A usage error: a text key of CliTexts and its arguments, rendered in the chosen language later.
struct Error {
    QString key;
    QStringList args;
    bool isNull() const { return key.isEmpty(); }
};

struct Options {
    Link link = Link::None;
    QString host;
    quint16 port = 0;
    QString device;
    qint32 baud = 115200; // taken only when baudGiven; else the Baud of config.ini, by default 115200
    bool baudGiven = false;
    QString lang;       // "zh", "en" or empty (config.ini decides)
    int timeoutMs = -1; // -1: the command's own default
    QString robot;      // --robot FILE: the robot profile; empty: RobotProfile of config.ini

    QString command;   // empty with --help / --version alone
    bool help = false; // --help before (program) or after (command) the command word
    bool version = false;

    // Command arguments.
    QStringList lines;    // send
    int waitMs = 300;     // send --wait
    QString file;         // play, download, export; mirror: the document read; import: the CSV read
    QString output;       // mirror, import: the document written
    QString format;       // export --format: csv, json or header
    int exportStepMs = 20; // export --step: eased rows of a C header as frames of this many ms
    bool raw = false;      // export --raw: the list's own values, the robot profile not applied
    Mirror mirror = Mirror::LeftToRight; // mirror --right-to-left, --swap
    bool loop = false;    // play --loop
    int easeStepMs = 50;  // play, download --step: eased rows go as sub-rows of this many ms
    bool verify = false;  // download --verify
    bool strict = false;  // play, download --strict: rows beyond the profile's limits refuse the command
    QString name;         // read, run, offline, delete
    int times = 1;        // run, offline --times
    bool noWait = false;  // run --no-wait
    bool disable = false; // offline --disable
    bool yes = false;     // format --yes

    // cloud [--endpoint URL] [--bucket NAME] [--path-style | --virtual-host] [--proxy URL] SUBCOMMAND OPERANDS
    QString cloudCommand; // ls, put, get, mkdir, rmdir, rm, mv
    QStringList operands; // its operands, keys without the leading "/"
    QString endpoint;     // empty: config.ini decides (as for the three below)
    QString bucket;
    QString proxy;
    int pathStyle = -1; // 1 --path-style, 0 --virtual-host
    bool force = false; // put, mv --force: replace an existing key
};

struct Result {
    Options options;
    Error error;
    bool ok() const { return error.isNull(); }
};

// The command words in the order the help lists them.
const QStringList &commands();
// Whether a command talks to the board (needs --tcp or --serial).
bool needsLink(const QString &command);

// Parses the arguments after the program name.
Result parse(const QStringList &arguments);

} // namespace CliArgs
