/*
 * Entry point of the command-line tool. runBoardCli parses the arguments and picks the language
 * first. It then handles parse errors, --version, --help, ports and cloud before any session
 * exists. Every other command is looked up in a table, and a CliSession is built with settings and
 * the robot profile applied, then precheck runs. Only commands that need a link open one, run, and
 * close it again.
 */
#include "cli/cliapp.h"

#include "cli/cliargs.h"
#include "cli/clicommands.h"
#include "cli/clilog.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "cli/cloudcommand.h"
#include "cli/interruptnotifier.h"
#include "session/appsettings.h"
#include "shell/apppaths.h"
#include "shell/messages.h"
#include "version.h"

#include <cstdio>
#include <unistd.h>

namespace {

// --lang, else the Lang of config.ini, else the system's language (Chinese on a Chinese system, else English).
Messages::Language chooseLanguage(const QString &lang, const AppSettings &settings) {
    // --lang takes precedence; any other value, including empty, falls back to the config.ini
    // language and then the system's.
    if (lang == QLatin1String("en"))
        return Messages::English;
    if (lang == QLatin1String("zh"))
        return Messages::Chinese;
    return Messages::languageAtStart(settings.language());
}

using Command = int (*)(CliSession &, const CliArgs::Options &);

// A linear lookup. ports and cloud are missing here because they are handled earlier, and an
// unknown word yields nullptr.
Command commandFor(const QString &word) {
    static const QList<QPair<QString, Command>> table = {
        {QStringLiteral("send"), CliCommands::send},         {QStringLiteral("play"), CliCommands::play},
        {QStringLiteral("download"), CliCommands::download}, {QStringLiteral("files"), CliCommands::files},
        {QStringLiteral("read"), CliCommands::read},         {QStringLiteral("run"), CliCommands::run},
        {QStringLiteral("offline"), CliCommands::offline},   {QStringLiteral("delete"), CliCommands::remove},
        {QStringLiteral("format"), CliCommands::format},     {QStringLiteral("settings"), CliCommands::settings},
        {QStringLiteral("mirror"), CliCommands::mirror},     {QStringLiteral("export"), CliCommands::exportMotion},
        {QStringLiteral("import"), CliCommands::importMotion},
    };
    for (const auto &entry : table) {
        if (entry.first == word)
            return entry.second;
    }
    return nullptr;
}

} // namespace

int runBoardCli(const QStringList &arguments) {
    // Created first so it lives through the whole run; session and cloud command both receive its
    // address.
    InterruptNotifier interrupt;
    const CliArgs::Result parsed = CliArgs::parse(arguments);
    const CliArgs::Options &options = parsed.options;
    Messages messages;
    const AppSettings settings(AppPaths::configIni());
    const Messages::Language language = chooseLanguage(options.lang, settings);
    messages.setLanguage(language, false);
    const CliTexts texts(messages, language == Messages::English);

    // Parse errors are reported only after the language is set, so they appear in the chosen
    // language.
    if (!parsed.ok()) {
        printError(texts.text(parsed.error.key, parsed.error.args));
        return CliCommands::Usage;
    }
    if (options.version) {
        printOut(QStringLiteral("zeltrix-cli " ZELTRIX_VERSION_TEXT));
        return CliCommands::Done;
    }
    if (options.help) {
        std::fputs(texts.commandHelp(options.command).toUtf8().constData(), stdout);
        return CliCommands::Done;
    }
    if (options.command == QLatin1String("ports"))
        return CliCommands::ports();
    if (options.command == QLatin1String("cloud"))
        return runCloudCommand(options, settings, texts, &interrupt);

    const Command command = commandFor(options.command);
    // Returns Usage without printing anything itself.
    if (!command)
        return CliCommands::Usage;
    CliSession session(options, messages, texts, &interrupt);
    session.applySettings(settings);
    // Helpers answer a negative value to go on; zero or more is the exit status to stop with.
    if (const int status =
            session.loadRobotProfile(options.robot.isEmpty() ? settings.robotProfile() : options.robot, options.strict);
        status >= 0)
        return status;
    // The progress bar is shown only for download, and only when stderr is a terminal.
    session.view().setProgressBar(options.command == QLatin1String("download") && isatty(fileno(stderr)));
    if (const int status = CliCommands::precheck(session, options); status >= 0)
        return status;
    // Commands that need no link run here without a session being opened.
    if (!CliArgs::needsLink(options.command))
        return command(session, options);
    if (!session.open())
        return CliCommands::NoLink;
    const int status = command(session, options);
    // The link is closed after the command, whatever its status; a failed open returns NoLink
    // before this point.
    session.close();
    qCDebug(lcCli) << options.command << "exit" << status;
    return status;
}
