#pragma once

#include <QObject>
#include <functional>

class BoardSession;
class BoardFiles;
class FileTab;
class Messages;
class PromptPanel;
class QMenu;
class QAction;

// The File tab's behaviour: the board file grid's menu (refresh, run, read, delete, format, offline), the
// read-back grid's menu, and loading read-back rows into the command list. The operations are the session's
// (BoardFiles); the tab shows the session's file list and the walk's read-back rows.
class FileTabController : public QObject {
    Q_OBJECT
public:
    // Replaces the command list's rows with the read-back rows.
    using LoadRows = std::function<void(const QStringList &)>;

    FileTabController(FileTab *tab, PromptPanel *prompt, const Messages &messages, BoardSession &session,
                      LoadRows loadToCommandList, QObject *parent = nullptr);

    QMenu *MenuFile() const { return m_menuFile; }
    QMenu *Menureaddata() const { return m_menuReadData; }
    // The name in colfilename of the selected GridFile row; empty when none is selected.
    QString selectedFile() const;

public Q_SLOTS:
    void menufileRefreshClick();
    void MenufileopenClick();
    void menufilerunClick();
    void menufilesetofflineClick();
    void menufilenosetofflineClick();
    void MenufiledelClick();
    void MenufiledelallClick();
    void runag(const QString &times);
    void setoffineag(const QString &times);
    void deleteConfirmed();  // pending action 110
    void formatConfirmed();  // pending action 100
    void MenucopyClick();
    void MenuItem13Click();
    void btnopenwithcmdClick();

private:
    QAction *addAction(QMenu *menu, const char *name, const QString &text, void (FileTabController::*slot)());
    // The refusal of the settings file's deletion, in the prompt; false when name may be deleted.
    bool refuseSettingsFile(const QString &name);

    FileTab *m_tab;
    PromptPanel *m_prompt;
    const Messages &m_messages;
    BoardFiles &m_files;
    LoadRows m_loadToCommandList;
    QMenu *m_menuFile;
    QMenu *m_menuReadData;
};
