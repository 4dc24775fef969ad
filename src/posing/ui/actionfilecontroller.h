#pragma once

#include "posing/motionexport.h"

#include <QObject>
#include <QString>

#include <functional>

class ActionFiles;
class Messages;
class QAction;
class QWidget;

// Action files in the window: the File menu's Open, Save, Save As and Close, the two text imports of the
// command list's menu, Load file as the relative value (MenuItem11), the file association, and the
// window caption naming the open file, and the File menu's Import CSV and Export (CSV, JSON, C header). The
// dialogs are a seam (FileDialogs) so that tests give paths; unset, the program's own modeless file dialogs
// ask, so that STOP stays within reach while one is up.
// A failed open or save shows its text in the prompt panel and changes nothing. Every entry that replaces
// the list goes through the replace guard first (the Save changes question), before its dialog; a list that
// changed while the dialog was up is asked about again before the chosen file replaces it.
class ActionFileController : public QObject {
    Q_OBJECT
public:
    // Each answers the chosen path, or an empty text when the user cancelled; an unset one is the standard
    // modeless dialog.
    struct ExportChoice {
        QString path; // empty: cancelled
        MotionExport::Format format = MotionExport::Format::Csv;
        // What the robot receives under the profile, or (the dialog's check box CheckExportRaw) the list's own.
        MotionExport::Values values = MotionExport::Values::Received;
    };
    struct FileDialogs {
        std::function<QString()> openAction; // OpenDialogXml: .tox (or .txt)
        std::function<QString()> openText;   // OpenDialogtxt: .txt
        std::function<QString()> saveAction; // SaveDialogXml: .tox
        std::function<QString()> openCsv;    // a CSV motion
        std::function<ExportChoice()> exportFile; // where to export, and in which format
    };
    using ShowText = std::function<void(const QString &text)>;
    // Runs proceed when the list may be replaced (at once, or after the user answered), or never.
    using ReplaceGuard = std::function<void(std::function<void()> proceed)>;

    // window: the dialogs' parent and the widget whose caption names the file.
    ActionFileController(ActionFiles &files, QWidget *window, const Messages &messages, ShowText showTip, ShowText eero,
                         QObject *parent = nullptr);

    ActionFiles &files() const { return m_files; }
    void setDialogs(const FileDialogs &dialogs) { m_dialogs = dialogs; }
    void setReplaceGuard(ReplaceGuard guard) { m_guard = std::move(guard); }
    // Filters of the dialogs, in the language current when a dialog opens.
    static QString openFilter(const Messages &messages);
    static QString textFilter(const Messages &messages);
    static QString saveFilter(const Messages &messages);
    // The export dialog's filters in the catalogue's language, in the order of MotionExport::Format.
    static QStringList exportFilters(const Messages &messages);

    // Start-up: the base caption, then the action file named on the command line (if any), opened completely.
    void FormCreate(const QString &maincaption, const QString &argumentFile);

    void connectMenu(QAction *open, QAction *save, QAction *saveAs, QAction *close, QAction *association);
    void connectImports(QAction *relative, QAction *complete);
    void connectTransfer(QAction *importCsv, QAction *exportList);

    // Export without a dialog: writes the list in format to path (what MenuExportClick does with the dialog's
    // answer); a tip says where it went or why not.
    bool exportTo(const QString &path, MotionExport::Format format,
                  MotionExport::Values values = MotionExport::Values::Received);

    // The list differs from the saved file: the caption then starts with "*".
    void setModified(bool modified);
    bool isModified() const { return m_modified; }

public Q_SLOTS:
    void MenuopenClick();
    // True when the file was written before it returned; a save that asks for a name writes when the
    // dialog answers.
    bool MenusaveClick();
    // Save; done(written) once it is settled (at once, or when the name dialog answered).
    void save(std::function<void(bool written)> done);
    void MenusaveasClick();
    void MenucloseClick();
    void MenuinputtxtxdClick();
    void MenuinputtxtwzClick();
    void MenuItem11Click();
    void MenufileguanlianClick();
    void MenuExportClick();
    void MenuImportCsvClick(); // after the replace guard

private:
    enum class Ask { OpenAction, OpenText, SaveAction, OpenCsv };
    // The path for `ask` from the seam, or from the modeless dialog when it answers; empty: cancelled.
    void askPath(Ask ask, std::function<void(const QString &path)> then);
    void askExport(std::function<void(const ExportChoice &choice)> then);
    // The replace guard, the dialog, then replace(path) (guarded again if the list changed meanwhile).
    void replaceFrom(Ask ask, std::function<void(const QString &path)> replace);
    void importText(bool wanzheng);
    void showCaption();
    void guarded(std::function<void()> replace); // replace, once the guard lets it

    ActionFiles &m_files;
    QWidget *m_window;
    const Messages &m_messages;
    ShowText m_showTip;
    FileDialogs m_dialogs;
    ReplaceGuard m_guard;
    bool m_modified = false;
    bool m_exportRaw = false; // the export dialog's check box as the user last left it
};
