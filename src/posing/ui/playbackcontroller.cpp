#include "posing/ui/playbackcontroller.h"

#include "posing/playback.h"
#include "shell/messages.h"

#include <QPushButton>

PlaybackController::PlaybackController(Playback &playback, QPushButton *btnplay, QPushButton *btncplay,
                                       QPushButton *btnstop, const Messages &messages,
                                       std::function<void(const QString &key)> showMessage, QObject *parent)
    : QObject(parent), m_playback(playback) {
    connect(btnplay, &QPushButton::clicked, &playback, &Playback::btnplayClick);
    connect(btncplay, &QPushButton::clicked, &playback, &Playback::btncplayClick);
    if (btnstop)
        connect(btnstop, &QPushButton::clicked, &playback, &Playback::btnstopClick);
    const Messages *catalogue = &messages;
    connect(&playback, &Playback::playCaptionChanged, btnplay,
            [btnplay, catalogue](const QString &key) { btnplay->setText(catalogue->GetText(key)); });
    connect(&playback, &Playback::cyclePlayCaptionChanged, btncplay,
            [btncplay, catalogue](const QString &key) { btncplay->setText(catalogue->GetText(key)); });
    connect(&playback, &Playback::message, this, [show = std::move(showMessage)](const QString &key) {
        if (show)
            show(key);
    });
}
