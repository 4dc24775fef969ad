/*
 * Builds the text editor overlay as a child frame of the window and keeps its geometry in step.
 * The window's resizes and the kept-clear widget's moves, resizes and shows all call fitToWindow,
 * which sets the top edge and stretches the overlay down to the window's bottom; resizeEvent then
 * lays out the memo and the two buttons inside it. Esc pressed in the memo or on the buttons
 * cancels, and OK hides the overlay only once the apply function accepts the text.
 */
#include "posing/ui/commandtextpanel.h"

#include "shell/messages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int TopMargin = 35;
constexpr int ButtonHeight = 26;
constexpr int ButtonWidth = 80;
constexpr int ButtonGap = 6;
constexpr int BottomMargin = 10;
constexpr int ClearGap = 4; // between the widget kept clear and the overlay

bool isEscape(QEvent *event) {
    // ShortcutOverride is matched too: accepting it stops a window shortcut from taking Esc before
    // the key press arrives.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only a bare Esc counts; Shift+Esc and other combinations pass through.
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}
} // namespace

CommandTextPanel::CommandTextPanel(QWidget *window, const Messages &messages) : QFrame(window), m_messages(messages) {
    setObjectName(QStringLiteral("Rectanglecmd"));
    setFrameShape(QFrame::StyledPanel);
    // Wheat at 80 % opacity.
    setStyleSheet(QStringLiteral("QFrame#Rectanglecmd { background-color: rgba(245, 222, 179, 204); }"));
    setAutoFillBackground(false);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("cmdmemo"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Button4"));
    m_ok->setDefault(false);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cmdmemoCancel"));
    for (QPushButton *b : {m_ok, m_cancel})
        b->resize(ButtonWidth, ButtonHeight);
    retranslate();
    connect(m_ok, &QPushButton::clicked, this, &CommandTextPanel::Button4Click);
    connect(m_cancel, &QPushButton::clicked, this, &CommandTextPanel::cancel);
    // Esc anywhere in the overlay cancels; the overlay takes it before any shortcut of the window.
    for (QObject *o : std::initializer_list<QObject *>{m_memo, m_ok, m_cancel})
        o->installEventFilter(this);
    // The overlay starts hidden at its design place, 10 pixels in; the window's filter refits it
    // whenever the window is resized.
    move(10, m_designTop);
    resize(980, 400);
    hide();
    if (window)
        window->installEventFilter(this);
}

void CommandTextPanel::setKeepClear(QWidget *widget) {
    // The old widget's filter is removed so that its moves no longer refit the overlay.
    if (m_keepClear)
        m_keepClear->removeEventFilter(this);
    m_keepClear = widget;
    if (widget)
        widget->installEventFilter(this);
    fitToWindow();
}

void CommandTextPanel::retranslate() {
    m_ok->setText(m_messages.windowText(QStringLiteral("EditorOK")));
    m_cancel->setText(m_messages.windowText(QStringLiteral("EditorCancel")));
}

void CommandTextPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

bool CommandTextPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToWindow();
    else if (watched == m_keepClear &&
             (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitToWindow();
    else if (watched != parentWidget() && watched != m_keepClear && isEscape(event)) {
        event->accept();
        // The override is only accepted; cancel runs on the key press alone, so one Esc closes the
        // overlay once.
        if (event->type() == QEvent::KeyPress)
            cancel();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CommandTextPanel::fitToWindow() {
    QWidget *window = parentWidget();
    if (!window)
        return;
    int top = m_designTop;
    // mapTo needs the window to be an ancestor, hence the check. For example, with a design top of
    // 60 and a kept widget from y 40 that is 30 high, its bottom is 69, so top becomes 69 + 1 + 4
    // = 74. A widget wholly left or right of the overlay leaves top at 60.
    if (m_keepClear && window->isAncestorOf(m_keepClear)) {
        const QRect keep(m_keepClear->mapTo(window, QPoint(0, 0)), m_keepClear->size());
        const bool sideBySide = keep.right() < x() || keep.left() > x() + width() - 1;
        if (!sideBySide && keep.bottom() >= top)
            top = keep.bottom() + 1 + ClearGap;
    }
    move(x(), top);
    // For example, a 600-high window with top 74 gives 600 − 74 − 10 = 516; the height never falls
    // below 61, room for the button strip.
    resize(width(), std::max(ButtonHeight + TopMargin, window->height() - top - BottomMargin));
}

void CommandTextPanel::open(const QString &rowsText) {
    m_memo->setPlainText(rowsText);
    fitToWindow();
    show();
    raise();
    m_memo->setFocus();
}

void CommandTextPanel::Button4Click() {
    // With no apply function set, OK simply hides the overlay.
    if (m_apply && !m_apply(m_memo->toPlainText()))
        return; // refused: the text stays for correction
    hide();
}

void CommandTextPanel::cancel() {
    hide();
}

void CommandTextPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    m_memo->setGeometry(0, TopMargin, width(), std::max(0, height() - TopMargin));
    // The buttons are centred in the top margin at (35 − 26) / 2 = 4. Cancel sits 86 pixels from
    // the right edge, and OK 86 pixels to its left.
    const int y = (TopMargin - ButtonHeight) / 2;
    m_cancel->move(width() - ButtonWidth - ButtonGap, y);
    m_ok->move(m_cancel->x() - ButtonWidth - ButtonGap, y);
}
