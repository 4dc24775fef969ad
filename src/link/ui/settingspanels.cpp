/*
 * Builds four floating panels: board settings, gamepad keys, radio-remote keys and the tilt
 * sensor. Each panel starts hidden and is raised from its menu slot with bringToFront. An OK
 * handler first saves its values in AppSettings through kept() and stops when they were not kept.
 * It then checks the key moves with Protocol::boundStoredMoves, emits refused for a key whose move
 * is out of bounds, and otherwise sends a Protocol command through the CommandSink. attach()
 * connects the ReceiveDispatcher's replies to the panels: confirmations check baud buttons, fill
 * key boxes, hide panels and show tilt readings.
 */
#include "link/ui/settingspanels.h"

#include "link/protocol.h"
#include "link/receivedispatcher.h"
#include "link/setinisnapshot.h"
#include "seams/commandsink.h"
#include "session/appsettings.h"
#include "shell/ui/stylebook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSvgRenderer>

namespace {
// Sets the panel's fixed size, name and background colour, and hides it until its menu raises it.
// autoFillBackground is needed for the Window colour to be painted.
void setupPanel(QFrame *panel, const char *name, QSize size, QColor colour) {
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(size);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->hide();
}

QPushButton *closeButton(QWidget *panel, const char *name) {
    auto *b = new QPushButton(QStringLiteral("X"), panel);
    b->setObjectName(QLatin1String(name));
    // The button sits in the top-right corner, placed from the panel's width, so setupPanel must
    // size the panel before this is called.
    b->setGeometry(panel->width() - 28, 0, 28, 28);
    StyleBook::setStyleLookup(b, QStringLiteral("closebtn"));
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, QRect geometry) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    StyleBook::setStyleLookup(b, QStringLiteral("btnstyle"));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect geometry) {
    auto *l = new QLabel(text, parent);
    // Labels created with a null name stay unnamed, or get their name afterwards, as in Ps2Panel.
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}
} // namespace

// ---- settings panel -------------------------------------------------------------------------------------------

SettingPanel::SettingPanel(QWidget *window, AppSettings &settings, CommandSink &sink)
    : FloatingPanel(window), m_settings(settings), m_sink(sink) {
    // Runs before closeButton, which reads the width fixed here.
    setupPanel(this, "setting", QSize(833, 441), QColor(0x77, 0x88, 0x99));
    Button3 = closeButton(this, "Button3");

    label(this, "Label3", QString::fromUtf8("延迟发送"), QRect(30, 40, 120, 24));
    Numdelaytime = new QSpinBox(this);
    Numdelaytime->setObjectName(QStringLiteral("Numdelaytime"));
    // The delay box accepts only values from 10 to 500.
    Numdelaytime->setRange(10, 500);
    Numdelaytime->setValue(10);
    Numdelaytime->setGeometry(160, 40, 80, 24);

    CheckBoxagf = new QCheckBox(QString::fromUtf8("不提示动作组执行完毕"), this);
    CheckBoxagf->setObjectName(QStringLiteral("CheckBoxagf"));
    CheckBoxagf->setGeometry(30, 80, 360, 24);
    CheckBox1JD = new QCheckBox(QString::fromUtf8("显示为角度"), this);
    CheckBox1JD->setObjectName(QStringLiteral("CheckBox1JD"));
    CheckBox1JD->setGeometry(30, 115, 360, 24);
    CheckQuietNotices = new QCheckBox(QString::fromUtf8("安静提示（完成消息只显示在状态栏）"), this);
    CheckQuietNotices->setObjectName(QStringLiteral("CheckQuietNotices"));
    CheckQuietNotices->setGeometry(420, 115, 400, 24);
    // The box is checked before the connection is made, so the initial state is not written back.
    CheckQuietNotices->setChecked(settings.quietNotices());
    connect(CheckQuietNotices, &QCheckBox::toggled, this,
            [this](bool on) { kept(m_settings, m_settings.setQuietNotices(on)); });

    const QStringList &rates = Protocol::boardBaudRates();
    for (int port = 1; port <= 2; ++port) {
        // Port 1's row is at y 170 and port 2's at 250. Each row has its buttons 30 below the
        // label.
        const int y = port == 1 ? 170 : 250;
        label(this, port == 1 ? "Label4" : "Label5", QString::fromUtf8(port == 1 ? "串口1波特率" : "串口2波特率"),
              QRect(30, y, 140, 24));
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < rates.size(); ++i) {
            auto *r = new QRadioButton(rates[i], this);
            r->setObjectName(QStringLiteral("rau%1_%2").arg(port).arg(rates[i]));
            // Buttons are 110 apart: the third rate (i = 2) sits at x 250.
            r->setGeometry(30 + i * 110, y + 30, 100, 24);
            group->addButton(r);
            (port == 1 ? rau1 : rau2)[i] = r;
            // clicked() is the user's click only; checking from code sends nothing.
            connect(r, &QRadioButton::clicked, this, [this, port, i] { rauClick(port, i); });
        }
    }

    btnreadallset = button(this, "btnreadallset", QString::fromUtf8("读取所有的设置"), QRect(30, 380, 200, 30));
    setbtnok = button(this, "setbtnok", QString::fromUtf8("确定"), QRect(700, 380, 100, 30));
    // Reading all settings is left to whoever listens to readAllSettingsRequested.
    connect(btnreadallset, &QPushButton::clicked, this, &SettingPanel::readAllSettingsRequested);
    connect(setbtnok, &QPushButton::clicked, this, &SettingPanel::setbtnokClick);
    connect(Button3, &QPushButton::clicked, this, &SettingPanel::Button3Click);
}

void SettingPanel::changeEvent(QEvent *event) {
    // Captions come from elsewhere; only the rate tooltips are rebuilt here.
    if (event->type() == QEvent::LanguageChange)
        retranslateRates();
    FloatingPanel::changeEvent(event);
}

// The rate buttons' tooltips name the board's port and the rate; the catalogue holds one text for all ten.
void SettingPanel::retranslateRates() {
    const QString tip = qtTrId("win.BoardBaudTip");
    for (int port = 1; port <= 2; ++port)
        for (QRadioButton *r : port == 1 ? rau1 : rau2)
            r->setToolTip(tip.arg(port).arg(r->text()));
}

void SettingPanel::rauClick(int port, int index) {
    const QString rate = Protocol::boardBaudRates().at(index);
    // The board is told the new rate at once, with no OK needed.
    m_sink.sendData(Protocol::baud(port, rate));
    if (port == 1 && index == 0) {
        // 9600 on port 1 stays unchecked until the board confirms it.
        QButtonGroup *g = rau1[0]->group();
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the moment it takes. Afterwards no port 1 button is checked until checkBaud
        // marks the confirmed rate.
        g->setExclusive(false);
        rau1[0]->setChecked(false);
        g->setExclusive(true);
    }
}

void SettingPanel::checkBaud(int port, const QString &value) {
    const int index = Protocol::boardBaudIndex(value);
    // A value the rate list lacks gives -1 and changes nothing, so the previous check stays.
    if (index >= 0)
        (port == 1 ? rau1 : rau2)[index]->setChecked(true);
}

QString SettingPanel::checkedBaud(int port) const {
    // Gives the rate of the first checked button, or an empty string when none is checked, as
    // after a 9600 click on port 1.
    for (int i = 0; i < 5; ++i)
        if ((port == 1 ? rau1 : rau2)[i]->isChecked())
            return Protocol::boardBaudRates().at(i);
    return QString();
}

void SettingPanel::MenusettingClick() {
    const QPoint at(50, 80);
    // The panel is raised at the fixed spot (50, 80).
    bringToFront(&at);
}

void SettingPanel::setbtnokClick() {
    // Numdelaytime and CheckBoxagf are saved only here, and the panel closes only when they were
    // kept.
    if (!kept(m_settings, m_settings.setDelayAndAgf(Numdelaytime->value(), CheckBoxagf->isChecked())))
        return; // stays open: the settings were not kept
    hide();
}

void SettingPanel::Button3Click() {
    hide();
}

// ---- gamepad panel --------------------------------------------------------------------------------------------

Ps2Panel::Ps2Panel(QWidget *window, AppSettings &settings, CommandSink &sink)
    : FloatingPanel(window), m_settings(settings), m_sink(sink) {
    setupPanel(this, "ps2_set", QSize(585, 457), QColor(0xd8, 0xbf, 0xd8));
    // Each box under the name of its key, laid out as on the pad: shoulder keys in the top row, the left cross
    // and the right keys below; the picture of the pad under them.
    static const QPoint places[12] = {{112, 130}, {112, 250}, {20, 190},  {205, 190}, {120, 30}, {20, 30},
                                      {400, 130}, {400, 250}, {305, 190}, {490, 190}, {375, 30}, {475, 30}};
    static const char *const keyNames[12] = {"L \u2191", "L \u2193", "L \u2190", "L \u2192", "L1", "L2",
                                             "R \u2191", "R \u2193", "R \u2190", "R \u2192", "R1", "R2"};
    const QStringList &names = Protocol::gamepadKeys();
    for (int i = 0; i < 12; ++i) {
        // The key's name sits in a 16-pixel strip with its box directly below, at y + 16.
        auto *name = label(this, nullptr, QString::fromUtf8(keyNames[i]), QRect(places[i].x(), places[i].y(), 90, 16));
        name->setObjectName(names[i] + QStringLiteral("_name"));
        name->setAlignment(Qt::AlignCenter);
        m_keys[i] = new QLineEdit(this);
        m_keys[i]->setObjectName(names[i]);
        m_keys[i]->setGeometry(places[i].x(), places[i].y() + 16, 90, 22);
        // The tooltip keeps the key's name, which ps2btnokClick uses to name a refused key.
        m_keys[i]->setToolTip(name->text());
    }
    auto *ok = button(this, "ps2btnok", QString::fromUtf8("确定"), QRect(470, 415, 100, 30));
    auto *close = closeButton(this, "Button2");
    connect(ok, &QPushButton::clicked, this, &Ps2Panel::ps2btnokClick);
    connect(close, &QPushButton::clicked, this, &Ps2Panel::Button2Click);
}

QStringList Ps2Panel::keyTexts() const {
    QStringList l;
    // The texts come in m_keys order, the same order as Protocol::gamepadKeys.
    for (auto *k : m_keys)
        l << k->text();
    return l;
}

void Ps2Panel::setKeyTexts(const QStringList &texts) {
    // Extra texts are ignored; with fewer texts the remaining boxes keep what they had.
    for (int i = 0; i < 12 && i < texts.size(); ++i)
        m_keys[i]->setText(texts[i]);
}

QString Ps2Panel::mapCommand(const QStringList &keys) {
    return Protocol::gamepadMap(keys);
}

void Ps2Panel::Menups2Click() {
    const QPoint at(24, 112);
    bringToFront(&at);
}

void Ps2Panel::ps2btnokClick() {
    const QStringList keys = keyTexts();
    // The keys are saved before the moves are checked, so a refusal still leaves them saved.
    if (!kept(m_settings, m_settings.setGamepadKeys(keys)))
        return;
    const Protocol::StoredEntries stored =
        Protocol::boundStoredMoves(keys, [this](const QString &move) { return m_sink.toWire(move); });
    if (stored.unbounded >= 0) {
        // unbounded is the index of the refused key; the refusal names it by the tooltip set in
        // the constructor.
        Q_EMIT refused(QStringLiteral("KeyMoveUnbounded"), m_keys[stored.unbounded]->toolTip());
        return;
    }
    // The panel is hidden by gamepadMapStored, connected in attach.
    m_sink.sendData(mapCommand(stored.entries)); // stays open until the board confirms
}

void Ps2Panel::Button2Click() {
    hide();
}

void Ps2Panel::paintEvent(QPaintEvent *e) {
    QFrame::paintEvent(e);
    // The static renderer loads the picture once, on the first paint of any gamepad panel.
    static QSvgRenderer picture(QStringLiteral(":/link/gamepad.svg"));
    picture.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter p(this);
    // The 300 by 150 picture is drawn below the key boxes, keeping its aspect within that
    // rectangle.
    picture.render(&p, QRectF(140, 296, 300, 150)); // vector: sharp at any device-pixel ratio
}

// ---- radio-remote panel ---------------------------------------------------------------------------------------

Nrf24Panel::Nrf24Panel(QWidget *window, AppSettings &settings, CommandSink &sink)
    : FloatingPanel(window), m_settings(settings), m_sink(sink) {
    setupPanel(this, "Rectanglenrf24", QSize(497, 297), QColor(0xf5, 0xde, 0xb3));
    for (int i = 0; i < 12; ++i) {
        // Three columns by four rows: key index 7 is row 2, column 1, so its box sits at (204,
        // 150) and is labelled 8.
        const int row = i / 3, col = i % 3;
        label(this, nullptr, QString::number(i + 1), QRect(20 + col * 160, 52 + row * 50, 24, 24));
        m_keys[i] = new QLineEdit(QStringLiteral("#0GC1"), this);
        m_keys[i]->setObjectName(QStringLiteral("nrfkey%1").arg(i + 1));
        m_keys[i]->setGeometry(44 + col * 160, 50 + row * 50, 110, 26);
    }
    m_ok = button(this, "Button8", QString::fromUtf8("确定"), QRect(380, 255, 100, 30));
    QPushButton *ok = m_ok;
    auto *close = closeButton(this, "Button9");
    connect(ok, &QPushButton::clicked, this, &Nrf24Panel::Button8Click);
    connect(close, &QPushButton::clicked, this, &Nrf24Panel::Button9Click);
}

QString Nrf24Panel::mapCommand(const QStringList &keys) {
    return Protocol::remoteMap(keys);
}

void Nrf24Panel::Menunrf24l01Click() {
    bringToFront();
}

void Nrf24Panel::changeEvent(QEvent *event) {
    // Button8 is outside the caption table: it follows the language itself.
    if (event->type() == QEvent::LanguageChange)
        m_ok->setText(qtTrId("win.OK"));
    FloatingPanel::changeEvent(event);
}

void Nrf24Panel::Button8Click() {
    QStringList keys;
    for (int i = 0; i < 12; ++i)
        keys << m_keys[i]->text();
    // As with the gamepad, the keys are saved before the bound check.
    if (!kept(m_settings, m_settings.setRemoteKeys(keys)))
        return;
    const Protocol::StoredEntries stored =
        Protocol::boundStoredMoves(keys, [this](const QString &move) { return m_sink.toWire(move); });
    if (stored.unbounded >= 0) {
        // The refused key is named by its 1-based number: unbounded 3 gives "Nrf24L01 4".
        Q_EMIT refused(QStringLiteral("KeyMoveUnbounded"), QStringLiteral("Nrf24L01 %1").arg(stored.unbounded + 1));
        return;
    }
    // The panel is hidden by remoteMapStored, connected in attach.
    m_sink.sendData(mapCommand(stored.entries));
}

void Nrf24Panel::Button9Click() {
    hide();
}

// ---- tilt-sensor panel ----------------------------------------------------------------------------------------

TiltPanel::TiltPanel(QWidget *window, AppSettings &settings, CommandSink &sink, QWidget *settingPanel)
    : FloatingPanel(window), m_settings(settings), m_sink(sink), m_setting(settingPanel) {
    setupPanel(this, "qingjiaosetting", QSize(583, 385), QColor(0xdd, 0xa0, 0xdd));
    Button6 = closeButton(this, "Button6");
    // The column x positions are shared by the header, current-value and set-value rows.
    const int c0 = 20, c1 = 140, c2 = 250, c3 = 360, c4 = 460;
    label(this, nullptr, QStringLiteral("Pitch"), QRect(c1, 40, 100, 24));
    label(this, nullptr, QStringLiteral("Roll"), QRect(c2, 40, 100, 24));
    label(this, nullptr, QStringLiteral("Yaw"), QRect(c3, 40, 100, 24));
    label(this, "LabelTolerance", QString::fromUtf8("允许误差"), QRect(c4, 40, 100, 24));
    label(this, "Label12", QString::fromUtf8("当前值"), QRect(c0, 80, 110, 24));
    label(this, "label123", QString::fromUtf8("设置值"), QRect(c0, 130, 110, 24));

    // The pitch and roll boxes show readings only: read-only, disabled, no arrows, whole degrees
    // from -400 to 400.
    auto angleBox = [this](const char *name, QRect g) {
        auto *b = new QDoubleSpinBox(this);
        b->setObjectName(QLatin1String(name));
        b->setRange(-400, 400);
        b->setDecimals(0);
        b->setReadOnly(true);
        b->setEnabled(false);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
        b->setGeometry(g);
        return b;
    };
    LabelPitch = angleBox("LabelPitch", QRect(c1, 80, 90, 24));
    LabelRoll = angleBox("LabelRoll", QRect(c2, 80, 90, 24));
    // Yaw is a plain label that shows its text as received and is never parsed.
    LabelYaw = label(this, "LabelYaw", QStringLiteral("0"), QRect(c3, 80, 90, 24));
    Labelwu = new QSpinBox(this);
    Labelwu->setObjectName(QStringLiteral("Labelwu"));
    Labelwu->setRange(0, 50);
    Labelwu->setGeometry(c4, 80, 80, 24);
    Labelp = label(this, "Labelp", QStringLiteral("0"), QRect(c1, 130, 90, 24));
    Labelr = label(this, "Labelr", QStringLiteral("0"), QRect(c2, 130, 90, 24));
    Labelw = label(this, "Labelw", QStringLiteral("0"), QRect(c4, 130, 90, 24));
    Edit1ag = new QLineEdit(QStringLiteral("#0GC1"), this);
    Edit1ag->setObjectName(QStringLiteral("Edit1ag"));
    Edit1ag->setGeometry(c1, 180, 200, 26);

    CheckBoxshowmpu = new QCheckBox(QString::fromUtf8("获取传感器数据"), this);
    CheckBoxshowmpu->setObjectName(QStringLiteral("CheckBoxshowmpu"));
    CheckBoxshowmpu->setGeometry(c0, 240, 200, 24);
    Button7 = button(this, "Button7", QString::fromUtf8("设置"), QRect(c0, 330, 100, 30));
    Button5 = button(this, "Button5", QString::fromUtf8("确定"), QRect(460, 330, 100, 30));
    connect(Button7, &QPushButton::clicked, this, &TiltPanel::Button7Click);
    connect(Button5, &QPushButton::clicked, this, &TiltPanel::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TiltPanel::Button6Click);
    connect(CheckBoxshowmpu, &QCheckBox::toggled, this, &TiltPanel::CheckBoxshowmpuChange);
}

void TiltPanel::setAttitude(const QString &pitch, const QString &roll, const QString &yaw) {
    bool ok = false;
    // Text that does not parse as a number leaves the previous pitch or roll on show; yaw is
    // always replaced.
    const double p = pitch.trimmed().toDouble(&ok);
    if (ok)
        LabelPitch->setValue(p);
    const double r = roll.trimmed().toDouble(&ok);
    if (ok)
        LabelRoll->setValue(r);
    LabelYaw->setText(yaw);
}

void TiltPanel::Menumpu6050Click() {
    bringToFront();
}

void TiltPanel::Button7Click() {
    // The current readings and the tolerance are copied into the set-value row, which becomes what
    // is saved and sent.
    Labelp->setText(LabelPitch->text());
    Labelr->setText(LabelRoll->text());
    Labelw->setText(Labelwu->text());
    if (!kept(m_settings, m_settings.setTiltLimits(Labelp->text(), Labelr->text(), Labelw->text())))
        return;
    const Protocol::StoredEntries stored =
        Protocol::boundStoredMoves({Edit1ag->text()}, [this](const QString &move) { return m_sink.toWire(move); });
    if (stored.unbounded >= 0) {
        Q_EMIT refused(QStringLiteral("KeyMoveUnbounded"), QStringLiteral("MPU6050"));
        return;
    }
    // Pitch and roll are passed both as numbers and as the boxes' shown text.
    m_sink.sendData(Protocol::tiltSettings(LabelPitch->value(), LabelPitch->text(), LabelRoll->value(),
                                           LabelRoll->text(), Labelwu->text(), stored.entries.value(0)));
    // The panel given as settingPanel is hidden too, when there is one.
    if (m_setting)
        m_setting->hide();
}

void TiltPanel::Button5Click() {
    // The stream stop is sent whether or not the stream was on.
    m_sink.sendData(Protocol::tiltStreamStop());
    hide();
    CheckBoxshowmpu->setChecked(false); // when it was on, its handler sends the stop a second time
}

void TiltPanel::Button6Click() {
    // Closing behaves exactly like OK: stop, hide and uncheck.
    Button5Click();
}

void TiltPanel::CheckBoxshowmpuChange() {
    // Runs on every toggle, from code or from the user, sending start when checked and stop when
    // unchecked.
    m_sink.sendData(CheckBoxshowmpu->isChecked() ? Protocol::tiltStreamStart() : Protocol::tiltStreamStop());
}

// What the receive walk shows in the panels.

void SettingPanel::attach(const ReceiveDispatcher &walk) {
    // The board's baud confirmation checks the matching rate button directly.
    connect(&walk, &ReceiveDispatcher::boardBaudConfirmed, this, &SettingPanel::checkBaud);
    // A full settings load checks the reported rate for each of the two ports.
    connect(&walk, &ReceiveDispatcher::boardSettingsLoaded, this, [this](const SetIniSnapshot &settings) {
        checkBaud(1, settings.Baud1);
        checkBaud(2, settings.Baud2);
    });
}

void Ps2Panel::attach(const ReceiveDispatcher &walk) {
    // The panel closes only once the board reports the gamepad map stored.
    connect(&walk, &ReceiveDispatcher::gamepadMapStored, this, &QWidget::hide);
    connect(&walk, &ReceiveDispatcher::boardSettingsLoaded, this,
            [this](const SetIniSnapshot &settings) { setKeyTexts(settings.Ps2); });
}

void Nrf24Panel::attach(const ReceiveDispatcher &walk) {
    // The panel closes once the board reports the remote map stored.
    connect(&walk, &ReceiveDispatcher::remoteMapStored, this, &QWidget::hide);
}

void TiltPanel::attach(const ReceiveDispatcher &walk) {
    // Each tilt reading updates the current-value row.
    connect(&walk, &ReceiveDispatcher::tiltReading, this,
            [this](const Protocol::TiltReading &r) { setAttitude(r.pitch, r.roll, r.yaw); });
}
