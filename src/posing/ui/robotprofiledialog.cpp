/*
 * Lets the user edit the robot profile as a table with one row per channel, fill it from a preset
 * or a file, save it, and put it into use on OK. The table is the working copy: setProfile fills
 * it, profile() reads it back, and m_filling keeps itemChanged quiet while code writes cells.
 * m_partners mirrors the mirror column so that pairing two channels can first release their
 * earlier partners. m_filePath and m_fileProfile record the last file loaded or saved and what it
 * held; file() names that file only while the table still equals it, which drives both the label
 * and what accept keeps.
 */
#include "posing/ui/robotprofiledialog.h"

#include "posing/servomodel.h"
#include "session/appsettings.h"
#include "session/profilekeeper.h"
#include "shell/messages.h"
#include "shell/ui/modeless.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {
// Caps names typed into the table; names filled in by setProfile are not cut.
constexpr int MaxNameLength = 40;
// When there are more problems than this, problemText lists only the first ones and then an
// ellipsis line.
constexpr int MaxProblemLines = 12;

using Col = RobotProfileDialog::Column;

// Editors bounded to what a channel can hold: limits 500..2500, a partner 0..32, a sign of 1 or -1, a speed
// limit of 0..MaxSpeedCeiling.
class ProfileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // Editors are chosen by column index; any column not listed, including the name, gets the
        // default editor.
        switch (index.column()) {
        case Col::ColMin:
        case Col::ColMax:
            return spinBox(parent, PulseRange::Min, PulseRange::Max);
        case Col::ColMirror:
            // linkPartner reads 0 as no partner.
            return spinBox(parent, 0, RobotProfile::Count);
        case Col::ColMaxSpeed:
            return spinBox(parent, 0, RobotProfile::MaxSpeedCeiling);
        case Col::ColSign: {
            auto *box = new QComboBox(parent);
            // Each item carries the sign itself, so setModelData writes 1 or -1 straight from
            // currentData.
            box->addItem(QStringLiteral("1"), 1);
            box->addItem(QStringLiteral("-1"), -1);
            return box;
        }
        default: {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->setMaxLength(MaxNameLength);
            return editor;
        }
        }
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->setCurrentIndex(index.data(Qt::EditRole).toInt() >= 0 ? 0 : 1);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor))
            model->setData(index, box->currentData(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // The spin box has no frame so that it fits inside the table cell.
    static QSpinBox *spinBox(QWidget *parent, int min, int max) {
        auto *box = new QSpinBox(parent);
        box->setRange(min, max);
        box->setFrame(false);
        return box;
    }
};

// Control characters would break the file's lines and reach captions: they are left out of a name.
QString cleanName(const QString &text) {
    QString out;
    out.reserve(text.size());
    // Keeps characters from U+0020 upward, except DEL and U+0080..U+009F; for example "Leg\t1 "
    // drops the tab and is trimmed to "Leg1".
    for (const QChar ch : text)
        if (ch.unicode() >= 0x20 && !(ch.unicode() >= 0x7f && ch.unicode() <= 0x9f))
            out.append(ch);
    return out.trimmed();
}

QTableWidgetItem *numberItem(int value) {
    auto *item = new QTableWidgetItem;
    // The number is stored as an int under EditRole, so spin boxes and profile()'s toInt work on
    // numbers rather than text.
    item->setData(Qt::EditRole, value);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

RobotProfileDialog::RobotProfileDialog(ServoModel &servos, AppSettings &settings, const Messages &messages,
                                       const QString &currentFile, QWidget *parent)
    : QDialog(parent), m_servos(servos), m_settings(settings), m_messages(messages), m_filePath(currentFile),
      m_fileProfile(servos.profile()) {
    setObjectName(QStringLiteral("RobotProfileDialog"));
    resize(720, 600);

    ComboProfilePreset = new QComboBox(this);
    ComboProfilePreset->setObjectName(QStringLiteral("ComboProfilePreset"));
    // Four blank entries: index 0 is the prompt and 1..3 are the presets; retranslate supplies
    // their texts.
    ComboProfilePreset->addItems(QStringList(4, QString()));
    ButtonProfileLoad = new QPushButton(this);
    ButtonProfileLoad->setObjectName(QStringLiteral("ButtonProfileLoad"));
    ButtonProfileSave = new QPushButton(this);
    ButtonProfileSave->setObjectName(QStringLiteral("ButtonProfileSave"));
    // Neither button is auto-default, so Enter does not trigger Load or Save.
    ButtonProfileLoad->setAutoDefault(false);
    ButtonProfileSave->setAutoDefault(false);

    RobotProfileTable = new QTableWidget(RobotProfile::Count, ColumnCount, this);
    RobotProfileTable->setObjectName(QStringLiteral("RobotProfileTable"));
    RobotProfileTable->setItemDelegate(new ProfileDelegate(RobotProfileTable));
    RobotProfileTable->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList rows;
    for (int n = 1; n <= RobotProfile::Count; ++n)
        rows << QStringLiteral("S%1").arg(n);
    RobotProfileTable->setVerticalHeaderLabels(rows);
    RobotProfileTable->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    for (int c = ColMin; c < ColumnCount; ++c)
        RobotProfileTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    RobotProfileTable->verticalHeader()->setDefaultSectionSize(22);

    LabelProfileFile = new QLabel(this);
    LabelProfileFile->setObjectName(QStringLiteral("LabelProfileFile"));
    LabelProfileFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelProfileFile->setWordWrap(true);

    ButtonsProfile = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonsProfile->setObjectName(QStringLiteral("ButtonsProfile"));

    auto *top = new QHBoxLayout;
    top->addWidget(ComboProfilePreset);
    top->addStretch(1);
    top->addWidget(ButtonProfileLoad);
    top->addWidget(ButtonProfileSave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RobotProfileTable, 1);
    layout->addWidget(LabelProfileFile);
    layout->addWidget(ButtonsProfile);

    connect(ButtonProfileLoad, &QPushButton::clicked, this, &RobotProfileDialog::ButtonProfileLoadClick);
    connect(ButtonProfileSave, &QPushButton::clicked, this, &RobotProfileDialog::ButtonProfileSaveClick);
    connect(ComboProfilePreset, &QComboBox::activated, this, &RobotProfileDialog::presetChosen);
    connect(ButtonsProfile, &QDialogButtonBox::accepted, this, &RobotProfileDialog::accept);
    connect(ButtonsProfile, &QDialogButtonBox::rejected, this, &RobotProfileDialog::reject);
    connect(RobotProfileTable, &QTableWidget::itemChanged, this, &RobotProfileDialog::itemChanged);

    // The table is filled after the connections are made, but m_filling keeps itemChanged quiet;
    // retranslate then sets the headers and the label.
    setProfile(servos.profile());
    retranslate();
}

RobotProfile RobotProfileDialog::profile() const {
    // A missing cell reads as 0, a name is cleaned, and any sign of 0 or more becomes 1; limits
    // and partners are taken as they stand.
    RobotProfile p;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        const int row = n - 1;
        const auto number = [this, row](int column) {
            const QTableWidgetItem *item = RobotProfileTable->item(row, column);
            return item ? item->data(Qt::EditRole).toInt() : 0;
        };
        RobotProfile::Channel c;
        const QTableWidgetItem *name = RobotProfileTable->item(row, ColName);
        c.name = name ? cleanName(name->text()) : QString();
        c.minimum = number(ColMin);
        c.maximum = number(ColMax);
        const QTableWidgetItem *reverse = RobotProfileTable->item(row, ColReverse);
        c.reverse = reverse && reverse->checkState() == Qt::Checked;
        c.mirror = number(ColMirror);
        c.mirrorSign = number(ColSign) >= 0 ? 1 : -1;
        c.maxSpeed = number(ColMaxSpeed);
        p.setChannel(n, c);
    }
    return p;
}

void RobotProfileDialog::setProfile(const RobotProfile &profile) {
    // setItem emits itemChanged for every cell, and the flag makes itemChanged ignore them all.
    m_filling = true;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        const int row = n - 1;
        const RobotProfile::Channel &c = profile.channel(n);
        RobotProfileTable->setItem(row, ColName, new QTableWidgetItem(c.name));
        RobotProfileTable->setItem(row, ColMin, numberItem(c.minimum));
        RobotProfileTable->setItem(row, ColMax, numberItem(c.maximum));
        auto *reverse = new QTableWidgetItem;
        reverse->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        reverse->setCheckState(c.reverse ? Qt::Checked : Qt::Unchecked);
        RobotProfileTable->setItem(row, ColReverse, reverse);
        RobotProfileTable->setItem(row, ColMirror, numberItem(c.mirror));
        RobotProfileTable->setItem(row, ColSign, numberItem(c.mirrorSign));
        RobotProfileTable->setItem(row, ColMaxSpeed, numberItem(c.maxSpeed));
        // m_partners follows the mirror column as filled, so linkPartner starts from the pairs the
        // profile holds.
        m_partners[size_t(row)] = c.mirror;
    }
    m_filling = false;
    // The label is refreshed once, after all rows are filled, rather than once per cell.
    showFile();
}

QString RobotProfileDialog::file() const {
    // The comparison uses the cleaned table, so editing a value and typing it back brings the file
    // name back.
    return !m_filePath.isEmpty() && profile() == m_fileProfile ? m_filePath : QString();
}

int RobotProfileDialog::partnerOf(int n) const {
    // A channel number that RobotProfile::valid rejects, such as 0, has no partner.
    return RobotProfile::valid(n) ? m_partners[size_t(n - 1)] : 0;
}

void RobotProfileDialog::itemChanged(QTableWidgetItem *item) {
    // Cells written by setProfile or linkPartner also arrive here and are ignored.
    if (m_filling)
        return;
    // An edited mirror cell re-pairs channels; any edit can make the table differ from the file,
    // so the label is refreshed each time.
    if (item->column() == ColMirror)
        linkPartner(item->row() + 1, item->data(Qt::EditRole).toInt());
    showFile();
}

void RobotProfileDialog::linkPartner(int n, int partner) {
    // A partner that RobotProfile::valid rejects, or the channel itself, is stored as 0 and leaves
    // n unpaired.
    if (!RobotProfile::valid(partner) || partner == n)
        partner = 0;
    // setData below would call itemChanged again; the flag makes those nested calls return at
    // once.
    m_filling = true;
    const auto setCell = [this](int channel, int value) {
        // The cell and m_partners are written together, so the two stay in step.
        RobotProfileTable->item(channel - 1, ColMirror)->setData(Qt::EditRole, value);
        m_partners[size_t(channel - 1)] = value;
    };
    // The old partner lets go of n; the new partner leaves the channel it was paired with.
    const int old = partnerOf(n);
    if (old != 0 && old != partner && partnerOf(old) == n)
        setCell(old, 0);
    if (partner != 0) {
        const int other = partnerOf(partner);
        if (other != 0 && other != n && partnerOf(other) == partner)
            setCell(other, 0);
        setCell(partner, n);
    }
    // n's own cell is written last, which also turns a rejected typed value into 0.
    setCell(n, partner);
    m_filling = false;
}

void RobotProfileDialog::showFile() {
    const QString path = file();
    // ProfileNoFile takes no argument; the other two texts receive the file's native path.
    const char *key = path.isEmpty()                                         ? "ProfileNoFile"
                      : ProfileKeeper(m_servos, m_settings).isKeptCopy(path) ? "ProfileKeptCopy"
                                                                             : "ProfileFromFile";
    const QString text = m_messages.GetText(QLatin1String(key));
    LabelProfileFile->setText(path.isEmpty() ? text : text.arg(QDir::toNativeSeparators(path)));
}

void RobotProfileDialog::showMessage(const QString &text) {
    // Not modal to the program: the dialog stays where the user left it, the box above it.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RobotProfileMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    Modeless::show(box);
}

void RobotProfileDialog::presetChosen(int index) {
    // Index 0 of the combo is the prompt, so index i selects presets[i - 1]; a preset replaces the
    // table but not m_filePath, and file() keeps the name only if the preset equals the file.
    static const RobotProfile::Preset presets[] = {RobotProfile::Preset::Hexapod, RobotProfile::Preset::Humanoid17,
                                                   RobotProfile::Preset::Arm};
    if (index < 1 || index > int(std::size(presets)))
        return;
    setProfile(RobotProfile::preset(presets[index - 1]));
    ComboProfilePreset->setCurrentIndex(0);
}

void RobotProfileDialog::askPath(bool save, std::function<void(const QString &path)> then) {
    // When the matching m_dialogs function is set, its result goes straight to then and no file
    // chooser is shown.
    const std::function<QString()> &seam = save ? m_dialogs.save : m_dialogs.open;
    if (seam) {
        then(seam());
        return;
    }
    Modeless::FileChoice choice;
    choice.name = save ? QStringLiteral("ProfileSaveDialog") : QStringLiteral("ProfileOpenDialog");
    choice.title = m_messages.GetText(save ? QStringLiteral("ProfileSave") : QStringLiteral("ProfileLoad"));
    choice.filters = QStringList{m_messages.GetText(QStringLiteral("ProfileFilter"))};
    if (save) {
        choice.accept = QFileDialog::AcceptSave;
        choice.mode = QFileDialog::AnyFile;
        choice.suffixes = QStringList{QStringLiteral("zrobot")};
    }
    // The chooser answers later through the callback; files.value(0) yields an empty path when no
    // file came back, and loadFile and saveFile ignore an empty path.
    Modeless::chooseFile(this, choice, this,
                         [then = std::move(then)](const QStringList &files, const QString &) { then(files.value(0)); });
}

void RobotProfileDialog::ButtonProfileLoadClick() {
    askPath(false, [this](const QString &path) { loadFile(path); });
}

void RobotProfileDialog::loadFile(const QString &path) {
    if (path.isEmpty())
        return;
    RobotProfile loaded;
    QList<ProfileProblem> problems;
    // On failure, both the table and the remembered file stay as they were.
    if (!RobotProfile::load(path, &loaded, &problems)) {
        const QString why = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                            ProfileProblem::describe(problems, m_messages).join(QLatin1Char('\n'));
        showMessage(m_messages.GetText(QStringLiteral("ProfileCannotRead")).arg(why));
        return;
    }
    // The file and its content are recorded before filling, so the label that setProfile refreshes
    // names this file.
    m_filePath = path;
    m_fileProfile = loaded;
    setProfile(loaded);
    // Values read with problems are still loaded, and the problems are listed afterwards.
    if (!problems.isEmpty())
        showMessage(problemText(m_messages, path, problems));
}

QString RobotProfileDialog::problemText(const Messages &messages, const QString &path,
                                        const QList<ProfileProblem> &problems) {
    // For example, 15 problems give 12 described lines followed by "…".
    QStringList shown = ProfileProblem::describe(problems.mid(0, MaxProblemLines), messages);
    if (problems.size() > MaxProblemLines)
        shown << QStringLiteral("…");
    return messages.GetText(QStringLiteral("ProfileBadValues"))
        .arg(QDir::toNativeSeparators(path), shown.join(QLatin1Char('\n')));
}

void RobotProfileDialog::ButtonProfileSaveClick() {
    askPath(true, [this](const QString &path) { saveFile(path); });
}

void RobotProfileDialog::saveFile(const QString &path) {
    if (path.isEmpty())
        return;
    // The table is read once, so the profile saved and the profile recorded are the same value.
    const RobotProfile p = profile();
    QString error;
    if (!p.save(path, &error)) {
        showMessage(m_messages.GetText(QStringLiteral("ProfileCannotSave")).arg(error));
        return;
    }
    m_filePath = path;
    m_fileProfile = p;
    setProfile(p); // the table as the file holds it (limits in order, partners checked)
}

void RobotProfileDialog::accept() {
    // The profile is in use at once and kept for the next start: in its file, or copied to the settings folder.
    QString error;
    // file() is empty unless the table matches the last loaded or saved file. A failed write is
    // reported through writeFailed, but the dialog still closes.
    if (!ProfileKeeper(m_servos, m_settings).use(profile(), file(), &error))
        Q_EMIT writeFailed(error);
    QDialog::accept();
}

void RobotProfileDialog::changeEvent(QEvent *event) {
    // Once more after the children have had the event: the button box puts the toolkit's own OK and Cancel back.
    if (event->type() == QEvent::LanguageChange) {
        // Translates once now, then again from the event loop after the children have handled the
        // event.
        retranslate();
        QTimer::singleShot(0, this, &RobotProfileDialog::retranslate);
    }
    QDialog::changeEvent(event);
}

void RobotProfileDialog::retranslate() {
    const auto text = [this](const char *key) { return m_messages.GetText(QLatin1String(key)); };
    setWindowTitle(text("RobotProfileTitle"));
    RobotProfileTable->setHorizontalHeaderLabels({text("ProfileColName"), text("ProfileColMin"), text("ProfileColMax"),
                                                  text("ProfileColReverse"), text("ProfileColMirror"),
                                                  text("ProfileColSign"), text("ProfileColMaxSpeed")});
    // Guards against a missing header item before the tip is set.
    if (QTableWidgetItem *header = RobotProfileTable->horizontalHeaderItem(ColMaxSpeed))
        header->setToolTip(text("ProfileMaxSpeedTip"));
    ButtonProfileLoad->setText(text("ProfileLoad"));
    ButtonProfileSave->setText(text("ProfileSave"));
    // The keys follow the four combo entries, in the order presetChosen reads them.
    const char *const presetKeys[] = {"ProfilePreset", "PresetHexapod", "PresetHumanoid17", "PresetArm"};
    for (int i = 0; i < int(std::size(presetKeys)); ++i)
        ComboProfilePreset->setItemText(i, text(presetKeys[i]));
    ButtonsProfile->button(QDialogButtonBox::Ok)->setText(m_messages.windowText(QStringLiteral("OK")));
    ButtonsProfile->button(QDialogButtonBox::Cancel)->setText(m_messages.windowText(QStringLiteral("EditorCancel")));
    ButtonProfileLoad->setToolTip(text("ProfileLoadTip"));
    ButtonProfileSave->setToolTip(text("ProfileSaveTip"));
    ButtonsProfile->button(QDialogButtonBox::Ok)->setToolTip(text("ProfileOkTip"));
    ButtonsProfile->button(QDialogButtonBox::Cancel)->setToolTip(text("ProfileCancelTip"));
    // The file label is rebuilt as well, since its text comes from the catalogue.
    showFile();
}
