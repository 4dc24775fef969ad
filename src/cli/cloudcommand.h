#pragma once

#include "cli/cliargs.h"

class AppSettings;
class CliTexts;
class InterruptNotifier;

// zeltrix-cli cloud: the object-store commands on the file-system view, with the board commands' exit
// statuses (CliCommands::Exit): 0 done; 1 the server refused, the transfer broke off or was interrupted;
// 2 a usage error; 3 no credentials or no connection. Ctrl-C ends the request under way; a multipart upload
// is then aborted on the server. Where the store is comes from settings, the options over it.
int runCloudCommand(const CliArgs::Options &options, const AppSettings &settings, const CliTexts &texts,
                    InterruptNotifier *interrupt);
