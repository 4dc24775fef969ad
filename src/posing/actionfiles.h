#pragma once

#include "posing/easing.h"
#include "posing/motionexport.h"
#include "posing/motionlist.h"
#include "seams/rowgrammar.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class CommandListModel;
class Messages;
class ServoModel;
class ServoReferenceTable;

// Action files of the editor: open (completely or relatively), text imports, save, save as and close, with
// the current file name FFileName and the window caption. Dialogs stay with the caller: it passes the path
// the user chose. Every failure leaves the list, the panel, the file name and the caption as they were and
// is announced through failed() with a text naming the file and the reason, in the catalogue's current
// language (English when no catalogue is given). It also knows whether the list differs from its file.
class ActionFiles : public QObject {
    Q_OBJECT
public:
    enum class SaveResult { Saved, Cancelled, Failed };

    ActionFiles(ServoModel &channels, CommandListModel &model, ServoReferenceTable &servocankao,
                const Messages *messages = nullptr, QObject *parent = nullptr);
    ~ActionFiles() override;

    QString FFileName() const { return m_fileName; }
    // The cloud key of a list opened from the cloud (empty otherwise); it stays until another list replaces it.
    QString cloudName() const { return m_cloudName; }
    QString maincaption() const { return m_maincaption; }
    void setMaincaption(const QString &caption); // also makes it the current caption
    QString caption() const { return m_caption; }
    // The list differs from the one last opened from or saved to FFileName (or, without a file, is not
    // empty): replacing it now would lose work.
    bool isModified() const;
    // The catalogue that words refused rows and the clamped reference pose (their keys without one).
    void setMessages(const Messages *messages) { m_messages = messages; }

    // OpenConfig: an action document (by name, see ToxDocument::isActionDocumentName) replaces the list;
    // completely (wanzheng true) it also moves the channels to the file's reference pose (Servocankao) and
    // makes the rows absolute against it, relatively against the panel's own references. FFileName and the
    // caption then name the file. Any other name is read as a text file, one row per line as written;
    // FFileName and the caption are then left alone.
    bool OpenConfig(const QString &aFileName, bool wanzheng);
    // A cloud action file fetched to the temporary path, opened completely as the list of the cloud file key:
    // it has no local file (FFileName stays empty, so Save asks for a place) and the caption names key.
    bool OpenCloudCopy(const QString &path, const QString &key);
    // Opentxt: a text import, blanks removed from each line; relatively (wanzheng false) the lines are made
    // absolute against the panel's references. FFileName and the caption are left alone.
    bool Opentxt(const QString &aFileName, bool wanzheng);
    // SaveConfig: writes the action document of the list and the panel, replacing the file atomically.
    bool SaveConfig(const QString &aFileName);

    // MenuopenClick after the open dialog: FFileName := path, then OpenConfig(path, true).
    bool MenuopenClick(const QString &chosenPath);
    // MenuinputtxtwzClick / MenuinputtxtxdClick after the text dialog: Opentxt, then FFileName := path.
    bool MenuinputtxtClick(const QString &chosenPath, bool wanzheng);
    // MenuItem11Click: re-reads the current action document relatively; nothing without one.
    bool MenuItem11Click();
    // Save (MenusaveClick): a current text file is never overwritten with XML; without a current action
    // document askFileName() gives the path (an empty answer cancels).
    SaveResult Save(const std::function<QString()> &askFileName);
    // MenusaveasClick after the save dialog.
    bool MenusaveasClick(const QString &chosenPath);
    // The list for export: its rows and easings, the reference pose it stands on (MotionList::referencePose),
    // the panel's references and the robot profile in use.
    MotionList motionList() const;
    // Writes the list in `format` to path, replacing the file atomically; the bytes are zeltrix-cli export's
    // for the same list and options (by default what the robot receives). The list and the file name stay.
    bool exportList(const QString &path, MotionExport::Format format, const MotionExport::Options &options = {});
    // A CSV motion replaces the list, which then belongs to no file (Save asks for a name; the caption is the
    // base caption). The reference pose the file shows becomes Servocankao's for its channels, so that an
    // export of the list gives the same file again. The panel is not touched.
    bool importCsv(const QString &path);

    // CloseConfig: forgets the file and empties the list; MenucloseClick also restores the caption.
    void CloseConfig();
    void MenucloseClick();

Q_SIGNALS:
    void captionChanged(const QString &caption);
    void fileNameChanged(const QString &fileName);
    void failed(const QString &text);
    // Once per layout entry without its "D" field while opening; the window shows a box with text.
    void eeroMessage(const QString &text);
    // The file opened, with something changed on the way in (a reference pose clamped into the servo range).
    void notice(const QString &text);
    // The list now matches the action file (saved, opened completely or relatively) or is the empty list of
    // no file (closed): the undo history's clean state.
    void listMatchesFile();
    // An action document replaced the list: edits made before belong to another file, so their undo
    // history must not reach this one.
    void documentOpened(const QString &fileName);
    // A list opened from the cloud as cloudName was saved to the local file localPath.
    void cloudCopySaved(const QString &localPath, const QString &cloudName);

private:
    const Messages *catalogue() const;   // the catalogue, or English without one
    QString text(const char *key) const; // a catalogue text
    void markSaved();                    // the list now matches the file: remember it, tell listMatchesFile
    bool readFile(const QString &path, QByteArray *bytes);
    // Whether every row converts between absolute and relative form; otherwise failed() names the first
    // row that does not.
    bool allConvert(const QString &fileName, const QStringList &rows, bool saving);
    // Whether every row may go into the list (RowCheck); otherwise failed() names the file and the row.
    bool allAccepted(const QString &fileName, const QStringList &rows,
                     RowGrammar::Form form = RowGrammar::Form::Absolute);
    void refuseRow(const QString &fileName, const QString &row, int index, bool saving); // failed() for it
    void setFileName(const QString &name);
    void setCaption(const QString &caption);
    void captionFor(const QString &fileName);

    ServoModel &m_channels;
    CommandListModel &m_model;
    ServoReferenceTable &m_servocankao;
    const Messages *m_messages;
    mutable std::unique_ptr<Messages> m_fallbackMessages; // English, made on the first text without a catalogue
    QStringList m_savedRows;                              // the list as the file holds it
    QVector<Easing> m_savedEasings;
    QString m_fileName;
    QString m_cloudName;
    QString m_maincaption;
    QString m_caption;
};
