#pragma once

// The pulse widths a move line may carry, in microseconds.
struct PulseRange {
    static constexpr int Min = 500;
    static constexpr int Max = 2500;
    static constexpr int Centre = 1500;
};
