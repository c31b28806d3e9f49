#include "gui/pages/ups_startup_setting_dlg.h"

#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "gui/widgets/spin_button.h"
#include "resources/strings/string_ids.h"

namespace varnel {

void CUpsStartupSettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    auto checkRow = [&](const char* key, CString& text, int checkBox) {
        CHFSCheckBuilder builder(key, std::make_unique<CThruString>(&text), Controls({checkBox}),
                                 false);
        rows.Add(builder);
    };
    auto numberRow = [&](const char* key, CString& text, const CString& format, int& number,
                         int edit, int spin, NumberRange range) {
        CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
            key, std::make_unique<CThruNumericFormatString>(&text, format), Controls({edit, spin}),
            std::make_unique<CThruBiasInt>(&number, range.format, 0));
        rows.Add(builder);
    };
    checkRow("FfFn", selfTestText, 1030);
    checkRow("ACAR", fourWeeklyText, 1031);
    numberRow("RBD", rebootDelayText, LoadString(kIdsSecondsFormat), rebootDelay, 1059, 1065,
              kRebootDelayRange);
    numberRow("RBV", rebootBatteryText, "%d %%", rebootBattery, 1060, 1066, kRebootBatteryRange);
    checkRow("DCStart", dcStartText, 1061);
    checkRow("AfAn", autoRebootText, 1062);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> rebootMode(
        "AMaAMb", std::make_unique<CThruString>(&rebootModeText), Controls({1119, 1120}),
        std::make_unique<CThruBiasInt>(&rebootModeIndex, "%d", 0));
    rows.Add(rebootMode);

    rows.Enable(false);
    AddToolTips({{1059, kIdsTipRebootDelay},
                 {1062, kIdsTipAutoReboot},
                 {1119, kIdsTipRebootModeA},
                 {1120, kIdsTipRebootModeB}});

    for (CString* text : {&selfTestText, &rebootDelayText, &rebootBatteryText, &fourWeeklyText,
                          &autoRebootText, &dcStartText, &rebootModeText})
        text->clear();
    rebootDelay = 0;
    DlgItem<SpinButton>(1065)->SetRange(kRebootDelayRange.lower, kRebootDelayRange.upper);
    DlgItem<SpinButton>(1065)->SetPos(0);
    rebootBattery = 0;
    DlgItem<SpinButton>(1066)->SetRange(kRebootBatteryRange.lower, kRebootBatteryRange.upper);
    DlgItem<SpinButton>(1066)->SetPos(0);
    rebootModeIndex = 0;

    AttachLayout();
    UpdateData(false);
}

void CUpsStartupSettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1041, selfTestText);
    dx.Text(1042, rebootDelayText);
    dx.Text(1043, rebootBatteryText);
    dx.Text(1044, fourWeeklyText);
    dx.Text(1118, autoRebootText);
    dx.Text(1089, dcStartText);
    dx.Text(1121, rebootModeText);
    dx.Int(1059, rebootDelay);
    dx.Int(1060, rebootBattery);
    dx.RadioIndex(1119, rebootModeIndex);
}

void CUpsStartupSettingDlg::RegisterLayout() {
    AddFlowGroup("R_AMA_AMB", {1119, 1120});
    AddGroupBoxRow("R_AMA_AMB", "L_AMA_AMB", 1138, 0, 1121, 1063);
    AddRow("L_AF_AN", 1137, 0, 1118, {1062});
    AddRow("L_DCSTART", 1135, 1136, 1089, {1061});
    AddRow("L_RBV", 1134, 0, 1043, {1060, 1066, 1140});
    AddRow("L_RBD", 1133, 0, 1042, {1059, 1065, 1139});
    AddRow("L_AC_AR", 1132, 0, 1044, {1031});
    AddRow("L_FF_FN", 1130, 1131, 1041, {1030});
}

}  // namespace varnel
