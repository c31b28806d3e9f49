#include "binders/hfs_collection.h"

#include "base/logger.h"
#include "base/notifier.h"
#include "base/text.h"
#include "binders/hfs_builders.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

void ShowItemError(int stringId, const CFunctionSet& item) {
    TheNotifier().ShowError(FormatMessage(LoadString(stringId), {item.GetLabel()}));
}

}  // namespace

CHFSs::CHFSs() = default;
CHFSs::~CHFSs() = default;

void CHFSs::Add(CHFSBuilder& builder) {
    const CString key = builder.GetKey();
    binders.erase(key);
    if (builder.IsRemove()) return;
    binders[key] = builder.Create();
}

void CHFSs::AttachFS() {
    CUPSModel* model = CurrentModel();
    for (auto& [key, binder] : binders) binder->SetFS(model ? model->GetFunctionSet(key) : nullptr);
}

CHFSBase* CHFSs::Find(const CString& key) const {
    auto it = binders.find(key);
    return it == binders.end() ? nullptr : it->second.get();
}

CFunctionSet* CHFSs::FindFS(const CString& key) const {
    CHFSBase* binder = Find(key);
    return binder ? binder->GetFS() : nullptr;
}

void CHFSs::Enable(bool flag) {
    for (auto& [key, binder] : binders) binder->Enable(flag);
}

void CHFSs::FSfromUI() {
    for (auto& [key, binder] : binders) {
        // In the decimal output-voltage mode the voltage list is not set from the UPS's value
        // (its index is the skipped list target), so its input would overwrite the setting.
        if (key == "OUT" && DecimalOutputVoltageMode()) continue;
        try {
            binder->FSfromUI();
        } catch (ErrorCode code) {
            if (CFunctionSet* item = binder->GetFS()) ShowItemError(kIdsSettingValueInvalid, *item);
            ShowLinkError(static_cast<int>(code));
            return;
        }
    }
}

void CHFSs::ClearView() {
    for (auto& [key, binder] : binders) binder->ClearView();
}

void CHFSs::UIfromFS(bool setControls) {
    for (auto& [key, binder] : binders) {
        CFunctionSet* item = binder->GetFS();
        if (item)
            VARNEL_LOG("before UIfromFS(%d):%s, %s\n", setControls ? 1 : 0, item->GetKey().c_str(),
                       item->GetValue().c_str());
        try {
            binder->UIfromFS(setControls);
        } catch (ErrorCode code) {
            if (item) {
                ShowItemError(kIdsSettingValueInvalid, *item);
                continue;
            }
            ShowLinkError(static_cast<int>(code));
            return;
        }
    }
}

void CHFSs::UIfromFile() {
    notShown.clear();
    for (auto& [key, binder] : binders) {
        CFunctionSet* item = binder->GetFS();
        if (item)
            VARNEL_LOG("before UIfromFile:%s, %s\n", item->GetKey().c_str(),
                       VisibleText(item->GetFileValue()).c_str());
        try {
            binder->UIfromFile();
        } catch (ErrorCode code) {
            // One value the row cannot show must not cost the rows after it their values; the
            // caller names it with the other lines it did not use.
            VARNEL_LOG("UIfromFile: %s not shown (%d)\n", key.c_str(), static_cast<int>(code));
            if (item) notShown.push_back(item);
        }
    }
}

void CHFSs::InputChangedByUser(const IControl* control) {
    for (auto& [key, binder] : binders)
        if (binder->HasControl(control)) binder->ShowUnknownInputs(false);
}

bool CHFSs::IsValid() {
    for (auto& [key, binder] : binders) {
        CFunctionSet* item = binder->GetFS();
        if (!item) continue;
        bool valid = false;
        try {
            valid = binder->IsValid();
        } catch (ErrorCode) {
            // Input that makes no setting text (a list index without a value) is invalid
            // input of this row, not a failure of the whole check.
        }
        if (valid) continue;
        binder->SetFocus();
        ShowItemError(kIdsInvalidValue, *item);
        return false;
    }
    return true;
}

}  // namespace varnel
