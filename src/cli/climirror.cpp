// mirror: an action document with its moves mirrored by the robot profile's pairs, written to another file.

#include "cli/clicommands.h"
#include "cli/clidocument.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "posing/cmdrows.h"
#include "posing/easing.h"
#include "posing/layoutstring.h"
#include "posing/posemirror.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"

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
    const std::optional<ToxDocument::ReadResult> read = CliDocument::read(session, in);
    if (!read)
        return Usage;
    const ToxDocument::ReadResult &doc = *read;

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
