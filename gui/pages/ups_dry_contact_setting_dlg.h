#pragma once
// The UPS Dry Contact page (template 132): the BS (battery shutdown) and BU (backup) signal
// delays, when the BS signal is valid and how long it must last, the remote ON/OFF logic, the
// logic of the four output contacts and the event each of the three selectable outputs reports.

#include <array>

#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsDryContactSettingDlg : public CUpsTabBase {
    Q_OBJECT

public:
    explicit CUpsDryContactSettingDlg(QWidget* parent = nullptr);

    void Build() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    CString bsDelayText;
    CString buDelayText;
    CString bsValidText;
    CString bsTimeText;
    CString remoteLogicText;
    CString contactLogicText;
    std::array<CString, 3> signalTexts;
    // The BS delay in its edit; the spin's top step 9001 shows 9999, the value that disables it.
    int bsDelay = 0;
    // The BU delay as typed: "0.1" to "0.9" are delays too, so it is never read as an integer.
    CString buDelay;
    int bsTimeIndex = 0;
    int remoteLogicIndex = 0;
    std::array<int, 3> signalIndexes{};
};

}  // namespace varnel
