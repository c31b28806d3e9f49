#pragma once
// The In/Out page (template 136): output voltage, acceptable input frequency range, ECO mode,
// input plug, transfer sensitivity, longest momentary power loss and what the power switch does.
// Which output voltages and frequency ranges the page offers depends on the model, so Adjust
// rebuilds those two rows for every model.

#include "gui/widgets/ups_tab_base.h"

namespace varnel {

class CUpsIOSettingDlg : public CUpsTabBase {
    Q_OBJECT

public:
    explicit CUpsIOSettingDlg(QWidget* parent = nullptr);
    // Withdraws the page's variables from the decimal output-voltage mode.
    ~CUpsIOSettingDlg() override;

    void Build() override;
    // Offers the output voltages and frequency ranges the current model supports.
    void Adjust() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    CString outputVoltageText;
    CString frequencyText;
    // The tooltip of the frequency range's value box: the UPS's value when the model's list does
    // not offer it, else empty.
    CString frequencyNote;
    CString ecoText;
    CString plugText;
    CString transferText;
    CString momentaryLossText;
    CString powerSwitchText;
    int outputVoltageIndex = 0;
    int frequencyIndex = 0;
    int plugIndex = 0;
    int transferIndex = 0;
    int momentaryLoss = 0;
    int powerSwitchIndex = 0;
};

}  // namespace varnel
