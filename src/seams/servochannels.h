#pragma once

#include <QPoint>
#include <array>

// The seam between core logic and the 32 servo channels. The servo panel implements it over its TServo
// widgets; the CLI and the tests use ServoValues below. Channels are numbered 1..32.
class ServoChannels {
public:
    static constexpr int Count = 32;
    static constexpr int PulseMin = 500;
    static constexpr int PulseMax = 2500;
    static constexpr int PulseCentre = 1500;

    virtual ~ServoChannels() = default;

    virtual int pulse(int channel) const = 0;              // ServoDQ
    virtual void setPulse(int channel, int value) = 0;     // clamps; relative := pulse - reference
    virtual int reference(int channel) const = 0;          // ServoCK
    virtual void setReference(int channel, int value) = 0; // relative keeps its value until the pulse changes
    virtual int relative(int channel) const = 0;           // ServoXD
    virtual void setRelative(int channel, int value) = 0;  // pulse := clamp(reference + value), relative recomputed
    virtual bool isVisible(int channel) const = 0;
    virtual void setVisible(int channel, bool visible) = 0;
    virtual QPoint position(int channel) const = 0;
    virtual void setPosition(int channel, QPoint pos) = 0;

    // donotsend: while set, pulse changes made by code send nothing to the board. Core code that poses
    // the channels sets it around the change (see DonotsendGuard); the panel's delayed sender reads it.
    bool donotsend() const { return m_donotsend; }
    void setDonotsend(bool on) { m_donotsend = on; }

private:
    bool m_donotsend = false;
};

// Sets donotsend for its lifetime and restores the previous state afterwards.
class DonotsendGuard {
public:
    explicit DonotsendGuard(ServoChannels &channels) : m_channels(channels), m_old(channels.donotsend()) {
        m_channels.setDonotsend(true);
    }
    ~DonotsendGuard() { m_channels.setDonotsend(m_old); }
    DonotsendGuard(const DonotsendGuard &) = delete;
    DonotsendGuard &operator=(const DonotsendGuard &) = delete;

private:
    ServoChannels &m_channels;
    bool m_old;
};

// Plain values with the widget's arithmetic (bounds 500..2500), for the CLI and tests.
class ServoValues : public ServoChannels {
public:
    ServoValues() {
        for (auto &c : m_ch)
            c = Channel{};
    }
    int pulse(int ch) const override { return at(ch).pulse; }
    void setPulse(int ch, int v) override {
        auto &c = at(ch);
        c.pulse = clamp(v);
        c.relative = c.pulse - c.reference;
    }
    int reference(int ch) const override { return at(ch).reference; }
    void setReference(int ch, int v) override { at(ch).reference = clamp(v); }
    int relative(int ch) const override { return at(ch).relative; }
    void setRelative(int ch, int v) override {
        auto &c = at(ch);
        c.pulse = clamp(c.reference + v);
        c.relative = c.pulse - c.reference;
    }
    bool isVisible(int ch) const override { return at(ch).visible; }
    void setVisible(int ch, bool v) override { at(ch).visible = v; }
    QPoint position(int ch) const override { return at(ch).pos; }
    void setPosition(int ch, QPoint p) override { at(ch).pos = p; }

    static int clamp(int v) { return v < PulseMin ? PulseMin : (v > PulseMax ? PulseMax : v); }

private:
    struct Channel {
        int pulse = PulseCentre;
        int reference = PulseCentre;
        int relative = 0;
        bool visible = true;
        QPoint pos;
    };
    Channel &at(int ch) { return m_ch[static_cast<size_t>(ch - 1)]; }
    const Channel &at(int ch) const { return m_ch[static_cast<size_t>(ch - 1)]; }
    std::array<Channel, Count> m_ch;
};
