/*
 * Turns a download that STOP ended into a prompt. It says that nothing was stored, or reports the
 * rows sent when the group is unknown, or asks to delete the group's file. The file to delete is
 * kept in m_file, which is set only after ask returns. It is cleared when Yes takes it, when the
 * prompt closes or when another prompt is shown.
 */
#include "link/ui/stoppeddownload.h"

#include "link/actiondownload.h"
#include "session/boardfiles.h"
#include "session/downloadverifier.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <utility>

StoppedDownload::StoppedDownload(ActionDownload &download, BoardFiles &files, PromptPanel &prompt,
                                 const Messages &messages, QObject *parent)
    : QObject(parent), m_files(files), m_prompt(prompt), m_messages(messages) {
    connect(&download, &ActionDownload::stopped, this, &StoppedDownload::tell);
    m_prompt.setAction(PromptAction, [this](const QString &) {
        // Taking and emptying the file in one step means a second Yes deletes nothing.
        const QString file = std::exchange(m_file, QString());
        m_prompt.closeshowtip();
        // A removal that does not report Sent shows the Notonline message instead.
        if (!file.isEmpty() && m_files.remove(file) != BoardFiles::Result::Sent)
            m_prompt.showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("Notonline")));
    });
    // Closed unanswered, or replaced by another prompt: nothing is deleted later.
    connect(&m_prompt, &PromptPanel::closed, this, [this] { m_file.clear(); });
    // A prompt shown outside tell's own ask replaces the offer, so its file is dropped.
    connect(&m_prompt, &PromptPanel::shown, this, [this] {
        if (!m_asking)
            m_file.clear();
    });
}

void StoppedDownload::tell(const QString &number, int rowsSent, int rowCount) {
    const QString group = DownloadVerifier::groupNumber(number);
    // No rows went, so nothing is stored and nothing is offered for deletion.
    if (rowsSent == 0) {
        m_prompt.showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("DownStoppedNothing")));
        return;
    }
    const QString rows = QString::number(rowsSent), count = QString::number(rowCount);
    // Without a group number only the rows and count are shown, with no offer.
    if (group.isEmpty()) {
        m_prompt.showtip(PromptKind::LongMessage,
                         m_messages.GetText(QStringLiteral("DownStoppedUnknown")).arg(rows, count));
        return;
    }
    m_asking = true;
    m_prompt.ask(PromptAction, PromptKind::Confirm,
                 m_messages.GetText(QStringLiteral("DownStopped")).arg(rows, count, group));
    m_asking = false;
    // Set after ask so the file belongs to this offer; a group "3" gives "3.txt".
    m_file = group + QStringLiteral(".txt");
}
