#pragma once
// The Boot page (template 130): start-up and four-weekly self tests, reboot delay and battery
// level, DC start, auto reboot and its mode.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsStartupSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsStartupSettingDlg(QWidget* parent = nullptr) : CUpsTablePage(kIddBoot, parent) {}

    void Build() override;

protected:
    void RegisterLayout() override;
};

}  // namespace varnel
