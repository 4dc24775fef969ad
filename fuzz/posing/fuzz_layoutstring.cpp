// Layout strings come from config.ini and from every action file.
#include "posing/layoutstring.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*=false")); // a warning per bad entry is noise here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ServoLayout::parse(text);
    for (bool setxd : {true, false}) {
        ServoModel channels;
        ServoReferenceTable cankao;
        ServoLayout::XMLtoServoXY(channels, cankao, setxd, text);
        // Whatever was applied, the panel writes a layout that reads back to itself.
        const QString written = ServoLayout::ServoXYtoXML(channels);
        ServoModel again;
        ServoLayout::XMLtoServoXY(again, cankao, true, written);
        if (ServoLayout::ServoXYtoXML(again) != written)
            __builtin_trap();
    }
    return 0;
}
