#include "gui/pages/ups_dry_contact_setting_dlg.h"

#include <QPlainTextEdit>

#include "base/text.h"
#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "gui/widgets/spin_button.h"
#include "resources/strings/string_ids.h"

namespace varnel {
namespace {

// The remote logic list starts at "Disabled".
constexpr int kRemoteLogicDisabled = 2;

// The three selectable output signals: current-value box and first radio (BU, BL, TR, WB
// follow), and the radio they start at (BU, TR, WB).
struct SignalRow {
    const char* key;
    int valueBox;
    int firstRadio;
    int startIndex;
};
constexpr std::array<SignalRow, 3> kSignalRows{{
    {"DRY_SIGNAL1", 1195, 1196, 0},
    {"DRY_SIGNAL2", 1201, 1202, 2},
    {"DRY_SIGNAL3", 1207, 1208, 3},
}};

// The seconds format of the string table with a text in place of its number, for a delay that
// may be a fraction ("0.5 sec.").
CString SecondsTextFormat() { return ReplaceAll(LoadString(kIdsSecondsFormat), "%d", "%s"); }

}  // namespace

CUpsDryContactSettingDlg::CUpsDryContactSettingDlg(QWidget* parent)
    : CUpsTabBase(kIddDryContact, parent) {
    // The contact logic's texts take up to two lines, which the box shows whole: scroll bars
    // would only take their room.
    auto* contactLogic = DlgItem<QPlainTextEdit>(1108);
    contactLogic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contactLogic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CUpsDryContactSettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    const CString contactLogicTable = LoadString(kIdsContactLogicTable);

    CHFSBuilderDDXTemplate<CHFSNumeric<int>> bsDelayRow(
        "DBS",
        std::make_unique<CThruNumericFormatString>(&bsDelayText, LoadString(kIdsSecondsFormat)),
        Controls({1060, 1052}),
        std::make_unique<CThruBiasInt>(&bsDelay, kBsDelayRange.format, 0));
    rows.Add(bsDelayRow);
    CHFSDBUBuilder buDelayRow(
        "DBU", std::make_unique<CThruTenfoldString>(&buDelayText, SecondsTextFormat()),
        Controls({1061, 1053}), buDelay);
    rows.Add(buDelayRow);
    CHFSCheckBuilder bsValidRow("BSM", std::make_unique<CThruString>(&bsValidText),
                                Controls({1107}), false);
    rows.Add(bsValidRow);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> bsTimeRow(
        "BST", std::make_unique<CThruString>(&bsTimeText), Controls({1114}),
        std::make_unique<CThruListInt>(&bsTimeIndex, kBsTimeValues));
    rows.Add(bsTimeRow);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> remoteLogicRow(
        "RMTS", std::make_unique<CThruString>(&remoteLogicText), Controls({1104}),
        std::make_unique<CThruListInt>(&remoteLogicIndex, kRemoteLogicValues));
    rows.Add(remoteLogicRow);
    CHFS4CheckBuilder contactLogicRow(
        "LDC", std::make_unique<CThruTableString>(&contactLogicText, contactLogicTable),
        Controls({1110, 1111, 1112, 1113}));
    rows.Add(contactLogicRow);
    for (size_t i = 0; i < kSignalRows.size(); ++i) {
        const SignalRow& s = kSignalRows[i];
        const int r = s.firstRadio;
        CHFSBuilderDDXTemplate<CHFSNumList<int>> signalRow(
            s.key, std::make_unique<CThruString>(&signalTexts[i]),
            Controls({r, r + 1, r + 2, r + 3}),
            std::make_unique<CThruBiasInt>(&signalIndexes[i], "%d", 1));
        rows.Add(signalRow);
    }

    rows.Enable(false);
    AddToolTips({{1060, kIdsTipBsDelay},     {1061, kIdsTipBuDelay},   {1107, kIdsTipBsValidRange},
                 {1104, kIdsTipRemoteLogic}, {1110, kIdsTipLogicBu},   {1111, kIdsTipLogicBl},
                 {1112, kIdsTipLogicTr},     {1113, kIdsTipLogicWb},   {1196, kIdsTipSignal1Bu},
                 {1197, kIdsTipSignal1Bl},   {1198, kIdsTipSignal1Tr}, {1199, kIdsTipSignal1Wb},
                 {1202, kIdsTipSignal2Bu},   {1203, kIdsTipSignal2Bl}, {1204, kIdsTipSignal2Tr},
                 {1205, kIdsTipSignal2Wb},   {1208, kIdsTipSignal3Bu}, {1209, kIdsTipSignal3Bl},
                 {1210, kIdsTipSignal3Tr},   {1211, kIdsTipSignal3Wb}});

    for (CString* text : {&bsDelayText, &buDelayText, &bsValidText, &bsTimeText, &remoteLogicText,
                          &contactLogicText})
        text->clear();
    for (CString& text : signalTexts) text.clear();
    bsDelay = 0;
    auto* bsDelaySpin = DlgItem<SpinButton>(1052);
    bsDelaySpin->SetRange(kBsDelayRange.lower, kBsDelayRange.upper + 1);
    bsDelaySpin->SetStepText(kBsDelayRange.upper + 1, kBsDelayDisabled);
    bsDelaySpin->SetPos(0);
    buDelay = CString("0");
    DlgItem<SpinButton>(1053)->SetRange(kBuDelayRange.lower, kBuDelayRange.upper);
    DlgItem<SpinButton>(1053)->SetPos(0);
    for (size_t i = 0; i < kSignalRows.size(); ++i) signalIndexes[i] = kSignalRows[i].startIndex;
    FillComboFromList(1114, kIdsTypeBST);
    bsTimeIndex = 0;
    FillComboFromList(1104, kIdsTypeRMTS);
    remoteLogicIndex = kRemoteLogicDisabled;

    AttachLayout();
    UpdateData(false);
}

void CUpsDryContactSettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1042, bsDelayText);
    dx.Int(1060, bsDelay);
    dx.Text(1043, buDelayText);
    // The BU delay edit is exchanged as text only: an integer exchange would refuse "0.1" to
    // "0.9", which the UPS accepts and reports.
    dx.Text(1061, buDelay, 3);
    dx.Text(1106, bsValidText);
    dx.Text(1109, bsTimeText);
    dx.ComboIndex(1114, bsTimeIndex);
    dx.Text(1105, remoteLogicText);
    dx.ComboIndex(1104, remoteLogicIndex);
    dx.Text(1108, contactLogicText);
    for (size_t i = 0; i < kSignalRows.size(); ++i) {
        dx.Text(kSignalRows[i].valueBox, signalTexts[i]);
        dx.RadioIndex(kSignalRows[i].firstRadio, signalIndexes[i]);
    }
}

void CUpsDryContactSettingDlg::RegisterLayout() {
    AddFlowGroup("R_DRS3", {1208, 1209, 1210, 1211});
    AddGroupBoxRow("R_DRS3", "L_DRS3", 1206, 0, 1207, 1064);
    AddFlowGroup("R_DRS2", {1202, 1203, 1204, 1205});
    AddGroupBoxRow("R_DRS2", "L_DRS2", 1200, 0, 1201, 1063);
    AddFlowGroup("R_DRS1", {1196, 1197, 1198, 1199});
    AddGroupBoxRow("R_DRS1", "L_DRS1", 1194, 0, 1195, 1062);
    AddFlowGroup("R_LDC", {1110, 1111, 1112, 1113});
    AddGroupBoxRow("R_LDC", "L_LDC", 1149, 0, 1108, 1168);
    AddRow("L_RMTS", 1148, 0, 1105, {1104});
    AddRow("L_BST", 1147, 0, 1109, {1114});
    AddRow("L_BSM", 1146, 0, 1106, {1107});
    AddRow("L_DBU", 1144, 0, 1043, {1061, 1053, 1145});
    AddRow("L_DBS", 1141, 1142, 1042, {1060, 1052, 1143});
}

}  // namespace varnel
