#include "posing/ui/actionfilecontroller.h"

#include "posing/actionfiles.h"
#include "posing/fileassociation.h"
#include "posing/posinglog.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QWidget>

ActionFileController::ActionFileController(ActionFiles &files, QWidget *window, const Messages &messages,
                                           ShowText showTip, ShowText eero, QObject *parent)
    : QObject(parent), m_files(files), m_window(window), m_messages(messages), m_showTip(std::move(showTip)),
      m_dialogs(standardDialogs(window, messages)) {
    m_dialogs.exportFile = [this] { return askExport(); };
    m_dialogs.openCsv = [this] {
        return QFileDialog::getOpenFileName(m_window, m_messages.GetText(QStringLiteral("OpenFile")), QString(),
                                            exportFilters(m_messages).constFirst());
    };
    connect(&files, &ActionFiles::captionChanged, this, &ActionFileController::showCaption);
    for (auto signal : {&ActionFiles::failed, &ActionFiles::notice})
        connect(&files, signal, this, [this](const QString &text) {
            if (m_showTip)
                m_showTip(text);
        });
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

ActionFileController::ExportChoice ActionFileController::askExport() {
    const QStringList filters = exportFilters(m_messages);
    const MotionExport::Format formats[] = {MotionExport::Format::Csv, MotionExport::Format::Json,
                                            MotionExport::Format::Header};
    QFileDialog dialog(m_window, m_messages.caption(QStringLiteral("MenuExport.Text")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The check box lives in the dialog: Qt's own one, which takes a widget below its fields.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *raw = new QCheckBox(m_messages.GetText(QStringLiteral("ExportRawValues")), &dialog);
    raw->setObjectName(QStringLiteral("CheckExportRaw"));
    raw->setChecked(m_exportRaw);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(raw, grid->rowCount(), 0, 1, grid->columnCount());
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(MotionExport::suffix(formats[0]));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        dialog.setDefaultSuffix(MotionExport::suffix(formats[qMax(0, int(filters.indexOf(filter)))]));
    });
    ExportChoice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    m_exportRaw = raw->isChecked();
    choice.values = m_exportRaw ? MotionExport::Values::Raw : MotionExport::Values::Received;
    choice.path = dialog.selectedFiles().constFirst();
    choice.format = formats[qMax(0, int(filters.indexOf(dialog.selectedNameFilter())))];
    return choice;
}

ActionFileController::FileDialogs ActionFileController::standardDialogs(QWidget *parent, const Messages &messages) {
    FileDialogs d;
    const Messages *m = &messages;
    const auto openTitle = [m] { return m->GetText(QStringLiteral("OpenFile")); };
    d.openAction = [parent, m, openTitle] {
        return QFileDialog::getOpenFileName(parent, openTitle(), QString(), openFilter(*m));
    };
    d.openText = [parent, m, openTitle] {
        return QFileDialog::getOpenFileName(parent, openTitle(), QString(), textFilter(*m));
    };
    d.saveAction = [parent, m] {
        QFileDialog dialog(parent, m->caption(QStringLiteral("Menusaveas.Text")), QString(), saveFilter(*m));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("tox"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    return d;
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

void ActionFileController::setModified(bool modified) {
    if (modified == m_modified)
        return;
    m_modified = modified;
    showCaption();
}

void ActionFileController::showCaption() {
    m_window->setWindowTitle((m_modified ? QStringLiteral("*") : QString()) + m_files.caption());
}

void ActionFileController::guarded(std::function<void()> replace) {
    if (m_guard)
        m_guard(std::move(replace));
    else
        replace();
}

void ActionFileController::MenuopenClick() {
    guarded([this] {
        const QString path = m_dialogs.openAction ? m_dialogs.openAction() : QString();
        if (!path.isEmpty())
            m_files.MenuopenClick(path);
    });
}

bool ActionFileController::MenusaveClick() {
    return m_files.Save(m_dialogs.saveAction) == ActionFiles::SaveResult::Saved;
}

void ActionFileController::MenusaveasClick() {
    const QString path = m_dialogs.saveAction ? m_dialogs.saveAction() : QString();
    if (!path.isEmpty())
        m_files.MenusaveasClick(path);
}

void ActionFileController::MenucloseClick() {
    guarded([this] { m_files.MenucloseClick(); });
}

void ActionFileController::importText(bool wanzheng) {
    guarded([this, wanzheng] {
        const QString path = m_dialogs.openText ? m_dialogs.openText() : QString();
        if (!path.isEmpty())
            m_files.MenuinputtxtClick(path, wanzheng);
    });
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
    if (current.isEmpty() || !ToxDocument::isActionDocumentName(current))
        return;
    guarded([this] { m_files.MenuItem11Click(); });
}

void ActionFileController::MenufileguanlianClick() {
    if (!FileAssociation::hasRequiredRights()) {
        if (m_showTip)
            m_showTip(m_messages.GetText(QStringLiteral("FileAssociationsAdmin")));
        return;
    }
    const FileAssociation::Result result = FileAssociation::registerToxType(
        QCoreApplication::applicationFilePath(), m_messages.GetText(QStringLiteral("ZeltrixFile")));
    if (result.ok) {
        qCInfo(lcPosing) << "file association written:" << result.written << "refreshed:" << result.refreshed;
    } else if (m_showTip) {
        m_showTip(m_messages.GetText(QStringLiteral("AssociationFailed")).arg(result.error));
    }
}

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
    const ExportChoice choice = m_dialogs.exportFile ? m_dialogs.exportFile() : ExportChoice{};
    if (!choice.path.isEmpty())
        exportTo(choice.path, choice.format, choice.values);
}

void ActionFileController::MenuImportCsvClick() {
    guarded([this] {
        const QString path = m_dialogs.openCsv ? m_dialogs.openCsv() : QString();
        if (!path.isEmpty())
            m_files.importCsv(path);
    });
}
