#include "gui/pages/ups_battery_setting_dlg.h"

#include <QPushButton>

#include "base/clock.h"
#include "base/notifier.h"
#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "gui/widgets/spin_button.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"

namespace varnel {
namespace {

// The item that writes the battery life counter; "000000" is the only value it takes.
constexpr char kCounterKey[] = "BLACRBLACW";
constexpr char kCounterZero[] = "000000";

COleDateTime Today() {
    const LocalTime now = Wall().Now();
    return COleDateTime(now.year, now.month, now.day);
}

}  // namespace

CUpsBatterySettingDlg::CUpsBatterySettingDlg(QWidget* parent)
    : CUpsTabBase(kIddBattery, parent),
      today(Today()),
      upsInstalled(today),
      batteryInstalled(today) {
    connect(DlgItem<QPushButton>(1117), &QPushButton::clicked, this,
            [this] { ResetBatteryCounter(); });
}

void CUpsBatterySettingDlg::Build() {
    CHFSs& rows = GetHFSs();
    // The "Reset" button belongs to the counter's row: it can be pressed only while the row can
    // be written.
    CHFSCheckBuilder batteryCounterRow("BLC", std::make_unique<CThruString>(&batteryCounterText),
                                       Controls({1077, 1117}), true);
    rows.Add(batteryCounterRow);
    CHFSCheckBuilder upsCounterRow("ULC", std::make_unique<CThruString>(&upsCounterText),
                                   Controls({1078}), true);
    rows.Add(upsCounterRow);
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> lowBatteryRow(
        "BLD", std::make_unique<CThruNumericFormatString>(&lowBatteryText, "%d%%"),
        Controls({1092, 1093}), std::make_unique<CThruBiasInt>(&lowBattery, kLowBatteryRange.format, 0));
    rows.Add(lowBatteryRow);
    CHFSDateBuilder upsInstalledRow("UIRUIW", std::make_unique<CThruDateString>(&upsInstalledText),
                                    Controls({1081}), upsInstalled);
    rows.Add(upsInstalledRow);
    CHFSDateBuilder batteryInstalledRow("BRRBRW",
                                        std::make_unique<CThruDateString>(&batteryInstalledText),
                                        Controls({1086}), batteryInstalled);
    rows.Add(batteryInstalledRow);
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> batteryUnitsRow(
        "BATTERY_UNIT2", std::make_unique<CThruNumericFormatString>(&batteryUnitsText, "%d"),
        Controls({1095, 1096}), std::make_unique<CThruBiasInt>(&batteryUnits, kBatteryUnitsRange.format, 0));
    rows.Add(batteryUnitsRow);
    CHFSCheckBuilder bmsRow("BMS", std::make_unique<CThruString>(&bmsText), Controls({1079}), true);
    rows.Add(bmsRow);

    rows.Enable(false);
    AddToolTips({});

    for (CString* text : {&batteryCounterText, &upsCounterText, &lowBatteryText, &upsInstalledText,
                          &batteryInstalledText, &batteryUnitsText, &bmsText})
        text->clear();
    lowBattery = 0;
    DlgItem<SpinButton>(1093)->SetRange(kLowBatteryRange.lower, kLowBatteryRange.upper);
    DlgItem<SpinButton>(1093)->SetPos(0);
    upsInstalled = today;
    batteryInstalled = today;
    batteryUnits = 0;
    DlgItem<SpinButton>(1096)->SetRange(kBatteryUnitsRange.lower, kBatteryUnitsRange.upper);
    DlgItem<SpinButton>(1096)->SetPos(0);

    AttachLayout();
    UpdateData(false);
}

void CUpsBatterySettingDlg::ResetBatteryCounter() {
    if (TheNotifier().AskOkCancel(LoadString(kIdsConfirmBatteryCounterReset), {}) != Answer::Ok)
        return;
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
    } catch (ErrorCode) {
        // The counter stays as the UPS has it; the operator can try again.
    }
}

void CUpsBatterySettingDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1074, batteryCounterText);
    dx.Text(1084, upsCounterText);
    dx.Text(1091, lowBatteryText);
    dx.Int(1092, lowBattery);
    dx.Text(1044, upsInstalledText);
    dx.Date(1081, upsInstalled);
    dx.Text(1045, batteryInstalledText);
    dx.Date(1086, batteryInstalled);
    dx.Text(1094, batteryUnitsText);
    dx.Int(1095, batteryUnits);
    dx.Text(1085, bmsText);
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
