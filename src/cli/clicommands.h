#pragma once

#include "cli/cliargs.h"

class CliSession;
class CliTexts;

// The commands of zeltrix-cli. Each answers the exit status: 0 done; 1 the board refused or did not answer
// in time, or the download timed out; 2 a usage error (an action file that cannot be used included);
// 3 the link could not be opened.
namespace CliCommands {

enum Exit { Done = 0, Failed = 1, Usage = 2, NoLink = 3 };

int ports();

// Commands that need nothing from the board before the link opens check their input here first.
// Answers -1 when the command may go on, else the exit status (the reason printed).
int precheck(CliSession &session, const CliArgs::Options &options);

int send(CliSession &session, const CliArgs::Options &options);
int play(CliSession &session, const CliArgs::Options &options);
int download(CliSession &session, const CliArgs::Options &options);
int files(CliSession &session, const CliArgs::Options &options);
int read(CliSession &session, const CliArgs::Options &options);
int run(CliSession &session, const CliArgs::Options &options);
int offline(CliSession &session, const CliArgs::Options &options);
int remove(CliSession &session, const CliArgs::Options &options);
int format(CliSession &session, const CliArgs::Options &options);
int settings(CliSession &session, const CliArgs::Options &options);
// Needs no link: reads options.file, writes options.output with the moves mirrored by the robot profile.
int mirror(CliSession &session, const CliArgs::Options &options);
// Need no link: export prints options.file in options.format on stdout; import reads the CSV options.file and
// writes the action document options.output.
int exportMotion(CliSession &session, const CliArgs::Options &options);
int importMotion(CliSession &session, const CliArgs::Options &options);

} // namespace CliCommands
