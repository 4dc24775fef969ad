// Command rows come from action files, text imports and the text editor.
#include "posing/cmdrows.h"
#include "posing/posemirror.h"
#include "posing/profilewire.h"
#include "posing/robotprofile.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "seams/rowgrammar.h"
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
    // What the list takes is a row of the grammar, and a move row written back reads the same.
    if (fault == RowCheck::Fault::None && !RowGrammar::isListRow(row))
        __builtin_trap();
    if (const auto move = RowGrammar::readMove(row)) {
        const auto again = RowGrammar::readMove(RowGrammar::writeMove(*move));
        if (!again || again->pairs.size() != move->pairs.size() || again->timeMs != move->timeMs)
            __builtin_trap();
    }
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
    for (auto direction :
         {PoseMirror::Direction::LeftToRight, PoseMirror::Direction::RightToLeft, PoseMirror::Direction::Swap}) {
        const QString mirrored = PoseMirror::mirrorRow(row, profile, refs, direction);
        if (mirrored != row && (!CmdRows::unconvertiblePart(mirrored).isNull() || !RowGrammar::isListRow(mirrored)))
            __builtin_trap();
    }
    // After the profile no width leaves the limits, and a line that begins as a move but is none never passes
    // the wire check.
    static const RobotProfile limited = [] {
        RobotProfile p;
        RobotProfile::Channel c;
        c.minimum = 1000;
        c.maximum = 1800;
        p.setChannel(1, c);
        c.reverse = true;
        c.minimum = 700;
        c.maximum = 2300;
        p.setChannel(2, c);
        return p;
    }();
    const QString wireRow = ProfileWire::apply(row, limited, [](int) { return 1400; });
    if (const auto sent = RowGrammar::readMove(wireRow)) {
        for (const RowGrammar::Pair &p : sent->pairs) {
            const RobotProfile::Channel &c = limited.channel(p.channel);
            if (p.width < c.minimum || p.width > c.maximum)
                __builtin_trap();
        }
    } else if (RowGrammar::looksLikeMove(wireRow) &&
               WireLine::check(wireRow + QStringLiteral("\r\n")) == WireLine::Refusal::None) {
        __builtin_trap();
    }
    return 0;
}
