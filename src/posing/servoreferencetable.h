#pragma once

#include "posing/servomodel.h"

#include <array>

// Servocankao: the reference pulse widths of the layout string applied last (0 until one is applied).
// Relative rows of an action file opened completely are made absolute against it.
class ServoReferenceTable {
public:
    int at(int channel) const { return valid(channel) ? m_values[static_cast<size_t>(channel)] : 0; }
    void set(int channel, int value) {
        if (valid(channel))
            m_values[static_cast<size_t>(channel)] = value;
    }
    // Takes the reference pulse widths (ServoCK) of all channels.
    void takeReferences(const ServoModel &channels) {
        for (int n = 1; n <= ServoModel::Count; ++n)
            set(n, channels.reference(n));
    }
    static bool valid(int channel) { return channel >= 1 && channel <= ServoModel::Count; }

private:
    std::array<int, ServoModel::Count + 1> m_values{};
};
