#include "posing/ui/takecontroller.h"

#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/downloadrows.h"
#include "posing/easing.h"
#include "posing/playback.h"
#include "posing/posinglog.h"
#include "posing/takerecorder.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/servopanelmenu.h"
#include "posing/ui/tservo.h"
#include "session/appsettings.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

TakeController::TakeController(BoardSession &session, const Parts &parts, QObject *parent)
    : QObject(parent), m_session(session), m_parts(parts), m_recorder(new TakeRecorder(session.servos(), this)) {
    ServoPanel &panel = *parts.panel;

    // In the tab bar's free corner: at hand on every tab, and the window gets no wider for it.
    m_button = new QPushButton(parts.tabs);
    m_button->setObjectName(QStringLiteral("ButtonRecordTake"));
    m_button->setMinimumWidth(70);
    parts.tabs->setCornerWidget(m_button, Qt::TopRightCorner);
    m_button->installEventFilter(this);
    connect(m_button, &QPushButton::clicked, this, &TakeController::ButtonRecordTakeClick);
    // Ctrl+R wherever the focus is in the window; it stops a running take even while a prompt freezes the
    // work area.
    m_shortcut = new QAction(this);
    m_shortcut->setObjectName(QStringLiteral("ActionRecordTake"));
    m_shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_shortcut->setShortcutContext(Qt::WindowShortcut);
    parts.window->addAction(m_shortcut);
    connect(m_shortcut, &QAction::triggered, this, [this] {
        if (m_recorder->isRecording() || m_button->isEnabled())
            ButtonRecordTakeClick();
    });
    showCaption();

    // Arming: the widgets built so far and those built later; the menu's entries.
    for (int ch = 1; ch <= ServoPanel::Count; ++ch)
        if (TServo *servo = panel.servo(ch))
            attach(servo);
    connect(&panel, &ServoPanel::servoBuilt, this, &TakeController::attach);
    connect(m_recorder, &TakeRecorder::armedChanged, this, [&panel](int channel, bool armed) {
        if (TServo *servo = panel.servo(channel))
            servo->setArmed(armed);
    });
    connect(panel.menu()->MenuArmAllVisible, &QAction::triggered, m_recorder, &TakeRecorder::armAllVisible);
    connect(panel.menu()->MenuDisarmAll, &QAction::triggered, m_recorder, &TakeRecorder::disarmAll);

    connect(m_recorder, &TakeRecorder::recordingChanged, this, [this, &panel](bool recording) {
        for (int ch = 1; ch <= ServoPanel::Count; ++ch)
            if (TServo *servo = panel.servo(ch))
                servo->setArmEnabled(!recording);
        panel.menu()->MenuArmAllVisible->setEnabled(!recording);
        panel.menu()->MenuDisarmAll->setEnabled(!recording);
        showCaption();
        if (!recording)
            finishTake();
    });
    // STOP ends the take with everything else.
    connect(&session.playback(), &Playback::stopPressed, m_recorder, &TakeRecorder::stop);

    // The board's gamepad keys, mapped in config.ini, move channels while a link is open.
    if (parts.settings) {
        m_nudge.setMap(parts.settings->takeGamepadKeys());
        connect(parts.settings, &AppSettings::changed, this, [this](const QString &key) {
            if (key == AppSettings::Keys::TakeGamepadKeys)
                m_nudge.setMap(m_parts.settings->takeGamepadKeys());
        });
    }
    // Not while a download or a read runs: the nudge would go between its lines (and into the stored group).
    m_nudgeClock.start();
    connect(&session.dispatcher(), &ReceiveDispatcher::gamepadKey, this, [this](const QString &report) {
        if (m_session.isOpen() && !m_session.dispatcher().exchangeRunning())
            m_nudge.apply(m_session.servos(), report, m_nudgeClock.elapsed());
    });
}

TakeController::~TakeController() {
    // The session outlives the window's parts: its playback must not run on for a take nobody hears.
    if (m_layered && m_session.playback().isRunning())
        m_session.playback().halt();
}

QString TakeController::text(const char *key) const {
    return m_parts.messages->windowText(QLatin1String(key));
}

void TakeController::attach(TServo *servo) {
    servo->setArmed(m_recorder->isArmed(servo->channel()));
    servo->setArmEnabled(!m_recorder->isRecording());
    connect(servo, &TServo::armToggled, m_recorder, &TakeRecorder::setArmed, Qt::UniqueConnection);
    // A refused change (a take runs) puts the toggle back.
    connect(servo, &TServo::armToggled, this,
            [this, servo](int channel, bool) { servo->setArmed(m_recorder->isArmed(channel)); });
}

void TakeController::showCaption() {
    const bool recording = m_recorder->isRecording();
    m_button->setText(text(recording ? "TakeStop" : "TakeRecord"));
    m_button->setToolTip(text(recording ? "TakeStopTip" : "TakeRecordTip"));
}

bool TakeController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_button && event->type() == QEvent::LanguageChange)
        showCaption();
    return QObject::eventFilter(watched, event);
}

void TakeController::ButtonRecordTakeClick() {
    if (m_recorder->isRecording())
        m_recorder->stop(); // finishes through recordingChanged
    else if (!m_pending)
        startTake();
}

void TakeController::startTake() {
    if (m_recorder->armed().isEmpty()) {
        m_parts.prompt->showtip(PromptKind::Message, text("TakeNothingArmed"));
        return;
    }
    Playback &playback = m_session.playback();
    CommandListModel &model = m_session.model();
    if (playback.isRunning())
        playback.halt();
    m_layered = !model.isEmpty();
    if (m_layered && !m_session.isOpen()) {
        // Over a list the take is played against the robot running it.
        if (m_parts.showMessage)
            m_parts.showMessage(QStringLiteral("Notonline"));
        return;
    }
    if (m_layered) {
        // The list's first row and the take's first sample share the moment 0.
        const QList<int> armed = m_recorder->armed();
        if (!playback.playLeaving(QSet<int>(armed.begin(), armed.end())))
            return;
    }
    if (!m_recorder->start()) {
        playback.halt();
        return;
    }
    qCInfo(lcPosing) << "take started, channels" << m_recorder->armed() << (m_layered ? "over the list" : "");
}

void TakeController::finishTake() {
    Playback &playback = m_session.playback();
    if (m_layered && playback.isRunning())
        playback.halt();
    const int tolerance = m_parts.settings ? m_parts.settings->takeToleranceUs() : AppSettings::DefaultTakeToleranceUs;
    CommandListModel &model = m_session.model();
    m_merged = TakeMerge::merge(model.texts(), model.easings(), m_recorder->take(), TakeRecorder::PeriodMs, tolerance);

    // What a download of the kept list would send, against what the board keeps of one.
    DownloadCapacity::Load load;
    for (const auto &line : EaseExpand::expandList(m_merged.rows, m_merged.easings, playback.easeStep()))
        load.add(line.text);

    QStringList says;
    const QList<int> armed = m_recorder->armed();
    says << text("TakeDone").arg(armed.size()).arg(double(m_recorder->durationMs()) / 1000.0, 0, 'f', 1);
    if (m_recorder->durationMs() >= TakeRecorder::MaxMs)
        says << text("TakeTooLong");
    if (!load.fits())
        says << text("TakeRowLimit")
                    .arg(load.rows)
                    .arg(load.bytes)
                    .arg(DownloadCapacity::MaxRows)
                    .arg(DownloadCapacity::MaxBytes);
    if (m_merged.worstUs > tolerance)
        says << text("TakeOffTolerance").arg(qRound(m_merged.worstUs)).arg(tolerance);
    says << text("TakeKeepQuestion");
    m_question = says.join(QLatin1Char('\n'));
    qCInfo(lcPosing) << "take ended:" << m_recorder->durationMs() << "ms," << m_merged.rows.size() << "rows, worst"
                     << m_merged.worstUs << "us";

    m_pending = true;
    ask();
}

void TakeController::ask() {
    m_parts.prompt->askSaveChanges(
        m_question, text("TakeKeep"), text("TakeDiscard"), [this] { keep(); }, [this] { discard(); },
        [this] {
            // Cancel answers the question; another prompt taking the panel does not: the take waits for it to
            // close and is asked about again, never dropped unasked.
            if (m_parts.prompt->isHidden()) {
                discard();
                return;
            }
            connect(
                m_parts.prompt, &PromptPanel::closed, this,
                [this] { QTimer::singleShot(0, this, [this] { if (m_pending) ask(); }); },
                Qt::SingleShotConnection);
        });
    Q_EMIT asked();
}

void TakeController::keep() {
    m_pending = false;
    m_session.model().setRows(m_merged.rows, m_merged.easings, int(m_merged.rows.size()) - 1);
    if (m_parts.history)
        m_parts.history->commitPending(); // the whole take is one step
    m_recorder->clearTake();
    Q_EMIT decided(true);
}

void TakeController::discard() {
    m_pending = false;
    m_recorder->clearTake();
    Q_EMIT decided(false);
}
