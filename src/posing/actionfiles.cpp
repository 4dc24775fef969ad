/*
 * Loads, saves, imports and exports the editor's command list, and keeps the current file name,
 * the caption and the snapshot that isModified compares against. Opening reads the bytes through
 * ActionFileBytes and checks the rows before the model is touched; only then are rows converted
 * against a reference pose and the list replaced. Saving converts every row to relative form first
 * and writes through QSaveFile. Failures go out through failed() with catalogue text. markSaved
 * records the snapshot and emits listMatchesFile, and setFileName and setCaption emit only on a
 * real change.
 */
#include "posing/actionfiles.h"

#include "posing/actionfilebytes.h"
#include "posing/cmdrows.h"
#include "posing/commandlistmodel.h"
#include "posing/layoutstring.h"
#include "posing/motionimport.h"
#include "posing/posinglog.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"
#include "shell/messages.h"

#include <QFile>
#include <QSaveFile>

ActionFiles::ActionFiles(ServoModel &channels, CommandListModel &model, ServoReferenceTable &servocankao,
                         const Messages *messages, QObject *parent)
    : QObject(parent), m_channels(channels), m_model(model), m_servocankao(servocankao), m_messages(messages) {}

ActionFiles::~ActionFiles() = default;

// The English fallback is built on first need and kept in a mutable member, so a const call can
// create it. Once setMessages gives a catalogue, that catalogue is used instead.
const Messages *ActionFiles::catalogue() const {
    if (!m_messages && !m_fallbackMessages) {
        m_fallbackMessages = std::make_unique<Messages>();
        m_fallbackMessages->setLanguage(Messages::English, false);
    }
    return m_messages ? m_messages : m_fallbackMessages.get();
}

QString ActionFiles::text(const char *key) const {
    return catalogue()->GetText(QLatin1String(key));
}

// After importCsv both snapshots are empty, so a 5-row list differs by count and is modified,
// while an empty list is not.
bool ActionFiles::isModified() const {
    const int n = m_model.count();
    if (n != m_savedRows.size())
        return true;
    // An easing missing from the saved vector counts as Linear, the default an open gives rows
    // without one.
    for (int i = 0; i < n; ++i)
        if (m_model.rowText(i) != m_savedRows.at(i) || m_model.rowEasing(i) != m_savedEasings.value(i, Easing::Linear))
            return true;
    return false;
}

void ActionFiles::markSaved() {
    m_savedRows = m_model.texts();
    m_savedEasings = m_model.easings();
    Q_EMIT listMatchesFile();
}

void ActionFiles::setMaincaption(const QString &caption) {
    m_maincaption = caption;
    setCaption(caption);
}

// On failure the status and size go to the log and failed() carries the worded reason; *bytes is
// left untouched.
bool ActionFiles::readFile(const QString &path, QByteArray *bytes) {
    ActionFileBytes::Result read = ActionFileBytes::read(path);
    if (!read.ok()) {
        qCWarning(lcPosing) << "not read" << path << int(read.status) << read.size;
        Q_EMIT failed(ActionFileBytes::describe(read, path, *catalogue()));
        return false;
    }
    *bytes = std::move(read.bytes);
    return true;
}

// Stops at the first row with an unconvertible part; i is zero-based here and shown one-based by
// refuseRow.
bool ActionFiles::allConvert(const QString &fileName, const QStringList &rows, bool saving) {
    for (int i = 0; i < rows.size(); ++i)
        if (!CmdRows::unconvertiblePart(rows.at(i)).isNull()) {
            refuseRow(fileName, rows.at(i), i, saving);
            return false;
        }
    return true;
}

bool ActionFiles::allAccepted(const QString &fileName, const QStringList &rows, RowGrammar::Form form) {
    const RowCheck::Refusal refusal = RowCheck::firstFault(rows, form);
    if (!refusal.refused())
        return true;
    qCWarning(lcPosing) << "refused" << fileName << "row" << refusal.row + 1;
    Q_EMIT failed(RowCheck::describe(refusal, fileName, m_messages));
    return false;
}

void ActionFiles::refuseRow(const QString &fileName, const QString &row, int index, bool saving) {
    // Sent or stored half converted, the row would move servos to its relative values.
    Q_EMIT failed(text(saving ? "FileRowCannotSave" : "FileRowCannotOpen")
                      .arg(fileName, QString::number(index + 1), row, CmdRows::unconvertiblePart(row)));
}

// Nothing changes until the bytes are read, parsed and every row has passed its checks. A refusal
// therefore leaves the list, the panel, the file name and the caption as they were.
bool ActionFiles::OpenConfig(const QString &aFileName, bool wanzheng) {
    QByteArray bytes;
    if (!readFile(aFileName, &bytes))
        return false;
    // A name that is not an action document's is read as absolute rows as written. The file name,
    // the caption and the saved snapshot stay, so the new list counts as modified.
    if (!ToxDocument::isActionDocumentName(aFileName)) {
        const QStringList lines = ToxDocument::textLines(bytes);
        if (!allAccepted(aFileName, lines))
            return false;
        m_model.setTexts(lines);
        return true;
    }
    ToxDocument::ReadResult doc = ToxDocument::read(bytes);
    // The raw bytes are no longer needed once parsed; releasing them frees that memory before the
    // rows are built.
    bytes = QByteArray();
    if (doc.status != ToxDocument::ReadStatus::Ok) {
        Q_EMIT failed(text("FileNotAction").arg(aFileName, doc.error));
        return false;
    }
    QStringList stored;
    for (const ToxDocument::Table1 &table : doc.tables)
        if (table.hasCmd)
            stored.append(table.cmd);
    // Stored rows are relative, so they are checked in that form, and each must also convert,
    // before any channel, reference or row changes.
    if (!allAccepted(aFileName, stored, RowGrammar::Form::Relative) || !allConvert(aFileName, stored, false))
        return false;
    stored = QStringList(); // it shares each row's stored text: let each go as its row is converted below
    QStringList rows;
    rows.reserve(doc.tables.size());
    QVector<Easing> easings;
    int missingRelative = 0;
    QVector<int> clamped; // channels whose reference pose lay outside the servo range
    // Tables go in file order, each servo position before its own row converts. Completely,
    // XDtocmd adds Servocankao's value; relatively, it adds the panel's reference. With 1500 for
    // channel 1, "#1P-50T500" becomes "#1P1450T500".
    for (ToxDocument::Table1 &table : doc.tables) {
        if (table.hasServoPosition && wanzheng)
            missingRelative +=
                ServoLayout::XMLtoServoXY(m_channels, m_servocankao, false, table.servoPosition, &clamped);
        if (table.hasCmd) {
            rows.append(CmdRows::XDtocmd(wanzheng, table.cmd, m_channels, m_servocankao));
            table.cmd = QString(); // its room goes to the next rows rather than staying free behind them
            // An empty or unknown ease name gives Linear.
            easings.append(Easings::fromName(table.ease).value_or(Easing::Linear));
        }
    }
    m_model.setRows(rows, easings);
    captionFor(aFileName);
    setFileName(aFileName);
    m_cloudName.clear();
    qCInfo(lcPosing) << "opened" << aFileName << (wanzheng ? "completely" : "relatively") << rows.size() << "rows";
    // One box per layout entry counted as missing, so a count of 3 shows three boxes.
    for (int i = 0; i < missingRelative; ++i)
        Q_EMIT eeroMessage(ServoLayout::eeroText());
    // A channel may be clamped more than once; duplicates are dropped in first-seen order, so {4,
    // 7, 4} gives "4, 7".
    if (!clamped.isEmpty()) {
        QStringList channels;
        for (int n : clamped)
            if (!channels.contains(QString::number(n)))
                channels.append(QString::number(n));
        Q_EMIT notice(text("ReferenceClamped").arg(aFileName, channels.join(QStringLiteral(", "))));
    }
    Q_EMIT documentOpened(aFileName);
    markSaved();
    return true;
}

// OpenConfig named the temporary path and cleared m_cloudName. So the name is cleared and the key
// set only afterwards, and Save then asks for a place.
bool ActionFiles::OpenCloudCopy(const QString &path, const QString &key) {
    if (!OpenConfig(path, true))
        return false;
    // The temporary copy is no place to save to.
    setFileName(QString());
    m_cloudName = key;
    captionFor(key);
    return true;
}

// Blanks are removed before the checks, so "#1P 1500T 500" is read as "#1P1500T500".
bool ActionFiles::Opentxt(const QString &aFileName, bool wanzheng) {
    QByteArray bytes;
    if (!readFile(aFileName, &bytes))
        return false;
    QStringList lines = ToxDocument::textLines(bytes);
    for (QString &line : lines)
        line.remove(QLatin1Char(' '));
    if (!allAccepted(aFileName, lines, wanzheng ? RowGrammar::Form::Absolute : RowGrammar::Form::Relative))
        return false;
    if (wanzheng) {
        m_model.setTexts(lines);
        return true;
    }
    // takeReferences runs only after both checks, so a refused import leaves Servocankao as it
    // was. The rows then convert with XDtocmd(true, ...), against Servocankao.
    if (!allConvert(aFileName, lines, false))
        return false;
    m_servocankao.takeReferences(m_channels);
    QStringList rows;
    for (const QString &line : lines)
        rows.append(CmdRows::XDtocmd(true, line, m_channels, m_servocankao));
    m_model.setTexts(rows);
    return true;
}

// Each row is made relative by subtracting the panel's reference before anything is written. With
// 1500 for channel 1, "#1P1450T500" is stored as "#1P-50T500". Linear is written as an empty ease
// name.
bool ActionFiles::SaveConfig(const QString &aFileName) {
    QVector<ToxDocument::Row> rows;
    rows.reserve(m_model.count());
    for (int i = 0; i < m_model.count(); ++i) {
        const Easing easing = m_model.rowEasing(i);
        bool ok = false;
        QString stored = CmdRows::CmdtoXD(m_model.rowText(i), m_channels, &ok);
        if (!ok) { // nothing is written: the file on disk stays as it was
            refuseRow(aFileName, m_model.rowText(i), i, true);
            return false;
        }
        rows.append(
            {m_model.rowNumber(i), std::move(stored), easing == Easing::Linear ? QString() : Easings::name(easing)});
    }
    const QByteArray bytes = ToxDocument::write(ServoLayout::ServoXYtoXML(m_channels), rows);

    QSaveFile file(aFileName);
    // A short write counts as failure too. cancelWriting drops the temporary file, so the old file
    // stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Q_EMIT failed(text("FileCannotSave").arg(aFileName, file.errorString()));
        file.cancelWriting();
        return false;
    }
    qCInfo(lcPosing) << "saved" << aFileName << rows.size() << "rows";
    markSaved();
    return true;
}

// For a text file OpenConfig leaves the name alone, so it is set here. For an action document it
// is already this name, and setFileName emits nothing.
bool ActionFiles::MenuopenClick(const QString &chosenPath) {
    if (!OpenConfig(chosenPath, true))
        return false;
    setFileName(chosenPath);
    return true;
}

bool ActionFiles::MenuinputtxtClick(const QString &chosenPath, bool wanzheng) {
    if (!Opentxt(chosenPath, wanzheng))
        return false;
    setFileName(chosenPath);
    return true;
}

// Only an action document can be reopened relatively; with no file or a text file this returns
// false and nothing changes.
bool ActionFiles::MenuItem11Click() {
    if (m_fileName.isEmpty() || !ToxDocument::isActionDocumentName(m_fileName))
        return false;
    return OpenConfig(m_fileName, false);
}

// A null askFileName cancels just as an empty answer does.
ActionFiles::SaveResult ActionFiles::Save(const std::function<QString()> &askFileName) {
    QString target = m_fileName;
    if (ToxDocument::isTextFileName(target)) // an imported text file is never overwritten with XML
        target.clear();
    if (target.isEmpty()) {
        target = askFileName ? askFileName() : QString();
        if (target.isEmpty())
            return SaveResult::Cancelled;
    }
    if (!SaveConfig(target))
        return SaveResult::Failed;
    setFileName(target);
    captionFor(target);
    // m_cloudName is not cleared here, so every later save of this list emits cloudCopySaved
    // again.
    if (!m_cloudName.isEmpty())
        Q_EMIT cloudCopySaved(target, m_cloudName);
    return SaveResult::Saved;
}

bool ActionFiles::MenusaveasClick(const QString &chosenPath) {
    if (!SaveConfig(chosenPath))
        return false;
    setFileName(chosenPath);
    captionFor(chosenPath);
    if (!m_cloudName.isEmpty())
        Q_EMIT cloudCopySaved(chosenPath, m_cloudName);
    return true;
}

// panelReference is filled for channels 1 to ServoModel::Count; index 0 is not written.
MotionList ActionFiles::motionList() const {
    MotionList list;
    list.rows = m_model.texts();
    list.easings = m_model.easings();
    list.reference = MotionList::referencePose(m_servocankao, m_channels);
    for (int n = 1; n <= ServoModel::Count; ++n)
        list.panelReference[size_t(n)] = m_channels.reference(n);
    list.profile = m_channels.profile();
    return list;
}

// A fault from MotionExport is reported before any file is opened; the list, the snapshot and the
// file name stay.
bool ActionFiles::exportList(const QString &path, MotionExport::Format format, const MotionExport::Options &options) {
    const MotionExport::Result result = MotionExport::write(motionList(), format, options);
    if (!result.ok()) {
        Q_EMIT failed(MotionExport::describe(result.fault, catalogue()));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(result.bytes) != result.bytes.size() || !file.commit()) {
        Q_EMIT failed(text("FileCannotSave").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    qCInfo(lcPosing) << "exported" << path << m_model.count() << "rows"
                     << (options.values == MotionExport::Values::Raw ? "raw" : "as received");
    return true;
}

// An oversized file is refused by its reported size without being read. TooLarge then takes the
// same path as a parse fault, through csv.ok() and describe.
bool ActionFiles::importCsv(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(text("FileCannotOpen").arg(path, file.errorString()));
        return false;
    }
    MotionImport::Result csv;
    if (file.size() > MotionImport::MaxBytes) { // refused before it is read
        csv.error.fault = MotionImport::Fault::TooLarge;
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Q_EMIT failed(text("FileCannotRead").arg(path, file.errorString()));
            return false;
        }
        csv = MotionImport::read(bytes);
        MotionImport::toListValues(csv, m_channels.profile(), [this](int n) { return m_channels.reference(n); });
    }
    if (!csv.ok()) {
        Q_EMIT failed(MotionImport::describe(csv.error, path, catalogue()));
        return false;
    }
    m_model.setRows(csv.rows, csv.easings);
    // A zero reference entry leaves that channel's Servocankao value as it was.
    for (int n = 1; n <= ServoModel::Count; ++n)
        if (csv.reference[size_t(n)] != 0)
            m_servocankao.set(n, csv.reference[size_t(n)]);
    // The list belongs to no file now: the next replacement asks, and Save asks for a name.
    m_savedRows.clear();
    m_savedEasings.clear();
    setFileName(QString());
    m_cloudName.clear();
    setCaption(m_maincaption);
    qCInfo(lcPosing) << "imported" << path << csv.rows.size() << "rows";
    return true;
}

// markSaved runs after the list is emptied, so the empty list becomes the clean state and
// isModified is false until an edit.
void ActionFiles::CloseConfig() {
    setFileName(QString());
    m_cloudName.clear();
    m_model.clear();
    markSaved();
}

void ActionFiles::MenucloseClick() {
    CloseConfig();
    setCaption(m_maincaption);
}

// Emits only on a change, so callers may set the same name again without a signal.
void ActionFiles::setFileName(const QString &name) {
    if (name == m_fileName)
        return;
    m_fileName = name;
    Q_EMIT fileNameChanged(name);
}

void ActionFiles::setCaption(const QString &caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

// For "walk.tox" and a base caption "Editor" this gives "walk.tox - Editor".
void ActionFiles::captionFor(const QString &fileName) {
    setCaption(fileName + QStringLiteral(" - ") + m_maincaption);
}
