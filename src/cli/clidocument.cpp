#include "cli/clidocument.h"

#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "posing/cmdrows.h"
#include "posing/rowcheck.h"

#include <QFile>

namespace CliDocument {

std::optional<ToxDocument::ReadResult> read(CliSession &session, const QString &path) {
    const CliTexts &texts = session.texts();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(texts.text(QStringLiteral("cannotReadFile"), {path, file.errorString()}));
        return std::nullopt;
    }
    ToxDocument::ReadResult doc = ToxDocument::read(file.readAll());
    file.close();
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
