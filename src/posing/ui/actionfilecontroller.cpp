/*
 * Connects the window's file actions to ActionFiles. Each menu slot gets a path from a test seam
 * in m_dialogs or from the modeless file dialog, runs anything that replaces the list through the
 * replace guard, then passes the path to ActionFiles. ActionFiles' signals come back as caption
 * redraws, as tips through m_showTip and as texts for the eero callback. askPath and askExport
 * call their continuation at once when a seam is set, or later when the dialog answers, so no
 * caller may count on a result being ready when they return.
 */
#include "posing/ui/actionfilecontroller.h"

#include "posing/actionfiles.h"
#include "posing/fileassociation.h"
#include "posing/posinglog.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"
#include "shell/ui/modeless.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QPointer>
#include <QWidget>

#include <memory>

ActionFileController::ActionFileController(ActionFiles &files, QWidget *window, const Messages &messages,
                                           ShowText showTip, ShowText eero, QObject *parent)
    : QObject(parent), m_files(files), m_window(window), m_messages(messages), m_showTip(std::move(showTip)) {
    connect(&files, &ActionFiles::captionChanged, this, &ActionFileController::showCaption);
    // Both failed and notice end in the same tip panel; with no showTip set, they are dropped.
    for (auto signal : {&ActionFiles::failed, &ActionFiles::notice})
        connect(&files, signal, this, [this](const QString &text) {
            if (m_showTip)
                m_showTip(text);
        });
    // eero is not kept in a member: the lambda owns it for as long as the connection lives.
    connect(&files, &ActionFiles::eeroMessage, this, [eero = std::move(eero)](const QString &text) {
        if (eero)
            eero(text);
    });
}

QString ActionFileController::openFilter(const Messages &messages) {
    return messages.GetText(QStringLiteral("FilterActionOpen"));
}
QString ActionFileController::textFilter(const Messages &messages) {
    return messages.GetText(QStringLiteral("FilterRawText"));
}
QString ActionFileController::saveFilter(const Messages &messages) {
    return messages.GetText(QStringLiteral("FilterActionSave"));
}

QStringList ActionFileController::exportFilters(const Messages &messages) {
    return {messages.GetText(QStringLiteral("ExportCsvFilter")), messages.GetText(QStringLiteral("ExportJsonFilter")),
            messages.GetText(QStringLiteral("ExportHeaderFilter"))};
}

// The reference binds to the m_dialogs member that matches ask; any ask other than the first three
// falls through to openCsv.
void ActionFileController::askPath(Ask ask, std::function<void(const QString &path)> then) {
    const std::function<QString()> &seam = ask == Ask::OpenAction   ? m_dialogs.openAction
                                           : ask == Ask::OpenText   ? m_dialogs.openText
                                           : ask == Ask::SaveAction ? m_dialogs.saveAction
                                                                    : m_dialogs.openCsv;
    // With a seam set, then runs before askPath returns and gets the seam's answer as it is, which
    // may be empty.
    if (seam) {
        then(seam());
        return;
    }
    Modeless::FileChoice choice;
    switch (ask) {
    case Ask::OpenAction:
        choice.name = QStringLiteral("OpenDialogXml");
        choice.title = m_messages.GetText(QStringLiteral("OpenFile"));
        choice.filters = QStringList{openFilter(m_messages)};
        break;
    case Ask::OpenText:
        choice.name = QStringLiteral("OpenDialogtxt");
        choice.title = m_messages.GetText(QStringLiteral("OpenFile"));
        choice.filters = QStringList{textFilter(m_messages)};
        break;
    case Ask::SaveAction:
        choice.name = QStringLiteral("SaveDialogXml");
        choice.title = m_messages.caption(QStringLiteral("Menusaveas.Text"));
        choice.filters = QStringList{saveFilter(m_messages)};
        choice.accept = QFileDialog::AcceptSave;
        choice.mode = QFileDialog::AnyFile;
        choice.suffixes = QStringList{QStringLiteral("tox")};
        break;
    case Ask::OpenCsv:
        choice.name = QStringLiteral("OpenDialogCsv");
        choice.title = m_messages.GetText(QStringLiteral("OpenFile"));
        // The CSV open dialog reuses the first export filter, which exportFilters builds from
        // ExportCsvFilter.
        choice.filters = QStringList{exportFilters(m_messages).constFirst()};
        break;
    }
    // files.value(0) gives an empty string when no file was chosen, and every caller reads that as
    // cancelled.
    Modeless::chooseFile(m_window, choice, this,
                         [then = std::move(then)](const QStringList &files, const QString &) { then(files.value(0)); });
}

void ActionFileController::askExport(std::function<void(const ExportChoice &choice)> then) {
    if (m_dialogs.exportFile) {
        then(m_dialogs.exportFile());
        return;
    }
    // The order matches exportFilters, so the index of the chosen filter picks the format. Being
    // static lets the callback use it without capturing it.
    static const MotionExport::Format formats[] = {MotionExport::Format::Csv, MotionExport::Format::Json,
                                                   MotionExport::Format::Header};
    Modeless::FileChoice choice;
    choice.name = QStringLiteral("ExportDialog");
    choice.title = m_messages.caption(QStringLiteral("MenuExport.Text"));
    choice.filters = exportFilters(m_messages);
    choice.accept = QFileDialog::AcceptSave;
    choice.mode = QFileDialog::AnyFile;
    // The check box lives in the dialog: Qt's own one, which takes a widget below its fields.
    choice.options = QFileDialog::DontUseNativeDialog;
    for (const MotionExport::Format format : formats)
        choice.suffixes << MotionExport::suffix(format);
    const QStringList filters = choice.filters;
    // The callback is built before the check box exists, because the box is added only after
    // chooseFile returns the dialog. The shared QPointer lets the callback see the box once it is
    // stored, and null if the dialog destroyed it.
    auto raw = std::make_shared<QPointer<QCheckBox>>();
    QFileDialog *dialog = Modeless::chooseFile(
        m_window, choice, this,
        [this, filters, raw, then = std::move(then)](const QStringList &files, const QString &filter) {
            ExportChoice answer;
            answer.path = files.value(0);
            // A filter not in the list gives indexOf -1, which is clamped to 0: formats[0], CSV.
            answer.format = formats[qMax(0, int(filters.indexOf(filter)))];
            // The box's state is kept only when a path was chosen and the box still exists. A
            // cancel leaves m_exportRaw as it was.
            if (!answer.path.isEmpty() && *raw)
                m_exportRaw = (*raw)->isChecked();
            answer.values = m_exportRaw ? MotionExport::Values::Raw : MotionExport::Values::Received;
            then(answer);
        });
    // No box is added when the returned dialog already has one with this name. A null dialog gets
    // no box, and the answer then uses the stored m_exportRaw.
    if (dialog && !dialog->findChild<QCheckBox *>(QStringLiteral("CheckExportRaw"))) {
        auto *box = new QCheckBox(m_messages.GetText(QStringLiteral("ExportRawValues")), dialog);
        box->setObjectName(QStringLiteral("CheckExportRaw"));
        box->setChecked(m_exportRaw);
        // The box goes on a new bottom row that spans every column. If the layout is not a grid,
        // the box is a child of the dialog but is not placed in any layout.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        box->show(); // the dialog is already up
        *raw = box;
    }
}

// The snapshot is taken after the guard has let the replace through and before the dialog opens.
// When the dialog answers, unchanged rows and easings mean the earlier answer still holds. Any
// edit in the meantime sends the replace through the guard a second time. An empty path does
// nothing.
void ActionFileController::replaceFrom(Ask ask, std::function<void(const QString &path)> replace) {
    guarded([this, ask, replace = std::move(replace)] {
        const MotionList asked = m_files.motionList();
        askPath(ask, [this, asked, replace](const QString &path) {
            if (path.isEmpty())
                return;
            const MotionList now = m_files.motionList();
            if (now.rows == asked.rows && now.easings == asked.easings)
                replace(path);
            else // edited while the dialog was up: the answer to the question no longer covers the list
                guarded([replace, path] { replace(path); });
        });
    });
}

void ActionFileController::FormCreate(const QString &maincaption, const QString &argumentFile) {
    m_files.setMaincaption(maincaption);
    m_window->setWindowTitle(maincaption);
    if (!argumentFile.isEmpty())
        m_files.OpenConfig(argumentFile, true);
}

void ActionFileController::connectMenu(QAction *open, QAction *save, QAction *saveAs, QAction *close,
                                       QAction *association) {
    connect(open, &QAction::triggered, this, &ActionFileController::MenuopenClick);
    connect(save, &QAction::triggered, this, &ActionFileController::MenusaveClick);
    connect(saveAs, &QAction::triggered, this, &ActionFileController::MenusaveasClick);
    connect(close, &QAction::triggered, this, &ActionFileController::MenucloseClick);
    connect(association, &QAction::triggered, this, &ActionFileController::MenufileguanlianClick);
}

void ActionFileController::connectImports(QAction *relative, QAction *complete) {
    connect(relative, &QAction::triggered, this, &ActionFileController::MenuinputtxtxdClick);
    connect(complete, &QAction::triggered, this, &ActionFileController::MenuinputtxtwzClick);
}

void ActionFileController::connectTransfer(QAction *importCsv, QAction *exportList) {
    connect(importCsv, &QAction::triggered, this, &ActionFileController::MenuImportCsvClick);
    connect(exportList, &QAction::triggered, this, &ActionFileController::MenuExportClick);
}

// The caption is redrawn only when the flag actually changes.
void ActionFileController::setModified(bool modified) {
    if (modified == m_modified)
        return;
    m_modified = modified;
    showCaption();
}

void ActionFileController::showCaption() {
    m_window->setWindowTitle((m_modified ? QStringLiteral("*") : QString()) + m_files.caption());
}

// With no guard set, replace runs at once. A set guard decides whether it runs, and when.
void ActionFileController::guarded(std::function<void()> replace) {
    if (m_guard)
        m_guard(std::move(replace));
    else
        replace();
}

void ActionFileController::MenuopenClick() {
    replaceFrom(Ask::OpenAction, [this](const QString &path) { m_files.MenuopenClick(path); });
}

// The result is true only when done ran before save returned. When a name dialog is needed, false
// comes back at once, and the later write goes into the shared bool, which outlives this call.
bool ActionFileController::MenusaveClick() {
    const auto written = std::make_shared<bool>(false);
    save([written](bool ok) { *written = ok; });
    return *written;
}

void ActionFileController::save(std::function<void(bool written)> done) {
    // The file's own rules decide whether a name is needed (none yet, or a text file never overwritten).
    bool needsName = false;
    // The first Save gets a name provider that only records that a name is needed and returns
    // empty. When it is called, the result of this attempt is ignored and the user is asked for a
    // path.
    const ActionFiles::SaveResult result = m_files.Save([&needsName] {
        needsName = true;
        return QString();
    });
    if (!needsName) {
        if (done)
            done(result == ActionFiles::SaveResult::Saved);
        return;
    }
    askPath(Ask::SaveAction, [this, done = std::move(done)](const QString &path) {
        // A cancelled dialog reports not written and does not call Save. Otherwise Save runs again
        // with the chosen path as the name.
        const bool written = !path.isEmpty() && m_files.Save([path] { return path; }) == ActionFiles::SaveResult::Saved;
        if (done)
            done(written);
    });
}

void ActionFileController::MenusaveasClick() {
    // Save As leaves the list in place, so it does not go through the replace guard.
    askPath(Ask::SaveAction, [this](const QString &path) {
        if (!path.isEmpty())
            m_files.MenusaveasClick(path);
    });
}

void ActionFileController::MenucloseClick() {
    // Closing replaces the list, so it waits for the guard.
    guarded([this] { m_files.MenucloseClick(); });
}

void ActionFileController::importText(bool wanzheng) {
    // connectImports wires the relative import to false and the complete import to true; the flag
    // reaches MenuinputtxtClick unchanged.
    replaceFrom(Ask::OpenText, [this, wanzheng](const QString &path) { m_files.MenuinputtxtClick(path, wanzheng); });
}

void ActionFileController::MenuinputtxtxdClick() {
    importText(false);
}
void ActionFileController::MenuinputtxtwzClick() {
    importText(true);
}
void ActionFileController::MenuItem11Click() {
    // Without a current action document nothing is re-read, so there is nothing to ask about.
    const QString current = m_files.FFileName();
    // Passes only when the current file name ends in .tox or .~tmp. Text files and an unnamed list
    // return before the guard is asked.
    if (current.isEmpty() || !ToxDocument::isActionDocumentName(current))
        return;
    guarded([this] { m_files.MenuItem11Click(); });
}

void ActionFileController::MenufileguanlianClick() {
    // The rights check comes first. Without the rights, a tip is shown and nothing is registered.
    if (!FileAssociation::hasRequiredRights()) {
        if (m_showTip)
            m_showTip(m_messages.GetText(QStringLiteral("FileAssociationsAdmin")));
        return;
    }
    const FileAssociation::Result result = FileAssociation::registerToxType(
        QCoreApplication::applicationFilePath(), m_messages.GetText(QStringLiteral("ZeltrixFile")));
    // Success is only logged; only a failure reaches the user, as a tip.
    if (result.ok) {
        qCInfo(lcPosing) << "file association written:" << result.written << "refreshed:" << result.refreshed;
    } else if (m_showTip) {
        m_showTip(m_messages.GetText(QStringLiteral("AssociationFailed")).arg(result.error));
    }
}

// On failure nothing more is shown here; the tip comes only on success.
bool ActionFileController::exportTo(const QString &path, MotionExport::Format format, MotionExport::Values values) {
    MotionExport::Options options;
    options.values = values;
    if (!m_files.exportList(path, format, options))
        return false; // failed() has shown why
    if (m_showTip)
        m_showTip(m_messages.GetText(QStringLiteral("ExportDone")).arg(path));
    return true;
}

void ActionFileController::MenuExportClick() {
    // The list as it is when the dialog answers is the one written.
    askExport([this](const ExportChoice &choice) {
        if (!choice.path.isEmpty())
            exportTo(choice.path, choice.format, choice.values);
    });
}

void ActionFileController::MenuImportCsvClick() {
    // A CSV import replaces the list, so it follows the same guard, dialog and re-check path as
    // Open.
    replaceFrom(Ask::OpenCsv, [this](const QString &path) { m_files.importCsv(path); });
}
