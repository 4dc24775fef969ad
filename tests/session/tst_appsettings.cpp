// The settings object over a real config.ini in a temporary folder: every key written through its setter lands
// in the file as the line older versions wrote and reads back as the same typed value; values that cannot be
// used fall back to the default with a log line; a save keeps every line it does not own.
#include "link/setinisnapshot.h"
#include "posing/presetlayouts.h"
#include "session/appsettings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Keys = AppSettings::Keys;

// Returns the whole file, or empty bytes when it cannot be opened, so a missing file compares as
// empty.
QByteArray readRaw(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeRaw(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Takes the list by value, so the caller's list stays unchanged.
QStringList withAt(QStringList list, int index, const QString &value) {
    list[index] = value;
    return list;
}

// Writes one key through the setter that owns it; the other keys of that setter keep their values.
bool write(AppSettings &s, const QString &key, const QVariant &v) {
    // Positions in the gamepad and remote key lists, or -1 when the key is not one of them.
    const int pad = Keys::gamepad().indexOf(key);
    const int remote = Keys::remote().indexOf(key);
    if (key == Keys::User)
        return s.setUser(v.toString());
    if (key == Keys::Lang)
        return s.setLanguage(v.toString());
    // DelaySendTime and DonotTipAGF share one setter, so each passes the other's current value
    // back and only one of them changes.
    if (key == Keys::DelaySendTime)
        return s.setDelayAndAgf(v.toInt(), s.donotTipAGF());
    if (key == Keys::DonotTipAGF)
        return s.setDelayAndAgf(s.delaySendMs(), v.toBool());
    // setTcpAddress takes the port as text, so the current port is turned back into a string.
    if (key == Keys::TcpHost)
        return s.setTcpAddress(v.toString(), QString::number(s.tcpPort()));
    if (key == Keys::TcpPort)
        return s.setTcpAddress(s.tcpHost(), v.toString());
    if (key == Keys::COM)
        return s.setSerialPort(v.toString(), s.baudRate());
    if (key == Keys::Baud)
        return s.setSerialPort(s.serialPort(), v.toInt());
    // The three tilt keys share setTiltLimits, and each call passes the other two current values.
    if (key == Keys::TiltPitch)
        return s.setTiltLimits(v.toString(), s.tiltRoll(), s.tiltError());
    if (key == Keys::TiltRoll)
        return s.setTiltLimits(s.tiltPitch(), v.toString(), s.tiltError());
    if (key == Keys::TiltError)
        return s.setTiltLimits(s.tiltPitch(), s.tiltRoll(), v.toString());
    if (key == Keys::ServoShowAngle)
        return s.setServoShowAngle(v.toBool());
    if (key == Keys::ServoSet)
        return s.setServoSet(v.toString());
    // FileList goes through the layout setter, with the current ServoSet kept.
    if (key == Keys::FileList)
        return s.setLayoutAndFileList(s.servoSet(), v.toString());
    // Board rates are stored by index, 1 or 2, as text.
    if (key == Keys::Baud1)
        return s.storeBoardBaud(1, v.toString());
    if (key == Keys::Baud2)
        return s.storeBoardBaud(2, v.toString());
    if (key == Keys::ReferPosition)
        return s.setReferPosition(v.toString());
    if (key == Keys::VerifyDownload)
        return s.setVerifyDownload(v.toBool());
    if (key == Keys::EaseStep)
        return s.setEaseStepMs(v.toInt());
    if (key == Keys::TakeTolerance)
        return s.setTakeToleranceUs(v.toInt());
    if (key == Keys::TakeGamepadKeys)
        return s.setTakeGamepadKeys(v.toString());
    // List keys are tried after every named key; a key matching nothing returns false, so QVERIFY2
    // fails.
    if (pad >= 0)
        return s.setGamepadKeys(withAt(s.gamepadKeys(), pad, v.toString()));
    if (remote >= 0)
        return s.setRemoteKeys(withAt(s.remoteKeys(), remote, v.toString()));
    return false;
}

// The typed value of one key as the settings hold it.
QVariant read(const AppSettings &s, const QString &key) {
    // The map is built whole on each call, so every getter runs even when one key is read. It also
    // holds keys with no setter in write, which are read only from the file.
    const QHash<QString, QVariant> plain = {
        {Keys::User, s.user()},
        {Keys::Lang, s.language()},
        {Keys::DelaySendTime, s.delaySendMs()},
        {Keys::TcpHost, s.tcpHost()},
        {Keys::TcpPort, s.tcpPort()},
        {Keys::COM, s.serialPort()},
        {Keys::Baud, s.baudRate()},
        {Keys::TiltPitch, s.tiltPitch()},
        {Keys::TiltRoll, s.tiltRoll()},
        {Keys::TiltError, s.tiltError()},
        {Keys::DonotTipAGF, s.donotTipAGF()},
        {Keys::ServoShowAngle, s.servoShowAngle()},
        {Keys::FileList, s.fileList()},
        {Keys::ServoSet, s.servoSet()},
        {Keys::Baud1, s.boardBaud(1)},
        {Keys::Baud2, s.boardBaud(2)},
        {Keys::ReferPosition, s.referPosition()},
        {Keys::HelpUrl, s.helpUrl()},
        {Keys::UpdateUrl, s.updateUrl()},
        {Keys::VerifyDownload, s.verifyDownload()},
        {Keys::EaseStep, s.easeStepMs()},
        {Keys::TakeTolerance, s.takeToleranceUs()},
        {Keys::TakeGamepadKeys, s.takeGamepadKeys()},
        {Keys::TcpConnectTimeout, s.tcpConnectTimeoutMs()},
        {Keys::ReadTimeout, s.readTimeoutMs()},
        {Keys::BoardEncoding, s.boardEncoding()},
        {Keys::OssEndpoint, s.ossEndpoint()},
        {Keys::OssBucket, s.ossBucket()},
        {Keys::OssPathStyle, s.ossPathStyle()},
        {Keys::OssProxy, s.ossProxy()},
    };
    // Keys with a single getter answer first; list keys are looked up by their position.
    if (plain.contains(key))
        return plain.value(key);
    if (const int i = Keys::gamepad().indexOf(key); i >= 0)
        return s.gamepadKeys().at(i);
    if (const int i = Keys::remote().indexOf(key); i >= 0)
        return s.remoteKeys().at(i);
    // An unknown key gives an invalid QVariant, which differs from every expected value.
    return QVariant();
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The file lives in the temporary folder, which is removed with the test object.
    QString path() const { return m_dir.filePath("config.ini"); }

private Q_SLOTS:
    // Test mode points standard locations at test folders, so no user's own settings are touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Every test function starts with no file.
    void init() { QFile::remove(path()); }

    // Written through the setter -> the line in the file -> a fresh read gives the same typed value.
    void everyKeyRoundTrips_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QVariant>("typed");
        // The row name is the key plus at most 20 characters of the value, which keeps long values
        // such as a layout short.
        const auto row = [](const QString &key, const QVariant &value, const QByteArray &line, const QVariant &typed) {
            QTest::newRow(qPrintable(key + " " + value.toString().left(20))) << key << value << line << typed;
        };
        row(Keys::User, "bob", "User=bob", "bob");
        // A non-Latin name must land in the file as UTF-8 bytes and read back equal.
        row(Keys::User, QString::fromUtf8("李雷"), QString::fromUtf8("User=李雷").toUtf8(), QString::fromUtf8("李雷"));
        row(Keys::Lang, "English", "Lang=English", "English");
        row(Keys::DelaySendTime, 120, "DelaySendTime=120", 120);
        row(Keys::DonotTipAGF, true, "DonotTipAGF=1", true);
        row(Keys::DonotTipAGF, false, "DonotTipAGF=0", false);
        row(Keys::TcpHost, "10.0.0.2", "TcpHost=10.0.0.2", "10.0.0.2");
        // The port is written as text but read back as the integer 7000.
        row(Keys::TcpPort, "7000", "TcpPort=7000", 7000);
        row(Keys::TcpPort, " 7001 ", "TcpPort= 7001 ", 7001); // kept as typed, read trimmed
        row(Keys::COM, "/dev/ttyUSB0", "COM=/dev/ttyUSB0", "/dev/ttyUSB0");
        row(Keys::Baud, 57600, "Baud=57600", 57600);
        // The line takes its name from the key constant, here "3DOF_Pitch".
        row(Keys::TiltPitch, "-3", "3DOF_Pitch=-3", "-3");
        row(Keys::TiltRoll, "12", "3DOF_Roll=12", "12");
        row(Keys::TiltError, "5", "3DOF_wu=5", "5");
        row(Keys::ServoShowAngle, true, "ServoShowAngle=1", true);
        row(Keys::ServoShowAngle, false, "ServoShowAngle=0", false);
        row(Keys::FileList, "Name:1.txt--Size:20--", "FileList=Name:1.txt--Size:20--", "Name:1.txt--Size:20--");
        const QString layout = PresetLayouts::layout(PresetLayouts::Preset::Hexapod);
        // The layout comes from the preset, so this row follows whatever text the preset gives.
        row(Keys::ServoSet, layout, "ServoSet=" + layout.toLatin1(), layout);
        row(Keys::Baud1, "115200", "Baud1=115200", "115200");
        row(Keys::Baud2, "38400", "Baud2=38400", "38400");
        // Gamepad position 1 writes "PS2_L_D" and position 11 writes "PS2_R_2"; the remote rows
        // below use positions 0 and 11.
        row(Keys::gamepad().at(1), "#3GC2", "PS2_L_D=#3GC2", "#3GC2");
        row(Keys::gamepad().at(11), "#7GC1", "PS2_R_2=#7GC1", "#7GC1");
        row(Keys::remote().at(0), "#1GC1", "Nrf24L01=#1GC1", "#1GC1");
        row(Keys::remote().at(11), "#9GC4", "Nrf24L12=#9GC4", "#9GC4");
        row(Keys::ReferPosition, "#1P1500#2P1620", "ReferPosition=#1P1500#2P1620", "#1P1500#2P1620");
        row(Keys::VerifyDownload, false, "VerifyDownload=0", false);
        row(Keys::VerifyDownload, true, "VerifyDownload=1", true);
        row(Keys::EaseStep, 25, "EaseStep=25", 25);
        row(Keys::TakeTolerance, 25, "TakeTolerance=25", 25);
        row(Keys::TakeGamepadKeys, "L_U:1:10,L_D:1:-10", "TakeGamepadKeys=L_U:1:10,L_D:1:-10", "L_U:1:10,L_D:1:-10");
    }
    void everyKeyRoundTrips() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, line);
        QFETCH(QVariant, typed);
        AppSettings settings(path());
        QSignalSpy changed(&settings, &AppSettings::changed);
        // On failure, the setter's error text is shown.
        QVERIFY2(write(settings, key, value), qPrintable(settings.errorString()));
        const QByteArray text = readRaw(path());
        // A new file opens with the [Config] header and CR LF.
        QVERIFY2(text.startsWith("[Config]\r\n"), text.constData());
        QVERIFY2(text.contains("\r\n" + line + "\r\n"), text.constData());
        // Every LF belongs to a CR LF, and no blank line appears.
        QVERIFY(!text.contains("\n\n") && text.count('\n') == text.count("\r\n"));
        // changed carries the name of the key written.
        QVERIFY(changed.contains(QVariantList{key}));
        QCOMPARE(read(settings, key), typed);              // what the program holds now
        QCOMPARE(read(AppSettings(path()), key), typed);   // what the next start reads
    }

    // Text in the file -> the typed value; a value that cannot be used gives the default and says so.
    void valuesFromTheFile_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("raw"); // null: no line at all
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<bool>("logged");
        // logged defaults to false, so most rows expect no warning.
        const auto row = [](const char *name, const QString &key, const QByteArray &raw, const QVariant &typed,
                            bool logged = false) { QTest::newRow(name) << key << raw << typed << logged; };
        // Missing lines and the defaults.
        row("no TcpHost", Keys::TcpHost, QByteArray(), "11.11.11.1");
        // A missing key gives its default with no warning; failOnWarning below enforces that.
        row("no TcpPort", Keys::TcpPort, QByteArray(), 6000);
        row("no COM", Keys::COM, QByteArray(), "COM6");
        row("no Baud: the baud box's design rate", Keys::Baud, QByteArray(), 115200);
        row("no DelaySendTime", Keys::DelaySendTime, QByteArray(), 10);
        row("no ServoSet", Keys::ServoSet, QByteArray(), PresetLayouts::standardLayout());
        row("no Baud1", Keys::Baud1, QByteArray(), "9600");
        row("no PS2_L_D", Keys::gamepad().at(1), QByteArray(), "#0GC1");
        row("no VerifyDownload", Keys::VerifyDownload, QByteArray(), true);
        row("no DonotTipAGF", Keys::DonotTipAGF, QByteArray(), false);
        row("no EaseStep", Keys::EaseStep, QByteArray(), 50);
        row("no TakeTolerance", Keys::TakeTolerance, QByteArray(), 10);
        // With no TakeGamepadKeys line, the default is empty text.
        row("no TakeGamepadKeys: no key moves a servo", Keys::TakeGamepadKeys, QByteArray(), "");
        // A tolerance of 0 is refused, so the default 10 is used and a warning is logged.
        row("TakeTolerance 0", Keys::TakeTolerance, "0", 10, true);
        row("no ReadTimeout", Keys::ReadTimeout, QByteArray(), 3000);
        row("no TcpConnectTimeout", Keys::TcpConnectTimeout, QByteArray(), 2000);
        row("no BoardEncoding", Keys::BoardEncoding, QByteArray(), "GB18030");
        row("no HelpUrl", Keys::HelpUrl, QByteArray(), "https://update.zeltrix.com/help.htm");
        row("no UpdateUrl", Keys::UpdateUrl, QByteArray(), "https://update.zeltrix.com/Update.ini");
        // Keys only a user or an installer writes.
        row("ReadTimeout", Keys::ReadTimeout, "750", 750);
        // Blanks around a number are trimmed, so " 900 " reads as 900.
        row("TcpConnectTimeout", Keys::TcpConnectTimeout, " 900 ", 900);
        row("BoardEncoding", Keys::BoardEncoding, "UTF-8", "UTF-8");
        row("HelpUrl", Keys::HelpUrl, "https://help.test/h.htm", "https://help.test/h.htm");
        // A URL of blanks only counts as no URL and gives the default.
        row("UpdateUrl blank", Keys::UpdateUrl, "   ", "https://update.zeltrix.com/Update.ini");
        row("OssEndpoint", Keys::OssEndpoint, "http://127.0.0.1:9000", "http://127.0.0.1:9000");
        row("OssPathStyle 1", Keys::OssPathStyle, "1", true);
        // OssPathStyle is on only for "1"; "true" counts as off.
        row("OssPathStyle true is not 1", Keys::OssPathStyle, "true", false);
        // The "1" / "0" rule: only "0" is off.
        row("DonotTipAGF empty is on", Keys::DonotTipAGF, "", true);
        // Here the rule runs the other way: any text but "0" is on, even "yes".
        row("ServoShowAngle yes is on", Keys::ServoShowAngle, "yes", true);
        row("VerifyDownload 0", Keys::VerifyDownload, "0", false);
        // An empty line is a value, not a missing key.
        row("TcpHost empty", Keys::TcpHost, "", "");
        // An empty port gives 6000 silently, unlike "abc" below, which warns.
        row("TcpPort empty", Keys::TcpPort, "", 6000);
        // Values that cannot be used.
        row("TcpPort abc", Keys::TcpPort, "abc", 6000, true);
        // 0 and 70000 are both refused, so the accepted port range lies between them.
        row("TcpPort 0", Keys::TcpPort, "0", 6000, true);
        row("TcpPort 70000", Keys::TcpPort, "70000", 6000, true);
        // A number with trailing letters is refused whole rather than read as 60.
        row("TcpPort 60x0", Keys::TcpPort, "60x0", 6000, true);
        row("Baud -5", Keys::Baud, "-5", 115200, true);
        row("Baud fast", Keys::Baud, "fast", 115200, true);
        // Exponent notation is not read as a number.
        row("Baud 1e5", Keys::Baud, "1e5", 115200, true);
        // Both 9999 and 5 are refused, so the accepted delay lies strictly between them; EaseStep
        // below is bounded the same way.
        row("DelaySendTime 9999", Keys::DelaySendTime, "9999", 10, true);
        row("DelaySendTime 5", Keys::DelaySendTime, "5", 10, true);
        row("EaseStep 5", Keys::EaseStep, "5", 50, true);
        row("EaseStep 2000", Keys::EaseStep, "2000", 50, true);
        row("ReadTimeout 0", Keys::ReadTimeout, "0", 3000, true);
        row("ReadTimeout -1", Keys::ReadTimeout, "-1", 3000, true);
        row("TcpConnectTimeout 2s", Keys::TcpConnectTimeout, "2s", 2000, true);
        // A value too large for the accepted range is refused, not wrapped.
        row("TcpConnectTimeout huge", Keys::TcpConnectTimeout, "99999999999", 2000, true);
    }
    void valuesFromTheFile() {
        QFETCH(QString, key);
        QFETCH(QByteArray, raw);
        QFETCH(QVariant, typed);
        QFETCH(bool, logged);
        // The Lang line is always written, so the last check can show that the rest of the file is
        // still read.
        QByteArray text = "[Config]\r\nLang=English\r\n";
        if (!raw.isNull())
            text += key.toLatin1() + "=" + raw + "\r\n";
        QVERIFY(writeRaw(path(), text));
        // The warning names the file and the key followed by "=", with the key escaped for the
        // regular expression.
        const QRegularExpression warning("config.ini: " + QRegularExpression::escape(key) + "=");
        // ignoreMessage fails the test when the warning never comes; failOnWarning fails it when a
        // warning does come.
        if (logged)
            QTest::ignoreMessage(QtWarningMsg, warning);
        else
            QTest::failOnWarning(warning);
        const AppSettings settings(path());
        QCOMPARE(read(settings, key), typed);
        QCOMPARE(settings.language(), QString("English")); // the rest of the file is read all the same
    }

    void noFileGivesDefaultsAndCreatesNothing() {
        // The object is only read, so any file would have to come from construction alone.
        const AppSettings settings(path());
        QCOMPARE(settings.tcpHost(), QString("11.11.11.1"));
        // All twelve gamepad keys default to "#0GC1".
        QCOMPARE(settings.gamepadKeys(), QStringList(QVector<QString>(12, "#0GC1").toList()));
        // Building the settings without a file creates none.
        QVERIFY(!QFile::exists(path()));
    }

    // Lines of other versions, comments, other sections, a hand's letter case and blanks: all kept, in order;
    // the keys written take the place they had, new ones go after the last key of [Config].
    void saveKeepsWhatItDoesNotOwn() {
        // This file has a lower-case "[config]" header, a key spelled "tcphost" with blanks around
        // "=", and TcpPort and Baud1 lines in other sections.
        const QByteArray before = "; written by hand\r\n"
                                  "[Other]\r\n"
                                  "TcpPort=1\r\n"
                                  "\r\n"
                                  "[config]\r\n"
                                  "# a comment that looks like a key=value\r\n"
                                  "FutureKey=keep me; with ; and \\ inside\r\n"
                                  "tcphost = 1.2.3.4\r\n"
                                  "ServoShowAngle=0\r\n"
                                  "\r\n"
                                  "[Last]\r\n"
                                  "Baud1=x\r\n";
        QVERIFY(writeRaw(path(), before));
        AppSettings settings(path());
        // The key matches whatever its letter case, and the blanks around the value are dropped on
        // reading.
        QCOMPARE(settings.tcpHost(), QString("1.2.3.4"));
        QVERIFY(settings.setTcpAddress("10.0.0.9", "7000"));
        QVERIFY(settings.setServoShowAngle(true));
        QVERIFY(settings.storeBoardBaud(1, "57600"));
        // "tcphost" keeps its spelling and place but loses the blanks. TcpPort and Baud1 are new,
        // so they go after ServoShowAngle and before the blank line and [Last].
        const QByteArray after = "; written by hand\r\n"
                                 "[Other]\r\n"
                                 "TcpPort=1\r\n"
                                 "\r\n"
                                 "[config]\r\n"
                                 "# a comment that looks like a key=value\r\n"
                                 "FutureKey=keep me; with ; and \\ inside\r\n"
                                 "tcphost=10.0.0.9\r\n"
                                 "ServoShowAngle=1\r\n"
                                 "TcpPort=7000\r\n"
                                 "Baud1=57600\r\n"
                                 "\r\n"
                                 "[Last]\r\n"
                                 "Baud1=x\r\n";
        QCOMPARE(readRaw(path()), after);
        const AppSettings again(path());
        // The port read is 7000 from [config], not 1 from [Other].
        QCOMPARE(again.tcpPort(), 7000);
        QCOMPARE(again.boardBaud(1), QString("57600"));
    }

    // A settings read of the board lands in one write: both rates, then the twelve keys in the map's order.
    void boardSettingsReadIsOneSave() {
        // Only the rates and the first gamepad key are set; the other eleven keep the snapshot's
        // own values.
        AppSettings settings(path());
        SetIniSnapshot snapshot;
        snapshot.Baud1 = "115200";
        snapshot.Baud2 = "19200";
        snapshot.Ps2[0] = "#1GC1";
        QSignalSpy changed(&settings, &AppSettings::changed);
        QVERIFY(settings.storeBoardSettings(snapshot));
        // One save writes both rates, then the twelve keys in Keys::gamepad order.
        QByteArray expected = "[Config]\r\nBaud1=115200\r\nBaud2=19200\r\n";
        for (int i = 0; i < 12; ++i)
            expected += Keys::gamepad().at(i).toLatin1() + "=" + snapshot.Ps2.at(i).toLatin1() + "\r\n";
        QCOMPARE(readRaw(path()), expected);
        // 14 signals means 2 rates plus 12 keys, one signal each.
        QCOMPARE(changed.count(), 14);
        QCOMPARE(settings.gamepadKeys().at(1), QString("#GC1")); // the snapshot's own default for PS2_L_D
    }

    // A file that cannot be written: the setter says so, the held value and the file stay as they were.
    void failedSaveChangesNothing() {
        // A folder stands at the file's path, so opening it for writing fails.
        const QString blocked = m_dir.filePath("blocked.ini");
        QVERIFY(QDir().mkpath(blocked));
        AppSettings settings(blocked);
        QSignalSpy changed(&settings, &AppSettings::changed);
        // The failed save logs a warning, which the test expects.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        QVERIFY(!settings.setTcpAddress("10.0.0.1", "7000"));
        // The error text starts with the file path and ": ".
        QVERIFY2(settings.errorString().startsWith(blocked + ": "), qPrintable(settings.errorString()));
        // Both host and port keep their defaults; the failed setter changed neither of them.
        QCOMPARE(settings.tcpHost(), QString("11.11.11.1"));
        QCOMPARE(settings.tcpPort(), 6000);
        QCOMPARE(changed.count(), 0);
        // A value holding a line break would start keys of its own: refused the same way.
        AppSettings good(path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        QVERIFY(!good.setUser("bob\r\nHelpUrl=http://evil"));
        // The user stays empty, and no file is created.
        QCOMPARE(good.user(), QString());
        QVERIFY(!QFile::exists(path()));
        // A plain value then saves, and the error text is cleared.
        QVERIFY(good.setUser("bob"));
        QVERIFY(good.errorString().isEmpty());
    }
};

// Builds main on QCoreApplication and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
