/*
 * Loads an action document in four checks, each stopping at the first failure with its reason
 * printed on stderr: the bytes are read, parsed as a document, all stored rows checked together in
 * relative form, then each row tested for a part CmdRows cannot convert. Row numbers in messages
 * start at 1 and count only tables holding a command.
 */
#include "cli/clidocument.h"

#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "posing/actionfilebytes.h"
#include "posing/cmdrows.h"
#include "posing/rowcheck.h"

namespace CliDocument {

std::optional<ToxDocument::ReadResult> read(CliSession &session, const QString &path) {
    const CliTexts &texts = session.texts();
    ActionFileBytes::Result bytes = ActionFileBytes::read(path);
    // A file that cannot be opened gets its own message; other byte failures are described by
    // ActionFileBytes.
    if (bytes.status == ActionFileBytes::Status::CannotOpen) {
        printError(texts.text(QStringLiteral("cannotReadFile"), {path, bytes.reason}));
        return std::nullopt;
    }
    if (!bytes.ok()) { // refused before it is read, or failed on the way
        printError(ActionFileBytes::describe(bytes, path, session.messages()));
        return std::nullopt;
    }
    ToxDocument::ReadResult doc = ToxDocument::read(bytes.bytes);
    // The raw bytes are released once parsed.
    bytes = ActionFileBytes::Result();
    if (doc.status != ToxDocument::ReadStatus::Ok) {
        printError(texts.message("FileNotAction").arg(path, doc.error));
        return std::nullopt;
    }
    QStringList stored;
    for (const ToxDocument::Table1 &table : doc.tables)
        if (table.hasCmd)
            stored.append(table.cmd);
    const RowCheck::Refusal refusal = RowCheck::firstFault(stored, RowGrammar::Form::Relative);
    if (refusal.refused()) {
        printError(RowCheck::describe(refusal, path, &session.messages()));
        return std::nullopt;
    }
    for (int i = 0; i < stored.size(); ++i) {
        const QString part = CmdRows::unconvertiblePart(stored.at(i));
        if (!part.isNull()) {
            printError(texts.message("FileRowCannotOpen").arg(path, QString::number(i + 1), stored.at(i), part));
            return std::nullopt;
        }
    }
    return doc;
}

} // namespace CliDocument
