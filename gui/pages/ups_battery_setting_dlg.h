#pragma once
// The Battery page (template 135): the battery and UPS life counters, the low battery warning
// level, the UPS and battery installation dates, the number of additional batteries and the
// battery management system. "Reset" sets the battery life counter to zero at once.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsBatterySettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    // The date pickers start at today's date (the wall clock's).
    explicit CUpsBatterySettingDlg(QWidget* parent = nullptr);

    void Build() override;
    // Asks the operator, then returns the UPS's battery life counter to zero, reads it back and
    // shows the page's values afresh. A failure ends it without a message.
    void ResetBatteryCounter();

protected:
    void RegisterLayout() override;
};

}  // namespace varnel
