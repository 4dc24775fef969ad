// mirror: an action document with its moves mirrored by the robot profile's pairs, written to another file.

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "posing/cmdrows.h"
#include "posing/easing.h"
#include "posing/layoutstring.h"
#include "posing/posemirror.h"
#include "posing/rowcheck.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"

#include <QFile>
#include <QSaveFile>

namespace CliCommands {

namespace {

PoseMirror::Direction directionOf(CliArgs::Mirror way) {
    switch (way) {
    case CliArgs::Mirror::RightToLeft:
        return PoseMirror::Direction::RightToLeft;
    case CliArgs::Mirror::Swap:
        return PoseMirror::Direction::Swap;
    case CliArgs::Mirror::LeftToRight:
        break;
    }
    return PoseMirror::Direction::LeftToRight;
}

// The document's rows as the workbench opens it: each stored row must pass RowCheck and convert.
bool rowsUsable(CliSession &session, const QString &path, const QVector<ToxDocument::Table1> &tables) {
    QStringList stored;
    for (const ToxDocument::Table1 &table : tables)
        if (table.hasCmd)
            stored.append(table.cmd);
    const RowCheck::Refusal refusal = RowCheck::firstFault(stored);
    if (refusal.refused()) {
        printError(RowCheck::describe(refusal, path, &session.messages()));
        return false;
    }
    for (int i = 0; i < stored.size(); ++i) {
        const QString part = CmdRows::unconvertiblePart(stored.at(i));
        if (!part.isNull()) {
            printError(
                session.texts().message("FileRowCannotOpen").arg(path, QString::number(i + 1), stored.at(i), part));
            return false;
        }
    }
    return true;
}

} // namespace

int mirror(CliSession &session, const CliArgs::Options &options) {
    const CliTexts &texts = session.texts();
    const RobotProfile &profile = session.servos().profile();
    if (profile.mirrorPairs().isEmpty()) {
        printError(texts.text(QStringLiteral("mirrorNoPairs")));
        return Usage;
    }
    const QString &in = options.file;
    if (!ToxDocument::isActionDocumentName(in)) {
        printError(texts.text(QStringLiteral("mirrorNotDocument"), {in}));
        return Usage;
    }
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(texts.text(QStringLiteral("cannotReadFile"), {in, file.errorString()}));
        return Usage;
    }
    const ToxDocument::ReadResult doc = ToxDocument::read(file.readAll());
    file.close();
    if (doc.status != ToxDocument::ReadStatus::Ok) {
        printError(texts.message("FileNotAction").arg(in, doc.error));
        return Usage;
    }
    if (!rowsUsable(session, in, doc.tables))
        return Usage;

    // Rows are stored relative to the reference pose of the layouts before them, which start from the
    // references the workbench would have (those the session took from config.ini). Each row is mirrored in
    // absolute form and stored relative to the references the whole document leaves behind, the layouts
    // written as they were.
    const PoseMirror::Direction direction = directionOf(options.mirror);
    ServoModel scratch; // layouts are applied to it as the workbench applies them on open
    ServoReferenceTable references = session.session().servocankao();
    QString layout;
    QStringList rows;
    QStringList eases;
    for (const ToxDocument::Table1 &table : doc.tables) {
        if (table.hasServoPosition) {
            ServoLayout::XMLtoServoXY(scratch, references, false, table.servoPosition);
            layout += table.servoPosition;
        }
        if (table.hasCmd) {
            const QString absolute = CmdRows::XDtocmd(true, table.cmd, scratch, references);
            rows.append(PoseMirror::mirrorRow(absolute, profile, PoseMirror::references(references), direction));
            eases.append(Easings::fromName(table.ease) ? table.ease : QString());
        }
    }
    ServoReferenceTable toRelative; // subtracts the final references
    for (int n = 1; n <= ServoModel::Count; ++n)
        toRelative.set(n, -references.at(n));
    QVector<ToxDocument::Row> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        out.append({CmdRows::rowNumber(i + 1), CmdRows::XDtocmd(true, rows.at(i), scratch, toRelative), eases.at(i)});
    const QByteArray bytes = ToxDocument::write(layout, out);

    QSaveFile save(options.output);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit()) {
        printError(texts.message("FileCannotSave").arg(options.output, save.errorString()));
        save.cancelWriting();
        return Failed;
    }
    return Done;
}

} // namespace CliCommands
