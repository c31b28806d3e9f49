#pragma once
// The state of one varnelctl run and the steps its commands share. Each command lives in its own
// file (ctl_read.cpp, ctl_write.cpp, ctl_files.cpp, ctl_actions.cpp, ctl_texts.cpp); the shared
// steps in ctl_session.cpp, the output of settings in ctl_output.cpp.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/varnel_app.h"
#include "app/workflows.h"
#include "binders/setting_description.h"
#include "items/function_set.h"
#include "link/connect_targets.h"
#include "model/ups_model.h"
#include "tools/varnelctl/ctl_commands.h"
#include "tools/varnelctl/ctl_errors.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/terminal_notifier.h"

namespace varnel::ctl {


// The steps a link failure is reported at.
inline constexpr const char* kStepIdentify = "identify";
inline constexpr const char* kStepRead = "read";
inline constexpr const char* kStepWrite = "write";
inline constexpr const char* kStepReadBack = "read back";
inline constexpr const char* kStepCommand = "command";

// What became of one setting that set or load --write was asked to bring to a value.
inline constexpr const char* kUnchanged = "unchanged";     // the UPS already holds the value
inline constexpr const char* kWouldWrite = "would_write";  // --check: it differs (or cannot be read)
inline constexpr const char* kWritten = "written";         // the UPS took the write (and kept it)
inline constexpr const char* kRefusedWrite = "refused";    // the UPS answered "NAK"
inline constexpr const char* kNotKept = "not_kept";        // taken, but the UPS holds another value
inline constexpr const char* kFailed = "failed";           // the link failed at its write
inline constexpr const char* kNotSent = "not_sent";        // the link failed before its write
inline constexpr const char* kSkipped = "skipped";         // load: write-only, written only by set

// A failure that ends the command with an exit status; its error has been recorded.
struct Exit {
    int status;
};

// Why a value cannot be written to an item, or "" when it can: a character no command may
// carry (the item's rule may let it through: "." matches any character), or the item's rule.
std::string ValueProblem(CFunctionSet& item, const std::string& value);

// A value as it is printed: what the UPS holds, when that is known.
struct Shown {
    std::string value;
    bool known = false;
};

Shown ShownNow(const CFunctionSet& item);
// The display text of a value: a list's text for it, else the value itself.
std::string ValueText(CFunctionSet& item, const std::string& value);
std::string Pad(const std::string& text, size_t width);
// A setting's input as a front end draws it.
Json InputJson(const InputDescription& input);
Json PageJson(const PageDescription& page);

// One item as printed by show, get, set and restore-defaults; `extra` adds fields.
struct ItemView {
    CFunctionSet* item;
    Shown shown;
    std::vector<std::pair<std::string, Json>> extra;
};

// One setting that set or load --write brings to a value.
struct Change {
    CFunctionSet* item;
    std::string wanted;
    std::optional<std::string> before;  // the value read before writing; none when not read
    std::string result;                 // kUnchanged ... kSkipped; empty: to be written
    Shown after;                        // what the UPS holds afterwards, as far as is known

    // The UPS took the write (whether or not it kept the value).
    bool Taken() const { return result == kWritten || result == kNotKept; }
    // The UPS refused the write or did not keep it.
    bool Refused() const { return result == kRefusedWrite || result == kNotKept; }
    // What the UPS held before, as far as is known.
    Shown Before() const { return before ? Shown{*before, true} : Shown{}; }
};

class Ctl {
public:
    Ctl(const CtlOptions& options, const CtlEnvironment& environment, TerminalNotifier& notifier,
        std::ostream& out, std::ostream& err)
        : options_(options), environment_(environment), notifier_(notifier), out_(out), err_(err) {}

    int Run();

private:
    // Failures: recorded for --json and shown on standard error (Record alone: the core has
    // shown the message already).
    void Record(ErrorKind kind, const std::string& key, const std::string& message,
                const std::string& step = {});
    void Fail(ErrorKind kind, const std::string& key, const std::string& message);
    [[noreturn]] void Stop(ErrorKind kind, const std::string& key, const std::string& message);
    // A link failure at a step (and item): shown once, recorded; returns its exit status.
    int LinkFailure(ErrorCode code, const char* step, const CFunctionSet* item);

    // Steps shared by the commands.
    int Dispatch();
    void Confirm(const std::string& text, const std::string& caption);
    void Connect();
    void Identify();
    CUPSModel& Model() { return *app_.GetModel(); }
    CFunctionSet& ActionItem(const char* key);
    std::vector<CFunctionSet*> AllItems();
    // Refuses keys that name no setting, before the UPS is asked anything: every model has an
    // item for every key of the catalogue, so the model built at start-up knows them all.
    // Each key comes with the message that names it.
    void CheckKeysExist(const std::vector<std::pair<std::string, std::string>>& keys);
    CFunctionSet& ItemOf(const std::string& key, const std::string& where);
    // Reads the items in the order given. Returns 0, or the exit status of the link failure
    // that ended the read (recorded); reads that failed alone are kept for ReportUnread.
    int ReadItems(const std::vector<CFunctionSet*>& items, const char* step);
    void ReadItemsOrStop(const std::vector<CFunctionSet*>& items, const char* step);
    // Records every readable item that is not known: true when there is one.
    bool ReportUnread(const std::vector<CFunctionSet*>& items);
    // Records that identification ended at an unanswered capability word: true when it did.
    bool ReportUnanswered();
    // Writes the changes still to be written (result empty) in visiting order, then reads back
    // only what the UPS took and checks it kept it. Fills every change's result and `after`.
    // Returns 0, or the exit status of the link failure that ended the work (recorded).
    int WriteAndCheck(std::vector<Change>& changes);
    // Progress of a step: `done` settings of `total` are through. With --json a JSON line on
    // standard error, else a line that rewrites itself when standard error is a terminal.
    void ShowProgress(const char* what, const char* step, size_t done, size_t total);
    void EndProgress();
    // A progress report with --json (on standard error) or --json-lines (a typed line).
    void ShowJsonProgress(const Json& fields);
    // The wait for another Varnel program that holds the UPS, once a second.
    void ShowWait(const DeviceHolder& holder, unsigned secondsLeft);
    // Runs work with a progress line, remembering the index of the item it is at.
    template <typename F>
    void WithProgress(const char* what, const char* step, size_t total, size_t& at, F&& work);

    // Output. Each command leaves its result as a value in result_; Run prints it as JSON
    // (with the errors added) and the command prints it as text.
    void PrintHeader(std::ostream& out, const Json& header);
    Json HeaderJson();
    Json ItemJson(const ItemView& view);
    // Adds a setting's place and input as the pages show them (nothing without a description).
    void AddDescription(Json& json, const std::string& key, bool enabled);
    // A described setting this model lacks: not known, for the reason identification ended.
    Json MissingJson(const SettingDescription& setting);
    // The result of show, get, set and restore-defaults: the header and the items.
    Json& ItemsResult(const std::vector<ItemView>& views);
    // The items as a table.
    void PrintItems(const Json& result);
    // The result of the items, and their table without --json.
    void ShowItems(const std::vector<ItemView>& views) {
        const Json& result = ItemsResult(views);
        if (!options_.json) PrintItems(result);
    }
    std::vector<ItemView> Views(const std::vector<CFunctionSet*>& items);

    // Commands.
    int Ports();
    int Texts();
    int IdentifyCommand();
    int Show();
    int Get();
    int Set();
    int Save();
    int Load();
    // The page actions: confirm when asked to, check the UPS can do it, run it, show the
    // item's value afterwards.
    int Action(const char* key, bool (*action)(CUPSModel&, bool*), const char* shown,
               int confirmId);
    int RestoreDefaults();
    int Send();
    int History();

    const CtlOptions& options_;
    const CtlEnvironment& environment_;
    TerminalNotifier& notifier_;
    std::ostream& out_;
    std::ostream& err_;
    CVarnelApp app_;
    Identification id_;
    bool progressShown_ = false;
    unsigned lastWaitShown_ = 0;  // seconds left at the last wait shown
    std::vector<CtlError> errors_;
    std::optional<Json> result_;  // the command's result, when it has one
    std::map<const CFunctionSet*, ErrorCode> readFailures_;
    // The pages' description of this model's settings (--json show, get, identify).
    std::optional<SettingsDescription> description_;
    Json functions_;
    void Describe();
    // Why a setting's value is not known: "" (known, or nothing to read), or an error kind.
    std::string Reason(const CFunctionSet& item) const;
    // Whether identification ended at a capability word that did not answer in time: the
    // settings after it may well exist, but are not known.
    bool WalkUnanswered() const;
    // The described settings this model lacks because identification ended early.
    std::vector<const SettingDescription*> MissingSettings();
};

template <typename F>
void Ctl::WithProgress(const char* what, const char* step, size_t total, size_t& at, F&& work) {
    Model().SetProgress([this, what, step, &at](size_t done, size_t all) {
        at = done;
        ShowProgress(what, step, done, all);
    });
    try {
        work();
    } catch (...) {
        Model().SetProgress(nullptr);
        EndProgress();
        throw;
    }
    Model().SetProgress(nullptr);
    // The step has gone through every setting.
    if (options_.json) ShowProgress(what, step, total, total);
    EndProgress();
}

}  // namespace varnel::ctl
