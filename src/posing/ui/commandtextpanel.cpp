#include "posing/ui/commandtextpanel.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int TopMargin = 35;
constexpr int CloseSize = 28;
constexpr int BottomMargin = 10;
} // namespace

CommandTextPanel::CommandTextPanel(QWidget *window) : QFrame(window) {
    setObjectName(QStringLiteral("Rectanglecmd"));
    setFrameShape(QFrame::StyledPanel);
    // Wheat at 80 % opacity.
    setStyleSheet(QStringLiteral("QFrame#Rectanglecmd { background-color: rgba(245, 222, 179, 204); }"));
    setAutoFillBackground(false);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("cmdmemo"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_close = new QPushButton(QStringLiteral("X"), this);
    m_close->setObjectName(QStringLiteral("Button4"));
    m_close->resize(CloseSize, CloseSize);
    connect(m_close, &QPushButton::clicked, this, &CommandTextPanel::Button4Click);
    move(10, 60);
    resize(980, 400);
    hide();
    if (window)
        window->installEventFilter(this);
}

bool CommandTextPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToWindow();
    return QFrame::eventFilter(watched, event);
}

void CommandTextPanel::fitToWindow() {
    if (QWidget *window = parentWidget())
        resize(width(), std::max(CloseSize + TopMargin, window->height() - y() - BottomMargin));
}

void CommandTextPanel::open(const QString &rowsText) {
    m_memo->setPlainText(rowsText);
    fitToWindow();
    show();
    raise();
    m_memo->setFocus();
}

void CommandTextPanel::Button4Click() {
    hide();
    Q_EMIT closedWithText(m_memo->toPlainText());
}

void CommandTextPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    m_memo->setGeometry(0, TopMargin, width(), std::max(0, height() - TopMargin));
    m_close->move(width() - CloseSize - 4, 4);
}
