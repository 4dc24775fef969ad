#pragma once

#include <QFrame>

#include <functional>

class Messages;
class QPlainTextEdit;
class QPushButton;

// The text editor overlay Rectanglecmd: the whole list as text in the memo cmdmemo. OK (Button4) hands the
// text to the apply function and closes when it is taken; a refused text stays open for correction. Cancel
// (cmdmemoCancel) and Esc close without touching the list. It reaches from its place down to the window's
// bottom edge, covering the grid while it is open, but never the widget it keeps clear of (the STOP button):
// where the two would meet, the overlay starts below it.
class CommandTextPanel : public QFrame {
    Q_OBJECT
public:
    using Apply = std::function<bool(const QString &memoText)>;

    CommandTextPanel(QWidget *window, const Messages &messages);

    QPlainTextEdit *cmdmemo() const { return m_memo; }
    QPushButton *Button4() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void setApply(Apply apply) { m_apply = std::move(apply); }
    // The widget the overlay must never cover; followed as it moves.
    void setKeepClear(QWidget *widget);

    // GridCmdDblClick: the memo takes the rows, one per line, and the overlay is shown in front.
    void open(const QString &rowsText);
    void Button4Click(); // OK
    void cancel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToWindow();
    void retranslate();

    const Messages &m_messages;
    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QWidget *m_keepClear = nullptr;
    Apply m_apply;
    int m_designTop = 60;
};
