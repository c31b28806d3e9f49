// The model's item map and the bulk operations over it.
#include <istream>
#include <ostream>

#include "app/logger.h"
#include "app/notifier.h"
#include "app/text.h"
#include "items/function_set.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

namespace {

// Longest settings-file line kept; the rest of a longer line is skipped. No valid line comes
// near it, and it keeps a damaged or hostile file from filling memory.
constexpr size_t kMaxLineLength = 64 * 1024;

// Reads one line without its line end (LF or CR LF); a last line without a line end counts.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kMaxLineLength) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The next comma token: leading commas skipped, then the text up to the next comma or the end.
std::string NextToken(const std::string& line, size_t& pos) {
    size_t begin = line.find_first_not_of(',', pos);
    if (begin == std::string::npos) {
        pos = line.size();
        return {};
    }
    size_t end = line.find(',', begin);
    if (end == std::string::npos) end = line.size();
    pos = end;
    return line.substr(begin, end - begin);
}

}  // namespace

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
    std::string line;
    while (ReadLine(file, line)) {
        size_t pos = 0;
        std::string key = NextToken(line, pos);
        CFunctionSet* item = key.empty() ? nullptr : GetFunctionSet(key);
        if (!item) {
            VARNEL_LOG("unkown token:%s\n", line.c_str());
            continue;
        }
        item->SetFileValue(NextToken(line, pos));
    }
}

bool CUPSModel::WriteAll() {
    bool result = true;
    ForEachItem([&](CFunctionSet& item) {
        if (!item.IsWritable() || !item.IsSavable() || !item.IsChanged()) return;
        try {
            item.Write();
        } catch (ErrorCode code) {
            result = false;
            TheNotifier().ShowError(FormatMessage(LoadString(kIdsUpsWriteError), {item.GetLabel()}));
            if (code != kRefused) throw;
        }
    });
    InvalidateCache();
    return result;
}

void CUPSModel::ReadAll() {
    ForEachItem([&](CFunctionSet& item) {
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
