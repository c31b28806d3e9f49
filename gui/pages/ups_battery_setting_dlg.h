#pragma once
// The Battery page (template 135): the battery and UPS life counters, the low battery warning
// level, the UPS and battery installation dates, the number of additional batteries and the
// battery management system. "Reset" sets the battery life counter to zero at once.

#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsBatterySettingDlg : public CUpsTabBase {
    Q_OBJECT

public:
    // The date pickers start at today's date (the wall clock's).
    explicit CUpsBatterySettingDlg(QWidget* parent = nullptr);

    void Build() override;
    // Asks the operator, then returns the UPS's battery life counter to zero, reads it back and
    // shows the page's values afresh. A failure ends it without a message.
    void ResetBatteryCounter();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    COleDateTime today;
    CString batteryCounterText;
    CString upsCounterText;
    CString lowBatteryText;
    CString upsInstalledText;
    CString batteryInstalledText;
    CString batteryUnitsText;
    CString bmsText;
    int lowBattery = 0;
    int batteryUnits = 0;
    COleDateTime upsInstalled;
    COleDateTime batteryInstalled;
};

}  // namespace varnel
