#pragma once
// The audible-alarm row: three radios (ON, OFF at Battery Mode, OFF at Anytime) over two items,
// the alarm stop item of the row's key ("BsBa") and the alarm-on-backup item ("BfBn"). Its
// setting text is their two values joined: "00" ON, "01" OFF at Battery Mode, "1x" OFF at
// Anytime.

#include "binders/hfs_base.h"

namespace varnel {

class CHFSBuzzer : public CHFSBase {
public:
    // The radios, in this order; also the values of the radio index variable.
    enum : int { kOn, kOffOnBattery, kOffAnytime };

    explicit CHFSBuzzer(CString secondKey) : secondKey(std::move(secondKey)) {}

    // Attaches the row's item and fetches the second key's item from the current model.
    void SetFS(CFunctionSet* item) override;
    void Enable(bool flag) override;
    CString GetUIValue() override;
    // Hands each writable item its character of the input; OFF at Anytime leaves the
    // alarm-on-backup item as it is. Nothing while the radios show an unknown value.
    void FSfromUI() override;
    void SetUIValue(const CString& code) override;
    void UIfromFS(bool setControls) override;
    // Chooses the radio of the file values that the items' rules accept, each character taken
    // from the file or else from the item's known value; nothing when that does not decide it.
    void UIfromFile() override;
    bool IsValid() override;

    void SetRadioIndexVariable(int* variable) { radioIndex = variable; }
    // The two items' current values joined; "0" for an item that is not supported.
    CString GetCurrentCode() const;
    // The same with the file values of the savable items that their rule accepts.
    CString GetFileCode() const;
    CFunctionSet* GetSecondFS() const { return second; }

private:
    CString Code(bool fileValues) const;

    CString secondKey;
    CFunctionSet* second = nullptr;
    int* radioIndex = nullptr;
};

}  // namespace varnel
