#pragma once
// The Boot page (template 130): start-up and four-weekly self tests, reboot delay and battery
// level, DC start, auto reboot and its mode.

#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsStartupSettingDlg : public CUpsTabBase {
    Q_OBJECT

public:
    explicit CUpsStartupSettingDlg(QWidget* parent = nullptr) : CUpsTabBase(kIddBoot, parent) {}

    void Build() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    CString selfTestText;
    CString rebootDelayText;
    CString rebootBatteryText;
    CString fourWeeklyText;
    CString autoRebootText;
    CString dcStartText;
    CString rebootModeText;
    int rebootDelay = 0;
    int rebootBattery = 0;
    int rebootModeIndex = 0;
};

}  // namespace varnel
