/*
 * Implements the binder steps shared by every setting row. Enabling, writing and validating depend
 * on whether the item is supported, writable and known, and on whether the inputs still carry the
 * unknown mark. UIfromFS chooses between the not-known, empty and value presentations. Subclasses
 * supply GetUIValue and SetUIValue, and CHFSListState only changes the text the current-value box
 * shows.
 */
#include "binders/hfs_base.h"

#include <algorithm>

#include "items/fs_list_state.h"
#include "items/function_set.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

CHFSBase::~CHFSBase() = default;

void CHFSBase::SetConverter(std::unique_ptr<DisplayConverter> display,
                            const std::vector<IControl*>& controls) {
    this->display = std::move(display);
    this->controls.clear();
    for (IControl* control : controls) {
        // Stops at the first null, so {a, b, null, c} keeps only a and b.
        if (!control) break;
        this->controls.push_back(control);
    }
    // A new binder has shown nothing yet: its controls show what the page puts into them.
    ShowUnknownInputs(false);
}

void CHFSBase::ShowUnknownInputs(bool unknown) {
    for (IControl* control : controls) control->ShowUnknown(unknown);
}

bool CHFSBase::ShowsUnknown() const {
    for (const IControl* control : controls)
        if (control->IsUnknown()) return true;
    return false;
}

bool CHFSBase::HasControl(const IControl* control) const {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

bool CHFSBase::IsEnabledBy(bool flag) const {
    return flag && item && item->IsSupported() && item->IsWritable();
}

void CHFSBase::Enable(bool flag) {
    const bool on = IsEnabledBy(flag);
    for (IControl* control : controls) control->Enable(on);
}

void CHFSBase::FSfromUI() {
    // With a marked control the item keeps its value, so an untouched unknown input is never
    // written.
    if (item && item->IsWritable() && !ShowsUnknown()) item->SetValue(GetUIValue());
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

void CHFSBase::ShowNotKnown(const CFunctionSet& shown, bool setControls) {
    ClearDisplay();
    // The not-read text is written after ClearDisplay so the clear does not wipe it; a write-only
    // item is left with an empty box.
    if (shown.IsReadable() && display) *display->Target() = LoadString(kIdsValueNotRead);
    if (setControls) ShowUnknownInputs(true);
}

void CHFSBase::UIfromFS(bool setControls) {
    // Checked first, so a supported item with an unknown value never reaches ShowValue.
    if (item && item->IsSupported() && !item->IsValueKnown())
        return ShowNotKnown(*item, setControls);
    // An absent or unsupported item gives an empty value, which only empties the box.
    const CString value = item && item->IsSupported() ? item->GetValue() : CString();
    // The mark is dropped only when a real value replaces it; an empty value leaves it in place.
    if (setControls && !value.empty()) ShowUnknownInputs(false);
    ShowValue(value, setControls, value);
}

void CHFSBase::UIfromFile() {
    if (!item || !item->IsSavable() || !item->HasFileValue()) return;
    const CString fileValue = item->GetFileValue();
    // A file value the item rejects is ignored, and the controls and their marks stay as they
    // were.
    if (!item->IsValid(fileValue)) return;
    ShowUnknownInputs(false);
    SetUIValue(fileValue);
}

bool CHFSBase::IsValid() {
    // Rows with nothing to take pass, so they never block validation of the page.
    if (!item || !item->IsSupported() || ShowsUnknown()) return true;
    return item->IsValid(GetUIValue());
}

void CHFSBase::SetFocus() {
    if (IControl* first = Control(0)) first->SetFocus();
}

void CHFSListState::UIfromFS(bool setControls) {
    // Any item that is not a list state is treated like no item, and its box is emptied.
    auto* list = dynamic_cast<CFSListState*>(item);
    if (!list || !list->IsSupported()) {
        ClearDisplay();
        return;
    }
    if (!list->IsValueKnown()) return ShowNotKnown(*list, setControls);
    if (setControls && !list->GetValue().empty()) ShowUnknownInputs(false);
    // The controls get the raw value, while the box shows the item's list text for it.
    ShowValue(list->GetValue(), setControls, list->GetValueText());
}

}  // namespace varnel
