// The model's item map and the bulk operations over it.
#include <istream>
#include <ostream>

#include "base/logger.h"
#include "base/notifier.h"
#include "base/text.h"
#include "items/function_set.h"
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

void CUPSModel::SaveToFile(std::ostream& file) {
    ForEachItem([&](CFunctionSet& item) {
        if (!item.IsSavable()) return;
        // The file format has CR LF line ends on every system.
        file << item.GetKey() << ',' << item.GetValue() << "\r\n";
        if (!file) throw kFileWriteFailed;
    });
    file.flush();
    if (!file) throw kFileWriteFailed;
}

void CUPSModel::LoadFromFile(std::istream& file) {
    std::string line, key, value;
    while (ReadSettingsLine(file, line)) {
        SplitSettingsLine(line, key, value);
        CFunctionSet* item = key.empty() ? nullptr : GetFunctionSet(key);
        if (!item) {
            VARNEL_LOG("unkown token:%s\n", line.c_str());
            continue;
        }
        item->SetFileValue(value);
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

void CUPSModel::ReadAll() {
    size_t done = 0;
    ForEachItem([&](CFunctionSet& item) {
        ReportProgress(done++);
        try {
            item.Read();
        } catch (ErrorCode code) {
            if (code != kRefused) throw;
            TheNotifier().ShowError(FormatMessage(LoadString(kIdsUpsReadError), {item.GetLabel()}));
        }
    });
}

void CUPSModel::GetWriteOnlyItems(std::vector<CFunctionSet*>& items) {
    ForEachItem([&](CFunctionSet& item) {
        if (item.IsWritable() && !item.IsReadable()) items.push_back(&item);
    });
}

}  // namespace varnel
