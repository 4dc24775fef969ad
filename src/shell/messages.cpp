#include "shell/messages.h"

#include <QCoreApplication>

namespace {
const char *const kMessageKeys[] = {
    "AGF", "AlreadyExistsOverwrite", "CheckUpgrade", "Close", "CMDnochange", "Connect", "Connecting", "Continuetoadd",
    "CyclePlay", "DeleteIt", "DisableOK", "DisConnect", "Dnot5M", "DownFailed", "DownloadFailed", "DownloadNow",
    "DownOKtis", "DownTimeOut", "DoYouDel", "DoYouFormat", "EnableOK", "EnterTimes", "Exists", "File",
    "FileAssociationsAdmin", "FileDelOK", "FormatOK", "IsNewUser", "Itisthelatestversion", "Listisempty",
    "mp3nameerro", "MPU6050OK", "NewFolder", "NewUser", "NoPermission", "Notonline", "Nrf24L01OK", "Open",
    "OpenFile", "Play", "PlayFinish", "PleaseFileName", "PleaseName", "PS2SetOK", "ReadSetOK", "ReadTooLong", "Retry",
    "ZeltrixFile", "SelectFolder", "SendErro", "StartFormat", "Stop", "Success", "Sysfilecanotdel",
    "Sysfilecanotread", "TCPConnectFailed", "TCPConnectOK", "UnConnect", "UpdateByPackageManager", "Upgrade",
    "UpgradeFailed", "UpgradeSuccess", "UpOKRboot",
    "CannotReadFile", "CannotWriteFile", "CloudBusy", "CloudChecking", "CloudEmptyFolder",
    "CloudLoginFailed", "CloudMovePartial", "CloudMoveUndone", "CloudNameUnsafe", "CloudNoAccount",
    "CloudNoConnection", "CloudNotConnected", "CloudNotLoggedIn", "CloudRefused", "CloudRequestFailed",
    "TransferCancel", "TransferCancelled", "TransferColName", "TransferColProgress", "TransferColState",
    "TransferDone", "TransferDownload", "TransferFailed", "TransferFailedState", "TransferNotStarted",
    "TransferRunning", "TransferUpload", "TransferWaiting",
    "CloudBadBucket", "CloudBadEndpoint", "CloudBadProxy", "CloudBroken", "CloudReplace",
    "CloudReplaceAll", "CloudReplaceLocal", "CloudSkip", "CloudSkipAll", "CloudUnexpected", "CloudUploadBack"
};
// Texts of features beyond the board's own software.
const char *const kExtraKeys[] = {
    "UpdateUnreachable", "UpdateBadAddress", "UpdateNoFile", "UpdateNoDigest", "UpdateBadFileAddress",
    "UpdateFileUnreachable", "UpdateDigestMismatch", "UpdateTooLarge", "UpdateCannotWrite", "UpdateStopped",
    "UpdateReadOnlyFolder", "UpgradeNotRestored", "UpgradeNextStart", "UpgradeStartByHand",
    "Edit", "Undo", "Redo", "Easing", "EaseLinear", "EaseInOut", "EaseIn", "EaseOut", "EaseStep", "VerifyOption",
    "VerifyOK", "VerifyMismatch", "VerifyMissing", "VerifyNoAnswer", "MotionTip", "MotionView",
    "MotionShowStill", "MotionHideStill",
    // Action files: failures, the question before unsaved work is replaced, the file association.
    "FileCannotOpen", "FileCannotRead", "FileNotAction", "FileRowCannotOpen", "FileRowCannotSave", "FileCannotSave",
    "SaveChanges", "SaveChangesSave", "SaveChangesDiscard", "AssociationFailed",
    "VerifyMismatchSubRow", "DownEarlyAnswer", "ReadStalled", "ReadLinkLost", "ReadIncomplete", "FileListSkipped",
    // STOP during a download: what the board holds.
    "DownStopped", "DownStoppedNothing", "DownStoppedUnknown",
    // A download of more lines than the board keeps of one.
    "DownTooLarge",
    // Rows and lines refused on their way in and out, the clamped reference pose, eased sub-row limits.
    "RowControlChar", "RowMoveTime", "TimeControlChar", "TimeRange", "SourceEditor", "SourceReadBack",
    "SourceClipboard", "LineControlChar", "LinePulseRange", "ReferenceClamped", "EaseStepWidened", "EaseListLimit",
    "TransferSummary", "TransferClear",
    // The robot profile: the Tool menu entry, its dialog, and what loading, saving and start-up report.
    "RobotProfileMenu", "RobotProfileTitle", "ProfileColName", "ProfileColMin", "ProfileColMax", "ProfileColReverse",
    "ProfileColMirror", "ProfileColSign", "ProfileLoad", "ProfileSave", "ProfilePreset", "PresetHexapod",
    "PresetHumanoid17", "PresetArm", "ProfileFilter", "ProfileCannotRead", "ProfileBadValues", "ProfileCannotSave",
    "ProfileFromFile", "ProfileNoFile", "ProfileStartUnreadable",
    // The action files' dialog filters, and the robot profile dialog's tooltips.
    "FilterActionOpen", "FilterActionSave", "FilterRawText", "ProfileLoadTip", "ProfileSaveTip", "ProfileOkTip",
    "ProfileCancelTip",
    // The command grid's time and start cells.
    "CellTimeInvalid", "CellTimeFixed", "CellStartFirst", "CellStartFixed", "CellStartInvalid",
    // Export to CSV, JSON and C headers, and the CSV import.
    "ExportNoMoves", "ExportTooLong", "ExportDone", "ExportCsvFilter", "ExportJsonFilter", "ExportHeaderFilter",
    "CsvWhereCell", "CsvWhereLine", "CsvEmpty", "CsvTooLarge", "CsvNotText", "CsvBadQuote", "CsvBadHeader", "CsvNoTime",
    "CsvColumnCount", "CsvNotNumber", "CsvBadEasing", "CsvBadMoves", "CsvBadCommand",
    // The robot profile's speed limit per channel: its column in the dialog and the column's tip.
    "ProfileColMaxSpeed", "ProfileMaxSpeedTip",
    // Rows that are not rows of the list: refused where they come in and at the sink.
    "RowNotARow", "LineNotARow", "LineMalformedMove", "KeyMoveUnbounded",
    // An action file too large to be a list, and the export's choice of the list's own values.
    "FileTooLarge", "ExportRawValues",
    // The robot profile kept for the next start, what reading one found and did, rows read back through it.
    "ProfileKeptCopy", "ProfileProbOpen", "ProfileProbTooLarge", "ProfileProbNotText", "ProfileProbNoChannel",
    "ProfileProbSection", "ProfileProbRepeated", "ProfileProbRepeatedKey", "ProfileProbStray", "ProfileProbUnknownKey",
    "ProfileProbNotNumber", "ProfileProbOutside", "ProfileProbSwapped", "ProfileProbSpeed", "ProfileProbPartner",
    "ProfileProbSign", "ProfileProbName", "ReadBackHeld"
};
const char *const kCaptionPaths[] = {
    "btnaddcmd.Text", "BtnBucketList.Text", "btnCancel.Text", "btnchangcmd.Text", "BtnClose.Text",
    "btncmdInsert.Text", "btncplay.Text", "btndown.Text", "btnhomefolder.Text", "btnlogin.Text",
    "btnmp3paly.Text", "btnmp3stop.Text", "BtnNewFolder.Text", "btnopenwithcmd.Text", "btnplay.Text",
    "btnreadallset.Text", "btnstop.Text", "Btnthisfile.Text", "BtnUpdate.Text", "BtnUpLevel.Text",
    "BtnUpload.Text", "btnyes.Text", "Button5.Text", "ButtonOpenClose.Text", "CheckBox1JD.Text",
    "CheckBoxagf.Text", "CheckMasterOffset.Text", "CheckQuietNotices.Text", "colfilename.Header", "colfilesize.Header", "ColumnCmd.Header", "ColumnIdent.Header",
    "ColumnStart.Header", "ColumnTime.Header",
    "editmp3name.Text", "itemclear.Text", "ItemCopy.Text", "ItemDelete.Text", "ItemReplace.Text",
    "Label12.Text", "label123.Text", "LabelMaster.Text", "Label3.Text", "Label4.Text", "Label5.Text", "labtime.Text",
    "Menu2_17dof.Text", "Menu2_arm.Text", "Menu2_Hexapod.Text", "Menu2_Move.Text", "Menu2_Reset.Text",
    "Menu_file.Text", "Menu_help.Text", "Menu_tool.Text", "Menuabout.Text", "MenuChinese.Text",
    "Menuclose.Text", "MenuEnglish.Text", "Menunew.Text", "Menuexit.Text", "Menufiledel.Text", "Menufiledelall.Text",
    "Menufileguanlian.Text", "menufilenosetoffline.Text", "Menufileopen.Text", "menufileRefresh.Text",
    "menufilerun.Text", "menufilesetoffline.Text", "Menuhelp.Text", "Menuhome.Text", "MenuItem11.Text",
    "MenuItem13.Text", "MenuItem2.Text", "MenuItem8.Text", "MenuItem9.Text", "MenuItemDel.Text",
    "MenuItemDown.Text", "MenuItemRefresh.Text", "MenuItemRename.Text", "MenuLang.Text", "Menunrf24l01.Text",
    "Menuopen.Text", "Menups2.Text", "Menureadfilecopy.Text", "Menusave.Text", "Menusaveas.Text",
    "Menusetting.Text", "MenuUpdate.Text", "MenuExport.Text", "MenuImportCsv.Text", "ps2btnok.Text", "setbtnok.Text", "StringColumn1.Header",
    "StringColumn2.Header", "Tabcmd.Text", "Tabfile.Text", "Tabyun.Text",
    // Tooltips of the buttons.
    "btnaddcmd.ToolTip", "btnchangcmd.ToolTip", "btncmdInsert.ToolTip", "btndown.ToolTip", "btnplay.ToolTip",
    "btncplay.ToolTip", "btnmp3led.ToolTip", "btnmp3paly.ToolTip", "btnmp3palyadd.ToolTip", "btnmp3stop.ToolTip",
    "btnmp3stopadd.ToolTip", "CornerL.ToolTip", "CornerR.ToolTip", "Button11.ToolTip", "btnstop.ToolTip",
    "ButtonOpenClose.ToolTip",
    // Texts that used to stay Chinese in English: the Tool menu's fall sensor entry, the fall sensor panel, the
    // command list's import entries.
    "Menumpu6050.Text", "LabelTolerance.Text", "CheckBoxshowmpu.Text", "Button7.Text", "Menuinputtxtxd.Text",
    "Menuinputtxtwz.Text",
    // Tooltips of the floating panels' buttons.
    "Button3.ToolTip", "btnreadallset.ToolTip", "setbtnok.ToolTip", "CheckBoxagf.ToolTip", "CheckBox1JD.ToolTip",
    "CheckQuietNotices.ToolTip", "CheckBoxVerify.ToolTip", "Button2.ToolTip", "ps2btnok.ToolTip", "Button9.ToolTip",
    "Button8.ToolTip", "Button6.ToolTip", "Button7.ToolTip", "Button5.ToolTip", "CheckBoxshowmpu.ToolTip",
    // Tooltips of the File tab, the cloud tab and the update panel.
    "btnopenwithcmd.ToolTip", "BtnNewFolder.ToolTip", "BtnUpload.ToolTip", "Btnthisfile.ToolTip",
    "btnhomefolder.ToolTip", "btnlogin.ToolTip", "BtnUpLevel.ToolTip", "BtnBucketList.ToolTip",
    "TransfersClear.ToolTip", "BtnUpdate.ToolTip", "BtnClose.ToolTip",
    // Tooltips of the port tool bar, the prompt panel and the command text editor.
    "CheckMasterOffset.ToolTip", "Button1.ToolTip", "btnyes.ToolTip", "btnCancel.ToolTip", "btnsave.ToolTip",
    "btndiscard.ToolTip", "Button4.ToolTip", "cmdmemoCancel.ToolTip",
    // The File tab's button that stops the board's power-on run.
    "ButtonDisableOffline.Text", "ButtonDisableOffline.ToolTip"
};

QStringList toList(const char *const *begin, const char *const *end) {
    QStringList l;
    for (auto p = begin; p != end; ++p)
        l << QLatin1String(*p);
    return l;
}
} // namespace


Messages::Messages(QObject *parent) : QObject(parent) {
    setLanguage(Chinese, false);
}

Messages::~Messages() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

const QStringList &Messages::messageKeys() {
    static const QStringList keys = toList(std::begin(kMessageKeys), std::end(kMessageKeys));
    return keys;
}

const QStringList &Messages::extraKeys() {
    static const QStringList keys = toList(std::begin(kExtraKeys), std::end(kExtraKeys));
    return keys;
}

const QStringList &Messages::captionPaths() {
    static const QStringList paths = toList(std::begin(kCaptionPaths), std::end(kCaptionPaths));
    return paths;
}

Messages::Language Messages::languageFromConfig(const QString &configured) {
    return configured.contains(QLatin1String("English"), Qt::CaseSensitive) ? English : Chinese;
}

Messages::Language Messages::languageAtStart(const QString &stored, const QLocale &system) {
    if (!stored.trimmed().isEmpty())
        return languageFromConfig(stored);
    return system.language() == QLocale::Chinese ? Chinese : English;
}

bool Messages::setLanguage(Language lang, bool install) {
    const QString file = lang == English ? QStringLiteral(":/i18n/zeltrix_en.qm") : QStringLiteral(":/i18n/zeltrix_zh.qm");
    if (m_installed && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    const bool ok = m_translator.load(file);
    m_language = lang;
    if (install && ok && QCoreApplication::instance())
        m_installed = QCoreApplication::installTranslator(&m_translator);
    Q_EMIT languageChanged(lang);
    return ok;
}

QString Messages::lookup(const QString &id) const {
    return m_translator.translate(nullptr, id.toLatin1().constData());
}

QString Messages::GetText(const QString &key) const {
    if (!messageKeys().contains(key) && !extraKeys().contains(key))
        return QString(QLatin1String(""));
    return lookup(QStringLiteral("msg.") + key);
}

QString Messages::caption(const QString &path) const {
    if (!captionPaths().contains(path))
        return QString();
    return lookup(QStringLiteral("cap.") + path);
}
