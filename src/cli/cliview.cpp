/*
 * Turns the walk's signals into command-line output: prompts go to stderr one per line, read-back
 * rows collect in a capped list, and download progress redraws a single stderr line as a bar.
 * setProgress and finishProgress share m_lastPercent, where -1 means no bar is on screen.
 */
#include "cli/cliview.h"

#include "link/actiondownload.h"
#include "link/receivedispatcher.h"

CliView::CliView(QObject *parent) : QObject(parent) {}

void CliView::attach(ReceiveDispatcher &d) {
    connect(&d, &ReceiveDispatcher::prompt, this, &CliView::showTip);
    connect(&d, &ReceiveDispatcher::readBackCleared, this, &CliView::clearReadBack);
    connect(&d, &ReceiveDispatcher::readBackRow, this, &CliView::appendReadBackRow);
    connect(d.download(), &ActionDownload::progressChanged, this, &CliView::setProgress);
}

void CliView::showTip(PromptKind kind, const QString &text) {
    Q_UNUSED(kind);
    // Prompt texts may end in CR LF (the download's number).
    finishProgress();
    const QByteArray bytes = text.trimmed().toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
    Q_EMIT changed();
}

void CliView::setProgress(int percent) {
    // Without a bar nothing is drawn and m_lastPercent stays untouched; a repeated percent is not
    // redrawn.
    if (!m_progressBar || percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    constexpr int width = 40;
    // Example: percent 55 gives 55*40/100 = 22 '#' and 18 '-'; qBound keeps the bar 40 wide even
    // if the printed number is out of range.
    const int filled = qBound(0, percent, 100) * width / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(width - filled, '-');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.constData(), percent);
    std::fflush(stderr);
}

void CliView::finishProgress() {
    // A line break only when a bar was drawn; the reset lets the next identical percent draw
    // again.
    if (m_progressBar && m_lastPercent >= 0) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    m_lastPercent = -1;
}

void CliView::clearReadBack() {
    m_readBack.clear();
    Q_EMIT changed();
}

void CliView::appendReadBackRow(const QString &number, const QString &command) {
    Q_UNUSED(number);
    // At the cap further rows are dropped and only the flag is set; clearReadBack leaves the flag
    // as it is.
    if (m_readBack.size() >= MaxReadRows)
        m_readBackOverflow = true;
    else
        m_readBack << command;
    Q_EMIT changed();
}
