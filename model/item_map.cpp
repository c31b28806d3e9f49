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
    // Find yields the stored pointer's slot or null, so an unknown name gives null.
    auto* item = functionSets.Find(name);
    return item ? item->get() : nullptr;
}

bool CUPSModel::SetFunctionSet(const std::string& name, std::unique_ptr<CFunctionSet> item) {
    return functionSets.Set(name, std::move(item));
}

// Walks the items in ForEachItem order; unsavable items are skipped silently, and savable ones
// with no known value are returned instead of written. The first failed write or flush throws
// kFileWriteFailed, leaving the file partly written.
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
        // An empty or unknown key is only logged; a known item gets the value SettingsLineValue
        // derives for it.
        CFunctionSet* item = line.key.empty() ? nullptr : GetFunctionSet(line.key);
        if (!item) {
            VARNEL_LOG("unkown token:%s\n", VisibleText(line.text).c_str());
            continue;
        }
        item->SetFileValue(SettingsLineValue(line, *item));
    }
}

std::vector<CFunctionSet*> CUPSModel::AllItems() {
    std::vector<CFunctionSet*> items;
    // WriteAll and ReadAll therefore visit items in ForEachItem order.
    ForEachItem([&](CFunctionSet& item) { items.push_back(&item); });
    return items;
}

bool CUPSModel::WriteAll() { return WriteItems(AllItems()); }

bool CUPSModel::WriteItems(const std::vector<CFunctionSet*>& items,
                           std::vector<ItemResult>* results) {
    bool result = true;
    for (size_t done = 0; done < items.size(); ++done) {
        // Progress comes before each item, skipped ones included: three items report (0,3), (1,3),
        // (2,3) and never (3,3).
        if (progress_) progress_(done, items.size());
        CFunctionSet& item = *items[done];
        if (!item.IsWritable() || !item.IsSavable() || !item.IsChanged()) continue;
        try {
            item.Write();
            if (results) results->push_back({&item, 0});
        } catch (ErrorCode code) {
            if (results) results->push_back({&item, code});
            result = false;
            TheNotifier().ShowError(
                FormatMessage(LoadString(kIdsUpsWriteError), {item.GetLabel()}));
            // A refusal is recorded and shown, and the loop goes on; any other code forgets
            // unverified writes and rethrows, so the cache is not invalidated.
            if (code != kRefused) {
                // No read back comes after a write that ended the work.
                ForgetUnverifiedWrites();
                throw;
            }
        }
    }
    // Reached only when every item was tried.
    InvalidateCache();
    return result;
}

void CUPSModel::ReadAll(bool showRefusals) { ReadItems(AllItems(), nullptr, showRefusals); }

void CUPSModel::ReadItems(const std::vector<CFunctionSet*>& items, std::vector<ItemResult>* failed,
                          bool showRefusals) {
    // A caller that already holds the quiet scope reports the code that ends the read itself.
    const bool callerReports = CQuietLinkErrors::Active();
    CQuietLinkErrors quiet;
    // A write whose read back failed or did not come in this read stays recorded as written.
    struct ForgetAtEnd {
        CUPSModel& model;
        // Runs both when the loop ends and when an error is rethrown.
        ~ForgetAtEnd() { model.ForgetUnverifiedWrites(); }
    } forgetAtEnd{*this};
    // Counts consecutive failures other than refusals; a success or a refusal resets it.
    int silentInARow = 0;
    for (size_t done = 0; done < items.size(); ++done) {
        if (progress_) progress_(done, items.size());
        CFunctionSet& item = *items[done];
        try {
            item.Read();
            VerifyWrite(item);
            silentInARow = 0;
        } catch (ErrorCode code) {
            if (code == kRefused) {
                if (failed) failed->push_back({&item, code});
                silentInARow = 0;
                if (showRefusals)
                    TheNotifier().ShowError(
                        FormatMessage(LoadString(kIdsUpsReadError), {item.GetLabel()}));
                continue;
            }
            // A lost link ends the read at once; otherwise, with a limit of N, the Nth silent item
            // in a row ends it.
            if (IsLinkGone(static_cast<int>(code)) || ++silentInARow >= kMaxSilentItemsInARow) {
                // Once, for the read it ends.
                if (!callerReports) ShowLinkError(static_cast<int>(code));
                throw;
            }
            if (failed) failed->push_back({&item, code});
            VARNEL_LOG("ReadAll: no answer for %s (%d), going on\n", item.GetKey().c_str(),
                       static_cast<int>(code));
        }
    }
}

std::vector<CFunctionSet*> CUPSModel::GetUnreadItems() {
    std::vector<CFunctionSet*> items;
    ForEachItem([&](CFunctionSet& item) {
        // Readable items whose value is not known yet.
        if (item.IsReadable() && !item.IsValueKnown()) items.push_back(&item);
    });
    return items;
}

void CUPSModel::GetWriteOnlyItems(std::vector<CFunctionSet*>& items) {
    // Appends to items without clearing it first.
    ForEachItem([&](CFunctionSet& item) {
        if (item.IsWritable() && !item.IsReadable()) items.push_back(&item);
    });
}

}  // namespace varnel
