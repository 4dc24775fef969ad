#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the cloud session asks of the window: messages in the prompt panel and the few questions and
// choices of the tab. Every answer comes back through its callback, later, on the user-interface thread;
// nothing here blocks.
class CloudPrompts {
public:
    // The answers to "replace an existing local file?"; Ask stands for no answer yet.
    enum class Replace { Ask, Replace, Skip, ReplaceAll, SkipAll, Cancel };

    virtual ~CloudPrompts() = default;
    // A catalogue message (prompt panel, centred).
    virtual void showMessage(const QString &key) = 0;
    // A literal text (prompt panel, left-aligned).
    virtual void showText(const QString &text) = 0;
    // Takes a catalogue message away again when it is still shown (it no longer holds).
    virtual void withdrawMessage(const QString &key) = 0;
    // Yes/No; only Yes answers true.
    virtual void confirm(const QString &text, std::function<void(bool yes)> answer) = 0;
    // Replace an existing local file? Replace or Cancel; with several files also Skip, ReplaceAll, SkipAll.
    virtual void askReplace(const QString &text, bool several, std::function<void(Replace answer)> answer) = 0;
    // One line of text; ok false when cancelled.
    virtual void askText(const QString &caption, const QString &initial,
                         std::function<void(bool ok, const QString &text)> answer) = 0;
    // Files to upload (several may be chosen); empty when cancelled.
    virtual void chooseUploadFiles(std::function<void(const QStringList &files)> answer) = 0;
    // A local file name for one download, proposal without extension; empty when cancelled.
    virtual void chooseSaveFile(const QString &proposal, std::function<void(const QString &path)> answer) = 0;
    // A local folder for several downloads; empty when cancelled.
    virtual void chooseDownloadFolder(std::function<void(const QString &folder)> answer) = 0;
};
