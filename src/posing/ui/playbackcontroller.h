#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Messages;
class Playback;
class QPushButton;

// Wires playback to its buttons: Play (btnplay) and Cycle Play (btncplay) start and stop a run, with their
// captions from the message catalogue; STOP (btnstop) sends the board's stop command. The run's messages
// ("Listisempty", "PlayFinish") go to showMessage.
class PlaybackController : public QObject {
    Q_OBJECT
public:
    PlaybackController(Playback &playback, QPushButton *btnplay, QPushButton *btncplay, QPushButton *btnstop,
                       const Messages &messages, std::function<void(const QString &key)> showMessage,
                       QObject *parent = nullptr);

    Playback &playback() const { return m_playback; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Playback &m_playback;
    const Messages &m_messages;
    QPushButton *m_btnplay;
    QPushButton *m_btncplay;
    QString m_playKey = QStringLiteral("Play");
    QString m_cyclePlayKey = QStringLiteral("CyclePlay");
};
