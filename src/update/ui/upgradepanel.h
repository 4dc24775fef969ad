#pragma once

#include "update/updatecontroller.h"

#include <QFrame>
#include <functional>

class Messages;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The update panel `Upgrade`: a picture, four pages without visible tabs (check, message, download,
// finish) and the buttons `BtnClose` and `BtnUpdate`. It shows what the update controller reports and hands
// the buttons to it. Texts come from the message catalogue and follow a language switch.
class UpgradePanel : public QFrame {
    Q_OBJECT
public:
    // showMessage: shows a catalogue message in the window's prompt panel.
    UpgradePanel(QWidget *parent, UpdateController &controller, Messages &messages,
                 std::function<void(const QString &key)> showMessage);

    void ShowUpdatePage(QWidget *page);

    QTabWidget *TabControl;
    QWidget *TabItemCheck, *TabItemInfo, *TabItemDown, *TabItemFinish;
    QLabel *LabelCheckHint;
    QProgressBar *AniIndicatorWait;
    QPlainTextEdit *MemoMessage;
    QLabel *LabelInfoHint; // under the message: why this copy cannot install it
    QProgressBar *ProgressBarDown;
    QLabel *LabelDownFile, *LabelDownBytes, *LabelFinishHint;
    QPushButton *BtnClose, *BtnUpdate;

public Q_SLOTS:
    void BtnCloseClick();

protected:
    void changeEvent(QEvent *e) override;

private:
    void buildCheckPage();
    void buildInfoPage();
    void buildDownPage();
    void buildFinishPage();
    QHBoxLayout *buildButtons();
    void connectController();
    void SetUpdateState(TsvUpdateState state);
    void ShowDownProgress(qint64 position, qint64 size);
    void showCentred();
    // Shows the catalogue text of key and keeps the key, so that a language switch renews it.
    void setKeyText(QWidget *widget, const QString &key);
    // A reason on a page's label, and Retry on BtnUpdate only where it can help.
    void showReason(QLabel *label, UpdateReason reason);
    void showInstallOutcome(UpdateInstaller::Outcome outcome);
    void retranslate();

    UpdateController &m_controller;
    Messages &m_messages;
    std::function<void(const QString &)> m_showMessage;
};
