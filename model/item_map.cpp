// The model's item map and the bulk operations over it.
#include <ostream>

#include "base/logger.h"
#include "base/notifier.h"
#include "base/text.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/settings_file.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

CFunctionSet* CUPSModel::GetFunctionSet(const std::string& name) {
    auto* item = functionSets.Find(name);
    return item ? item->get() : nullptr;
}

bool CUPSModel::SetFunctionSet(const std::string& name, std::unique_ptr<CFunctionSet> item) {
    return functionSets.Set(name, std::move(item));
}

std::vector<CFunctionSet*> CUPSModel::SaveToFile(std::ostream& file) {
    std::vector<CFunctionSet*> leftOut;
    ForEachItem([&](CFunctionSet& item) {
        if (!item.IsSavable()) return;
        if (!item.IsValueKnown()) {
            leftOut.push_back(&item);
            return;
        }
        // The file format has CR LF line ends on every system.
        file << item.GetKey() << ',' << item.GetValue() << "\r\n";
        if (!file) throw kFileWriteFailed;
    });
    file.flush();
    if (!file) throw kFileWriteFailed;
    return leftOut;
}

void CUPSModel::LoadFromFile(const std::vector<SettingsLine>& lines) {
    for (const auto& line : lines) {
        CFunctionSet* item = line.key.empty() ? nullptr : GetFunctionSet(line.key);
        if (!item) {
            VARNEL_LOG("unkown token:%s\n", VisibleText(line.text).c_str());
            continue;
        }
        item->SetFileValue(SettingsLineValue(line, *item));
    }
}

void CUPSModel::ReportProgress(size_t done) {
    if (progress_) progress_(done, functionSets.Size());
}

bool CUPSModel::WriteAll() {
    bool result = true;
    size_t done = 0;
    ForEachItem([&](CFunctionSet& item) {
        ReportProgress(done++);
        if (!item.IsWritable() || !item.IsSavable() || !item.IsChanged()) return;
        try {
            item.Write();
        } catch (ErrorCode code) {
            result = false;
            TheNotifier().ShowError(
                FormatMessage(LoadString(kIdsUpsWriteError), {item.GetLabel()}));
            if (code != kRefused) throw;
        }
    });
    InvalidateCache();
    return result;
}

void CUPSModel::ReadAll(bool showRefusals) {
    CQuietLinkErrors quiet;
    size_t done = 0;
    int silentInARow = 0;
    ForEachItem([&](CFunctionSet& item) {
        ReportProgress(done++);
        try {
            item.Read();
            silentInARow = 0;
        } catch (ErrorCode code) {
            if (code == kRefused) {
                silentInARow = 0;
                if (showRefusals)
                    TheNotifier().ShowError(
                        FormatMessage(LoadString(kIdsUpsReadError), {item.GetLabel()}));
                return;
            }
            if (IsLinkGone(static_cast<int>(code)) || ++silentInARow >= kMaxSilentItemsInARow) {
                ShowLinkError(static_cast<int>(code));  // once, for the read it ends
                throw;
            }
            VARNEL_LOG("ReadAll: no answer for %s (%d), going on\n", item.GetKey().c_str(),
                       static_cast<int>(code));
        }
    });
}

std::vector<CFunctionSet*> CUPSModel::GetUnreadItems() {
    std::vector<CFunctionSet*> items;
    ForEachItem([&](CFunctionSet& item) {
        if (item.IsReadable() && !item.IsValueKnown()) items.push_back(&item);
    });
    return items;
}

void CUPSModel::GetWriteOnlyItems(std::vector<CFunctionSet*>& items) {
    ForEachItem([&](CFunctionSet& item) {
        if (item.IsWritable() && !item.IsReadable()) items.push_back(&item);
    });
}

}  // namespace varnel
