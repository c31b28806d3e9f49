#include "binders/hfs_buzzer.h"

#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"

namespace varnel {
namespace {

bool Supported(const CFunctionSet* item) { return item && item->IsSupported(); }
bool SupportedAndWritable(const CFunctionSet* item) {
    return Supported(item) && item->IsWritable();
}

// An item's one-character value as a code character; "0" for a value not read or not given.
char CodeCharacter(const CString& value) { return value.empty() ? '0' : value[0]; }

// The file value of a savable item when its rule accepts it: a value the item refuses (a "7",
// bytes that are no text) must not choose a radio any more than it could set the item.
bool TakesFileValue(const CFunctionSet* source) {
    return Supported(source) && source->IsSavable() && source->HasFileValue() &&
           source->IsValid(source->GetFileValue());
}

// The character an item gives the code: its accepted file value when fileValues asks for it,
// else its known value; "0" for an item that is not supported; 0 (no character) for a value
// that is not known.
char KnownCharacter(const CFunctionSet* source, bool fileValues) {
    if (!Supported(source)) return '0';
    if (fileValues && TakesFileValue(source)) return CodeCharacter(source->GetFileValue());
    return source->IsValueKnown() ? CodeCharacter(source->GetValue()) : 0;
}

}  // namespace

void CHFSBuzzer::SetFS(CFunctionSet* item) {
    CHFSBase::SetFS(item);
    CUPSModel* model = CurrentModel();
    second = model ? model->GetFunctionSet(secondKey) : nullptr;
}

CString CHFSBuzzer::Code(bool fileValues) const {
    CString code;
    for (const CFunctionSet* source : {item, second}) {
        CString value = "0";
        if (Supported(source))
            value =
                fileValues && TakesFileValue(source) ? source->GetFileValue() : source->GetValue();
        code += CodeCharacter(value);
    }
    return code;
}

CString CHFSBuzzer::GetCurrentCode() const { return Code(false); }
CString CHFSBuzzer::GetFileCode() const { return Code(true); }

void CHFSBuzzer::Enable(bool flag) {
    const bool a = SupportedAndWritable(item);
    const bool b = SupportedAndWritable(second);
    const bool onBackup = second && second->GetValue() == "1";
    const bool on[] = {flag && (b || (a && !onBackup)), flag && (b || (a && onBackup)), flag && a};
    for (size_t i = 0; i < 3; ++i)
        if (IControl* radio = Control(i)) radio->Enable(on[i]);
}

CString CHFSBuzzer::GetUIValue() {
    switch (radioIndex ? *radioIndex : int{kOn}) {
        case kOffOnBattery: return "01";
        case kOffAnytime:
            return CString("1") + (Supported(second) ? CodeCharacter(second->GetValue()) : '0');
        default: return "00";
    }
}

void CHFSBuzzer::FSfromUI() {
    if (ShowsUnknown()) return;
    const CString code = GetUIValue();
    if (item && item->IsWritable()) item->SetValue(code.substr(0, 1));
    // OFF at Anytime leaves the alarm-on-backup setting as it is, known or not.
    const bool keepsSecond = radioIndex && *radioIndex == kOffAnytime;
    if (second && second->IsWritable() && !keepsSecond) second->SetValue(code.substr(1, 1));
}

void CHFSBuzzer::SetUIValue(const CString& code) {
    if (!radioIndex) return;
    if (code.size() > 0 && code[0] == '1')
        *radioIndex = kOffAnytime;
    else if (code.size() > 1 && code[1] != '0')
        *radioIndex = kOffOnBattery;
    else
        *radioIndex = kOn;
}

void CHFSBuzzer::UIfromFS(bool setControls) {
    if (!Supported(item)) {
        ClearDisplay();
        return;
    }
    for (const CFunctionSet* source : {item, second})
        if (Supported(source) && !source->IsValueKnown()) return ShowNotKnown(*source, setControls);
    const CString code = GetCurrentCode();
    if (setControls) {
        ShowUnknownInputs(false);
        SetUIValue(code);
    }
    ShowInView(code);
}

void CHFSBuzzer::UIfromFile() {
    if (!TakesFileValue(item) && !TakesFileValue(second)) return;
    // Each character from the item's accepted file value, else from its known value; a radio
    // is chosen only when the two characters decide it.
    const char stop = KnownCharacter(item, true);
    const char onBackup = KnownCharacter(second, true);
    if (stop != '1' && (stop == 0 || onBackup == 0)) return;
    ShowUnknownInputs(false);
    SetUIValue(CString(1, stop) + CString(1, onBackup ? onBackup : '0'));
}

bool CHFSBuzzer::IsValid() {
    if (ShowsUnknown()) return true;
    const CString code = GetUIValue();
    if (Supported(item)) return item->IsValid(code.substr(0, 1));
    if (Supported(second)) return second->IsValid(code.substr(1, 1));
    return true;
}

}  // namespace varnel
