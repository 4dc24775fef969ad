// The command line of zeltrix-cli: arbitrary argument lists (one argument per line of the input) are parsed, and
// every usage error is rendered in both languages. No crash, and a result is either valid or names an error.
#include "cli/cliargs.h"
#include "cli/clitexts.h"
#include "shell/messages.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Messages messages;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QStringList args;
    for (const QByteArray &part : bytes.split('\n'))
        args << QString::fromUtf8(part);
    const CliArgs::Result r = CliArgs::parse(args);
    if (r.ok()) {
        const CliArgs::Options &o = r.options;
        // A valid result is complete: a command (or help/version), a link where the command needs one.
        if (o.command.isEmpty() && !o.help && !o.version)
            std::abort();
        if (!o.help && CliArgs::needsLink(o.command) && o.link == CliArgs::Link::None)
            std::abort();
        if (o.times < 1 || o.times > 999)
            std::abort();
    } else {
        for (bool english : {false, true}) {
            const CliTexts texts(messages, english);
            if (texts.text(r.error.key, r.error.args).isEmpty())
                std::abort();
        }
    }
    return 0;
}
