#include "binders/hfs_base.h"

#include "items/fs_list_state.h"
#include "items/function_set.h"

namespace varnel {

CHFSBase::~CHFSBase() = default;

void CHFSBase::SetConverter(std::unique_ptr<DisplayConverter> display,
                            const std::vector<IControl*>& controls) {
    this->display = std::move(display);
    this->controls.clear();
    for (IControl* control : controls) {
        if (!control) break;
        this->controls.push_back(control);
    }
}

bool CHFSBase::IsEnabledBy(bool flag) const {
    return flag && item && item->IsSupported() && item->IsWritable();
}

void CHFSBase::Enable(bool flag) {
    const bool on = IsEnabledBy(flag);
    for (IControl* control : controls) control->Enable(on);
}

void CHFSBase::FSfromUI() {
    if (item && item->IsWritable()) item->SetValue(GetUIValue());
}

void CHFSBase::ShowInView(const CString& text) {
    if (display) display->SetSettingText(text);
}

void CHFSBase::ClearDisplay() {
    if (display) display->Clear();
}

void CHFSBase::ClearView() { ClearDisplay(); }

void CHFSBase::ShowValue(const CString& value, bool setControls, const CString& viewText) {
    if (value.empty()) {
        ClearDisplay();
        return;
    }
    if (setControls) SetUIValue(value);
    ShowInView(viewText);
}

void CHFSBase::UIfromFS(bool setControls) {
    const CString value = item && item->IsSupported() ? item->GetValue() : CString();
    ShowValue(value, setControls, value);
}

void CHFSBase::UIfromFile() {
    if (!item || !item->IsSavable()) return;
    const CString fileValue = item->GetFileValue();
    if (item->IsValid(fileValue)) SetUIValue(fileValue);
}

bool CHFSBase::IsValid() {
    if (!item || !item->IsSupported()) return true;
    return item->IsValid(GetUIValue());
}

void CHFSBase::SetFocus() {
    if (IControl* first = Control(0)) first->SetFocus();
}

void CHFSListState::UIfromFS(bool setControls) {
    auto* list = dynamic_cast<CFSListState*>(item);
    if (!list || !list->IsSupported()) {
        ClearDisplay();
        return;
    }
    ShowValue(list->GetValue(), setControls, list->GetValueText());
}

}  // namespace varnel
