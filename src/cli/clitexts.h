#pragma once

#include <QString>
#include <QStringList>

class Messages;

// Every text zeltrix-cli shows. Board confirmations and the workbench's own messages come from the message
// catalogue (Messages::GetText); the command line's own texts (help, usage errors, link and file errors)
// live here in Chinese and English.
class CliTexts {
public:
    CliTexts(const Messages &messages, bool english) : m_messages(messages), m_english(english) {}

    bool english() const { return m_english; }
    const Messages &messages() const { return m_messages; }
    // A catalogue message (GetText).
    QString message(const char *key) const;
    // A text of the command line itself, with %1.. filled from args.
    QString text(const QString &key, const QStringList &args = {}) const;
    QString programHelp() const;
    QString commandHelp(const QString &command) const;

    // Keys of text() that exist, for tests.
    static QStringList keys();

private:
    const Messages &m_messages;
    bool m_english;
};
