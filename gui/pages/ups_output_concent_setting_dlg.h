#pragma once
// The Load Segments page (template 133): for each of the outlet groups A, B and C an ON delay and
// an OFF delay, each disabled or given in seconds or minutes.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsOutputConcentSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsOutputConcentSettingDlg(QWidget* parent = nullptr)
        : CUpsTablePage(kIddLoadSegments, parent) {}

    void Build() override;

protected:
    void RegisterLayout() override;
};

}  // namespace varnel
