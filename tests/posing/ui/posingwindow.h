/*
 * Builds the real main window offscreen around its own Messages and the given config path, and
 * points its command sink at a RecordingSink so each line meant for the board lands in sink
 * instead. The constructor shows the window, then keeps pointers to the posing workbench, its
 * command tab, the servo panel and the session's servo model, and appends each text given to the
 * workbench's eero handler to eeros. The helpers drive the command list through its model or
 * through real mouse clicks on the grid.
 */
#pragma once

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/commandgrid.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/servopanel.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"
#include "support/recordingsink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real window, offscreen, with its own config.ini in a temporary folder and a recording link.
struct PosingWindow {
    // messages is made first because the window takes it by reference; members are destroyed in
    // reverse order, so the window goes before messages and sink.
    explicit PosingWindow(const QString &configPath, const QStringList &args = {}) {
        messages = std::make_unique<Messages>();
        window = std::make_unique<Tmain>(*messages, configPath, args);
        window->setCommandSink(&sink);
        window->show();
        posing = window->posing();
        tab = posing->commandTab();
        panel = window->ServopanelX();
        servos = &window->session()->servos();
        posing->setEeroHandler([this](const QString &text) { eeros.append(text); });
    }
    // The window's sink pointer is cleared before any member is destroyed, so it is never left
    // pointing at sink.
    ~PosingWindow() { window->setCommandSink(nullptr); }

    CommandListModel &model() const { return posing->model(); }
    QStringList rows() const { return model().texts(); }
    // While the prompt is hidden this gives an empty string, so a test can tell that no message is
    // up.
    QString promptText() const { return window->prompt()->isVisible() ? window->prompt()->text() : QString(); }
    void closePrompt() { window->prompt()->closeshowtip(); }
    // Only channels 1..count stay visible.
    void showFirstChannels(int count) {
        // Every channel up to ServoModel::Count is set, so a count of 0 hides them all and
        // channels above count are hidden again.
        for (int n = 1; n <= ServoModel::Count; ++n)
            servos->setVisible(n, n <= count);
    }
    void fillRows(const QStringList &texts) { model().setTexts(texts); }
    // A real mouse click on a row of the grid.
    void clickRow(int row) {
        // Column 1 is clicked; the row is chosen by its model index, so the list must already hold
        // that row.
        CommandGrid *grid = tab->GridCmd;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void doubleClickRow(int row) {
        CommandGrid *grid = tab->GridCmd;
        // A single click comes before the double click, so the row is selected before the editor
        // opens.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    RecordingSink sink;
    std::unique_ptr<Messages> messages;
    std::unique_ptr<Tmain> window;
    PosingWorkbench *posing = nullptr;
    CommandTab *tab = nullptr;
    ServoPanel *panel = nullptr;
    ServoModel *servos = nullptr; // the pose the panel shows
    QStringList eeros;
};
