#pragma once

#include "posing/robotprofile.h"

#include <QDialog>

#include <array>
#include <functional>

class AppSettings;
class Messages;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class ServoModel;

// The robot profile as a table of the 32 channels (RobotProfileTable: Name, Min, Max, Reverse, Mirror, Sign,
// MaxSpeed in µs per second with 0 for none),
// filled from a file (ButtonProfileLoad), a preset (ComboProfilePreset) or the profile in use, and written to a
// file with ButtonProfileSave. Mirror partners are kept both ways round as they are edited. OK puts the table's
// profile on the servo model and keeps it for the next start (ProfileKeeper): when the table is what a file
// holds (it was loaded from or saved to it and not edited since), that file is recorded in config.ini, else a
// copy in the settings folder. Failed reads, values read other than written and failed saves are shown in a
// message box (RobotProfileMessage) over the dialog; a profile that cannot be kept is announced with writeFailed
// after OK.
class RobotProfileDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { ColName, ColMin, ColMax, ColReverse, ColMirror, ColSign, ColMaxSpeed, ColumnCount };

    // Each answers the chosen path, or an empty text when the user cancelled; an unset one is the program's
    // modeless file dialog.
    struct FileDialogs {
        std::function<QString()> open;
        std::function<QString()> save;
    };

    // currentFile: the file the profile in use came from, empty when none.
    RobotProfileDialog(ServoModel &servos, AppSettings &settings, const Messages &messages,
                       const QString &currentFile = QString(), QWidget *parent = nullptr);

    // The message naming the unusable values read from path (the first dozen).
    static QString problemText(const Messages &messages, const QString &path, const QList<ProfileProblem> &problems);
    void setDialogs(const FileDialogs &dialogs) { m_dialogs = dialogs; }

    // The table as a profile (values made usable).
    RobotProfile profile() const;
    void setProfile(const RobotProfile &profile);
    // The file that holds exactly the table, or an empty text.
    QString file() const;

    QTableWidget *RobotProfileTable;
    QPushButton *ButtonProfileLoad;
    QPushButton *ButtonProfileSave;
    QComboBox *ComboProfilePreset;
    QLabel *LabelProfileFile;
    QDialogButtonBox *ButtonsProfile;

public Q_SLOTS:
    void ButtonProfileLoadClick();
    void ButtonProfileSaveClick();
    void accept() override;

Q_SIGNALS:
    // The profile could not be kept for the next start after OK (its copy or config.ini); the text says why.
    void writeFailed(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void presetChosen(int index);
    void itemChanged(QTableWidgetItem *item);
    // Sets channel n's partner to partner (0: none) and the partners' partners to match.
    void linkPartner(int n, int partner);
    int partnerOf(int n) const;
    void showFile();
    void showMessage(const QString &text);
    // The path to load from or save to, from the seam or when the dialog answers; empty: cancelled.
    void askPath(bool save, std::function<void(const QString &path)> then);
    void loadFile(const QString &path);
    void saveFile(const QString &path);

    ServoModel &m_servos;
    AppSettings &m_settings;
    const Messages &m_messages;
    FileDialogs m_dialogs;
    QString m_filePath;                                // the last file loaded or saved
    RobotProfile m_fileProfile;                        // what that file holds
    std::array<int, RobotProfile::Count> m_partners{}; // the Mirror column before the edit being taken
    bool m_filling = false;
};
