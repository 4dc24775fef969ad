/*
 * Holds the application's settings from one section of the config file and writes changes back.
 * load reads the section once, looks up each known key through raw with its default, and hands
 * each value to take, which parses it into a typed member; a number out of range falls back to its
 * default with a log line. Each setter builds key and value pairs and goes through save, which
 * writes the file, applies the trimmed values through take and then emits changed for each key.
 * The offline marks live in a separate section that is read and written directly.
 */
#include "session/appsettings.h"

#include "cloud/cloudsettings.h"
#include "link/protocol.h"
#include "link/receivedispatcher.h"
#include "link/setinisnapshot.h"
#include "link/transport.h"
#include "posing/easing.h"
#include "posing/presetlayouts.h"
#include "shell/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcSettings, "zeltrix.settings")

using Keys = AppSettings::Keys;

const QString Keys::User = QStringLiteral("User");
const QString Keys::Lang = QStringLiteral("Lang");
const QString Keys::DelaySendTime = QStringLiteral("DelaySendTime");
const QString Keys::TcpHost = QStringLiteral("TcpHost");
const QString Keys::TcpPort = QStringLiteral("TcpPort");
const QString Keys::COM = QStringLiteral("COM");
const QString Keys::Baud = QStringLiteral("Baud");
const QString Keys::TiltPitch = QStringLiteral("3DOF_Pitch");
const QString Keys::TiltRoll = QStringLiteral("3DOF_Roll");
const QString Keys::TiltError = QStringLiteral("3DOF_wu");
const QString Keys::DonotTipAGF = QStringLiteral("DonotTipAGF");
const QString Keys::ServoShowAngle = QStringLiteral("ServoShowAngle");
const QString Keys::FileList = QStringLiteral("FileList");
const QString Keys::ServoSet = QStringLiteral("ServoSet");
const QString Keys::Baud1 = QStringLiteral("Baud1");
const QString Keys::Baud2 = QStringLiteral("Baud2");
const QString Keys::ReferPosition = QStringLiteral("ReferPosition");
const QString Keys::HelpUrl = QStringLiteral("HelpUrl");
const QString Keys::UpdateUrl = QStringLiteral("UpdateUrl");
const QString Keys::RobotProfile = QStringLiteral("RobotProfile");
const QString Keys::WindowGeometry = QStringLiteral("WindowGeometry");
const QString Keys::WindowSplitters = QStringLiteral("WindowSplitters");
const QString Keys::QuietNotices = QStringLiteral("QuietNotices");
const QString Keys::VerifyDownload = QStringLiteral("VerifyDownload");
const QString Keys::EaseStep = QStringLiteral("EaseStep");
const QString Keys::TakeTolerance = QStringLiteral("TakeTolerance");
const QString Keys::TakeGamepadKeys = QStringLiteral("TakeGamepadKeys");
const QString Keys::TcpConnectTimeout = QStringLiteral("TcpConnectTimeout");
const QString Keys::ReadTimeout = QStringLiteral("ReadTimeout");
const QString Keys::BoardEncoding = QStringLiteral("BoardEncoding");
const QString Keys::OssEndpoint = QStringLiteral("OssEndpoint");
const QString Keys::OssBucket = QStringLiteral("OssBucket");
const QString Keys::OssPathStyle = QStringLiteral("OssPathStyle");
const QString Keys::OssProxy = QStringLiteral("OssProxy");

// The gamepad keys are the protocol's own list, so their count and order come from there.
const QStringList &Keys::gamepad() { return Protocol::gamepadKeys(); }

const QStringList &Keys::remote() {
    // Built once: "Nrf24L01" through "Nrf24L12", two digits padded with zeros.
    static const QStringList keys = [] {
        QStringList l;
        for (int i = 1; i <= 12; ++i)
            l << QStringLiteral("Nrf24L%1").arg(i, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return keys;
}

namespace {

// The upper bound for values with no natural limit, such as the baud rate and the time-outs.
constexpr int MaxInt = std::numeric_limits<int>::max();

// The help and update defaults apply only when the stored value is empty (see take).
QString defaultHelpUrl() { return QStringLiteral("https://update.zeltrix.com/help.htm"); }
QString defaultUpdateUrl() { return QStringLiteral("https://update.zeltrix.com/Update.ini"); }
// The default of every gamepad and remote key whose line is missing.
QString defaultGamepadKey() { return QStringLiteral("#0GC1"); }

// A whole decimal number in [min, max]; an empty text is the default without a word, anything else that does
// not fit is the default with a log line.
int number(const QString &key, const QString &text, int def, int min, int max) {
    if (text.isEmpty())
        return def;
    bool ok = false;
    // For example, TcpPort=70000 converts but lies outside 1..65535, so a warning is logged and
    // DefaultTcpPort is held.
    const int value = text.toInt(&ok, 10);
    if (ok && value >= min && value <= max)
        return value;
    qCWarning(lcSettings).nospace().noquote() << "config.ini: " << key << "=" << text << " is not a number from " << min
                                              << " to " << max << "; " << def << " is used";
    return def;
}

QString orDefault(const QString &text, const QString &def) { return text.isEmpty() ? def : text; }

} // namespace

AppSettings::AppSettings(const QString &path, QObject *parent) : QObject(parent), m_file(path) { load(); }

const QString &AppSettings::section() { return AppPaths::settingsSection(); }

// m_loaded holds the file's lines only while load runs and is cleared at its end, so a later call
// returns def for every key.
QString AppSettings::raw(const QString &key, const QString &def) const {
    // Keys are compared without regard to case; the first line of a key wins, as in every profile reader.
    for (const auto &kv : m_loaded) {
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    }
    return def;
}

void AppSettings::load() {
    // Keys in the file that appear in none of the lists below are read but never used.
    m_loaded = m_file.readSection(section());
    // The default of a key whose line is missing; a line with an empty value is taken as it is.
    static const Pairs keys = {
        {Keys::User, QString()},
        {Keys::Lang, QString()},
        {Keys::DelaySendTime, QString()},
        {Keys::TcpHost, QStringLiteral("11.11.11.1")},
        {Keys::TcpPort, QString()},
        {Keys::COM, QStringLiteral("COM6")},
        {Keys::Baud, QString()},
        {Keys::TiltPitch, QStringLiteral("0")},
        {Keys::TiltRoll, QStringLiteral("0")},
        {Keys::TiltError, QStringLiteral("0")},
        {Keys::DonotTipAGF, QStringLiteral("0")},
        {Keys::ServoShowAngle, QStringLiteral("0")},
        {Keys::FileList, QString()},
        {Keys::ServoSet, PresetLayouts::standardLayout()},
        {Keys::Baud1, QStringLiteral("9600")},
        {Keys::Baud2, QStringLiteral("9600")},
        {Keys::ReferPosition, QString()},
        {Keys::HelpUrl, QString()},
        {Keys::UpdateUrl, QString()},
        {Keys::RobotProfile, QString()},
        {Keys::WindowGeometry, QString()},
        {Keys::WindowSplitters, QString()},
        {Keys::QuietNotices, QStringLiteral("0")},
        {Keys::VerifyDownload, QStringLiteral("1")},
        {Keys::EaseStep, QString()},
        {Keys::TakeTolerance, QString()},
        {Keys::TakeGamepadKeys, QString()},
        {Keys::TcpConnectTimeout, QString()},
        {Keys::ReadTimeout, QString()},
        {Keys::BoardEncoding, QString()},
        {Keys::OssEndpoint, QString()},
        {Keys::OssBucket, QString()},
        {Keys::OssPathStyle, QString()},
        {Keys::OssProxy, QString()},
    };
    // Each listed key goes through take even when its line is missing, so each member is set from
    // the file or from the default. A missing Baud1, for example, gives "9600".
    for (const auto &kv : keys)
        take(kv.first, raw(kv.first, kv.second));
    // take stores gamepad and remote values by index, so load first gives both lists one entry per
    // key; later saves rely on those sizes.
    m_gamepad.clear();
    for (const QString &key : Keys::gamepad())
        m_gamepad << raw(key, defaultGamepadKey());
    m_remote.clear();
    for (const QString &key : Keys::remote())
        m_remote << raw(key, defaultGamepadKey());
    m_loaded.clear();
}

// Keys are matched exactly here, unlike raw. Numeric keys go through number, the profile path is
// resolved against the settings folder, geometry and splitters are decoded from Base64, and
// gamepad or remote keys are stored at their list index. A key that matches nothing is ignored.
void AppSettings::take(const QString &key, const QString &value) {
    if (key == Keys::User)
        m_user = value;
    else if (key == Keys::Lang)
        m_lang = value;
    else if (key == Keys::DelaySendTime)
        m_delaySendMs = number(key, value, DefaultDelaySendMs, MinDelaySendMs, MaxDelaySendMs);
    else if (key == Keys::TcpHost)
        m_tcpHost = value;
    else if (key == Keys::TcpPort)
        m_tcpPort = number(key, value, DefaultTcpPort, 1, 65535);
    else if (key == Keys::COM)
        m_com = value;
    else if (key == Keys::Baud)
        m_baud = number(key, value, Transport::DefaultBaud, 1, MaxInt);
    else if (key == Keys::TiltPitch)
        m_tiltPitch = value;
    else if (key == Keys::TiltRoll)
        m_tiltRoll = value;
    else if (key == Keys::TiltError)
        m_tiltError = value;
    else if (key == Keys::DonotTipAGF)
        m_donotTipAGF = checkedUnlessZero(value);
    else if (key == Keys::ServoShowAngle)
        m_servoShowAngle = checkedUnlessZero(value);
    else if (key == Keys::FileList)
        m_fileList = value;
    else if (key == Keys::ServoSet)
        m_servoSet = value;
    else if (key == Keys::Baud1)
        m_baud1 = value;
    else if (key == Keys::Baud2)
        m_baud2 = value;
    else if (key == Keys::ReferPosition)
        m_referPosition = value;
    else if (key == Keys::HelpUrl)
        m_helpUrl = orDefault(value, defaultHelpUrl());
    else if (key == Keys::UpdateUrl)
        m_updateUrl = orDefault(value.trimmed(), defaultUpdateUrl());
    else if (key == Keys::RobotProfile)
        m_robotProfile = inSettingsFolder(value.trimmed());
    else if (key == Keys::WindowGeometry)
        m_windowGeometry = QByteArray::fromBase64(value.trimmed().toLatin1());
    else if (key == Keys::WindowSplitters)
        m_windowSplitters = QByteArray::fromBase64(value.trimmed().toLatin1());
    else if (key == Keys::QuietNotices)
        m_quietNotices = value.trimmed() == QLatin1String("1");
    else if (key == Keys::VerifyDownload)
        m_verifyDownload = checkedUnlessZero(value);
    else if (key == Keys::EaseStep)
        m_easeStepMs = number(key, value, Easings::DefaultStepMs, Easings::MinStepMs, Easings::MaxStepMs);
    else if (key == Keys::TakeTolerance)
        m_takeToleranceUs = number(key, value, DefaultTakeToleranceUs, MinTakeToleranceUs, MaxTakeToleranceUs);
    else if (key == Keys::TakeGamepadKeys)
        m_takeGamepadKeys = value.trimmed();
    else if (key == Keys::TcpConnectTimeout)
        m_tcpConnectTimeoutMs = number(key, value, Transport::DefaultConnectTimeoutMs, 1, MaxInt);
    else if (key == Keys::ReadTimeout)
        m_readTimeoutMs = number(key, value, ReceiveDispatcher::DefaultReadTimeoutMs, 1, MaxInt);
    else if (key == Keys::BoardEncoding)
        m_boardEncoding = orDefault(value, Transport::defaultEncoding());
    else if (key == Keys::OssEndpoint)
        m_ossEndpoint = value.trimmed();
    else if (key == Keys::OssBucket)
        m_ossBucket = value.trimmed();
    else if (key == Keys::OssPathStyle)
        m_ossPathStyle = value.trimmed() == QLatin1String("1");
    else if (key == Keys::OssProxy)
        m_ossProxy = value.trimmed();
    else if (const int i = Keys::gamepad().indexOf(key); i >= 0)
        m_gamepad[i] = value;
    else if (const int r = Keys::remote().indexOf(key); r >= 0)
        m_remote[r] = value;
}

bool AppSettings::save(const Pairs &pairs) {
    // When writing fails, no held value changes; m_error keeps the path and the reason, and the
    // caller gets false.
    if (!m_file.writeStrings(section(), pairs)) {
        m_error = m_file.path() + QStringLiteral(": ") + m_file.errorString();
        qCWarning(lcSettings) << "config.ini could not be written:" << m_error;
        return false;
    }
    m_error.clear();
    // The held values are what reading the file back gives: blanks around a value are not kept.
    for (const auto &kv : pairs)
        take(kv.first, kv.second.trimmed());
    // changed is emitted only after every pair is taken, so a listener to a multi-key save sees
    // all of its values updated.
    for (const auto &kv : pairs)
        Q_EMIT changed(kv.first);
    return true;
}

bool AppSettings::setUser(const QString &user) { return save({{Keys::User, user}}); }

bool AppSettings::setLanguage(const QString &lang) { return save({{Keys::Lang, lang}}); }

// The delay is written as given, but take clamps it through number, so an out-of-range delay stays
// in the file while the default is held.
bool AppSettings::setDelayAndAgf(int delaySendMs, bool donotTipAGF) {
    return save({{Keys::DelaySendTime, QString::number(delaySendMs)}, {Keys::DonotTipAGF, flag(donotTipAGF)}});
}

bool AppSettings::setTcpAddress(const QString &host, const QString &port) {
    return save({{Keys::TcpHost, host}, {Keys::TcpPort, port}});
}

bool AppSettings::setSerialPort(const QString &device, int baud) {
    return save({{Keys::COM, device}, {Keys::Baud, QString::number(baud)}});
}

bool AppSettings::setTiltLimits(const QString &pitch, const QString &roll, const QString &error) {
    return save({{Keys::TiltPitch, pitch}, {Keys::TiltRoll, roll}, {Keys::TiltError, error}});
}

bool AppSettings::setServoShowAngle(bool on) { return save({{Keys::ServoShowAngle, flag(on)}}); }
bool AppSettings::setRobotProfile(const QString &path) {
    // The kept copy is recorded by its name alone: a portable settings folder may move with it.
    const QString kept = keptProfilePath();
    // Saving the kept copy's full path stores only "robot-in-use.zrobot", which take turns back
    // into a path in the settings folder.
    return save({{Keys::RobotProfile, path == kept ? QFileInfo(kept).fileName() : path}});
}

QString AppSettings::inSettingsFolder(const QString &path) const {
    // An empty path stays empty, so an unset profile is never turned into the settings folder
    // itself; a relative path is taken against the config file's directory.
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QFileInfo(m_file.path()).absoluteDir().filePath(path);
}

QString AppSettings::keptProfilePath() const {
    return inSettingsFolder(QStringLiteral("robot-in-use.zrobot"));
}
bool AppSettings::setQuietNotices(bool on) { return save({{Keys::QuietNotices, flag(on)}}); }

bool AppSettings::setServoSet(const QString &layout) { return save({{Keys::ServoSet, layout}}); }

bool AppSettings::setLayoutAndFileList(const QString &layout, const QString &fileList) {
    return save({{Keys::ServoSet, layout}, {Keys::FileList, fileList}});
}

bool AppSettings::setCloseState(const QString &layout, const QString &fileList, const QByteArray &geometry,
                                const QByteArray &splitters) {
    return save({{Keys::ServoSet, layout},
                 {Keys::FileList, fileList},
                 {Keys::WindowGeometry, QString::fromLatin1(geometry.toBase64())},
                 {Keys::WindowSplitters, QString::fromLatin1(splitters.toBase64())}});
}

bool AppSettings::setGamepadKeys(const QStringList &keys) {
    Pairs pairs;
    // keys.value(i) is empty past the end of keys, so a short list writes empty values for the
    // remaining gamepad keys.
    for (int i = 0; i < Keys::gamepad().size(); ++i)
        pairs.append({Keys::gamepad().at(i), keys.value(i)});
    return save(pairs);
}

bool AppSettings::setRemoteKeys(const QStringList &keys) {
    Pairs pairs;
    for (int i = 0; i < Keys::remote().size(); ++i)
        pairs.append({Keys::remote().at(i), keys.value(i)});
    return save(pairs);
}

bool AppSettings::setReferPosition(const QString &refer) { return save({{Keys::ReferPosition, refer}}); }

bool AppSettings::setVerifyDownload(bool on) { return save({{Keys::VerifyDownload, flag(on)}}); }

bool AppSettings::setEaseStepMs(int ms) { return save({{Keys::EaseStep, QString::number(ms)}}); }

bool AppSettings::setTakeToleranceUs(int us) { return save({{Keys::TakeTolerance, QString::number(us)}}); }

bool AppSettings::setTakeGamepadKeys(const QString &map) { return save({{Keys::TakeGamepadKeys, map}}); }

const QString &AppSettings::offlineSection() {
    static const QString name = QStringLiteral("OfflineGroups");
    return name;
}

// Reads the file on each call; no copy of this section is held.
QList<QPair<QString, QString>> AppSettings::offlineMarks() const {
    return m_file.readSection(offlineSection());
}

bool AppSettings::setOfflineMark(const QString &link, const QString &text) {
    // An empty link writes nothing and counts as success.
    if (link.isEmpty())
        return true;
    if (!m_file.writeString(offlineSection(), link, text)) {
        m_error = m_file.path() + QStringLiteral(": ") + m_file.errorString();
        qCWarning(lcSettings) << "config.ini could not be written:" << m_error;
        return false;
    }
    m_error.clear();
    return true;
}

bool AppSettings::storeBoardBaud(int port, const QString &rate) {
    // Any port other than 1 is stored as Baud2.
    return save({{port == 1 ? Keys::Baud1 : Keys::Baud2, rate}});
}

bool AppSettings::storeBoardSettings(const SetIniSnapshot &settings) {
    Pairs pairs{{Keys::Baud1, settings.Baud1}, {Keys::Baud2, settings.Baud2}};
    // As in setGamepadKeys, a gamepad key beyond the snapshot's list is written empty.
    for (int i = 0; i < Keys::gamepad().size(); ++i)
        pairs.append({Keys::gamepad().at(i), settings.Ps2.value(i)});
    return save(pairs);
}

CloudSettings AppSettings::cloudSettings() const {
    CloudSettings s;
    // An empty endpoint or bucket keeps CloudSettings' own default, while path style and proxy are
    // copied as held.
    if (!m_ossEndpoint.isEmpty())
        s.endpoint = m_ossEndpoint;
    if (!m_ossBucket.isEmpty())
        s.bucket = m_ossBucket;
    s.pathStyle = m_ossPathStyle;
    s.proxy = m_ossProxy;
    return s;
}
