#include "tools/varnelctl/ctl_commands.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/varnel_app.h"
#include "app/workflows.h"
#include "base/change_journal.h"
#include "base/file_io.h"
#include "base/text.h"
#include "binders/setting_description.h"
#include "items/fs_list_state.h"
#include "link/connect_targets.h"
#include "link/connection.h"
#include "link/port_discovery.h"
#include "model/current_model.h"
#include "model/settings_file.h"
#include "model/ups_model.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/ctl_errors.h"
#include "tools/varnelctl/history.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/terminal_notifier.h"

namespace varnel::ctl {
namespace {

// The steps a link failure is reported at.
constexpr const char* kStepIdentify = "identify";
constexpr const char* kStepRead = "read";
constexpr const char* kStepWrite = "write";
constexpr const char* kStepReadBack = "read back";
constexpr const char* kStepCommand = "command";

// What became of one setting that set or load --write was asked to bring to a value.
constexpr const char* kUnchanged = "unchanged";     // the UPS already holds the value
constexpr const char* kWouldWrite = "would_write";  // --check: it differs (or cannot be read)
constexpr const char* kWritten = "written";         // the UPS took the write (and kept it)
constexpr const char* kRefusedWrite = "refused";    // the UPS answered "NAK"
constexpr const char* kNotKept = "not_kept";        // taken, but the UPS holds another value
constexpr const char* kFailed = "failed";           // the link failed at its write
constexpr const char* kNotSent = "not_sent";        // the link failed before its write
constexpr const char* kSkipped = "skipped";         // load: write-only, written only by set

// A failure that ends the command with an exit status; its error has been recorded.
struct Exit {
    int status;
};

const char* AccessWord(DeviceAccess access) {
    switch (access) {
        case DeviceAccess::kOk: return "ok";
        case DeviceAccess::kPermissionDenied: return "permission denied";
        case DeviceAccess::kBusy: return "busy";
        case DeviceAccess::kCannotOpen: return "cannot open";
    }
    return "cannot open";
}

// Why a value cannot be written to an item, or "" when it can: a character no command may
// carry (the item's rule may let it through: "." matches any character), or the item's rule.
std::string ValueProblem(CFunctionSet& item, const std::string& value) {
    switch (CheckCommandText(value)) {
        case kLinkCommandControlChar:
            return "the value holds a control character, which cannot be sent to the UPS";
        case kLinkCommandNotInCodePage:
            return "the value holds a character that the UPS cannot receive (not in code page 932)";
        default: break;
    }
    if (!item.IsValid(value))
        return "the value does not match the rule \"" + item.GetRegex() + "\"";
    return {};
}

// A value as it is printed: what the UPS holds, when that is known.
struct Shown {
    std::string value;
    bool known = false;
};

Shown ShownNow(const CFunctionSet& item) {
    return item.IsValueKnown() ? Shown{item.GetValue(), true} : Shown{};
}

// The display text of a value: a list's text for it, else the value itself.
std::string ValueText(CFunctionSet& item, const std::string& value) {
    if (auto* list = dynamic_cast<CFSListState*>(&item)) {
        auto it = list->ValueSets().find(value);
        return it == list->ValueSets().end() ? std::string() : it->second.text;
    }
    return value;
}

std::string Flags(CFunctionSet& item) {
    std::string flags;
    flags += item.IsReadable() ? 'R' : '-';
    flags += item.IsWritable() ? 'W' : '-';
    flags += item.IsSavable() ? 'S' : '-';
    return flags;
}

std::string Pad(const std::string& text, size_t width) {
    size_t n = CodePointCount(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

std::string JsonOptional(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

std::string OptionsJson(const std::vector<InputOption>& options) {
    std::string json = "[";
    for (size_t i = 0; i < options.size(); ++i) {
        const InputOption& o = options[i];
        json += (i ? ", " : "") + std::string("{\"value\": ") + JsonString(o.value) +
                ", \"text\": " + JsonString(o.text);
        if (!o.enabled) json += ", \"enabled\": false";
        if (!o.sets.empty()) {
            json += ", \"sets\": {";
            for (size_t k = 0; k < o.sets.size(); ++k)
                json += (k ? ", " : "") + JsonString(o.sets[k].first) + ": " +
                        JsonString(o.sets[k].second);
            json += "}";
        }
        json += "}";
    }
    return json + "]";
}

std::string NumberJson(const NumberInput& n) {
    std::string json = "\"min\": " + std::to_string(n.min) + ", \"max\": " + std::to_string(n.max) +
                       ", \"step\": " + std::to_string(n.step) + ", \"unit\": " + JsonString(n.unit);
    if (n.values.empty())
        json += ", \"digits\": " + std::to_string(n.digits) + ", \"prefix\": " + JsonString(n.prefix);
    else
        json += ", \"values\": " + OptionsJson(n.values);
    if (!n.beyond.empty()) json += ", \"beyond\": " + OptionsJson(n.beyond);
    return json;
}

std::string StringsJson(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (size_t i = 0; i < texts.size(); ++i) json += (i ? ", " : "") + JsonString(texts[i]);
    return json + "]";
}

// A setting's input as a front end draws it.
std::string InputJson(const InputDescription& input) {
    std::string json = "{\"kind\": " + JsonString(InputKindName(input.kind));
    switch (input.kind) {
        case InputKind::kChoice:
            json += ", \"style\": " + JsonString(input.style) +
                    ", \"options\": " + OptionsJson(input.options);
            break;
        case InputKind::kCheck:
            json += ", \"text\": " + JsonString(input.text) + ", \"checked\": " +
                    JsonString(input.checked) + ", \"unchecked\": " + JsonString(input.unchecked);
            break;
        case InputKind::kNumber:
            json += ", " + NumberJson(input.number);
            if (input.maxLength) json += ", \"max_length\": " + std::to_string(input.maxLength);
            break;
        case InputKind::kText:
            json += ", \"max_length\": " + std::to_string(input.maxLength) +
                    ", \"code_page\": \"932\"";
            break;
        case InputKind::kFlags: json += ", \"flags\": " + StringsJson(input.flags); break;
        case InputKind::kDate: json += ", \"format\": " + JsonString(input.format); break;
        case InputKind::kTime:
            json += ", \"units\": " + OptionsJson(input.options) +
                    ", \"disabled_value\": " + JsonString(input.disabledValue) +
                    ", \"inputs\": [{\"name\": \"unit\", \"kind\": \"choice\", \"text\": \"\"}, "
                    "{\"name\": \"seconds\", \"kind\": \"number\", \"text\": " +
                    JsonString(input.secondsText) + ", " + NumberJson(input.seconds) +
                    "}, {\"name\": \"minutes\", \"kind\": \"number\", \"text\": " +
                    JsonString(input.minutesText) + ", " + NumberJson(input.minutes) + "}]";
            break;
        case InputKind::kAction:
            json += ", \"text\": " + JsonString(input.text) +
                    ", \"command\": " + StringsJson(input.command) +
                    ", \"confirm\": " + JsonString(input.confirm);
            if (input.maxLength) json += ", \"max_length\": " + std::to_string(input.maxLength);
            break;
    }
    return json + "}";
}

std::string PageJson(const PageDescription& page) {
    return "{\"id\": " + JsonString(page.id) + ", \"title\": " + JsonString(page.title) + "}";
}

// One item as printed by show, get, set and restore-defaults; `extraJson` adds fields.
struct ItemView {
    CFunctionSet* item;
    Shown shown;
    std::string extraJson;
};

// One setting that set or load --write brings to a value.
struct Change {
    CFunctionSet* item;
    std::string wanted;
    std::optional<std::string> before;  // the value read before writing; none when not read
    std::string result;                 // kUnchanged ... kSkipped; empty: to be written
    Shown after;                        // what the UPS holds afterwards, as far as is known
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
    // Runs work with a progress line, remembering the index of the item it is at.
    template <typename F>
    void WithProgress(const char* what, const char* step, size_t total, size_t& at, F&& work);

    // Output. In JSON mode the object is kept open (without its closing brace) so that Run can
    // add the errors to it.
    void PrintHeader(std::ostream& out);
    std::string HeaderJson();
    std::string ItemJson(const ItemView& view);
    // A setting's place and input as the pages show them ("" without a description).
    std::string DescriptionJson(const std::string& key, bool enabled);
    // A described setting this model lacks: not known, for the reason identification ended.
    std::string MissingJson(const SettingDescription& setting);
    void PrintItems(const std::vector<ItemView>& views, const std::string& moreJson = {});
    std::vector<ItemView> Views(const std::vector<CFunctionSet*>& items);
    void FinishJson(int status);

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
    std::vector<CtlError> errors_;
    std::string json_;  // the open JSON object of the command's result
    std::map<const CFunctionSet*, ErrorCode> readFailures_;
    // The pages' description of this model's settings (--json show, get, identify).
    std::optional<SettingsDescription> description_;
    std::string functionsJson_;
    void Describe();
    // Why a setting's value is not known: "" (known, or nothing to read), or an error kind.
    std::string Reason(const CFunctionSet& item) const;
    // Whether identification ended at a capability word that did not answer in time: the
    // settings after it may well exist, but are not known.
    bool WalkUnanswered() const;
    // The described settings this model lacks because identification ended early.
    std::vector<const SettingDescription*> MissingSettings();
};

void Ctl::Record(ErrorKind kind, const std::string& key, const std::string& message,
                 const std::string& step) {
    errors_.push_back({kind, key, step, message});
}

void Ctl::Fail(ErrorKind kind, const std::string& key, const std::string& message) {
    notifier_.ShowError(message);
    Record(kind, key, message);
}

void Ctl::Stop(ErrorKind kind, const std::string& key, const std::string& message) {
    Fail(kind, key, message);
    throw Exit{KindStatus(kind)};
}

int Ctl::LinkFailure(ErrorCode code, const char* step, const CFunctionSet* item) {
    EndProgress();
    const ErrorKind kind = KindOfLinkCode(code);
    const std::string s = step;
    std::string where = s == kStepIdentify   ? "While identifying the UPS"
                        : s == kStepRead     ? "While reading"
                        : s == kStepWrite    ? "While writing"
                        : s == kStepReadBack ? "While reading back"
                                             : "While sending the command";
    if (item) where += " " + SettingName(*item);
    const std::string message = where + ": " +
                                (code == kRefused ? std::string("the UPS refused (\"NAK\")")
                                                  : LinkErrorText(static_cast<int>(code)));
    notifier_.ShowError(message);
    Record(kind, item ? item->GetKey() : "", message, step);
    return KindStatus(kind);
}

void Ctl::Confirm(const std::string& text, const std::string& caption) {
    if (notifier_.AskOkCancel(text, caption) == Answer::Ok) return;
    if (notifier_.Unanswered())
        Stop(ErrorKind::kNotConfirmed, "",
             "this needs a confirmation: run it on a terminal to be asked, or add --yes");
    Stop(ErrorKind::kNotConfirmed, "", "cancelled; nothing was sent");
}

void Ctl::Connect() {
    ConnectOptions connect;
    connect.usb = !options_.serialOnly && options_.ports.empty();
    connect.serial = !options_.usbOnly;
    std::vector<std::string> details;
    const LinkResult result = environment_.connect ? environment_.connect(connect, &details)
                                                   : ConnectUps(connect, &details);
    if (result == kLinkOk) return;
    std::string text = LoadString(kIdsUpsNotFound) + ". Tried:";
    for (const auto& line : details) text += "\n  " + line;
    Stop(ErrorKind::kNoUps, "", text);
}

void Ctl::Identify() {
    Connect();
    id_ = IdentifyModel(app_);
    if (id_.identified) return Describe();
    if (id_.queryResult == kLinkRefused) {
        // The direct-command routine has shown why.
        Record(ErrorKind::kRefused, "", LoadString(kIdsModelQueryFailed), kStepIdentify);
        throw Exit{kExitRefused};
    }
    const LinkResult code = id_.queryResult != kLinkOk ? id_.queryResult : id_.lostResult;
    if (code != kLinkOk)
        throw Exit{LinkFailure(static_cast<ErrorCode>(code), kStepIdentify, nullptr)};
    Stop(ErrorKind::kLinkFailure, "", "the UPS could not be identified");
}

CFunctionSet& Ctl::ActionItem(const char* key) {
    CFunctionSet* item = Model().GetFunctionSet(key);
    if (!item || !item->IsWritable())
        Stop(ErrorKind::kUnsupported, key, LoadString(kIdsUpsUnsupported));
    return *item;
}

std::vector<CFunctionSet*> Ctl::AllItems() {
    std::vector<CFunctionSet*> items;
    Model().ForEachItem([&](CFunctionSet& item) { items.push_back(&item); });
    return items;
}

void Ctl::CheckKeysExist(const std::vector<std::pair<std::string, std::string>>& keys) {
    bool unknown = false;
    for (const auto& [key, message] : keys) {
        if (Model().GetFunctionSet(key)) continue;
        Fail(ErrorKind::kUnknownKey, key, message);
        unknown = true;
    }
    if (!unknown) return;
    if (options_.command == "set") notifier_.ShowError("nothing was written");
    throw Exit{kExitInvalid};
}

CFunctionSet& Ctl::ItemOf(const std::string& key, const std::string& where) {
    CFunctionSet* item = Model().GetFunctionSet(key);
    // Only a model whose identification ended early lacks a key of the catalogue. When a
    // capability word got no answer the UPS may well have the setting: it is not known.
    if (!item && WalkUnanswered())
        Stop(ErrorKind::kNoAnswer, key,
             where + VisibleText(key) +
                 ": not known: the UPS did not answer a capability word while it was identified");
    if (!item)
        Stop(ErrorKind::kUnsupported, key,
             where + VisibleText(key) +
                 ": this UPS does not have it (its identification ended "
                 "before the setting was built)");
    return *item;
}

bool Ctl::WalkUnanswered() const { return id_.walkResult == kLinkTimeout; }

void Ctl::Describe() {
    const std::string& c = options_.command;
    if (!options_.json || (c != "show" && c != "get" && c != "identify")) return;
    // Made before any setting is read, from what identification left in the model: nothing
    // more is asked of the UPS.
    description_ = DescribeSettings(id_.showReadStatus);
    CFunctionSet* clock = Model().GetFunctionSet("RRTCWR");
    CFunctionSet* log = Model().GetFunctionSet("DLOG");
    CFunctionSet* counter = Model().GetFunctionSet("BLACRBLACW");
    functionsJson_ =
        std::string("{\"restore_defaults\": ") + JsonBool(CanRestoreFactorySettings(Model())) +
        ", \"sync_clock\": " + JsonBool(clock && clock->IsWritable()) +
        ", \"reset_log\": " + JsonBool(log && log->IsWritable()) +
        ", \"reset_battery_counter\": " + JsonBool(counter && counter->IsWritable()) +
        ", \"raw_command\": true}";
}

std::string Ctl::Reason(const CFunctionSet& item) const {
    if (item.IsValueKnown()) return {};
    auto failure = readFailures_.find(&item);
    if (failure != readFailures_.end()) return KindName(KindOfLinkCode(failure->second));
    if (!item.IsSupported()) return KindName(ErrorKind::kUnsupported);
    return {};
}

std::vector<const SettingDescription*> Ctl::MissingSettings() {
    std::vector<const SettingDescription*> missing;
    if (!description_) return missing;
    for (const auto& setting : description_->settings)
        if (!Model().GetFunctionSet(setting.key)) missing.push_back(&setting);
    return missing;
}

void Ctl::ShowProgress(const char* what, const char* step, size_t done, size_t total) {
    if (options_.json) {
        // One object a line, so that a front end follows a long read as it goes.
        err_ << "{\"progress\": {\"step\": " << JsonString(step) << ", \"done\": " << done
             << ", \"total\": " << total << "}}" << std::endl;
        return;
    }
    if (!environment_.showProgress || done >= total) return;
    err_ << "\r" << what << " " << done + 1 << "/" << total << std::flush;
    progressShown_ = true;
}

void Ctl::EndProgress() {
    if (!progressShown_) return;
    err_ << "\r\033[K" << std::flush;
    progressShown_ = false;
}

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

int Ctl::ReadItems(const std::vector<CFunctionSet*>& items, const char* step) {
    size_t at = 0;
    std::vector<CUPSModel::ItemResult> failed;
    try {
        WithProgress("Reading settings", step, items.size(), at,
                     [&] { Model().ReadItems(items, &failed); });
    } catch (ErrorCode code) {
        return LinkFailure(code, step, at < items.size() ? items[at] : nullptr);
    }
    for (const auto& f : failed) readFailures_[f.item] = f.code;
    return 0;
}

void Ctl::ReadItemsOrStop(const std::vector<CFunctionSet*>& items, const char* step) {
    if (int status = ReadItems(items, step)) throw Exit{status};
}

bool Ctl::ReportUnread(const std::vector<CFunctionSet*>& items) {
    std::set<const CFunctionSet*> reported;
    for (auto* item : items) {
        if (!item->IsReadable() || item->IsValueKnown() || !reported.insert(item).second) continue;
        auto failure = readFailures_.find(item);
        if (failure != readFailures_.end() && failure->second == kRefused)
            // Shown by the read itself.
            Record(ErrorKind::kNotRead, item->GetKey(),
                   FormatMessage(LoadString(kIdsUpsReadError), {item->GetLabel()}), kStepRead);
        else
            Fail(ErrorKind::kNotRead, item->GetKey(),
                 "no answer from the UPS: " + SettingName(*item) + " could not be read");
    }
    return !reported.empty();
}

int Ctl::WriteAndCheck(std::vector<Change>& changes) {
    std::map<CFunctionSet*, Change*> byItem;
    Model().ForEachItem([](CFunctionSet& item) { item.SetChanged(false); });
    for (auto& c : changes) {
        c.after = c.before ? Shown{*c.before, true} : Shown{};
        if (!c.result.empty()) continue;
        c.item->SetValue(c.wanted);
        c.item->SetChanged(true);
        byItem[c.item] = &c;
    }
    std::vector<CFunctionSet*> toWrite;
    Model().ForEachItem([&](CFunctionSet& item) {
        if (byItem.count(&item)) toWrite.push_back(&item);
    });
    for (auto* item : toWrite) byItem[item]->result = kNotSent;

    size_t at = 0;
    std::vector<CUPSModel::ItemResult> results;
    int status = 0;
    try {
        WithProgress("Writing settings", kStepWrite, toWrite.size(), at,
                     [&] { Model().WriteItems(toWrite, &results); });
    } catch (ErrorCode code) {
        status = LinkFailure(code, kStepWrite, at < toWrite.size() ? toWrite[at] : nullptr);
    }
    std::vector<CFunctionSet*> readBack;
    for (const auto& r : results) {
        Change& c = *byItem[r.item];
        if (r.code == kRefused) {
            // WriteItems has shown the message.
            c.result = kRefusedWrite;
            Record(ErrorKind::kRefused, c.item->GetKey(),
                   FormatMessage(LoadString(kIdsUpsWriteError), {c.item->GetLabel()}), kStepWrite);
        } else if (r.code != 0) {
            c.result = kFailed;  // whether the UPS took it is not known
            c.after = {};
        } else {
            c.result = kWritten;
            // Known again once read back; what went out is all a write-only setting can tell
            // (the memo fills its value to 20 characters as it writes it).
            if (c.item->IsReadable()) {
                c.after = {};
                readBack.push_back(c.item);
            } else {
                c.after = {c.item->GetValue(), true};
            }
        }
    }
    if (status || readBack.empty()) return status;

    status = ReadItems(readBack, kStepReadBack);
    for (auto* item : readBack) {
        Change& c = *byItem[item];
        c.after = status ? Shown{} : ShownNow(*item);
        // A setting whose read back failed cannot be checked.
        if (!c.after.known || item->IsSameValue(c.wanted)) continue;
        c.result = kNotKept;
        Fail(ErrorKind::kNotKept, item->GetKey(),
             VisibleText(item->GetKey()) + "=" + VisibleText(c.wanted) + ": the UPS holds \"" +
                 VisibleText(item->GetValue()) + "\" after the write");
    }
    return status;
}

void Ctl::PrintHeader(std::ostream& out) {
    out << "port: " << VisibleText(theConnection ? theConnection->GetPortName() : "") << "\n"
        << "model: " << VisibleText(id_.modelText) << "\n"
        << "firmware: " << VisibleText(id_.firmwareText) << "\n";
}

std::string Ctl::HeaderJson() {
    std::string json = "{\"port\": " +
                       JsonString(theConnection ? theConnection->GetPortName() : "") +
                       ", \"model\": " + JsonString(id_.modelText) +
                       ", \"firmware\": " + JsonString(id_.firmwareText);
    if (description_) {
        json += ",\n \"functions\": " + functionsJson_ + ",\n \"pages\": [";
        const auto& pages = description_->pages;
        for (size_t i = 0; i < pages.size(); ++i) {
            json += (i ? ", " : "") + PageJson(pages[i]);
        }
        json += "],\n \"page_actions\": [";
        const auto& actions = description_->actions;
        for (size_t i = 0; i < actions.size(); ++i)
            json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " +
                    JsonString(actions[i].name) + ", \"page\": " +
                    PageJson(pages[actions[i].page]) + ", \"place\": " +
                    std::to_string(actions[i].place) + ", \"row\": " +
                    JsonString(actions[i].row) + ", \"input\": " + InputJson(actions[i].input) +
                    "}";
        json += "]";
    }
    return json;
}

std::string Ctl::DescriptionJson(const std::string& key, bool enabled) {
    if (!description_) return {};
    const SettingDescription* d = description_->Find(key);
    if (!d)
        return ", \"page\": null, \"place\": null, \"row\": \"\", \"part_of\": \"\", "
               "\"enabled\": false, \"input\": null";
    return ", \"page\": " + PageJson(description_->pages[d->page]) +
           ", \"place\": " + std::to_string(d->place) + ", \"row\": " + JsonString(d->row) +
           ", \"part_of\": " + JsonString(d->partOf) +
           ", \"enabled\": " + JsonBool(enabled && d->enabled) + ", \"input\": " + InputJson(d->input);
}

std::string Ctl::ItemJson(const ItemView& view) {
    CFunctionSet& item = *view.item;
    return "{\"key\": " + JsonString(item.GetKey()) +
           ", \"label\": " + JsonString(item.GetLabel()) +
           ", \"value\": " + JsonString(view.shown.value) +
           ", \"text\": " + JsonString(ValueText(item, view.shown.value)) +
           ", \"readable\": " + JsonBool(item.IsReadable()) +
           ", \"writable\": " + JsonBool(item.IsWritable()) +
           ", \"savable\": " + JsonBool(item.IsSavable()) +
           ", \"note\": " + JsonString(item.GetSupportNote()) +
           ", \"known\": " + JsonBool(view.shown.known) +
           ", \"reason\": " + JsonString(view.shown.known ? std::string() : Reason(item)) +
           DescriptionJson(item.GetKey(), true) + view.extraJson + "}";
}

std::vector<ItemView> Ctl::Views(const std::vector<CFunctionSet*>& items) {
    std::vector<ItemView> views;
    for (auto* item : items) views.push_back({item, ShownNow(*item), {}});
    return views;
}

void Ctl::PrintItems(const std::vector<ItemView>& views, const std::string& moreJson) {
    std::ostringstream out;
    if (options_.json) {
        out << HeaderJson() << ",\n \"items\": [";
        for (size_t i = 0; i < views.size(); ++i)
            out << (i ? ",\n  " : "\n  ") << ItemJson(views[i]);
        if (options_.command == "show")
            for (const SettingDescription* missing : MissingSettings())
                out << (views.empty() ? "\n  " : ",\n  ") << MissingJson(*missing);
        out << "]" << moreJson;
        json_ = out.str();
        return;
    }
    PrintHeader(out);
    // Values and display texts come from the UPS: shown visibly, never raw.
    struct Row {
        std::string key, label, value, text, note;
    };
    std::vector<Row> rows;
    size_t keyWidth = 3, labelWidth = 5, valueWidth = 5, textWidth = 4;
    for (const auto& view : views) {
        CFunctionSet& item = *view.item;
        std::string note = item.GetSupportNote();
        if (item.IsReadable() && !view.shown.known)
            note += note.empty() ? "not read" : ", not read";
        Row row{VisibleText(item.GetKey()), VisibleText(item.GetLabel()),
                VisibleText(view.shown.value), VisibleText(ValueText(item, view.shown.value)),
                VisibleText(note)};
        keyWidth = std::max(keyWidth, CodePointCount(row.key));
        labelWidth = std::max(labelWidth, CodePointCount(row.label));
        valueWidth = std::max(valueWidth, CodePointCount(row.value));
        textWidth = std::max(textWidth, CodePointCount(row.text));
        rows.push_back(std::move(row));
    }
    out << "\n"
        << Pad("KEY", keyWidth) << "  " << Pad("LABEL", labelWidth) << "  "
        << Pad("VALUE", valueWidth) << "  " << Pad("TEXT", textWidth) << "  FLAGS  NOTE\n";
    for (size_t i = 0; i < views.size(); ++i) {
        const Row& row = rows[i];
        out << Pad(row.key, keyWidth) << "  " << Pad(row.label, labelWidth) << "  "
            << Pad(row.value, valueWidth) << "  " << Pad(row.text, textWidth) << "  "
            << Flags(*views[i].item);
        if (!row.note.empty()) out << "    " << row.note;
        out << "\n";
    }
    out_ << out.str();
}

std::string Ctl::MissingJson(const SettingDescription& setting) {
    CFunctionSet* item = nullptr;
    (void)item;
    return "{\"key\": " + JsonString(setting.key) + ", \"label\": \"\", \"value\": \"\", \"text\": \"\", "
           "\"readable\": false, \"writable\": false, \"savable\": false, \"note\": \"\", "
           "\"known\": false, \"reason\": " +
           JsonString(KindName(WalkUnanswered() ? ErrorKind::kNoAnswer : ErrorKind::kUnsupported)) +
           DescriptionJson(setting.key, false) + "}";
}

void Ctl::FinishJson(int status) {
    if (json_.empty() && errors_.empty()) return;
    if (json_.empty()) {
        out_ << "{\"errors\": " << ErrorsJson(errors_, status) << "}\n";
        return;
    }
    out_ << json_;
    if (!errors_.empty()) out_ << ",\n \"errors\": " << ErrorsJson(errors_, status);
    out_ << "}\n";
}

int Ctl::Ports() {
    ConnectTargets targets = ListConnectTargets();
    if (options_.json) {
        std::ostringstream out;
        out << "{\"explicit_ports\": " << JsonBool(targets.explicitPorts) << ", \"serial\": [";
        for (size_t i = 0; i < targets.serial.size(); ++i) {
            const auto& s = targets.serial[i];
            out << (i ? ", " : "") << "{\"path\": " << JsonString(s.path)
                << ", \"state\": " << JsonString(AccessWord(s.access)) << "}";
        }
        out << "], \"usb\": [";
        for (size_t i = 0; i < targets.usb.size(); ++i) {
            const auto& u = targets.usb[i];
            out << (i ? ", " : "") << "{\"path\": " << JsonString(u.info.path)
                << ", \"vendor_id\": " << u.info.vendorId
                << ", \"product_id\": " << u.info.productId
                << ", \"product\": " << JsonString(u.info.product)
                << ", \"in_range\": " << JsonBool(u.productIdInRange)
                << ", \"state\": " << JsonString(AccessWord(u.access)) << "}";
        }
        out << "]";
        json_ = out.str();
    } else {
        for (const auto& line : DescribeConnectTargets(targets)) out_ << line << "\n";
    }
    return kExitOk;
}

int Ctl::IdentifyCommand() {
    Identify();
    std::vector<std::pair<std::string, std::string>> words;
    for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"}) {
        std::string answer;
        try {
            Model().GetResponse(word, answer);
        } catch (ErrorCode code) {
            if (code != kRefused) throw Exit{LinkFailure(code, kStepIdentify, nullptr)};
            answer = "NAK";
        }
        words.emplace_back(word, answer);
    }
    std::ostringstream out;
    if (options_.json) {
        out << HeaderJson() << ", \"capabilities\": {";
        for (size_t i = 0; i < words.size(); ++i)
            out << (i ? ", " : "") << JsonString(words[i].first) << ": "
                << JsonString(words[i].second);
        out << "}, \"decimal_voltage\": " << JsonBool(DecimalOutputVoltageMode());
        json_ = out.str();
    } else {
        PrintHeader(out);
        for (const auto& [word, answer] : words)
            out << Pad(word + ":", 5) << VisibleText(answer) << "\n";
        out << "decimal output voltage: " << (DecimalOutputVoltageMode() ? "yes" : "no") << "\n";
        out_ << out.str();
    }
    return kExitOk;
}

int Ctl::Show() {
    Identify();
    const std::vector<CFunctionSet*> items = AllItems();
    ReadItemsOrStop(items, kStepRead);
    PrintItems(Views(items));
    const bool unread = ReportUnread(items);
    return ReportUnanswered() || unread ? kExitLinkFailure : kExitOk;
}

bool Ctl::ReportUnanswered() {
    if (!WalkUnanswered()) return false;
    Fail(ErrorKind::kNoAnswer, "",
         "the UPS did not answer a capability word while it was identified: the settings after "
         "it are not known (run the command again)");
    return true;
}

int Ctl::Get() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& key : options_.arguments)
        keys.emplace_back(key, "unknown key \"" + VisibleText(key) + "\"");
    CheckKeysExist(keys);
    Identify();
    std::vector<CFunctionSet*> items;
    for (const auto& key : options_.arguments) items.push_back(&ItemOf(key, ""));
    ReadItemsOrStop(items, kStepRead);
    PrintItems(Views(items));
    return ReportUnread(items) ? kExitLinkFailure : kExitOk;
}

int Ctl::Set() {
    // What is asked for: the file's lines first, then the arguments; a later one wins.
    struct Wanted {
        std::string key;
        std::string value;                   // from an argument
        const SettingsLine* line = nullptr;  // from the file: its value depends on the item
        std::string where;                   // "FILE: line N: " for a file line
    };
    std::vector<Wanted> wanted;
    std::vector<SettingsLine> lines;
    if (!options_.file.empty()) {
        FileResult read = ReadSettingsFile(options_.file, lines);
        if (!read.Ok())
            Stop(ErrorKind::kUnreadableFile, "",
                 LoadString(kIdsFileReadFailed) + ": " + VisibleText(options_.file) + ": " +
                     DescribeFileProblem(read));
        for (const auto& line : lines) {
            if (line.text.empty()) continue;
            wanted.push_back(
                {line.key,
                 {},
                 &line,
                 StringPrintf("%s: line %zu: ", VisibleText(options_.file).c_str(), line.number)});
        }
    }
    for (const auto& arg : options_.arguments) {
        size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
            Stop(ErrorKind::kUsage, "", "\"" + VisibleText(arg) + "\" is not KEY=VALUE");
        wanted.push_back({arg.substr(0, eq), arg.substr(eq + 1), nullptr, ""});
    }
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& w : wanted)
        keys.emplace_back(w.key, w.where + VisibleText(w.key) + "=" +
                                     VisibleText(w.line ? w.line->value : w.value) +
                                     ": unknown key");
    CheckKeysExist(keys);

    Identify();
    // Every value is checked before any setting is read or written.
    std::map<CFunctionSet*, std::string> values;
    std::vector<CFunctionSet*> items, writeOnly;
    bool bad = false;
    for (const auto& w : wanted) {
        CFunctionSet& item = ItemOf(w.key, w.where);
        const std::string value = w.line ? SettingsLineValue(*w.line, item) : w.value;
        ErrorKind kind = ErrorKind::kInvalidValue;
        std::string problem;
        if (!item.IsWritable()) {
            kind = ErrorKind::kNotWritable;
            problem = "this UPS cannot write it";
        } else if (!item.IsSavable()) {
            kind = ErrorKind::kActionKey;
            problem =
                "it is an action, not a setting (see sync-clock, reset-log, "
                "reset-battery-counter, send)";
        } else {
            problem = ValueProblem(item, value);
        }
        if (!problem.empty()) {
            Fail(kind, w.key,
                 w.where + VisibleText(w.key) + "=" + VisibleText(value) + ": " + problem);
            bad = true;
            continue;
        }
        if (!values.count(&item)) {
            items.push_back(&item);
            if (!item.IsReadable()) writeOnly.push_back(&item);
        }
        values[&item] = value;
    }
    if (bad) {
        notifier_.ShowError("nothing was written");
        throw Exit{kExitInvalid};
    }
    if (!options_.check && !writeOnly.empty()) {
        std::string labels;
        for (auto* item : writeOnly) labels += (labels.empty() ? "" : ", ") + item->GetLabel();
        Confirm("The write-only items(" + labels +
                    ") cannot be read back from the UPS to check them. Write them?",
                LoadString(kIdsConfirmWriteOnlyCaption));
    }

    // Read only the named settings (in the UPS's order) and compare: only what differs is
    // written. A setting that cannot be read, or whose read failed, cannot be compared.
    std::vector<CFunctionSet*> toRead;
    Model().ForEachItem([&](CFunctionSet& item) {
        if (values.count(&item) && item.IsReadable()) toRead.push_back(&item);
    });
    ReadItemsOrStop(toRead, kStepRead);
    std::vector<Change> changes;
    for (auto* item : items) {
        Change c{item, values[item], std::nullopt, {}, {}};
        if (item->IsReadable() && item->IsValueKnown()) c.before = item->GetValue();
        if (c.before && item->IsSameValue(c.wanted)) c.result = kUnchanged;
        changes.push_back(c);
    }

    int status = kExitOk;
    if (options_.check) {
        for (auto& c : changes) {
            if (c.result.empty()) c.result = kWouldWrite;
            c.after = c.before ? Shown{*c.before, true} : Shown{};
        }
    } else {
        status = WriteAndCheck(changes);
    }

    std::vector<ItemView> views;
    std::string written;
    for (const auto& c : changes) {
        views.push_back({c.item, c.after,
                         ", \"before\": " + JsonOptional(c.before) + ", \"wanted\": " +
                             JsonString(c.wanted) + ", \"result\": " + JsonString(c.result)});
        if (c.result == kWritten || c.result == kNotKept)
            written += (written.empty() ? "" : ", ") + JsonString(c.item->GetKey());
    }
    PrintItems(views, ",\n \"check\": " + std::string(JsonBool(options_.check)) +
                          ", \"written\": [" + written + "]");
    if (!options_.json) {
        for (const auto& c : changes) {
            out_ << VisibleText(c.item->GetKey()) << ": " << c.result;
            if (c.result == kWouldWrite)
                out_ << " \"" << VisibleText(c.wanted) << "\" (the UPS holds "
                     << (c.before ? "\"" + VisibleText(*c.before) + "\"" : "an unread value")
                     << ")";
            out_ << "\n";
        }
    }
    if (status != kExitOk) return status;
    for (const auto& c : changes)
        if (c.result == kRefusedWrite || c.result == kNotKept) return kExitRefused;
    return kExitOk;
}

int Ctl::Save() {
    const std::string& path = options_.arguments[0];
    Identify();
    ReadItemsOrStop(AllItems(), kStepRead);
    // "-": the file goes to standard output (in the JSON object with --json), for a front end
    // that hands it on, such as a browser's download.
    const bool toOutput = path == "-";
    std::string content;
    SettingsSave save =
        toOutput ? SettingsFileText(Model(), content) : SaveSettingsFile(Model(), path);
    int status = kExitOk;
    if (!save.leftOut.empty()) {
        const std::string message =
            FormatMessage(LoadString(kIdsSettingsLeftOut), {SettingNames(save.leftOut)});
        notifier_.ShowError(message);
        for (auto* item : save.leftOut)
            Record(ErrorKind::kNotRead, item->GetKey(), message, kStepRead);
        status = kExitLinkFailure;
    }
    if (save.NothingToSave()) {
        // The file, if there is one, is left as it was.
        if (save.leftOut.empty()) Stop(ErrorKind::kUnsupported, "", LoadString(kIdsUpsUnsupported));
        Stop(ErrorKind::kNotRead, "", LoadString(kIdsNothingToSave) + ": " + VisibleText(path));
    }
    if (!save.file.Ok())
        Stop(ErrorKind::kFileWriteFailed, "",
             LoadString(kIdsFileSaveFailed) + ": " + VisibleText(path) + ": " +
                 DescribeFileProblem(save.file));
    if (toOutput && options_.json)
        json_ = "{\"file\": \"-\", \"saved\": " + std::to_string(save.lines) +
                ", \"content\": " + JsonString(content);
    else if (toOutput)
        out_ << content;
    else if (options_.json && status != kExitOk)
        json_ = "{\"file\": " + JsonString(path) + ", \"saved\": " + std::to_string(save.lines);
    else
        out_ << "saved " << save.lines << " settings to " << VisibleText(path) << "\n";
    return status;
}

int Ctl::Load() {
    const std::string& path = options_.arguments[0];
    // Read once, before the UPS is asked anything: a file that cannot be read costs no traffic.
    std::vector<SettingsLine> lines;
    FileResult read = ReadSettingsFile(path, lines);
    if (!read.Ok())
        Stop(ErrorKind::kUnreadableFile, "",
             LoadString(kIdsFileReadFailed) + ": " + VisibleText(path) + ": " +
                 DescribeFileProblem(read));
    Identify();
    ReadItemsOrStop(AllItems(), kStepRead);
    Model().LoadFromFile(lines);

    // Report the lines the import could not use, with their numbers.
    struct Problem {
        size_t line;
        std::string key, value, problem;
        const char* kind;  // why, as a word a front end picks its own text by
    };
    std::vector<Problem> problems, passedOver;
    std::set<const SettingsLine*> unusable;
    for (const SettingsLineIssue& issue : UnusableSettingsLines(Model(), lines)) {
        // A line for an action or for a setting this UPS cannot write sets nothing; such a
        // line is passed over without a word, as files saved by other models hold them (the
        // JSON lists it, for a front end that names it as the window does).
        if (issue.problem == SettingsLineProblem::kNotSettable) {
            passedOver.push_back({issue.line->number, issue.line->key, issue.value,
                                  "this UPS cannot take it from a file", "not_settable"});
            continue;
        }
        unusable.insert(issue.line);
        problems.push_back(
            {issue.line->number, issue.line->key, issue.value,
             issue.item ? ValueProblem(*issue.item, issue.value) : "unknown key",
             issue.problem == SettingsLineProblem::kUnknownKey    ? "unknown_key"
             : issue.problem == SettingsLineProblem::kInvalidText ? "invalid_text"
                                                                  : "rejected"});
    }
    std::set<std::string> inFile;
    for (const auto& line : lines)
        if (!line.text.empty() && !unusable.count(&line)) inFile.insert(line.key);
    // The value that counts for a key is its last line's, as the import keeps it.
    struct Difference {
        std::string ups, note;
        size_t change;  // index into changes
    };
    std::vector<Difference> differences;
    std::vector<Change> changes;
    Model().ForEachItem([&](CFunctionSet& item) {
        if (!item.IsSavable() || !inFile.count(item.GetKey())) return;
        const std::string file = item.GetFileValue();
        if (!ValueProblem(item, file).empty()) return;
        Change c{&item, file, std::nullopt, {}, {}};
        std::string note;
        if (!item.IsReadable()) {
            note = "write-only: written only with set";
            c.result = kSkipped;
        } else if (!item.IsValueKnown()) {
            // It cannot be compared; --write writes it.
            note = "not read from the UPS";
        } else if (item.IsSameValue(file)) {
            return;
        } else {
            c.before = item.GetValue();
        }
        if (!options_.write && c.result.empty()) c.result = kWouldWrite;
        c.after = c.before ? Shown{*c.before, true} : Shown{};
        differences.push_back({c.before.value_or(""), note, changes.size()});
        changes.push_back(c);
    });
    for (const auto& p : problems) {
        const ErrorKind kind =
            p.problem == "unknown key" ? ErrorKind::kUnknownKey : ErrorKind::kInvalidValue;
        if (kind == ErrorKind::kUnknownKey)
            Fail(kind, p.key,
                 StringPrintf("%s: line %zu: unknown key \"%s\" (not used)",
                              VisibleText(path).c_str(), p.line, VisibleText(p.key).c_str()));
        else
            Fail(kind, p.key,
                 StringPrintf("%s: line %zu: %s=%s: %s (not used)", VisibleText(path).c_str(),
                              p.line, VisibleText(p.key).c_str(), VisibleText(p.value).c_str(),
                              p.problem.c_str()));
    }

    int linkStatus = options_.write ? WriteAndCheck(changes) : kExitOk;
    size_t written = 0;
    bool refused = false;
    for (const auto& c : changes) {
        written += c.result == kWritten || c.result == kNotKept;
        refused |= c.result == kRefusedWrite || c.result == kNotKept;
    }

    std::ostringstream out;
    if (options_.json) {
        auto problemsJson = [&out](const std::vector<Problem>& list) {
            for (size_t i = 0; i < list.size(); ++i)
                out << (i ? ", " : "") << "{\"line\": " << list[i].line
                    << ", \"key\": " << JsonString(list[i].key)
                    << ", \"value\": " << JsonString(list[i].value)
                    << ", \"problem\": " << JsonString(list[i].problem)
                    << ", \"kind\": " << JsonString(list[i].kind) << "}";
        };
        out << HeaderJson() << ", \"file\": " << JsonString(path) << ",\n \"problems\": [";
        problemsJson(problems);
        out << "],\n \"passed_over\": [";
        problemsJson(passedOver);
        out << "],\n \"differences\": [";
        for (size_t i = 0; i < differences.size(); ++i) {
            const auto& d = differences[i];
            const Change& c = changes[d.change];
            const bool wasWritten = c.result == kWritten || c.result == kNotKept;
            out << (i ? ",\n  " : "\n  ") << "{\"key\": " << JsonString(c.item->GetKey())
                << ", \"label\": " << JsonString(c.item->GetLabel())
                << ", \"ups\": " << JsonString(d.ups) << ", \"file\": " << JsonString(c.wanted)
                << ", \"written\": " << JsonBool(wasWritten)
                << ", \"now\": " << JsonString(c.after.value)
                << ", \"note\": " << JsonString(d.note) << ", \"result\": " << JsonString(c.result)
                << "}";
        }
        out << "]";
        json_ = out.str();
    } else {
        PrintHeader(out);
        out << "file: " << VisibleText(path) << "\n";
        if (differences.empty()) out << "the file holds the UPS's settings\n";
        for (const auto& d : differences) {
            const Change& c = changes[d.change];
            out << Pad(c.item->GetKey(), 14) << " UPS " << Pad("\"" + VisibleText(d.ups) + "\"", 10)
                << " file \"" << VisibleText(c.wanted) << "\"";
            if (!d.note.empty()) out << "  (" << d.note << ")";
            if (options_.write && c.result != kSkipped) {
                if (c.after.known)
                    out << "  -> now \"" << VisibleText(c.after.value) << "\"";
                else
                    out << "  -> " << c.result;
            }
            out << "\n";
        }
        if (options_.write) out << "written: " << written << "\n";
        out_ << out.str();
    }
    if (linkStatus != kExitOk) return linkStatus;
    if (refused) return kExitRefused;
    return problems.empty() ? kExitOk : kExitInvalid;
}

int Ctl::Action(const char* key, bool (*action)(CUPSModel&, bool*), const char* shown,
                int confirmId) {
    if (confirmId) Confirm(LoadString(confirmId), {});
    Identify();
    CFunctionSet& item = ActionItem(key);
    bool written = false;
    try {
        action(Model(), &written);
    } catch (ErrorCode code) {
        throw Exit{LinkFailure(code, written ? kStepReadBack : kStepWrite, &item)};
    }
    if (options_.json)
        json_ = HeaderJson() + ", \"key\": " + JsonString(item.GetKey()) +
                ", \"value\": " + JsonString(item.GetValue());
    else
        out_ << shown << ": " << VisibleText(item.GetValue()) << "\n";
    return kExitOk;
}

int Ctl::RestoreDefaults() {
    Confirm(LoadString(kIdsConfirmDefault), LoadString(kIdsConfirmDefaultCaption));
    Identify();
    bool supported = false;
    try {
        supported = Model().CheckSupport("BOOLBIT;CF3,1,1");
    } catch (ErrorCode code) {
        throw Exit{LinkFailure(code, kStepIdentify, nullptr)};
    }
    if (!supported) Stop(ErrorKind::kUnsupported, "", LoadString(kIdsUpsUnsupported));
    Model().InvalidateCache();
    LinkResult result = kLinkOk;
    if (!RestoreFactorySettings(&result)) {
        if (result == kLinkRefused) {
            // The direct-command routine has shown string 135.
            Record(ErrorKind::kRefused, "", LoadString(kIdsRestoreFailed), kStepCommand);
            throw Exit{kExitRefused};
        }
        if (result != kLinkOk)
            throw Exit{LinkFailure(static_cast<ErrorCode>(result), kStepCommand, nullptr)};
        Stop(ErrorKind::kRefused, "", "the UPS did not confirm the restore");
    }
    const std::vector<CFunctionSet*> items = AllItems();
    ReadItemsOrStop(items, kStepRead);
    PrintItems(Views(items));
    return ReportUnread(items) ? kExitLinkFailure : kExitOk;
}

int Ctl::Send() {
    const std::string& command = options_.arguments[0];
    if (CodePointCount(command) > kMaxRawCommandCharacters) {
        notifier_.ShowError(LoadString(kIdsCommandTooLong),
                            LoadString(kIdsCommandSendErrorCaption));
        Record(ErrorKind::kInvalidCommand, "", LoadString(kIdsCommandTooLong));
        return kExitInvalid;
    }
    // The links refuse such a command too; asking first spares the connect.
    LinkResult check = CheckCommandText(command);
    if (check != kLinkOk) {
        notifier_.ShowError(LinkErrorText(check), LoadString(kIdsCommandSendErrorCaption));
        Record(ErrorKind::kInvalidCommand, "", LinkErrorText(check));
        return kExitInvalid;
    }
    Connect();
    std::string response;
    LinkResult result = SendRawCommand(command, response);
    if (result != kLinkOk) {
        const std::string message = "Failed: " + LinkErrorText(result);
        notifier_.ShowError(message);
        const ErrorKind kind = IsUnsendableCommand(result)
                                   ? ErrorKind::kInvalidCommand
                                   : KindOfLinkCode(static_cast<ErrorCode>(result));
        Record(kind, "", message, kStepCommand);
        return KindStatus(kind);
    }
    std::string answer = RemoveChar(response, '\r');
    const bool refused = answer.compare(0, 3, "NAK") == 0;
    if (refused) Fail(ErrorKind::kRefused, "", "the UPS refused the command (\"NAK\")");
    if (options_.json)
        json_ = "{\"command\": " + JsonString(command) + ", \"answer\": " + JsonString(answer);
    else
        out_ << VisibleText(answer) << "\n";
    return refused ? kExitRefused : kExitOk;
}

// The window's texts that another front end shows too, by a stable name: the main window's
// controls (without their mnemonics) and messages of the string table, as the window has them.
struct NamedText {
    const char* name;
    int controlId;  // of the main window's template; 0: a string id follows
    int stringId;
};
// clang-format off
constexpr NamedText kFrontEndTexts[] = {
    {"connection", 1123, 0},            {"auto_connect", 1000, 0},
    {"port", 1301, 0},                  {"model", 1302, 0},
    {"load_file", 1005, 0},             {"save_file", 1004, 0},
    {"reload", 1007, 0},                {"restore", 1008, 0},
    {"save_to_ups", 1009, 0},
    {"not_connected", 0, kIdsNotConnected},
    {"not_read", 0, kIdsValueNotRead},
    {"settings_not_read", 0, kIdsSettingsNotRead},
    {"status_connecting", 0, kIdsStatusConnecting},
    {"status_reading", 0, kIdsStatusReading},
    {"status_writing", 0, kIdsStatusWriting},
    {"status_restoring", 0, kIdsStatusRestoring},
    {"progress_reading", 0, kIdsProgressReading},
    {"progress_writing", 0, kIdsProgressWriting},
    {"confirm_write_caption", 0, kIdsConfirmWriteCaption},
    {"confirm_write", 0, kIdsConfirmWrite},
    {"confirm_write_only_caption", 0, kIdsConfirmWriteOnlyCaption},
    {"confirm_write_only", 0, kIdsConfirmWriteOnly},
    {"confirm_restore_caption", 0, kIdsConfirmDefaultCaption},
    {"confirm_restore", 0, kIdsConfirmDefault},
    {"confirm_battery_counter_reset", 0, kIdsConfirmBatteryCounterReset},
    {"confirm_log_reset", 0, kIdsConfirmLogReset},
    {"restore_failed", 0, kIdsRestoreFailed},
    {"ups_not_found", 0, kIdsUpsNotFound},
    {"ups_unsupported", 0, kIdsUpsUnsupported},
    {"link_lost", 0, kIdsLinkLost},
    {"read_error", 0, kIdsUpsReadError},
    {"write_error", 0, kIdsUpsWriteError},
    {"invalid_value", 0, kIdsInvalidValue},
    {"setting_value_invalid", 0, kIdsSettingValueInvalid},
    {"file_read_failed", 0, kIdsFileReadFailed},
    {"file_save_failed", 0, kIdsFileSaveFailed},
    {"settings_left_out", 0, kIdsSettingsLeftOut},
    {"nothing_to_save", 0, kIdsNothingToSave},
    {"file_lines_not_used", 0, kIdsFileLinesNotUsed},
    {"file_line_unknown_key", 0, kIdsFileLineUnknownKey},
    {"file_line_not_settable", 0, kIdsFileLineNotSettable},
    {"file_line_invalid_text", 0, kIdsFileLineInvalidText},
    {"file_line_rejected", 0, kIdsFileLineRejected},
    {"file_lines_more", 0, kIdsFileLinesMore},
    {"command_too_long", 0, kIdsCommandTooLong},
    {"command_send_error_caption", 0, kIdsCommandSendErrorCaption},
    {"label_and_text", 0, kIdsLabelAndText},
    {"setting_file_filter", 0, kIdsSettingFileFilter},
};
// clang-format on

int Ctl::Texts() {
    const DialogTemplate* main = FindDialogTemplate(kIddMain);
    std::ostringstream out;
    const Language language = CurrentLanguage();
    out << "{\"language\": "
        << JsonString(language == Language::Japanese  ? "ja"
                      : language == Language::Chinese ? "zh_CN"
                                                      : "en")
        << ", \"texts\": {";
    bool first = true;
    for (const NamedText& t : kFrontEndTexts) {
        std::string text;
        if (t.controlId) {
            const DialogControl* control = main ? main->Find(t.controlId) : nullptr;
            if (!control) continue;
            text = StripMnemonicText(control->text.In(language));
        } else {
            text = LoadString(t.stringId);
        }
        out << (first ? "\n  " : ",\n  ") << JsonString(t.name) << ": " << JsonString(text);
        first = false;
    }
    out << "}";
    if (options_.json) {
        json_ = out.str();
    } else {
        for (const NamedText& t : kFrontEndTexts) {
            std::string text = t.controlId ? StripMnemonicText(main->Find(t.controlId)->text.In(language))
                                           : LoadString(t.stringId);
            out_ << t.name << ": " << VisibleLines(text) << "\n";
        }
    }
    return kExitOk;
}

int Ctl::History() {
    ChangeQuery query;
    if (!options_.since.empty()) {
        query.sinceUsec = ParseSinceTime(options_.since, NowUsec());
        if (!query.sinceUsec)
            Stop(ErrorKind::kUsage, "",
                 "--since " + VisibleText(options_.since) +
                     ": not a time (YYYY-MM-DD [HH:MM[:SS]], today, yesterday, -1h, \"2 days "
                     "ago\")");
    }
    query.key = options_.key;
    query.ports = options_.ports;
    std::vector<JournalChange> changes;
    const std::string failure = ReadChanges(query, changes);
    if (!failure.empty()) Stop(ErrorKind::kJournalUnreadable, "", failure);
    const std::vector<std::string> ours = OurPrograms();
    out_ << (options_.json ? HistoryJson(changes, ours) : HistoryTable(changes, ours));
    return kExitOk;
}

int Ctl::Dispatch() {
    const std::string& c = options_.command;
    if (c == "ports") return Ports();
    if (c == "texts") return Texts();
    if (c == "identify") return IdentifyCommand();
    if (c == "show") return Show();
    if (c == "get") return Get();
    if (c == "set") return Set();
    if (c == "save") return Save();
    if (c == "load") return Load();
    if (c == "sync-clock") return Action("RRTCWR", SyncClock, "clock", 0);
    if (c == "reset-log") return Action("DLOG", ResetLog, "log", kIdsConfirmLogReset);
    if (c == "reset-battery-counter")
        return Action("BLACRBLACW", ResetBatteryCounter, "battery life counter",
                      kIdsConfirmBatteryCounterReset);
    if (c == "restore-defaults") return RestoreDefaults();
    if (c == "send") return Send();
    if (c == "history") return History();
    Stop(ErrorKind::kUsage, "", "unknown command " + c);
}

int Ctl::Run() {
    CVarnelCommandLineInfo info = options_.log;
    info.ports = options_.ports;
    app_.InitInstance(info);
    // Link failures are reported here, once, with the step they happened at, instead of a
    // message for each command that met them.
    CQuietLinkErrors quiet;
    int status = kExitOk;
    try {
        status = Dispatch();
    } catch (const Exit& e) {
        status = e.status;
    } catch (ErrorCode code) {
        status = LinkFailure(code, kStepCommand, nullptr);
    }
    EndProgress();
    DropConnection();
    if (options_.json) FinishJson(status);
    return status;
}

}  // namespace

int RunCtl(const CtlOptions& options, const CtlEnvironment& environment) {
    std::ostream& out = environment.out ? *environment.out : std::cout;
    std::ostream& err = environment.err ? *environment.err : std::cerr;
    TerminalNotifier notifier(options.yes, err, options.json);
    ScopedNotifier scoped(&notifier);
    // A journal that cannot be reached is said once, in the form of the run's other messages
    // (a JSON line with --json).
    SetJournalUnavailableHandler([&notifier](const std::string& text) { notifier.ShowNotice(text); });
    Ctl ctl(options, environment, notifier, out, err);
    const int status = ctl.Run();
    SetJournalUnavailableHandler(nullptr);
    out.flush();
    return status;
}

}  // namespace varnel::ctl
