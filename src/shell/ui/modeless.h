#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

class QDialog;
class QObject;
class QWidget;

// The program's own dialogs never block its window: they open without modality, so that STOP stays within a
// click while one is up (Esc in a dialog closes the dialog). A dialog's answer comes by callback when it
// closes; what it acts on is looked at again then, as the window went on working meanwhile.
namespace Modeless {

// Shows dialog without modality, in front of its parent window.
void show(QDialog *dialog);

struct FileChoice {
    QString name; // the dialog's objectName: one dialog per name and parent; asking again raises the open one
    QString title;
    QStringList filters;
    QString proposal; // a file name or folder to start from
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    QStringList suffixes; // save dialogs: the default suffix of each filter, in the order of filters
    QFileDialog::Options options;
};
// files: what was chosen, empty when the dialog was cancelled; filter: the name filter chosen.
using FileAnswer = std::function<void(const QStringList &files, const QString &filter)>;
// Opens a file dialog over parent (deleted when it closes) and calls answer once, when it closes, unless
// context has gone by then. A dialog of the same name already open is raised and keeps its own answer; this
// request then gets none.
QFileDialog *chooseFile(QWidget *parent, const FileChoice &choice, QObject *context, FileAnswer answer);

} // namespace Modeless
