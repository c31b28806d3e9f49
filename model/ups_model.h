#pragma once
// The model: the one gateway between the setting logic and the UPS. It answers commands from
// its response cache or sends them through the current connection, and owns the setting items
// of the connected UPS.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/change_journal.h"
#include "link/link_result.h"
#include "model/key_hash_map.h"
#include "model/settings_file.h"

namespace varnel {

class CFunctionSet;

// A settings file line could not be written (the disk is full or the file went away).
inline constexpr ErrorCode kFileWriteFailed = 13;

// Kinds of cached answer.
enum : int {
    CACHE_DEFAULT = 0,   // preloaded; used only when the UPS refuses the command
    CACHE_FETCHED = 1,   // the UPS's answer, fresh for 100 s and until InvalidateCache
    CACHE_FIXED = 2,     // permanent; never transmitted, survives InvalidateCache
    CACHE_TEMPLATE = 3,  // "?" marks characters taken from the UPS's answer, once
};

struct _UPS_CMD_CACHE {
    std::string response;
    uint32_t expiry = 0;  // tick at which a fetched answer goes stale; 0 for preloaded records
    int kind = CACHE_FETCHED;
};

class CUPSModel {
public:
    // How long a fetched answer stays fresh.
    static constexpr uint32_t kFreshness = 100000;

    CUPSModel();
    virtual ~CUPSModel();
    CUPSModel(const CUPSModel&) = delete;
    CUPSModel& operator=(const CUPSModel&) = delete;

    // Evaluates a support expression; the plain model supports nothing.
    virtual bool CheckSupport(const std::string& expression);
    // Stores a preloaded record (kinds 0, 2, 3), replacing any record of the command.
    virtual void AddCache(const std::string& command, const std::string& text, int kind);
    // The cached read used by every expression. True when answer was set.
    // Throws ErrorCode on a refusal or link failure.
    virtual bool GetResponse(const std::string& command, std::string& answer);
    // Sends the command now and caches the answer. False, with nothing sent, when there is
    // no connection. Throws ErrorCode on a refusal (except for templates) or link failure.
    virtual bool SendUPS(const std::string& command, std::string& answer);
    // The item of that name, or null.
    virtual CFunctionSet* GetFunctionSet(const std::string& name);
    // Installs an item, deleting any item the name had; true when the name had one.
    virtual bool SetFunctionSet(const std::string& name, std::unique_ptr<CFunctionSet> item);
    // One "key,value" line per savable item whose value is known (CFunctionSet::IsValueKnown),
    // in visiting order, each ended by CR LF. Returns the savable items left out because their
    // value is not known (a read that failed, or none yet), so that a file never holds a value
    // the UPS did not give: loaded back and written, it would erase the real one.
    // Throws kFileWriteFailed when the stream fails. SaveSettingsFile writes a whole file.
    virtual std::vector<CFunctionSet*> SaveToFile(std::ostream& file);
    // Hands each line's value (SettingsLineValue) to the item its key names with SetFileValue;
    // lines with an unknown key are logged and skipped. Nothing is validated or sent here.
    // The lines come from ReadSettingsFile.
    virtual void LoadFromFile(const std::vector<SettingsLine>& lines);
    // Writes every writable, savable, changed item; true when none failed. A refused item is
    // reported and skipped; any other failure is reported and rethrown.
    virtual bool WriteAll();
    // What became of one item's write or read: 0 when it went through, else the error code.
    struct ItemResult {
        CFunctionSet* item;
        ErrorCode code;
    };
    // WriteAll over the given items only, in the order given; each item written (or failed)
    // is appended to `results`, so that a caller whose write ended early knows which took.
    bool WriteItems(const std::vector<CFunctionSet*>& items,
                    std::vector<ItemResult>* results = nullptr);
    // Reads every item. A refused item is reported and skipped. An item that got no answer (or
    // whose USB exchange failed) is left not known and the read goes on, so that one late
    // answer does not lose the others; GetUnreadItems names such items afterwards. A link that
    // is gone (IsLinkGone), or kMaxSilentItemsInARow items in a row without an answer (a UPS
    // that stopped answering), end the read with that error code, shown once (ShowLinkError)
    // unless the caller holds a CQuietLinkErrors and reports the code itself. A refusal shows
    // a box for its item, unless showRefusals is false: then the caller names every item it
    // could not read at once.
    virtual void ReadAll(bool showRefusals = true);
    // ReadAll over the given items only, in the order given. Each read that failed without
    // ending the read (refused, or no answer) is appended to `failed` with its code.
    void ReadItems(const std::vector<CFunctionSet*>& items,
                   std::vector<ItemResult>* failed = nullptr, bool showRefusals = true);
    // The readable items whose value is not known: their read failed, or none was made.
    std::vector<CFunctionSet*> GetUnreadItems();
    static constexpr int kMaxSilentItemsInARow = 3;
    // Every fetched answer becomes stale.
    virtual void InvalidateCache();
    // Appends the items that can be written but not read, in visiting order.
    virtual void GetWriteOnlyItems(std::vector<CFunctionSet*>& items);

    // Called by ReadAll and WriteAll (and ReadItems, WriteItems) before each item they visit
    // (done so far, all items they visit), so long work can show progress and a caller learns
    // which item an error ended the work at. Empty: nothing is called.
    using Progress = std::function<void(size_t done, size_t total)>;
    void SetProgress(Progress progress) { progress_ = std::move(progress); }

    // Visits every item in the fixed visiting order.
    template <typename F>
    void ForEachItem(F&& f) {
        functionSets.ForEach([&](const std::string&, std::unique_ptr<CFunctionSet>& item) {
            if (item) f(*item);
        });
    }

    // The cached record of a command, or null (for tests and diagnostics).
    const _UPS_CMD_CACHE* FindCache(const std::string& command) const;

    // The model text and firmware the model was built for, as the change journal names them.
    void SetIdentity(const std::string& modelText, const std::string& firmware);
    const std::string& GetModelText() const { return modelText_; }
    const std::string& GetFirmwareText() const { return firmwareText_; }
    // How many commands SendUPS has put on the link so far.
    uint64_t SentCount() const { return sentCount_; }
    // A change record of this model on the current port, the rest to be filled in.
    ChangeRecord NewChangeRecord() const;
    // Called by CFunctionSet::Write after the item's write (code 0, or what it threw), with
    // SentCount from before it: records the change, as the UPS answered it, when a command
    // went out. A setting that can be read back is compared at its next read (ReadItems): one
    // the UPS did not keep is recorded a second time, as not kept.
    void WriteDone(CFunctionSet& item, uint64_t sentBefore, ErrorCode code);
    // Forgets the writes still waiting for their read back (the read back did not come).
    void ForgetUnverifiedWrites();
    // Whether the read back after the item's last write showed that the UPS did not keep it
    // (recorded as not kept); false until such a read back has come.
    bool FoundNotKept(const CFunctionSet& item) const { return notKept_.count(&item) != 0; }

protected:
    bool IsStale(const _UPS_CMD_CACHE& record) const;

    uint32_t cacheEpoch;
    std::map<std::string, _UPS_CMD_CACHE> cache;
    CKeyHashMap<std::unique_ptr<CFunctionSet>> functionSets;

private:
    std::vector<CFunctionSet*> AllItems();
    // Records an item read after its write as not kept when it holds another value.
    void VerifyWrite(const CFunctionSet& item);
    // Whether a write of `written` was not kept: the item's value, read back after the write,
    // is known and another. A read back that failed leaves it open (false).
    static bool NotKept(const CFunctionSet& item, const std::string& written);

    Progress progress_;
    std::string modelText_, firmwareText_;
    uint64_t sentCount_ = 0;
    // Writes taken by the UPS (and recorded) whose read back is still to come.
    std::vector<std::pair<const CFunctionSet*, ChangeRecord>> unverified_;
    // Items whose read back after their last write showed another value.
    std::set<const CFunctionSet*> notKept_;
};

// The journal's result for an error code a write ended with (kRefused, a lost link, ...).
ChangeResult ChangeResultOf(ErrorCode code);
// The English label of a setting (the journal is written in English whatever the language).
std::string EnglishLabel(const std::string& key);
// Records a command sent on its own (restore factory settings, a raw command): `code` is the
// link's result (kLinkRefused, or what the answer said).
void RecordCommand(const std::string& key, const std::string& label, const std::string& command,
                   LinkResult code);

class CGenericUPSModel : public CUPSModel {
public:
    explicit CGenericUPSModel(const std::string& modelName) : modelName(modelName) {}
    ~CGenericUPSModel() override;

    // Parses the support expression, evaluates it once against this model and drops the tree.
    bool CheckSupport(const std::string& expression) override;

    const std::string& GetModelName() const { return modelName; }

private:
    std::string modelName;
};

// The log form of a command: the battery life counter commands ("YB...") are logged with
// "BLAC" in place of every "YB".
std::string CommandLogForm(const std::string& command);

}  // namespace varnel
