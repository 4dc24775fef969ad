#include "link/movecoalescer.h"

#include "link/linklog.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>

#include <utility>

namespace {

struct MoveParts {
    QList<QPair<int, QString>> channels; // channel, pulse text, in line order
    QString ms;
};

// "#1P1500#2P1600T100" CR LF; anything else is not a move line.
std::optional<MoveParts> parseMove(const QString &line) {
    if (!line.endsWith(QLatin1String("\r\n")))
        return std::nullopt;
    const QStringView body = QStringView(line).chopped(2);
    MoveParts parts;
    qsizetype i = 0;
    const auto digits = [&](qsizetype from) {
        qsizetype j = from;
        while (j < body.size() && body.at(j).isDigit() && body.at(j).unicode() < 128)
            ++j;
        return j;
    };
    while (i < body.size() && body.at(i) == QLatin1Char('#')) {
        const qsizetype chEnd = digits(i + 1);
        if (chEnd == i + 1 || chEnd >= body.size() || body.at(chEnd) != QLatin1Char('P'))
            return std::nullopt;
        const qsizetype pwEnd = digits(chEnd + 1);
        if (pwEnd == chEnd + 1)
            return std::nullopt;
        const int ch = body.mid(i + 1, chEnd - i - 1).toInt();
        for (const auto &c : parts.channels) {
            if (c.first == ch)
                return std::nullopt; // a channel twice: leave such a line alone
        }
        parts.channels.append({ch, body.mid(chEnd + 1, pwEnd - chEnd - 1).toString()});
        i = pwEnd;
    }
    if (parts.channels.isEmpty() || i >= body.size() || body.at(i) != QLatin1Char('T'))
        return std::nullopt;
    parts.ms = body.mid(i + 1).toString();
    return parts;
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
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed();
}

qint64 MoveCoalescer::wireTimeNs(qint64 bytes) const {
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
    if (m_timer.isActive())
        return;
    const qint64 leftNs = m_wireFreeNs - now();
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
    const auto has = [](const MoveParts &p, int ch) {
        for (const auto &c : p.channels) {
            if (c.first == ch)
                return true;
        }
        return false;
    };
    bool covers = true;
    for (const auto &c : a->channels)
        covers = covers && has(*b, c.first);
    if (covers)
        return later;
    if (a->ms != b->ms)
        return std::nullopt;
    MoveParts out = *a;
    for (const auto &c : b->channels) {
        bool replaced = false;
        for (auto &o : out.channels) {
            if (o.first == c.first) {
                o.second = c.second;
                replaced = true;
            }
        }
        if (!replaced)
            out.channels.append(c);
    }
    QString text;
    for (const auto &c : out.channels)
        text += QLatin1Char('#') + QString::number(c.first) + QLatin1Char('P') + c.second;
    return text + QLatin1Char('T') + out.ms + QLatin1String("\r\n");
}
