#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

// The text editor overlay Rectanglecmd: the whole list as text in the memo cmdmemo, closed with Button4.
// Closing always hands the memo's text back (the list is then rebuilt from it, changed or not). It reaches
// from its place down to the window's bottom edge, covering the grid while it is open.
class CommandTextPanel : public QFrame {
    Q_OBJECT
public:
    explicit CommandTextPanel(QWidget *window);

    QPlainTextEdit *cmdmemo() const { return m_memo; }
    QPushButton *Button4() const { return m_close; }

    // GridCmdDblClick: the memo takes the rows, one per line, and the overlay is shown in front.
    void open(const QString &rowsText);
    void Button4Click();

Q_SIGNALS:
    void closedWithText(const QString &memoText);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QPlainTextEdit *m_memo;
    QPushButton *m_close;
};
