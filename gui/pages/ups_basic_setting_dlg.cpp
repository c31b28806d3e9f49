#include "gui/pages/ups_basic_setting_dlg.h"

#include <QPushButton>
#include <QRadioButton>

#include "binders/hfs_builders.h"
#include "binders/setting_description.h"
#include "gui/widgets/spin_button.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {

CUpsBasicSettingDlg::CUpsBasicSettingDlg(QWidget* parent) : CUpsTabBase(kIddBasic, parent) {
    for (int id : {1033, 1034, 1035})
        connect(DlgItem<QRadioButton>(id), &QRadioButton::clicked, this,
                &CUpsBasicSettingDlg::OnBackupMode);
    connect(DlgItem<QPushButton>(1212), &QPushButton::clicked, this,
            &CUpsBasicSettingDlg::OnReadStatus);
}

void CUpsBasicSettingDlg::AddSensitivityRow(const std::vector<int>& radios) {
    CHFSBuilderDDXTemplate<CHFSNumList<int>> sensitivity(
        "SS", std::make_unique<CThruString>(&sensitivityText), Controls(radios),
        std::make_unique<CThruBiasInt>(&sensitivityIndex, "%d", 1));
    GetHFSs().Add(sensitivity);
}

void CUpsBasicSettingDlg::Build() {
    const CString invalidText = LoadString(kIdsTimeInvalid);
    const CString unknownText = LoadString(kIdsUnknown);
    const CString alarmTable = LoadString(kIdsAlarmCodeTable);

    CHFSBuzzerBuilder alarm("BsBa", std::make_unique<CThruTableString>(&alarmText, alarmTable),
                            Controls({1030, 1036, 1039}), "BfBn", alarmIndex);
    GetHFSs().Add(alarm);
    AddSensitivityRow({1027, 1028, 1032});
    CHFSCheckBuilder coldStart("CSfCSn", std::make_unique<CThruString>(&coldStartText),
                               Controls({1031}), false);
    GetHFSs().Add(coldStart);
    CHFSMinutesBuilder backup(
        "BUT", std::make_unique<CThruMinutesString>(&backupText, invalidText, unknownText),
        Controls({1033, 1034, 1035, 1037, 1063, 1038, 1040}), backupMode, backupSeconds,
        backupMinutes, true);
    GetHFSs().Add(backup);

    GetHFSs().Enable(false);
    AddToolTips({{1036, kIdsTipAlarmOffAtBattery},
                 {1028, kIdsTipSensitivityLow},
                 {1032, kIdsTipSensitivityHigh},
                 {1031, kIdsTipColdStart},
                 {1033, kIdsTipBackupDisable},
                 {1034, kIdsTipBackupSeconds},
                 {1035, kIdsTipBackupMinutes},
                 {1037, kIdsTipBackupSecondsEdit},
                 {1038, kIdsTipBackupMinutesEdit}});

    alarmText.clear();
    sensitivityText.clear();
    coldStartText.clear();
    backupText.clear();
    alarmIndex = 0;
    sensitivityIndex = 0;
    backupMode = 0;
    backupSeconds = 10;
    backupMinutes = 1;
    // The minutes spin stops at 120, although up to 9999 minutes may be typed.
    DlgItem<SpinButton>(1063)->SetRange(10, 999);
    DlgItem<SpinButton>(1063)->SetPos(10);
    DlgItem<SpinButton>(1040)->SetRange(1, 120);
    DlgItem<SpinButton>(1040)->SetPos(1);

    AttachLayout();

    ShowReadStatus(false);
    statusText.clear();
    UpdateData(false);
}

void CUpsBasicSettingDlg::Adjust() {
    GetHFSs().Enable(false);
    CHFSBuilder removal("SS", nullptr, {}, true);
    GetHFSs().Add(removal);
    const std::vector<int> radios = SensitivityRadios(CurrentModel());
    AddSensitivityRow(radios);
    GetHFSs().Enable(true);
    UpdateData(false);
}

void CUpsBasicSettingDlg::ShowReadStatus(bool show) {
    DlgItem(1212)->setVisible(show);
    DlgItem(1122)->setVisible(show);
}

void CUpsBasicSettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1022, alarmText);
    dx.RadioIndex(1030, alarmIndex);
    dx.Text(1024, sensitivityText);
    dx.RadioIndex(1027, sensitivityIndex);
    dx.Text(1025, coldStartText);
    dx.Text(1026, backupText);
    dx.RadioIndex(1033, backupMode);
    dx.Int(1037, backupSeconds);
    dx.Int(1038, backupMinutes);
    dx.Text(1122, statusText);
}

void CUpsBasicSettingDlg::RegisterLayout() {
    AddGroup("sec", {1034, 1037, 1063, 1128});
    AddGroup("min", {1035, 1038, 1040, 1129});
    LayoutStep(Resizer().MakePanelFromControls("R_BUT", {1033}, true));
    LayoutStep(Resizer().AnchorPanel("R_BUT", kAnchorAll));
    LayoutStep(Resizer().AdoptPanel("sec", "R_BUT"));
    LayoutStep(Resizer().AdoptPanel("min", "R_BUT"));
    AddGroupBoxRow("R_BUT", "L_BUT", 1127, 0, 1026, 1062);
    AddRow("L_CSF_CSN", 1126, 0, 1025, {1031});
    AddFlowGroup("R_SS", {1027, 1028, 1032});
    AddGroupBoxRow("R_SS", "L_SS", 1125, 0, 1024, 1061);
    AddFlowGroup("R_BSBA", {1030, 1036, 1039});
    AddGroupBoxRow("R_BSBA", "L_BSBA", 1124, 0, 1022, 1064);
}

void CUpsBasicSettingDlg::OnBackupMode() {
    CHFSBase* binder = GetHFSs().Find("BUT");
    if (auto* minutes = dynamic_cast<CHFSMinutes*>(binder)) minutes->Normalize();
    UpdateData(true);
    if (binder) binder->Enable(true);
}

void CUpsBasicSettingDlg::OnReadStatus() {
    UpdateData(true);
    SendOperatorCommand("TRS", statusText);
    UpdateData(false);
}

}  // namespace varnel
