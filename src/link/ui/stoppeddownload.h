#pragma once

#include <QObject>
#include <QString>

class ActionDownload;
class BoardFiles;
class Messages;
class PromptPanel;

// What the board holds after STOP ended a download, said in the prompt panel: the group that holds the rows
// sent before STOP, with the offer to delete it (Yes sends the deletion); that nothing was stored when no row
// had gone; or, when the board did not answer "#Stop", how many rows went and that the file list shows where.
class StoppedDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int PromptAction = 120; // the prompt panel's pending action of the deletion offer

    StoppedDownload(ActionDownload &download, BoardFiles &files, PromptPanel &prompt, const Messages &messages,
                    QObject *parent = nullptr);

    // The board file the offer deletes; empty when none is offered.
    const QString &offeredFile() const { return m_file; }

private:
    void tell(const QString &number, int rowsSent, int rowCount);

    BoardFiles &m_files;
    PromptPanel &m_prompt;
    const Messages &m_messages;
    QString m_file;
    bool m_asking = false; // the panel is being shown for the offer
};
