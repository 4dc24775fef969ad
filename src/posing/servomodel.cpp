/*
 * Holds the 32 channels' pose and look, and ties their limits to the robot profile. Every pose
 * write goes through store(), which clamps to the channel's limits, recomputes relative = pulse -
 * reference and emits channelChanged only if either value moved. Limits come from the profile
 * through applyProfileRange(). Both setProfile() and a reference move on a reversed channel go
 * through setLimits(), which emits layoutChanged and then pulls the pulse back inside. Widths
 * leave through toWire() and wireWidth(), which pass the profile and each channel's current
 * reference to ProfileWire.
 */
#include "posing/servomodel.h"

#include <algorithm>

namespace {
// The plain grid of the reset layout: channel n at column (n - 1) mod 8, row (n - 1) div 8.
constexpr int GridX[] = {5, 108, 210, 312, 414, 516, 618, 720};
// Four rows of eight columns cover the 32 channels; e.g. channel 10 is column 1, row 1, at (108,
// 95).
constexpr int GridY[] = {5, 95, 185, 275};
// Colours by group of eight channels: CornflowerBlue, DarkOrchid, DarkSeaGreen, LightSkyBlue.
constexpr quint32 GroupColor[] = {0xFF6495ED, 0xFF9932CC, 0xFF8FBC8F, 0xFF87CEFA};
} // namespace

ServoModel::ServoModel(QObject *parent) : QObject(parent) {
    for (int n = 1; n <= Count; ++n) {
        Channel &c = m_ch[static_cast<size_t>(n - 1)];
        // The constructor emits nothing; listeners connected later read the initial grid and group
        // colours directly.
        c.pos = gridPosition(n);
        c.color = groupColor(n);
    }
}

QPoint ServoModel::gridPosition(int channel) {
    return valid(channel) ? QPoint(GridX[(channel - 1) % 8], GridY[(channel - 1) / 8]) : QPoint();
}

quint32 ServoModel::groupColor(int channel) {
    return valid(channel) ? GroupColor[(channel - 1) / 8] : 0;
}

ServoModel::Channel *ServoModel::at(int channel) {
    return valid(channel) ? &m_ch[static_cast<size_t>(channel - 1)] : nullptr;
}

const ServoModel::Channel *ServoModel::at(int channel) const {
    return valid(channel) ? &m_ch[static_cast<size_t>(channel - 1)] : nullptr;
}

void ServoModel::store(int channel, Channel &c, int pulse, Origin origin) {
    pulse = std::clamp(pulse, c.minimum, c.maximum);
    const int relative = pulse - c.reference;
    // Relative is compared as well as pulse: after a reference moved from 1500 to 1600, a write
    // that leaves the pulse at 1500 still changes relative to -100 and is announced.
    if (pulse == c.pulse && relative == c.relative)
        return;
    c.pulse = pulse;
    c.relative = relative;
    Q_EMIT channelChanged(channel, origin);
}

int ServoModel::pulse(int channel) const {
    const Channel *c = at(channel);
    return c ? c->pulse : 0;
}

void ServoModel::setPulse(int channel, int value, Origin origin) {
    if (Channel *c = at(channel))
        store(channel, *c, value, origin);
}

int ServoModel::reference(int channel) const {
    const Channel *c = at(channel);
    return c ? c->reference : 0;
}

void ServoModel::setReference(int channel, int value) {
    Channel *c = at(channel);
    if (!c)
        return;
    // The reference is bounded by the servo range only, not by the channel's limits, and it does
    // not move the pulse.
    const int reference = clamp(value);
    const bool moved = reference != c->reference;
    c->reference = reference;
    // A reversed channel's range, seen from the list, turns around the reference.
    if (moved && m_profile.channel(channel).reverse)
        applyProfileRange(channel);
}

void ServoModel::applyProfileRange(int channel) {
    // The range depends on the current reference, so a reversed channel's limits must be
    // recomputed whenever the reference moves.
    const QPair<int, int> range = m_profile.listRange(channel, reference(channel));
    // Origin File: pulling the pose inside new limits is not a user change, so nothing is sent for
    // it.
    setLimits(channel, range.first, range.second, File);
}

int ServoModel::relative(int channel) const {
    const Channel *c = at(channel);
    return c ? c->relative : 0;
}

void ServoModel::setRelative(int channel, int value, Origin origin) {
    Channel *c = at(channel);
    if (!c)
        return;
    // Bounded first, so that no sum overflows; a value beyond the span lands on a limit either way.
    value = std::clamp(value, -RelativeLimit, RelativeLimit);
    // Relative comes back from the clamped pulse; e.g. reference 2400, value 500, maximum 2500
    // gives pulse 2500 and relative 100.
    store(channel, *c, c->reference + value, origin);
}

bool ServoModel::isVisible(int channel) const {
    const Channel *c = at(channel);
    return c && c->visible;
}

void ServoModel::setVisible(int channel, bool visible) {
    Channel *c = at(channel);
    if (!c || c->visible == visible)
        return;
    c->visible = visible;
    Q_EMIT layoutChanged(channel);
}

QPoint ServoModel::position(int channel) const {
    const Channel *c = at(channel);
    return c ? c->pos : QPoint();
}

void ServoModel::setPosition(int channel, QPoint pos) {
    Channel *c = at(channel);
    if (!c || c->pos == pos)
        return;
    c->pos = pos;
    Q_EMIT layoutChanged(channel);
}

quint32 ServoModel::color(int channel) const {
    const Channel *c = at(channel);
    return c ? c->color : 0;
}

void ServoModel::setColor(int channel, quint32 argb) {
    Channel *c = at(channel);
    if (!c || c->color == argb)
        return;
    c->color = argb;
    Q_EMIT layoutChanged(channel);
}

int ServoModel::minimum(int channel) const {
    const Channel *c = at(channel);
    return c ? c->minimum : 0;
}

int ServoModel::maximum(int channel) const {
    const Channel *c = at(channel);
    return c ? c->maximum : 0;
}

void ServoModel::setLimits(int channel, int minimum, int maximum, Origin origin) {
    Channel *c = at(channel);
    if (!c)
        return;
    c->minimum = clamp(minimum);
    // A maximum below the minimum is raised to it; e.g. limits 2000 and 1000 give 2000..2000.
    c->maximum = std::max(c->minimum, clamp(maximum));
    // The layout signal comes before the pose pull, so a listener sees the new limits by the time
    // channelChanged arrives.
    Q_EMIT layoutChanged(channel);
    // Storing the same pulse only clamps it into the new limits, and it emits only if that moves
    // it.
    store(channel, *c, c->pulse, origin);
}

void ServoModel::setAllPulses(int value, Origin origin) {
    for (int n = 1; n <= Count; ++n)
        setPulse(n, value, origin);
}

void ServoModel::offsetVisible(const std::array<int, Count> &base, int delta, Origin origin) {
    for (int n = 1; n <= Count; ++n) {
        if (isVisible(n))
            setPulse(n, base[size_t(n - 1)] + delta, origin);
    }
}

std::array<int, ServoModel::Count> ServoModel::pulses() const {
    std::array<int, Count> out{};
    for (int n = 1; n <= Count; ++n)
        out[size_t(n - 1)] = pulse(n);
    return out;
}

void ServoModel::setProfile(const RobotProfile &profile) {
    m_profile = profile;
    // The pose moves inside the new limits without a line per channel: the next move carries it.
    for (int n = 1; n <= Count; ++n)
        applyProfileRange(n);
    Q_EMIT profileChanged();
}

int ServoModel::wireWidth(int channel, int width) const {
    // Under the default profile a width is passed on unchanged without calling ProfileWire.
    if (!valid(channel) || m_profile.isDefault())
        return width;
    return ProfileWire::wireWidth(m_profile, channel, width, reference(channel));
}

QString ServoModel::toWire(const QString &line, QList<ProfileWire::Clamp> *clamps) const {
    // The lambda reads each reference when ProfileWire asks for it, so it uses the values current
    // at the time of the call.
    return ProfileWire::apply(
        line, m_profile, [this](int channel) { return reference(channel); }, clamps);
}
