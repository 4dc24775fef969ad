/*
 * Builds and drives the in-window prompt, a fixed-size frame whose label, buttons and number box
 * sit at absolute coordinates. showtip resets the panel to one kind of prompt, disables the work
 * area, centres the panel, fits the text and beeps. closeshowtip hides it and enables the work
 * area again. Yes runs the handler registered with setAction under the pending code m_tipsgotonum,
 * which ask sets. The save question holds three callbacks, of which at most one runs per question:
 * Save, Discard or Cancel, with Cancel also running when another prompt replaces the question.
 */
#include "shell/ui/promptpanel.h"

#include "shell/ui/stylebook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

PromptPanel::PromptPanel(QWidget *window, QWidget *workArea) : QFrame(window), m_workArea(workArea) {
    setObjectName(QStringLiteral("retangletip"));
    setFocusPolicy(Qt::StrongFocus);
    // The children below are placed by absolute coordinates inside this 513 × 145 size, so
    // changing it means moving them too.
    setFixedSize(513, 145);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0x80, 0x80)); // light coral
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);

    m_labtip = new QLabel(this);
    m_labtip->setObjectName(QStringLiteral("labtip"));
    m_labtip->setGeometry(10, 30, 489, 85);
    QFont f = m_labtip->font();
    f.setPointSize(18);
    m_labtip->setFont(f);

    m_close = new QPushButton(QStringLiteral("X"), this);
    m_close->setObjectName(QStringLiteral("Button1"));
    m_close->setGeometry(485, 0, 28, 28);
    StyleBook::setStyleLookup(m_close, QStringLiteral("closebtn"));

    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setGeometry(377, 115, 80, 24);
    StyleBook::setStyleLookup(m_cancel, QStringLiteral("btnstyle"));

    m_yes = new QPushButton(this);
    m_yes->setObjectName(QStringLiteral("btnyes"));
    m_yes->setGeometry(56, 115, 80, 24);
    StyleBook::setStyleLookup(m_yes, QStringLiteral("btnstyle"));

    // The two answers of the Save changes question; Cancel is the panel's own.
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("btnsave"));
    m_save->setGeometry(56, 115, 100, 24);
    StyleBook::setStyleLookup(m_save, QStringLiteral("btnstyle"));
    m_discard = new QPushButton(this);
    m_discard->setObjectName(QStringLiteral("btndiscard"));
    m_discard->setGeometry(206, 115, 100, 24);
    StyleBook::setStyleLookup(m_discard, QStringLiteral("btnstyle"));
    // Hidden until askSaveChanges; showtip hides them again for every other kind.
    m_save->hide();
    m_discard->hide();

    m_tipsedit = new QSpinBox(this);
    m_tipsedit->setObjectName(QStringLiteral("tipsedit"));
    // The ConfirmNumber box takes 0 to 999, and QSpinBox clamps values outside that range. Without
    // buttons, the value is typed.
    m_tipsedit->setRange(0, 999);
    m_tipsedit->setGeometry(226, 85, 65, 25);
    m_tipsedit->setAlignment(Qt::AlignCenter);
    m_tipsedit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    QFont nf = m_tipsedit->font();
    nf.setPointSize(18);
    nf.setBold(true);
    m_tipsedit->setFont(nf);
    QPalette np = m_tipsedit->palette();
    np.setColor(QPalette::Text, Qt::blue);
    m_tipsedit->setPalette(np);

    connect(m_close, &QPushButton::clicked, this, &PromptPanel::Button1Click);
    connect(m_cancel, &QPushButton::clicked, this, &PromptPanel::btnCancelClick);
    connect(m_yes, &QPushButton::clicked, this, &PromptPanel::btnyesClick);
    connect(m_save, &QPushButton::clicked, this, &PromptPanel::btnsaveClick);
    connect(m_discard, &QPushButton::clicked, this, &PromptPanel::btndiscardClick);
    hide();
}

// A Notice never shows when quiet notices are on: it goes to noticed(), with nothing disabled and
// no beep. Otherwise it is shown as a plain Message.
void PromptPanel::showtip(PromptKind lei, const QString &str, const QString &str1) {
    if (lei == PromptKind::Notice) {
        if (m_quietNotices) {
            Q_EMIT noticed(str.trimmed());
            return;
        }
        lei = PromptKind::Message;
    }
    raise();
    m_kind = lei;
    // Cancel alone is centred at x (513 − 80) / 2 = 216; kinds with a second answer move it back
    // to x 377.
    m_cancel->move((width() - m_cancel->width()) / 2, 115);
    m_tipsedit->hide();
    m_yes->hide();
    m_save->hide();
    m_discard->hide();
    // Every per-kind part is reset before the switch shows what this kind needs, so nothing of the
    // previous prompt carries over.
    m_onSave = nullptr;
    m_onDiscard = nullptr;
    // The pending cancel handler is moved out and cleared before it runs, so a handler that calls
    // showtip itself finds nothing left to run again.
    const std::function<void()> dropped = std::move(m_onCancel);
    m_onCancel = nullptr;
    if (dropped)
        dropped(); // the save question this prompt replaces was never answered
    switch (lei) {
    case PromptKind::Message:
    case PromptKind::Notice: // made a Message above
        m_labtip->setAlignment(Qt::AlignCenter);
        break;
    case PromptKind::LongMessage:
        m_labtip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case PromptKind::Confirm:
        m_labtip->setAlignment(Qt::AlignCenter);
        // Confirm fills the number box but leaves it hidden; Yes still passes its value to the
        // action. A str1 that is not a number gives 0.
        m_tipsedit->setValue(str1.toInt());
        m_cancel->move(377, 115);
        m_yes->show();
        break;
    case PromptKind::ConfirmNumber:
        m_tipsedit->setValue(str1.toInt());
        m_tipsedit->show();
        m_labtip->setAlignment(Qt::AlignCenter);
        m_cancel->move(377, 115);
        m_yes->show();
        break;
    case PromptKind::SaveChanges:
        m_labtip->setAlignment(Qt::AlignCenter);
        m_cancel->move(377, 115);
        m_save->show();
        m_discard->show();
        break;
    }
    // Disabling the work area is what makes the prompt act as modal; closeshowtip undoes it.
    if (m_workArea)
        m_workArea->setEnabled(false);
    // The panel is centred on the parent, then moved 10 px left and 50 px up. A 1000 × 700 window
    // gives (487/2 − 10, 555/2 − 50) = (233, 227).
    if (QWidget *w = parentWidget())
        move((w->width() - width()) / 2 - 10, (w->height() - height()) / 2 - 50);
    m_labtip->setWordWrap(true);
    // The question of kind 4 stays above the number box; every text gets the largest size up to 18 pt that
    // fits its room, so that a long or two-line text is never cut.
    m_labtip->setGeometry(lei == PromptKind::ConfirmNumber ? QRect(10, 30, 489, 54) : QRect(10, 30, 489, 84));
    // The font is fitted after the geometry is set, because fittingFont measures against the
    // label's current contents rect.
    m_labtip->setFont(fittingFont(str));
    show();
    raise();
    m_labtip->setText(str);
    // A message takes the keyboard, so that Enter or Esc closes it.
    if (lei == PromptKind::Message || lei == PromptKind::LongMessage)
        setFocus(Qt::OtherFocusReason);
    QApplication::beep(); // the desktop's own beep; never blocks the event loop
    Q_EMIT shown();
}

// The code stays pending until the next ask or setTipsgotonum; Yes looks it up among the handlers
// given to setAction.
void PromptPanel::ask(int action, PromptKind lei, const QString &str, const QString &str1) {
    m_tipsgotonum = action;
    showtip(lei, str, str1);
}

void PromptPanel::askSaveChanges(const QString &question, const QString &saveText, const QString &discardText,
                                 std::function<void()> onSave, std::function<void()> onDiscard,
                                 std::function<void()> onCancel) {
    m_save->setText(saveText);
    m_discard->setText(discardText);
    // The callbacks are stored only after showtip, because showtip clears them and runs any
    // earlier onCancel. Stored before it, the new question's own Cancel would run at once.
    showtip(PromptKind::SaveChanges, question);
    m_onSave = std::move(onSave);
    m_onDiscard = std::move(onDiscard);
    m_onCancel = std::move(onCancel);
}

void PromptPanel::btnsaveClick() {
    // The handler is moved out and m_onCancel cleared before closeshowtip, so closing does not
    // also report Cancel. The handler runs with the panel already hidden and the work area
    // enabled, so it may open another prompt.
    const std::function<void()> run = std::move(m_onSave);
    m_onCancel = nullptr;
    closeshowtip();
    if (run)
        run();
}

void PromptPanel::btndiscardClick() {
    const std::function<void()> run = std::move(m_onDiscard);
    m_onCancel = nullptr;
    closeshowtip();
    if (run)
        run();
}

// All three callbacks are cleared, the panel hidden, the work area enabled and closed emitted
// before the cancel handler runs. That way the handler sees a closed panel and may show a new one.
void PromptPanel::closeshowtip() {
    m_onSave = nullptr;
    m_onDiscard = nullptr;
    const std::function<void()> cancelled = std::move(m_onCancel);
    m_onCancel = nullptr;
    hide();
    if (m_workArea)
        m_workArea->setEnabled(true);
    Q_EMIT closed();
    if (cancelled)
        cancelled();
}

void PromptPanel::Button1Click() { closeshowtip(); }
void PromptPanel::btnCancelClick() { closeshowtip(); }

// A second call with the same code replaces the earlier handler.
void PromptPanel::setAction(int code, Action action) { m_actions.insert(code, std::move(action)); }

void PromptPanel::btnyesClick() {
    // Commits what was typed in the number box, so value() below reflects it even if editing had
    // not finished.
    m_tipsedit->interpretText();
    const auto it = m_actions.constFind(m_tipsgotonum);
    // Yes just closes when the pending code has no handler or an empty one.
    if (it == m_actions.constEnd() || !*it) {
        closeshowtip();
        return;
    }
    // The action closes the panel itself, or replaces it with another prompt (a refused deletion).
    (*it)(QString::number(m_tipsedit->value()));
}

// Tries sizes from 18 pt down to 8 pt and stops at the first whose word-wrapped bounding box fits
// the label's contents rect. If none fits, the loop ends with 8 pt set. Text that fits at 14 pt
// tries 18, 17, 16 and 15, then returns 14.
QFont PromptPanel::fittingFont(const QString &text) const {
    QFont f = m_labtip->font();
    const QRect room = m_labtip->contentsRect();
    for (int size = 18; size >= 8; --size) {
        f.setPointSize(size);
        const QRect needed =
            QFontMetrics(f).boundingRect(room, int(m_labtip->alignment()) | Qt::TextWordWrap, text);
        if (needed.height() <= room.height() && needed.width() <= room.width())
            break;
    }
    return f;
}

QString PromptPanel::text() const { return m_labtip->text(); }
QString PromptPanel::numberText() const { return m_tipsedit->text(); }

void PromptPanel::keyPressEvent(QKeyEvent *e) {
    const bool message = m_kind == PromptKind::Message || m_kind == PromptKind::LongMessage;
    const int key = e->key();
    // Only Message and LongMessage close by key, and only while visible. Enter and Return are
    // consumed; Esc closes the panel and then goes on unaccepted.
    if (message && isVisible() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        closeshowtip();
        if (key != Qt::Key_Escape) {
            e->accept();
            return;
        }
    }
    QFrame::keyPressEvent(e); // not accepted: Esc reaches the window's STOP
}

// A click anywhere on the panel brings it above its siblings before the usual handling.
void PromptPanel::mousePressEvent(QMouseEvent *e) {
    raise();
    QFrame::mousePressEvent(e);
}
