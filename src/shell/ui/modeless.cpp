/*
 * Shows the program's dialogs without modality and builds file dialogs whose result comes back
 * through a callback when they close. chooseFile first looks among the parent's direct children
 * for an open dialog with the same objectName and raises it instead of making another. Otherwise
 * it configures a new QFileDialog from the FileChoice, connects finished to the answer and hands
 * it to show. The name is cleared on finish, so that lookup only finds dialogs still waiting for
 * an answer.
 */
#include "shell/ui/modeless.h"

#include <QDialog>
#include <QFileDialog>
#include <QWidget>

namespace Modeless {

void show(QDialog *dialog) {
    // open() and exec() would make it modal; show() keeps what is set here.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QFileDialog *chooseFile(QWidget *parent, const FileChoice &choice, QObject *context, FileAnswer answer) {
    // An empty name skips the reuse, so every such call makes a new dialog.
    if (parent && !choice.name.isEmpty()) {
        if (auto *open = parent->findChild<QFileDialog *>(choice.name, Qt::FindDirectChildrenOnly)) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto *dialog = new QFileDialog(parent, choice.title);
    dialog->setObjectName(choice.name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(choice.accept);
    dialog->setFileMode(choice.mode);
    dialog->setOptions(dialog->options() | choice.options);
    if (!choice.filters.isEmpty())
        dialog->setNameFilters(choice.filters);
    if (!choice.proposal.isEmpty()) {
        if (choice.mode == QFileDialog::Directory)
            dialog->setDirectory(choice.proposal);
        else
            dialog->selectFile(choice.proposal);
    }
    if (!choice.suffixes.isEmpty()) {
        dialog->setDefaultSuffix(choice.suffixes.constFirst());
        const QStringList filters = choice.filters, suffixes = choice.suffixes;
        // Keeps the default suffix matched to the chosen filter: the filter's index in filters
        // picks its suffix. A filter not in the list (index -1, raised to 0) or an index past the
        // suffixes falls back to the first suffix. With filters {CSV, JSON} and suffixes {csv,
        // json}, choosing JSON sets json.
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters, suffixes](const QString &f) {
            dialog->setDefaultSuffix(suffixes.value(qMax(0, int(filters.indexOf(f))), suffixes.constFirst()));
        });
    }
    // The receiver is context when one is given, so the answer is dropped if context is destroyed
    // before the dialog finishes.
    QObject::connect(
        dialog, &QDialog::finished, context ? context : dialog, [dialog, answer = std::move(answer)](int result) {
            // Answered: a new request under the same name opens a new dialog.
            dialog->setObjectName(QString());
            const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
            if (answer)
                answer(files, dialog->selectedNameFilter());
        });
    show(dialog);
    return dialog;
}

} // namespace Modeless
