// export and import: an action document written as CSV, JSON or a C header on stdout (the values the robot
// receives under the robot profile, or with --raw the list's own), and a CSV motion read back into an action
// document. Neither opens a link.

#include "cli/clicommands.h"
#include "cli/clidocument.h"
#include "cli/clisession.h"
#include "cli/clitexts.h"
#include "posing/cmdrows.h"
#include "posing/layoutstring.h"
#include "posing/motionexport.h"
#include "posing/motionimport.h"
#include "posing/motionlist.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace CliCommands {

int exportMotion(CliSession &session, const CliArgs::Options &options) {
    const CliTexts &texts = session.texts();
    const QString &in = options.file;
    if (!ToxDocument::isActionDocumentName(in)) {
        printError(texts.text(QStringLiteral("notDocument"), {in}));
        return Usage;
    }
    const std::optional<ToxDocument::ReadResult> doc = CliDocument::read(session, in);
    if (!doc)
        return Usage;
    // The list as the workbench has it after opening the document completely.
    const MotionList list = MotionList::fromDocument(doc->tables, session.session().servocankao(), session.servos());
    const MotionExport::Format format =
        MotionExport::formatFromName(options.format).value_or(MotionExport::Format::Csv);
    MotionExport::Options how;
    how.stepMs = options.exportStepMs;
    how.values = options.raw ? MotionExport::Values::Raw : MotionExport::Values::Received;
    const MotionExport::Result result = MotionExport::write(list, format, how);
    if (!result.ok()) {
        printError(in + QStringLiteral(": ") + MotionExport::describe(result.fault, &session.messages()));
        return Usage;
    }
    if (std::fwrite(result.bytes.constData(), 1, size_t(result.bytes.size()), stdout) != size_t(result.bytes.size()) ||
        std::fflush(stdout) != 0) {
        printError(texts.text(QStringLiteral("cannotWriteOutput")));
        return Failed;
    }
    return Done;
}

int importMotion(CliSession &session, const CliArgs::Options &options) {
    const CliTexts &texts = session.texts();
    const QString &in = options.file;
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(texts.text(QStringLiteral("cannotReadFile"), {in, file.errorString()}));
        return Usage;
    }
    MotionImport::Result csv;
    if (file.size() > MotionImport::MaxBytes) // refused before it is read
        csv.error.fault = MotionImport::Fault::TooLarge;
    else
        csv = MotionImport::read(file.readAll());
    file.close();
    if (!csv.ok()) {
        printError(MotionImport::describe(csv.error, in, &session.messages()));
        return Usage;
    }

    // The document the workbench would save after importing the file: the panel's places and visibility, the
    // reference pose the file shows (the workbench's where it shows none), the rows relative to it.
    const ServoModel &panel = session.servos();
    MotionList::Pose reference = MotionList::referencePose(session.session().servocankao(), panel);
    ServoModel scratch;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        if (csv.reference[size_t(n)] != 0)
            reference[size_t(n)] = csv.reference[size_t(n)];
        scratch.setVisible(n, panel.isVisible(n));
        scratch.setPosition(n, panel.position(n));
        scratch.setReference(n, reference[size_t(n)]);
        scratch.setPulse(n, reference[size_t(n)], ServoModel::File);
    }
    // Widths the robot received become list values again, turned around the panel's references as the wire
    // will turn them when the document is played here.
    MotionImport::toListValues(csv, panel.profile(), [&panel](int n) { return panel.reference(n); });
    QVector<ToxDocument::Row> rows;
    rows.reserve(csv.rows.size());
    for (int i = 0; i < csv.rows.size(); ++i) {
        const Easing easing = csv.easings.value(i, Easing::Linear);
        rows.append({CmdRows::rowNumber(i + 1), CmdRows::CmdtoXD(csv.rows.at(i), scratch),
                     easing == Easing::Linear ? QString() : Easings::name(easing)});
    }
    const QByteArray bytes = ToxDocument::write(ServoLayout::ServoXYtoXML(scratch), rows);
    QSaveFile save(options.output);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit()) {
        printError(texts.message("FileCannotSave").arg(options.output, save.errorString()));
        save.cancelWriting();
        return Failed;
    }
    return Done;
}

} // namespace CliCommands
