#include "gui/pages/ups_battery_setting_dlg.h"

#include <QPushButton>

#include "base/notifier.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {
namespace {

// The item that writes the battery life counter; "000000" is the only value it takes.
constexpr char kCounterKey[] = "BLACRBLACW";
constexpr char kCounterZero[] = "000000";

}  // namespace

CUpsBatterySettingDlg::CUpsBatterySettingDlg(QWidget* parent)
    : CUpsTablePage(kIddBattery, parent) {
    connect(DlgItem<QPushButton>(Row(kCounterKey).controls.front()), &QPushButton::clicked, this,
            [this] { ResetBatteryCounter(); });
}

void CUpsBatterySettingDlg::Build() {
    BuildRows();
    AddToolTips({});
    AttachLayout();
    UpdateData(false);
}

void CUpsBatterySettingDlg::ResetBatteryCounter() {
    if (TheNotifier().AskOkCancel(LoadString(Row(kCounterKey).confirm), {}) != Answer::Ok) return;
    CUPSModel* model = CurrentModel();
    CFunctionSet* counter = model ? model->GetFunctionSet(kCounterKey) : nullptr;
    if (!counter) return;
    try {
        counter->SetValue(kCounterZero);
        counter->Write();
        model->InvalidateCache();
        counter->Read();
        GetHFSs().UIfromFS(true);
        UpdateData(false);
    } catch (ErrorCode code) {
        // The counter stays as the UPS has it; the operator can try again, unless it is gone.
        ActionFailed(code);
    }
}

void CUpsBatterySettingDlg::RegisterLayout() {
    AddRow("L_SNE", 1186, 0, 1094, {1095, 1096});
    AddRow("L_BRR", 1185, 0, 1045, {1086});
    AddRow("L_UIR", 1184, 0, 1044, {1081});
    AddRow("L_BLD", 1182, 0, 1091, {1092, 1093, 1183});
    AddRow("L_ULR", 1181, 0, 1084, {1078});
    AddRow("L_YBR", 1180, 0, 1074, {1077, 1117});
    AddRow("L_BMS", 1188, 0, 1085, {1079});
}

}  // namespace varnel
