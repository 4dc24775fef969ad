#pragma once

// Conversions between pulse widths and degrees: the 2000 us span covers 180 degrees, 1500 us is 0 degrees.
// Computed in floating point; callers round where they need whole microseconds.
namespace ServoAngles {

inline double pulseToAngle(double pulse) {
    return (pulse - 500.0) * 180.0 / 2000.0 - 90.0;
}
inline double angleToPulse(double angle) {
    return (angle + 90.0) * 2000.0 / 180.0 + 500.0;
}
inline double relativeToAngle(double relative) {
    return relative * 0.09;
}
inline double angleToRelative(double angle) {
    return angle * 2000.0 / 180.0;
}

} // namespace ServoAngles
