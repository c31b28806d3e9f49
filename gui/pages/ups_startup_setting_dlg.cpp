/*
 * Lays out the Boot page. RegisterLayout names each row's label and control ids, with controls
 * 1119 and 1120 flowed together inside one group-box row. Build then builds those rows, adds four
 * tooltips, attaches the layout and calls UpdateData(false).
 */
#include "gui/pages/ups_startup_setting_dlg.h"

#include "resources/strings/string_ids.h"

namespace varnel {

void CUpsStartupSettingDlg::Build() {
    BuildRows();
    AddToolTips({{1059, kIdsTipRebootDelay},
                 {1062, kIdsTipAutoReboot},
                 {1119, kIdsTipRebootModeA},
                 {1120, kIdsTipRebootModeB}});
    AttachLayout();
    UpdateData(false);
}

void CUpsStartupSettingDlg::RegisterLayout() {
    // The flow group is declared here, before the group-box row that refers to it by the name
    // "R_AMA_AMB".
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
