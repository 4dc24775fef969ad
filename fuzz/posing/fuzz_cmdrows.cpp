// Command rows come from action files, text imports and the text editor.
#include "posing/cmdrows.h"
#include "posing/posemirror.h"
#include "posing/robotprofile.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "seams/wireline.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString row = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ServoModel channels;
    channels.setReference(1, 600);
    channels.setReference(2, 2400);
    ServoReferenceTable cankao;
    cankao.set(3, -5);
    const QString relative = CmdRows::CmdtoXD(row, channels);
    CmdRows::XDtocmd(true, row, channels, cankao);
    CmdRows::XDtocmd(false, relative, channels, cankao);
    CmdRows::CmdtoServoPosition(channels, row);
    CmdRows::rowTime(row);
    CmdRows::parseInteger(row);
    // A row the list takes is one line on the wire: the transport finds no control character in it.
    const RowCheck::Fault fault = RowCheck::fault(row);
    const WireLine::Refusal wire = WireLine::check(row + QStringLiteral("\r\n"));
    if (fault != RowCheck::Fault::ControlCharacter && wire == WireLine::Refusal::ControlCharacter)
        __builtin_trap();
    if (fault == RowCheck::Fault::ControlCharacter && wire != WireLine::Refusal::ControlCharacter)
        __builtin_trap();
    WireLine::shown(row);
    // Mirroring rewrites only what it can read back: a row it changes still converts.
    static const RobotProfile profile = [] {
        RobotProfile p;
        RobotProfile::Channel c;
        c.mirror = 2;
        p.setChannel(1, c);
        c.mirror = 1;
        c.minimum = 900;
        p.setChannel(2, c);
        c.mirror = 4;
        c.mirrorSign = 1;
        p.setChannel(3, c);
        return p;
    }();
    PoseMirror::References refs{};
    refs.fill(1500);
    refs[1] = 600;
    for (auto direction : {PoseMirror::Direction::LeftToRight, PoseMirror::Direction::RightToLeft,
                           PoseMirror::Direction::Swap}) {
        const QString mirrored = PoseMirror::mirrorRow(row, profile, refs, direction);
        if (mirrored != row && !CmdRows::unconvertiblePart(mirrored).isNull())
            __builtin_trap();
    }
    return 0;
}
