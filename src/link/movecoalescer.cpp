/*
 * Paces servo move lines to the speed of the serial wire and folds moves that queue behind a busy
 * wire into one line. write() hands text to the writer and advances m_wireFreeNs by the
 * transmission time of the bytes. sendMove() writes at once on an idle wire. Otherwise it keeps
 * one waiting line, merging newer moves into it, and a precise single-shot timer releases that
 * line when the wire frees. send() flushes the waiting move before its own text, so order is kept.
 */
#include "link/movecoalescer.h"

#include "link/linklog.h"
#include "seams/rowgrammar.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>

#include <utility>

namespace {

// A move row with pairs and a time, ended by CR LF, no channel twice; anything else is not coalesced.
std::optional<RowGrammar::Move> parseMove(const QString &line) {
    if (!line.endsWith(QLatin1String("\r\n")))
        return std::nullopt;
    std::optional<RowGrammar::Move> move = RowGrammar::readMove(line);
    if (!move || move->pairs.isEmpty() || !move->hasTime)
        return std::nullopt;
    for (qsizetype i = 0; i < move->pairs.size(); ++i)
        for (qsizetype k = 0; k < i; ++k)
            if (move->pairs[i].channel == move->pairs[k].channel)
                return std::nullopt; // a channel twice: leave such a line alone
    return move;
}

bool names(const RowGrammar::Move &move, int channel) {
    for (const RowGrammar::Pair &p : move.pairs)
        if (p.channel == channel)
            return true;
    return false;
}

} // namespace

MoveCoalescer::MoveCoalescer(Writer writer, QObject *parent) : QObject(parent), m_writer(std::move(writer)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MoveCoalescer::releaseWaiting);
}

void MoveCoalescer::setBaudRate(qint32 baud) {
    if (baud > 0)
        m_baud = baud;
}

qint64 MoveCoalescer::now() const {
    if (m_clock)
        return m_clock();
    // A fallback monotonic clock, started on first use and shared by all instances; m_clock
    // replaces it when set.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed();
}

qint64 MoveCoalescer::wireTimeNs(qint64 bytes) const {
    // Counts ten bits per byte: at 9600 baud, 12 bytes take 12*10*1e9/9600 = 12.5 ms.
    return bytes * 10 * 1000000000LL / m_baud;
}

bool MoveCoalescer::wireBusy() const {
    return now() < m_wireFreeNs;
}

void MoveCoalescer::dropWaiting() {
    m_timer.stop();
    m_waiting.clear();
}

void MoveCoalescer::reset() {
    m_timer.stop();
    m_waiting.clear();
    m_wireFreeNs = 0;
}

bool MoveCoalescer::write(const QString &text) {
    const qint64 bytes = m_writer(text);
    if (bytes < 0)
        return false;
    // A write on an already free wire starts from now; a write while the wire is busy queues
    // behind the last one, so the times add up.
    m_wireFreeNs = qMax(now(), m_wireFreeNs) + wireTimeNs(bytes);
    return true;
}

bool MoveCoalescer::send(const QString &text) {
    if (hasWaiting()) {
        m_timer.stop();
        const QString move = std::exchange(m_waiting, QString());
        if (!write(move))
            return false;
    }
    return write(text);
}

bool MoveCoalescer::sendMove(const QString &line) {
    if (!hasWaiting() && !wireBusy())
        return write(line);
    if (hasWaiting()) {
        if (const auto merged = merge(m_waiting, line)) {
            m_waiting = *merged;
            armTimer();
            return true;
        }
        // Moves that cannot share a line: the older one joins the wire, the newer one waits.
        const QString older = std::exchange(m_waiting, QString());
        if (!write(older))
            return false;
    }
    m_waiting = line;
    armTimer();
    return true;
}

bool MoveCoalescer::releaseNow() {
    m_timer.stop();
    if (!hasWaiting())
        return true;
    return write(std::exchange(m_waiting, QString()));
}

void MoveCoalescer::armTimer() {
    // A running timer already aims at the earlier free time, and releaseWaiting re-arms it if it
    // fires early.
    if (m_timer.isActive())
        return;
    const qint64 leftNs = m_wireFreeNs - now();
    // Rounds up to whole milliseconds so the timer does not fire before the wire frees: 2.3 ms
    // left gives 3 ms, and a free time already past gives 0.
    m_timer.start(int(qMax<qint64>(0, (leftNs + 999999) / 1000000)));
}

void MoveCoalescer::releaseWaiting() {
    if (!hasWaiting())
        return;
    if (wireBusy()) { // woken a little early
        armTimer();
        return;
    }
    const QString move = std::exchange(m_waiting, QString());
    // A failed write drops the line; nothing awaits a return value here, so writeFailed reports
    // it.
    if (!write(move)) {
        qCDebug(lcLink) << "waiting move line not written";
        Q_EMIT writeFailed();
    }
}

std::optional<QString> MoveCoalescer::merge(const QString &earlier, const QString &later) {
    const auto a = parseMove(earlier);
    const auto b = parseMove(later);
    if (!a || !b)
        return std::nullopt;
    // When the later move names every channel of the earlier one, the later line replaces it
    // whole, whatever the two times are.
    bool covers = true;
    for (const RowGrammar::Pair &p : a->pairs)
        covers = covers && names(*b, p.channel);
    if (covers)
        return later;
    // Otherwise the lines merge only when their times are equal. The earlier pairs keep their
    // order, and a channel in both takes the later width. New channels are appended, so channels
    // 1,2 then 2,3 give 1,2,3 with channel 2 at the later width.
    if (a->timeMs != b->timeMs)
        return std::nullopt;
    RowGrammar::Move out = *a;
    for (const RowGrammar::Pair &p : b->pairs) {
        bool replaced = false;
        for (RowGrammar::Pair &o : out.pairs) {
            if (o.channel == p.channel) {
                o.width = p.width;
                replaced = true;
            }
        }
        if (!replaced)
            out.pairs.append(p);
    }
    return RowGrammar::writeMove(out) + QLatin1String("\r\n");
}
