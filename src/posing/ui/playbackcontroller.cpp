/*
 * Connects a Playback object to its buttons and to a message callback. Playback reports caption
 * keys, not texts. The controller keeps the latest key for each button and turns it into text
 * through Messages, so the event filter can translate that same key again when the language
 * changes. The STOP button is optional, and so is the message callback.
 */
#include "posing/ui/playbackcontroller.h"

#include "posing/playback.h"
#include "shell/messages.h"

#include <QEvent>
#include <QPushButton>

PlaybackController::PlaybackController(Playback &playback, QPushButton *btnplay, QPushButton *btncplay,
                                       QPushButton *btnstop, const Messages &messages,
                                       std::function<void(const QString &key)> showMessage, QObject *parent)
    : QObject(parent), m_playback(playback), m_messages(messages), m_btnplay(btnplay), m_btncplay(btncplay) {
    connect(btnplay, &QPushButton::clicked, &playback, &Playback::btnplayClick);
    connect(btncplay, &QPushButton::clicked, &playback, &Playback::btncplayClick);
    // With no STOP button, nothing sends the stop click; Play and Cycle Play are always wired.
    if (btnstop)
        connect(btnstop, &QPushButton::clicked, &playback, &Playback::btnstopClick);
    // The key is kept as well as shown, so that eventFilter can translate the caption that
    // playback set last.
    connect(&playback, &Playback::playCaptionChanged, this, [this](const QString &key) {
        m_playKey = key;
        m_btnplay->setText(m_messages.GetText(key));
    });
    connect(&playback, &Playback::cyclePlayCaptionChanged, this, [this](const QString &key) {
        m_cyclePlayKey = key;
        m_btncplay->setText(m_messages.GetText(key));
    });
    // The callback is moved into the lambda; if it is empty, playback messages are dropped.
    connect(&playback, &Playback::message, this, [show = std::move(showMessage)](const QString &key) {
        if (show)
            show(key);
    });
    // The window's caption table puts the idle captions back on a language switch; a running button keeps
    // showing "Stop" in the new language.
    btnplay->installEventFilter(this);
    btncplay->installEventFilter(this);
}

bool PlaybackController::eventFilter(QObject *watched, QEvent *event) {
    // The caption is rebuilt from the kept key, so a running button shows the new language's text
    // for whatever playback set, not the idle caption.
    if (event->type() == QEvent::LanguageChange) {
        if (watched == m_btnplay)
            m_btnplay->setText(m_messages.GetText(m_playKey));
        else if (watched == m_btncplay)
            m_btncplay->setText(m_messages.GetText(m_cyclePlayKey));
    }
    // The base filter does not consume the event, so the button still receives its language
    // change.
    return QObject::eventFilter(watched, event);
}
