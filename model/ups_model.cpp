#include "model/ups_model.h"

#include "base/clock.h"
#include "base/logger.h"
#include "base/text.h"
#include "definitions/catalogue.h"
#include "items/function_set.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "resources/strings/strings.h"

namespace varnel {

std::string CommandLogForm(const std::string& command) {
    if (command.compare(0, 2, "YB") == 0) return ReplaceAll(command, "YB", "BLAC");
    return command;
}

CUPSModel::CUPSModel() : cacheEpoch(Tick().GetTickCount() + kFreshness) {}

CUPSModel::~CUPSModel() = default;

CGenericUPSModel::~CGenericUPSModel() = default;

bool CUPSModel::CheckSupport(const std::string&) { return false; }

void CUPSModel::AddCache(const std::string& command, const std::string& text, int kind) {
    cache[command] = _UPS_CMD_CACHE{text, 0, kind};
    VARNEL_LOG("add cache(%s)=%s\n", command.c_str(), text.c_str());
}

const _UPS_CMD_CACHE* CUPSModel::FindCache(const std::string& command) const {
    auto it = cache.find(command);
    return it == cache.end() ? nullptr : &it->second;
}

// Wrapping 32-bit arithmetic: a difference above 0x80000000 means "before".
bool CUPSModel::IsStale(const _UPS_CMD_CACHE& record) const {
    if (record.expiry == 0) return true;
    uint32_t now = Tick().GetTickCount();
    return static_cast<uint32_t>(record.expiry - now) > 0x80000000u ||
           static_cast<uint32_t>(record.expiry - cacheEpoch) > 0x80000000u;
}

bool CUPSModel::GetResponse(const std::string& command, std::string& answer) {
    auto it = cache.find(command);
    if (it == cache.end()) return SendUPS(command, answer);
    _UPS_CMD_CACHE copy = it->second;
    if (copy.kind == CACHE_DEFAULT) {
        // Probe once: the default only stands in when the UPS refuses the command. An answered
        // probe is sent a second time below, and that second answer is the one kept.
        std::string probe;
        try {
            SendUPS(command, probe);
        } catch (ErrorCode code) {
            if (code != kRefused) throw;
            copy.kind = CACHE_FIXED;
            cache[command] = _UPS_CMD_CACHE{copy.response, copy.expiry, CACHE_FIXED};
        }
    }
    if (copy.kind == CACHE_FIXED || !IsStale(copy)) {
        answer = copy.response;
        return true;
    }
    return SendUPS(command, answer);
}

bool CUPSModel::SendUPS(const std::string& command, std::string& answer) {
    if (!theConnection) return false;
    ++sentCount_;
    std::string received;
    LinkResult code = SendDirectCommand(command, received, std::string());
    VARNEL_LOG("SendUPS: %s, rsult: %s\n", CommandLogForm(command).c_str(), received.c_str());

    auto it = cache.find(command);
    bool isTemplate = it != cache.end() && it->second.kind == CACHE_TEMPLATE &&
                      it->second.response.find('?') != std::string::npos;
    if (code != kLinkOk) {
        if (code == kLinkRefused && isTemplate) {
            std::string text = it->second.response;
            for (char& c : text)
                if (c == '?') c = '0';
            it->second = _UPS_CMD_CACHE{text, it->second.expiry, CACHE_FIXED};
            answer = text;
            return true;
        }
        throw static_cast<ErrorCode>(code);
    }

    received = RemoveChar(received, '\r');
    _UPS_CMD_CACHE record{received, Tick().GetTickCount() + kFreshness, CACHE_FETCHED};
    if (isTemplate) {
        // The template's own characters always win; "?" takes the UPS's character, or "0"
        // where the answer is too short.
        const std::string& pattern = it->second.response;
        std::string merged(pattern.size(), '0');
        for (size_t i = 0; i < pattern.size(); ++i)
            merged[i] = pattern[i] != '?' ? pattern[i] : (i < received.size() ? received[i] : '0');
        record.response = merged;
        record.kind = CACHE_FIXED;
    }
    cache[command] = record;
    answer = record.response;
    return true;
}

void CUPSModel::SetIdentity(const std::string& modelText, const std::string& firmware) {
    modelText_ = modelText;
    firmwareText_ = firmware;
}

ChangeRecord CUPSModel::NewChangeRecord() const {
    ChangeRecord r;
    r.port = theConnection ? theConnection->GetPortName() : std::string();
    r.model = modelText_;
    r.firmware = firmwareText_;
    return r;
}

ChangeResult ChangeResultOf(ErrorCode code) {
    if (code == 0) return ChangeResult::kWritten;
    if (code == kRefused) return ChangeResult::kRefused;
    if (IsLinkGone(static_cast<int>(code))) return ChangeResult::kLinkLost;
    return ChangeResult::kNoAnswer;
}

std::string EnglishLabel(const std::string& key) {
    for (const _FS_DEF& d : CatalogueRecords())
        if (d.key == key) return d.labelId ? LoadString(d.labelId, Language::English) : d.label;
    return key;
}

void CUPSModel::WriteDone(CFunctionSet& item, uint64_t sentBefore, ErrorCode code) {
    // Nothing went out (no connection, no write alternative): there is no change to record.
    if (sentCount_ == sentBefore && code == 0) return;
    ChangeRecord r = NewChangeRecord();
    r.key = item.GetKey();
    r.label = EnglishLabel(r.key);
    r.action = IsNonSavableKey(r.key);
    r.before = item.GetLastRead();
    r.value = item.GetValue();
    r.result = ChangeResultOf(code);
    // The UPS's answer is the fact that is recorded now; a read back that shows the value was
    // not kept adds a second record.
    std::erase_if(unverified_, [&](const auto& u) { return u.first == &item; });
    notKept_.erase(&item);
    if (code == 0 && !r.action && item.IsReadable()) unverified_.emplace_back(&item, r);
    RecordChange(std::move(r));
}

void CUPSModel::VerifyWrite(const CFunctionSet& item) {
    for (auto it = unverified_.begin(); it != unverified_.end(); ++it) {
        if (it->first != &item) continue;
        ChangeRecord r = std::move(it->second);
        unverified_.erase(it);
        if (!NotKept(item, r.value)) return;
        notKept_.insert(&item);
        r.result = ChangeResult::kNotKept;
        RecordChange(std::move(r));
        return;
    }
}

void CUPSModel::ForgetUnverifiedWrites() { unverified_.clear(); }

bool CUPSModel::NotKept(const CFunctionSet& item, const std::string& written) {
    return item.IsValueKnown() && !item.IsSameValue(written);
}

void RecordCommand(const std::string& key, const std::string& label, const std::string& command,
                   LinkResult code) {
    ChangeRecord r;
    if (CUPSModel* model = CurrentModel())
        r = model->NewChangeRecord();
    else if (theConnection)
        r.port = theConnection->GetPortName();
    r.key = key;
    r.label = label;
    r.action = true;
    r.value = command;
    r.result = code == kLinkRefused ? ChangeResult::kRefused
                                    : ChangeResultOf(static_cast<ErrorCode>(code));
    RecordChange(std::move(r));
}

void CUPSModel::InvalidateCache() {
    cacheEpoch = Tick().GetTickCount() + kFreshness;
    // An answer fetched earlier within this same millisecond would pass the epoch test, yet it
    // predates the invalidation (a write and its read back can both fit in one): it goes stale
    // too. What is fetched from now on, in this millisecond or later, stays fresh.
    for (auto& [command, record] : cache)
        if (record.kind == CACHE_FETCHED && record.expiry == cacheEpoch) --record.expiry;
}

}  // namespace varnel
