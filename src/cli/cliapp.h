#pragma once

#include <QStringList>

// zeltrix-cli's board commands: parses the arguments after the program name, picks the language, opens the
// link and runs the command. Answers the exit status (see CliCommands::Exit).
int runBoardCli(const QStringList &arguments);
