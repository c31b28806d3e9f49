#pragma once
// Named ids of the string table. Every user-visible text is looked up by one of these ids
// (LoadString); the three language tables hold exactly the ids of kAllStringIds.

#include <array>

namespace varnel {

// Main window: system menu, status line, questions and identification failures
inline constexpr int kIdsAboutMenu = 101;
inline constexpr int kIdsStatusConnecting = 119;
inline constexpr int kIdsStatusReading = 121;
inline constexpr int kIdsStatusWriting = 122;
inline constexpr int kIdsStatusRestoring = 125;
inline constexpr int kIdsNotConnected = 143;
inline constexpr int kIdsConfirmWriteCaption = 123;
inline constexpr int kIdsConfirmWrite = 124;
inline constexpr int kIdsConfirmDefaultCaption = 126;
inline constexpr int kIdsConfirmDefault = 127;
inline constexpr int kIdsConfirmWriteOnly = 249;
inline constexpr int kIdsConfirmWriteOnlyCaption = 250;
inline constexpr int kIdsRestoreFailed = 135;
inline constexpr int kIdsModelQueryFailed = 136;

// Link errors (ShowLinkError)
inline constexpr int kIdsUpsNotFound = 138;
inline constexpr int kIdsUpsUnsupported = 139;
inline constexpr int kIdsUpsBadResponse = 140;

// Item failures, each formatted with the item's label
inline constexpr int kIdsInvalidValue = 110;
inline constexpr int kIdsUpsReadError = 111;
inline constexpr int kIdsFileValueError = 112;
inline constexpr int kIdsUpsWriteError = 113;
inline constexpr int kIdsSettingValueInvalid = 118;

// Settings file dialogs and their failures
inline constexpr int kIdsSettingFileFilter = 128;
inline constexpr int kIdsFileReadErrorCaption = 129;
inline constexpr int kIdsFileReadFailed = 130;
inline constexpr int kIdsFileSaveErrorCaption = 133;
inline constexpr int kIdsFileSaveFailed = 134;

// Page actions and the red mark of settings that need the power switch off
inline constexpr int kIdsCommandSendErrorCaption = 131;
inline constexpr int kIdsCommandTooLong = 132;
inline constexpr int kIdsConfirmBatteryCounterReset = 137;
inline constexpr int kIdsConfirmLogReset = 141;
inline constexpr int kIdsRedMark = 142;

// Clock status; 102 also stands for an empty time value
inline constexpr int kIdsUnknown = 102;
inline constexpr int kIdsClockSynchronized = 103;
inline constexpr int kIdsClockBehind = 104;
inline constexpr int kIdsClockAhead = 105;
inline constexpr int kIdsClockDaysFormat = 106;
inline constexpr int kIdsClockTimeSpanFormat = 107;

// Value display formats
inline constexpr int kIdsSecondsFormat = 114;
inline constexpr int kIdsMinutesFormat = 115;
inline constexpr int kIdsNotSet = 116;
inline constexpr int kIdsLogItemsFormat = 117;
inline constexpr int kIdsTimeInvalid = 120;

// Basic page tooltips
inline constexpr int kIdsTipAlarmOffAtBattery = 144;
inline constexpr int kIdsTipSensitivityLow = 145;
inline constexpr int kIdsTipSensitivityHigh = 146;
inline constexpr int kIdsTipColdStart = 147;
inline constexpr int kIdsTipBackupDisable = 148;
inline constexpr int kIdsTipBackupSeconds = 149;
inline constexpr int kIdsTipBackupMinutes = 150;
inline constexpr int kIdsTipBackupSecondsEdit = 151;
inline constexpr int kIdsTipBackupMinutesEdit = 152;

// Boot page tooltips
inline constexpr int kIdsTipRebootDelay = 166;
inline constexpr int kIdsTipAutoReboot = 167;
inline constexpr int kIdsTipRebootModeA = 168;
inline constexpr int kIdsTipRebootModeB = 169;

// UPS Dry Contact page tooltips
inline constexpr int kIdsTipBsDelay = 153;
inline constexpr int kIdsTipBuDelay = 154;
inline constexpr int kIdsTipBsValidRange = 155;
inline constexpr int kIdsTipRemoteLogic = 156;
inline constexpr int kIdsTipLogicBu = 157;
inline constexpr int kIdsTipLogicBl = 158;
inline constexpr int kIdsTipLogicTr = 159;
inline constexpr int kIdsTipLogicWb = 160;
inline constexpr int kIdsTipSignal1Bu = 258;
inline constexpr int kIdsTipSignal1Bl = 259;
inline constexpr int kIdsTipSignal1Tr = 260;
inline constexpr int kIdsTipSignal1Wb = 261;
inline constexpr int kIdsTipSignal2Bu = 262;
inline constexpr int kIdsTipSignal2Bl = 263;
inline constexpr int kIdsTipSignal2Tr = 264;
inline constexpr int kIdsTipSignal2Wb = 265;
inline constexpr int kIdsTipSignal3Bu = 266;
inline constexpr int kIdsTipSignal3Bl = 267;
inline constexpr int kIdsTipSignal3Tr = 268;
inline constexpr int kIdsTipSignal3Wb = 269;

// In/Out page tooltips
inline constexpr int kIdsTipOutputVoltage = 161;
inline constexpr int kIdsTipFrequencyRange = 162;
inline constexpr int kIdsTipInputPlug = 163;
inline constexpr int kIdsTipMomentaryLoss = 164;
inline constexpr int kIdsTipPowerSwitchMode = 165;

// LCD, Other page tooltip
inline constexpr int kIdsTipMemo = 170;

// Code tables of the current-value boxes: "code,text" entries separated by ";"
inline constexpr int kIdsAlarmCodeTable = 171;
inline constexpr int kIdsContactLogicTable = 234;

// Frequency ranges: "capability expression|combobox text|value,text"
inline constexpr int kIdsFrequencyNormal = 235;
inline constexpr int kIdsFrequencyWide = 236;
inline constexpr int kIdsFrequencyNarrow = 237;
inline constexpr int kIdsFrequencySuperNarrow = 238;
inline constexpr int kIdsFrequency50Hz = 239;
inline constexpr int kIdsFrequency60Hz = 240;

// Tab titles in tab order
inline constexpr int kIdsTabBasic = 241;
inline constexpr int kIdsTabBoot = 242;
inline constexpr int kIdsTabDryContact = 243;
inline constexpr int kIdsTabLoadSegments = 244;
inline constexpr int kIdsTabInOut = 245;
inline constexpr int kIdsTabBattery = 246;
inline constexpr int kIdsTabLcdOther = 247;
inline constexpr int kIdsTabSendCommand = 248;

// Setting labels, one per catalogue key
inline constexpr int kIdsLabelBsBa = 172;
inline constexpr int kIdsLabelBfBn = 173;
inline constexpr int kIdsLabelSS = 174;
inline constexpr int kIdsLabelCSfCSn = 178;
inline constexpr int kIdsLabelBUT = 180;
inline constexpr int kIdsLabelFfFn = 181;
inline constexpr int kIdsLabelACAR = 183;
inline constexpr int kIdsLabelRBD = 185;
inline constexpr int kIdsLabelRBV = 186;
inline constexpr int kIdsLabelDCStart = 187;
inline constexpr int kIdsLabelAfAn = 189;
inline constexpr int kIdsLabelAMaAMb = 191;
inline constexpr int kIdsLabelDBS = 193;
inline constexpr int kIdsLabelDBU = 194;
inline constexpr int kIdsLabelBSM = 195;
inline constexpr int kIdsLabelRMTS = 197;
inline constexpr int kIdsLabelLDC = 199;
inline constexpr int kIdsLabelOAD = 200;
inline constexpr int kIdsLabelOBD = 201;
inline constexpr int kIdsLabelOCD = 202;
inline constexpr int kIdsLabelOFA = 203;
inline constexpr int kIdsLabelOFB = 204;
inline constexpr int kIdsLabelOFC = 205;
inline constexpr int kIdsLabelOUT = 206;
inline constexpr int kIdsLabelFS = 208;
inline constexpr int kIdsLabelECO = 210;
inline constexpr int kIdsLabelPLG = 211;
inline constexpr int kIdsLabelTSS = 213;
inline constexpr int kIdsLabelMLT = 215;
inline constexpr int kIdsLabelPSWSD = 217;
inline constexpr int kIdsLabelBLC = 219;
inline constexpr int kIdsLabelULC = 221;
inline constexpr int kIdsLabelBLD = 222;
inline constexpr int kIdsLabelUIRUIW = 223;
inline constexpr int kIdsLabelBRRBRW = 224;
inline constexpr int kIdsLabelLS = 225;
inline constexpr int kIdsLabelLAO = 227;
inline constexpr int kIdsLabelRRTCWR = 229;
inline constexpr int kIdsLabelDLOG = 230;
inline constexpr int kIdsLabelSendCommand = 231;
inline constexpr int kIdsLabelBLACRBLACW = 232;
inline constexpr int kIdsLabelMemRMemW = 233;
inline constexpr int kIdsLabelBST = 251;
inline constexpr int kIdsLabelBatteryUnit2 = 253;
inline constexpr int kIdsLabelDrySignal1 = 255;
inline constexpr int kIdsLabelDrySignal2 = 256;
inline constexpr int kIdsLabelDrySignal3 = 257;
inline constexpr int kIdsLabelBMS = 270;

// Setting type texts ("LIST;value,text;..." and "SECTIME;unit")
inline constexpr int kIdsTypeSS = 175;
inline constexpr int kIdsTypeEnabledIsOne = 179;
inline constexpr int kIdsTypeFfFn = 182;
inline constexpr int kIdsTypeACAR = 184;
inline constexpr int kIdsTypeAMaAMb = 192;
inline constexpr int kIdsTypeBSM = 196;
inline constexpr int kIdsTypeRMTS = 198;
inline constexpr int kIdsTypeFS = 209;
inline constexpr int kIdsTypePLG = 212;
inline constexpr int kIdsTypeTSS = 214;
inline constexpr int kIdsTypeMLT = 216;
inline constexpr int kIdsTypePSWSD = 218;
inline constexpr int kIdsTypeEnabledIsZero = 220;
inline constexpr int kIdsTypeLS = 226;
inline constexpr int kIdsTypeLAO = 228;
inline constexpr int kIdsTypeBST = 252;

// Texts the Linux program adds to the table, numbered from 301 on: the dialog framework's prompts
// when a field cannot take what it holds, and the accessible names composed from a row's label.
inline constexpr int kIdsPromptWholeNumber = 301;
inline constexpr int kIdsPromptWholeNumberRange = 302;
inline constexpr int kIdsPromptMaxCharacters = 303;
inline constexpr int kIdsPromptSelectChoice = 304;
inline constexpr int kIdsPromptDate = 305;
// "%s: %s": a label followed by a text that belongs to it (a field and its prompt, a row and one
// of its options).
inline constexpr int kIdsLabelAndText = 306;
inline constexpr int kIdsAccessibleCurrentValue = 307;
inline constexpr int kIdsAccessibleUpDown = 308;
// Refusals of a command the links will not send, and the
// settings-file save outcome.
inline constexpr int kIdsCommandTooLongForLink = 309;
inline constexpr int kIdsCommandControlCharacter = 310;
inline constexpr int kIdsCommandNotInCodePage = 311;
inline constexpr int kIdsSettingsLeftOut = 312;
inline constexpr int kIdsNothingToSave = 313;
// The main window: the progress of a read or write in the status line ("%d/%d": the setting
// being handled and how many there are), and the About box's version line.
inline constexpr int kIdsProgressReading = 314;
inline constexpr int kIdsProgressWriting = 315;
inline constexpr int kIdsVersionFormat = 316;
// The link went away during an exchange (the UPS unplugged or switched off).
inline constexpr int kIdsLinkLost = 317;
// The In/Out page: the tooltip of the frequency range's value box when the UPS holds a value that
// the model's list does not offer ("%s": the UPS's value).
inline constexpr int kIdsValueNotOffered = 318;
// Settings whose value is not known: the message after a read that could not read them all,
// and the text of their current-value boxes.
inline constexpr int kIdsSettingsNotRead = 319;
inline constexpr int kIdsValueNotRead = 320;
// "Load File": the lines it did not use ("%d" the line number, "%s" the setting as
// "label (key)" or the key and the value), and the status line while a slow source is read.
inline constexpr int kIdsFileLinesNotUsed = 321;
inline constexpr int kIdsFileLineUnknownKey = 322;
inline constexpr int kIdsFileLineNotSettable = 323;
inline constexpr int kIdsFileLineInvalidText = 324;
inline constexpr int kIdsFileLineRejected = 325;
inline constexpr int kIdsFileLinesMore = 326;
inline constexpr int kIdsStatusReadingFile = 327;
// The status line when the system journal cannot record the changes to the UPS.
inline constexpr int kIdsJournalUnavailable = 328;
// The UPS held by another program: the status line while the window waits for another Varnel
// program ("%s (process %d)": its name and process id, "%d": seconds left of the wait), and the
// message when it gives up or the holder is another program (or none the system names).
inline constexpr int kIdsStatusWaitingForHolder = 329;
inline constexpr int kIdsUpsHeldByVarnel = 330;
inline constexpr int kIdsUpsHeldByOther = 331;
inline constexpr int kIdsUpsHeldUnknown = 332;

// Every id of the string table, in increasing order.
// clang-format off
inline constexpr std::array kAllStringIds = {
    kIdsAboutMenu, kIdsUnknown, kIdsClockSynchronized, kIdsClockBehind, kIdsClockAhead,
    kIdsClockDaysFormat, kIdsClockTimeSpanFormat, kIdsInvalidValue, kIdsUpsReadError,
    kIdsFileValueError, kIdsUpsWriteError, kIdsSecondsFormat, kIdsMinutesFormat, kIdsNotSet,
    kIdsLogItemsFormat, kIdsSettingValueInvalid, kIdsStatusConnecting, kIdsTimeInvalid,
    kIdsStatusReading, kIdsStatusWriting, kIdsConfirmWriteCaption, kIdsConfirmWrite,
    kIdsStatusRestoring, kIdsConfirmDefaultCaption, kIdsConfirmDefault, kIdsSettingFileFilter,
    kIdsFileReadErrorCaption, kIdsFileReadFailed, kIdsCommandSendErrorCaption, kIdsCommandTooLong,
    kIdsFileSaveErrorCaption, kIdsFileSaveFailed, kIdsRestoreFailed, kIdsModelQueryFailed,
    kIdsConfirmBatteryCounterReset, kIdsUpsNotFound, kIdsUpsUnsupported, kIdsUpsBadResponse,
    kIdsConfirmLogReset, kIdsRedMark, kIdsNotConnected, kIdsTipAlarmOffAtBattery,
    kIdsTipSensitivityLow, kIdsTipSensitivityHigh, kIdsTipColdStart, kIdsTipBackupDisable,
    kIdsTipBackupSeconds, kIdsTipBackupMinutes, kIdsTipBackupSecondsEdit, kIdsTipBackupMinutesEdit,
    kIdsTipBsDelay, kIdsTipBuDelay, kIdsTipBsValidRange, kIdsTipRemoteLogic, kIdsTipLogicBu,
    kIdsTipLogicBl, kIdsTipLogicTr, kIdsTipLogicWb, kIdsTipOutputVoltage, kIdsTipFrequencyRange,
    kIdsTipInputPlug, kIdsTipMomentaryLoss, kIdsTipPowerSwitchMode, kIdsTipRebootDelay,
    kIdsTipAutoReboot, kIdsTipRebootModeA, kIdsTipRebootModeB, kIdsTipMemo, kIdsAlarmCodeTable,
    kIdsLabelBsBa, kIdsLabelBfBn, kIdsLabelSS, kIdsTypeSS, kIdsLabelCSfCSn, kIdsTypeEnabledIsOne,
    kIdsLabelBUT, kIdsLabelFfFn, kIdsTypeFfFn, kIdsLabelACAR, kIdsTypeACAR, kIdsLabelRBD,
    kIdsLabelRBV, kIdsLabelDCStart, kIdsLabelAfAn, kIdsLabelAMaAMb, kIdsTypeAMaAMb, kIdsLabelDBS,
    kIdsLabelDBU, kIdsLabelBSM, kIdsTypeBSM, kIdsLabelRMTS, kIdsTypeRMTS, kIdsLabelLDC,
    kIdsLabelOAD, kIdsLabelOBD, kIdsLabelOCD, kIdsLabelOFA, kIdsLabelOFB, kIdsLabelOFC,
    kIdsLabelOUT, kIdsLabelFS, kIdsTypeFS, kIdsLabelECO, kIdsLabelPLG, kIdsTypePLG, kIdsLabelTSS,
    kIdsTypeTSS, kIdsLabelMLT, kIdsTypeMLT, kIdsLabelPSWSD, kIdsTypePSWSD, kIdsLabelBLC,
    kIdsTypeEnabledIsZero, kIdsLabelULC, kIdsLabelBLD, kIdsLabelUIRUIW, kIdsLabelBRRBRW,
    kIdsLabelLS, kIdsTypeLS, kIdsLabelLAO, kIdsTypeLAO, kIdsLabelRRTCWR, kIdsLabelDLOG,
    kIdsLabelSendCommand, kIdsLabelBLACRBLACW, kIdsLabelMemRMemW, kIdsContactLogicTable,
    kIdsFrequencyNormal, kIdsFrequencyWide, kIdsFrequencyNarrow, kIdsFrequencySuperNarrow,
    kIdsFrequency50Hz, kIdsFrequency60Hz, kIdsTabBasic, kIdsTabBoot, kIdsTabDryContact,
    kIdsTabLoadSegments, kIdsTabInOut, kIdsTabBattery, kIdsTabLcdOther, kIdsTabSendCommand,
    kIdsConfirmWriteOnly, kIdsConfirmWriteOnlyCaption, kIdsLabelBST, kIdsTypeBST,
    kIdsLabelBatteryUnit2, kIdsLabelDrySignal1, kIdsLabelDrySignal2, kIdsLabelDrySignal3,
    kIdsTipSignal1Bu, kIdsTipSignal1Bl, kIdsTipSignal1Tr, kIdsTipSignal1Wb, kIdsTipSignal2Bu,
    kIdsTipSignal2Bl, kIdsTipSignal2Tr, kIdsTipSignal2Wb, kIdsTipSignal3Bu, kIdsTipSignal3Bl,
    kIdsTipSignal3Tr, kIdsTipSignal3Wb, kIdsLabelBMS, kIdsPromptWholeNumber,
    kIdsPromptWholeNumberRange, kIdsPromptMaxCharacters, kIdsPromptSelectChoice, kIdsPromptDate,
    kIdsLabelAndText, kIdsAccessibleCurrentValue, kIdsAccessibleUpDown, kIdsCommandTooLongForLink,
    kIdsCommandControlCharacter, kIdsCommandNotInCodePage, kIdsSettingsLeftOut, kIdsNothingToSave,
    kIdsProgressReading, kIdsProgressWriting, kIdsVersionFormat, kIdsLinkLost, kIdsValueNotOffered,
    kIdsSettingsNotRead, kIdsValueNotRead, kIdsFileLinesNotUsed, kIdsFileLineUnknownKey,
    kIdsFileLineNotSettable, kIdsFileLineInvalidText, kIdsFileLineRejected, kIdsFileLinesMore,
    kIdsStatusReadingFile, kIdsJournalUnavailable, kIdsStatusWaitingForHolder,
    kIdsUpsHeldByVarnel, kIdsUpsHeldByOther, kIdsUpsHeldUnknown};
// clang-format on

}  // namespace varnel
