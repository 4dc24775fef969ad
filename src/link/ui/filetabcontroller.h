#pragma once

#include <QObject>
#include <functional>

class FileTab;
class Messages;
class PromptPanel;
class QMenu;
class QAction;

// The File tab's behaviour: the board file grid's menu (refresh, run, read, delete, format, offline), the
// read-back grid's menu, and loading read-back rows into the command list. Board access goes through hooks so
// the window, and tests, plug in the transport and the dispatcher.
class CommandSink;

class FileTabController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool(const QString &)> readFile;    // the dispatcher's read; false when refused
        std::function<bool()> debugMode;                  // mlog visible
        std::function<void(const QStringList &)> loadToCommandList; // replaces the command list's rows
    };

    FileTabController(FileTab *tab, PromptPanel *prompt, const Messages &messages, CommandSink &sink, Hooks hooks,
                      QObject *parent = nullptr);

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
    bool isSettingsFile(const QString &name) const;
    QAction *addAction(QMenu *menu, const char *name, const QString &text, void (FileTabController::*slot)());

    FileTab *m_tab;
    PromptPanel *m_prompt;
    const Messages &m_messages;
    CommandSink &m_sink;
    Hooks m_hooks;
    QMenu *m_menuFile;
    QMenu *m_menuReadData;
};
