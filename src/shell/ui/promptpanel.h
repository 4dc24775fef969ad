#pragma once

#include "shell/promptkind.h"

#include <QFrame>
#include <QHash>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

// The in-window prompt panel `retangletip`: messages, confirmations and the one number question. While it is
// shown the work area is disabled (it acts as a modal dialog without blocking the event loop); the menu bar and
// the floating panels stay usable. "Yes" runs the pending action `tipsgotonum`.
class PromptPanel : public QFrame {
    Q_OBJECT
public:
    // workArea: the widget disabled while the panel is shown (`Rectangleall`).
    PromptPanel(QWidget *window, QWidget *workArea);

    void showtip(PromptKind lei, const QString &str, const QString &str1 = QString());
    void closeshowtip();

    int tipsgotonum() const { return m_tipsgotonum; }
    void setTipsgotonum(int action) { m_tipsgotonum = action; }
    // Ask: sets the pending action, then shows the panel.
    void ask(int action, PromptKind lei, const QString &str, const QString &str1 = QStringLiteral("1"));

    // The Save / Discard / Cancel question (buttons btnsave, btndiscard, btnCancel). Save and Discard close
    // the panel, then run their handler; Cancel and "X" close, then run onCancel. Another prompt shown meanwhile
    // counts as Cancel, so a stale Save or Discard never runs and a waiting caller always hears an answer.
    void askSaveChanges(const QString &question, const QString &saveText, const QString &discardText,
                        std::function<void()> onSave, std::function<void()> onDiscard,
                        std::function<void()> onCancel = {});

    // The handler of a pending action; it receives the number box text. Codes without one just close.
    using Action = std::function<void(const QString &number)>;
    void setAction(int code, Action action);

    QString text() const;
    PromptKind kind() const { return m_kind; }
    // Quiet notices: a Notice is not shown (no beep, nothing frozen); noticed() carries its text instead.
    void setQuietNotices(bool quiet) { m_quietNotices = quiet; }
    bool quietNotices() const { return m_quietNotices; }
    QString numberText() const;

public Q_SLOTS:
    void Button1Click();
    void btnCancelClick();
    void btnyesClick();
    void btnsaveClick();
    void btndiscardClick();

Q_SIGNALS:
    void shown();
    void closed();
    void noticed(const QString &text); // a Notice under quiet notices, for the status bar

protected:
    void mousePressEvent(QMouseEvent *e) override; // retangletipClick: bring to front
    // A message closes with Enter or Esc; Esc goes on to the window, where it is STOP's key.
    void keyPressEvent(QKeyEvent *e) override;

private:
    QFont fittingFont(const QString &text) const;
    QWidget *m_workArea;
    QLabel *m_labtip;
    QPushButton *m_close;
    QPushButton *m_cancel;
    QPushButton *m_yes;
    QPushButton *m_save;
    QPushButton *m_discard;
    std::function<void()> m_onSave;
    std::function<void()> m_onDiscard;
    std::function<void()> m_onCancel;
    QSpinBox *m_tipsedit;
    int m_tipsgotonum = 0;
    PromptKind m_kind = PromptKind::Message;
    bool m_quietNotices = false;
    QHash<int, Action> m_actions;
};
