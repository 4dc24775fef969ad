/*
 * Opens each action file from the source tree's examples folder on the layout it was recorded with
 * and checks its row count and visible-channel count. It then plays the file into a RecordingSink
 * and saves it again, expecting the saved bytes to equal the original. The layout must be loaded
 * before OpenConfig, and the pulses reset to the reference pose before SaveConfig, for these
 * checks to hold.
 */
#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/layoutstring.h"
#include "posing/playback.h"
#include "posing/presetlayouts.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "support/recordingsink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The action files shipped in examples/ open, play and save back to the same bytes.
class TestExamples : public QObject {
    Q_OBJECT

    static QByteArray readRaw(const QString &p) {
        QFile f(p);
        // A missing file reads as empty, which fails the final comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void openPlaySave_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("preset"); // the layout the example was recorded on
        QTest::newRow("hexapod step") << "hexapod-step.tox" << 7 << 18 << int(PresetLayouts::Preset::Hexapod);
        QTest::newRow("humanoid bow") << "humanoid-bow.tox" << 8 << 17 << int(PresetLayouts::Preset::Humanoid17);
        QTest::newRow("arm wave") << "arm-wave.tox" << 9 << 6 << int(PresetLayouts::Preset::Arm);
    }
    void openPlaySave() {
        QFETCH(QString, file);
        QFETCH(int, preset);
        // The examples are found through the source directory given in the environment; without it
        // the test is skipped, not failed.
        const QString source = qEnvironmentVariable("ZELTRIX_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("ZELTRIX_SOURCE_DIR is not set (run through ctest)");
        const QString path = source + "/examples/" + file;

        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        ActionFiles files(ch, model, cankao);
        // The preset layout goes in before the file, so the visibility counted below comes from
        // it.
        ServoLayout::XMLtoServoXY(ch, cankao, true, PresetLayouts::layout(PresetLayouts::Preset(preset)));
        QVERIFY(files.OpenConfig(path, true));
        QTEST(int(model.count()), "rows");
        int visible = 0;
        // Channels are counted from 1 to 32.
        for (int n = 1; n <= 32; ++n)
            visible += ch.isVisible(n) ? 1 : 0;
        QTEST(visible, "visible");

        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        Playback play(editor);
        play.btnplayClick();
        while (play.isRunning())
            play.TMplayTimer();
        // No row in the examples is eased, so each row goes out once, as its own text followed by
        // CR LF.
        QCOMPARE(sink.sent.size(), model.count());
        for (int i = 0; i < model.count(); ++i)
            QCOMPARE(sink.sent[i], model.rowText(i) + "\r\n");

        // Back at the reference pose of the same layout, saving reproduces the file byte for byte.
        for (int n = 1; n <= 32; ++n)
            ch.setPulse(n, ch.reference(n));
        QTemporaryDir dir;
        QVERIFY(files.SaveConfig(dir.filePath(file)));
        QCOMPARE(readRaw(dir.filePath(file)), readRaw(path));
    }
};

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"
