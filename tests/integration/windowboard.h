#pragma once

#include "app/tmain.h"
#include "boardprocess.h"
#include "link/ui/porttoolbar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Everything the window sent before this point has reached the board once this marker line has.
inline bool syncWindowWithBoard(Tmain &window, BoardProcess &board) {
    static int n = 0;
    const QString marker = QStringLiteral("#MP3=S%1").arg(++n, 3, 10, QLatin1Char('0'));
    if (!window.SendData(marker + QStringLiteral("\r\n")))
        return false;
    return QTest::qWaitFor([&] { return board.traceLines().contains(marker); }, 5000);
}

// Points the port box at the board over "tcp" or "pty" (ptys are not listed: the path is typed) and presses
// Connect; true once the window is connected and the board has heard from it.
inline bool connectWindowToBoard(Tmain &window, BoardProcess &board, const QString &via) {
    PortToolBar *bar = window.toolBar();
    if (via == QLatin1String("tcp")) {
        bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText(QStringLiteral("TCP")));
        bar->EditHost->setText(QStringLiteral("127.0.0.1"));
        bar->Editport->setText(QString::number(board.tcpPort()));
    } else {
        bar->ComboBoxDeviceName->setEditText(board.pty());
    }
    bar->ButtonOpenClose->click();
    if (!QTest::qWaitFor([bar] { return bar->ButtonOpenClose->text() == QString::fromUtf8("断开"); }, 5000))
        return false;
    return syncWindowWithBoard(window, board);
}
