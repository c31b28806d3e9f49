#pragma once
// The In/Out page (template 136): output voltage, acceptable input frequency range, ECO mode,
// input plug, transfer sensitivity, longest momentary power loss and what the power switch does.
// Which output voltages and frequency ranges the page offers depends on the model, so Adjust
// rebuilds those two rows for every model.

#include "gui/pages/table_page.h"

namespace varnel {

class CUpsIOSettingDlg : public CUpsTablePage {
    Q_OBJECT

public:
    explicit CUpsIOSettingDlg(QWidget* parent = nullptr);
    // Withdraws the page's variables from the decimal output-voltage mode.
    ~CUpsIOSettingDlg() override;

    void Build() override;
    // Offers the output voltages and frequency ranges the current model supports.
    void Adjust() override;

protected:
    // The output voltage and the frequency range of no model: every voltage, no range.
    void AddModelRow(const PageRow& row, RowValues& values) override;
    void DoDataExchange(DataExchange& dx) override;
    void RegisterLayout() override;

private:
    // Fills a model row's combobox and adds its binder: with forModel the current model's list
    // (Adjust), else the list of no model (Build).
    void AddModelRowFor(const PageRow& row, RowValues& values, bool forModel);
    // Empties the combobox and gives it these entries.
    void FillCombo(int id, const std::vector<CString>& texts);
    // The tooltip of the frequency range's value box: the UPS's value when the model's list does
    // not offer it, else empty.
    CString frequencyNote;
};

}  // namespace varnel
