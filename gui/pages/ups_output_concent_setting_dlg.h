#pragma once
// The Load Segments page (template 133): for each of the outlet groups A, B and C an ON delay and
// an OFF delay, each disabled or given in seconds or minutes.

#include <array>

#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsOutputConcentSettingDlg : public CUpsTabBase {
    Q_OBJECT

public:
    explicit CUpsOutputConcentSettingDlg(QWidget* parent = nullptr);

    void Build() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    // A click on a row's Disable, Seconds or Minutes radio: the row's edits are brought into
    // range, the page takes the new mode and the row enables the edits of that mode.
    void OnModeClicked(size_t row);

    // Per row, in the order of the rows' table: the current-value text, the mode (0 disabled,
    // 1 seconds, 2 minutes) and the two edits' numbers.
    struct Delay {
        CString text;
        int mode = 0;
        int seconds = 1;
        int minutes = 1;
    };
    std::array<Delay, 6> delays;
};

}  // namespace varnel
