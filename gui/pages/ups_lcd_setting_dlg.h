#pragma once
// The LCD, Other page (template 137): display language and auto-off time, the memo, the UPS
// clock with "Synchronize with PC" and the internal log's size with "Reset All Log Data".

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsLCDSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsLCDSettingDlg(QWidget* parent = nullptr);

    void Build() override;

protected:
    void RegisterLayout() override;

private:
    // Sets the UPS clock to this PC's time and shows what the UPS then reports.
    void OnSynchronize();
    // After the operator confirms: deletes the UPS's internal log and shows the new count.
    void OnResetLog();
    // Reads the item again from the UPS and refreshes the page.
    void ReadBack(CFunctionSet* item);
};

}  // namespace varnel
