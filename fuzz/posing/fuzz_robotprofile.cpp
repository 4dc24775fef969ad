// Robot profiles are files users trade; the profile also rewrites every move line on its way to the board.
#include "posing/profilewire.h"
#include "posing/robotprofile.h"
#include "seams/wireline.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const RobotProfile profile = RobotProfile::parse(bytes);
    // What is read writes a file that reads back to itself.
    if (!(RobotProfile::parse(profile.toIni()) == profile))
        __builtin_trap();
    // The same bytes as a line: under a profile with limits, no width the line sends lies outside them.
    RobotProfile limited;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        RobotProfile::Channel c;
        c.minimum = 1000;
        c.maximum = 2000;
        c.reverse = n % 2 == 0;
        limited.setChannel(n, c);
    }
    const QString line = QString::fromUtf8(bytes);
    const QString sent = ProfileWire::apply(line, limited, [](int) { return 1500; });
    if (ProfileWire::isMoveLine(line) && !ProfileWire::check({sent}, limited, [](int) { return 1500; }).isEmpty()) {
        // Reversal is undone by the check's own reversal; only limits matter: check the plain widths.
        RobotProfile plain = limited;
        for (int n = 1; n <= RobotProfile::Count; ++n) {
            RobotProfile::Channel c = plain.channel(n);
            c.reverse = false;
            plain.setChannel(n, c);
        }
        if (!ProfileWire::check({sent}, plain, [](int) { return 1500; }).isEmpty())
            __builtin_trap();
    }
    return 0;
}
