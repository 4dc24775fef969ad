/*
 * Puts the stored robot profile onto the servo model at start-up and runs the one profile dialog
 * the menu opens. Texts go out through an optional ShowText callback. The menu entry is optional
 * too; when present, it is relabelled on every language change. The dialog is held in a QPointer:
 * the dialog deletes itself on close, so the next menu click builds a fresh one that opens on the
 * file last accepted.
 */
#include "posing/ui/robotprofilecontroller.h"

#include "posing/robotprofile.h"
#include "posing/servomodel.h"
#include "posing/ui/robotprofiledialog.h"
#include "session/appsettings.h"
#include "session/profilekeeper.h"
#include "shell/messages.h"
#include "shell/ui/modeless.h"

#include <QAction>
#include <QDir>

RobotProfileController::RobotProfileController(ServoModel &servos, AppSettings &settings, const Messages &messages,
                                               QWidget *window, QAction *menuEntry, ShowText showText, QObject *parent)
    : QObject(parent), m_servos(servos), m_settings(settings), m_messages(messages), m_window(window),
      m_menuEntry(menuEntry), m_showText(std::move(showText)) {
    if (m_menuEntry)
        connect(m_menuEntry, &QAction::triggered, this, &RobotProfileController::MenuRobotProfileClick);
    connect(&messages, &Messages::languageChanged, this, &RobotProfileController::retranslate);
    // Called once here so that the entry has its caption before any language change arrives.
    retranslate();
}

RobotProfileDialog *RobotProfileController::dialog() const {
    return m_dialog;
}

void RobotProfileController::retranslate() {
    if (m_menuEntry)
        m_menuEntry->setText(m_messages.GetText(QStringLiteral("RobotProfileMenu")));
}

void RobotProfileController::show(const QString &text) {
    if (m_showText)
        m_showText(text);
}

void RobotProfileController::loadStored() {
    // The path is read before restore, so the message can name the file that failed.
    const QString path = m_settings.robotProfile();
    QList<ProfileProblem> problems;
    // On failure m_currentFile keeps its old value, and the reason, prefixed with the native path,
    // is both logged and shown.
    if (!ProfileKeeper(m_servos, m_settings).restore(&problems)) {
        const QString why = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                            ProfileProblem::describe(problems, m_messages).join(QLatin1Char('\n'));
        qWarning("robot profile not loaded: %s", qPrintable(why));
        show(m_messages.GetText(QStringLiteral("ProfileStartUnreadable")).arg(why));
        return;
    }
    m_currentFile = path;
    // A profile that loads with problems is still used and recorded; the problems are shown
    // afterwards.
    if (!problems.isEmpty())
        show(RobotProfileDialog::problemText(m_messages, path, problems));
}

void RobotProfileController::MenuRobotProfileClick() {
    // The QPointer becomes null once the dialog has deleted itself, so only a live dialog is
    // raised.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new RobotProfileDialog(m_servos, m_settings, m_messages, m_currentFile, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &RobotProfileDialog::writeFailed, this, &RobotProfileController::show);
    RobotProfileDialog *dialog = m_dialog;
    // On accept, file() is empty unless the table still matches a loaded or saved file, so
    // m_currentFile can become empty here.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { m_currentFile = dialog->file(); });
    Modeless::show(m_dialog); // STOP stays within reach while the profile is edited
}
