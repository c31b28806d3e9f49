/*
 * Carries the steps the varnelctl commands share: reporting failures, connecting to and
 * identifying the UPS, looking up its settings, reading them with a progress line, and reporting
 * what stayed unread. Every failure reaches errors_ through Record. Fail also shows the message
 * through the notifier, and Stop additionally throws Exit with the kind's status. Identify has to
 * run before settings are looked up, because it connects and fills id_ and the model that ItemOf,
 * Describe and WalkUnanswered rely on. ReadItems keeps per-item read failures in readFailures_,
 * and Reason and ReportUnread consult them afterwards.
 */
#include "tools/varnelctl/ctl_session.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "link/connect_targets.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/json_lines.h"
#include "tools/varnelctl/targets_json.h"

namespace varnel::ctl {

// Only stores the error for the JSON result, with an empty holder. The step defaults to empty. The
// struct takes the step before the message, the reverse of the parameter order.
void Ctl::Record(ErrorKind kind, const std::string& key, const std::string& message,
                 const std::string& step) {
    errors_.push_back({kind, key, step, message, {}});
}

// Shows the message, then records it, and does not end the command: each caller decides whether to
// go on or throw.
void Ctl::Fail(ErrorKind kind, const std::string& key, const std::string& message) {
    notifier_.ShowError(message);
    Record(kind, key, message);
}

// Nothing after a Stop call runs, because it always throws Exit carrying the status mapped from
// the kind.
void Ctl::Stop(ErrorKind kind, const std::string& key, const std::string& message) {
    Fail(kind, key, message);
    throw Exit{KindStatus(kind)};
}

int Ctl::LinkFailure(ErrorCode code, const char* step, const CFunctionSet* item) {
    // Clears any rewriting progress line so the message starts at the beginning of a line on
    // standard error.
    EndProgress();
    const ErrorKind kind = KindOfLinkCode(code);
    const std::string s = step;
    // The step picks the phrase. Any step other than the four compared, kStepCommand included,
    // reads as sending the command. With an item its name follows, giving for example "While
    // reading <name>: <link error text>".
    std::string where = s == kStepIdentify   ? "While identifying the UPS"
                        : s == kStepRead     ? "While reading"
                        : s == kStepWrite    ? "While writing"
                        : s == kStepReadBack ? "While reading back"
                                             : "While sending the command";
    if (item) where += " " + SettingName(*item);
    // A refusal gets its own wording naming NAK, and every other code takes the link's text for
    // that code.
    const std::string message = where + ": " +
                                (code == kRefused ? std::string("the UPS refused (\"NAK\")")
                                                  : LinkErrorText(static_cast<int>(code)));
    notifier_.ShowError(message);
    // The key is empty when the failure belongs to no setting, as during identification.
    Record(kind, item ? item->GetKey() : "", message, step);
    // Returns the status instead of throwing, so ReadItems and WriteAndCheck can finish their
    // bookkeeping before the command decides to end.
    return KindStatus(kind);
}

void Ctl::Confirm(const std::string& text, const std::string& caption) {
    // Returns only on Ok; every other answer stops the command with kNotConfirmed.
    if (notifier_.AskOkCancel(text, caption) == Answer::Ok) return;
    // Separates a question that could not be asked from one the user cancelled, so the message can
    // point to a terminal or --yes.
    if (notifier_.Unanswered())
        Stop(ErrorKind::kNotConfirmed, "",
             "this needs a confirmation: run it on a terminal to be asked, or add --yes");
    Stop(ErrorKind::kNotConfirmed, "", "cancelled; nothing was sent");
}

void Ctl::Connect() {
    ConnectOptions connect;
    // USB is tried only when no ports were named and --serial-only is not set; serial ports are
    // tried unless --usb-only is set.
    connect.usb = !options_.serialOnly && options_.ports.empty();
    connect.serial = !options_.usbOnly;
    ConnectOutcome outcome;
    // A connect function given by the environment replaces the waiting connection. It fills only
    // the result and the details, so the busy case and the tried list come only from
    // ConnectUpsWaiting.
    if (environment_.connect) {
        outcome.result = environment_.connect(connect, &outcome.details);
    } else {
        outcome = ConnectUpsWaiting(connect, options_.waitSeconds,
                                    [this](const DeviceHolder& holder, unsigned secondsLeft) {
                                        ShowWait(holder, secondsLeft);
                                    });
        // ShowWait may have left a rewriting status line, and it must be cleared before any
        // message.
        EndProgress();
    }
    if (outcome.result == kLinkOk) return;
    if (outcome.busy) {
        const std::string text = DescribeBusyOutcome(outcome, options_.waitSeconds);
        notifier_.ShowError(text);
        // Pushed directly instead of through Record so that the program holding the UPS goes into
        // the error's last field.
        errors_.push_back({ErrorKind::kBusy, "", "", text, outcome.holder});
        throw Exit{KindStatus(ErrorKind::kBusy)};
    }
    // What each port and device said, as `ports` lists them, for a front end to explain.
    result_ = TargetsJson(outcome.tried);
    // For example, two tried ports give the not-found text, then ". Tried:", then one indented
    // line per port.
    std::string text = LoadString(kIdsUpsNotFound) + ". Tried:";
    for (const auto& line : outcome.details) text += "\n  " + line;
    Stop(ErrorKind::kNoUps, "", text);
}

void Ctl::Identify() {
    // Returns only when the model is identified; every other path throws Exit.
    Connect();
    id_ = IdentifyModel(app_);
    if (id_.identified) return Describe();
    // A refused model query ends the command with kExitRefused. It is recorded without being shown
    // again.
    if (id_.queryResult == kLinkRefused) {
        // The direct-command routine has shown why.
        Record(ErrorKind::kRefused, "", LoadString(kIdsModelQueryFailed), kStepIdentify);
        throw Exit{kExitRefused};
    }
    // A failed query takes precedence, and only a query that went through lets the loss code
    // decide. When both codes are ok and the model is still unidentified, the generic failure
    // below stops the command.
    const LinkResult code = id_.queryResult != kLinkOk ? id_.queryResult : id_.lostResult;
    if (code != kLinkOk)
        throw Exit{LinkFailure(static_cast<ErrorCode>(code), kStepIdentify, nullptr)};
    Stop(ErrorKind::kLinkFailure, "", "the UPS could not be identified");
}

// A missing item and an unwritable one both stop the command as unsupported, so the returned
// reference always names a writable item.
CFunctionSet& Ctl::ActionItem(const char* key) {
    CFunctionSet* item = Model().GetFunctionSet(key);
    if (!item || !item->IsWritable())
        Stop(ErrorKind::kUnsupported, key, LoadString(kIdsUpsUnsupported));
    return *item;
}

std::vector<CFunctionSet*> Ctl::AllItems() {
    std::vector<CFunctionSet*> items;
    // The items come in the model's visiting order, as pointers into the model.
    Model().ForEachItem([&](CFunctionSet& item) { items.push_back(&item); });
    return items;
}

void Ctl::CheckKeysExist(const std::vector<std::pair<std::string, std::string>>& keys) {
    bool unknown = false;
    // Every unknown key is reported before throwing, so one run lists all of them rather than only
    // the first.
    for (const auto& [key, message] : keys) {
        if (Model().GetFunctionSet(key)) continue;
        Fail(ErrorKind::kUnknownKey, key, message);
        unknown = true;
    }
    if (!unknown) return;
    // Only set adds this note, because it is the command that would otherwise have written
    // something.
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

// Identification left an unanswered capability word exactly when its walk ended in a timeout.
bool Ctl::WalkUnanswered() const { return id_.walkResult == kLinkTimeout; }

void Ctl::Describe() {
    const std::string& c = options_.command;
    // Only JSON runs of show, get and identify need the description and the function map; every
    // other command leaves both empty.
    if (!options_.json || (c != "show" && c != "get" && c != "identify")) return;
    // Made before any setting is read, from what identification left in the model: nothing
    // more is asked of the UPS.
    description_ = DescribeSettings(id_.showReadStatus);
    // Each action below is offered only when its item exists and is writable. Restoring defaults
    // is decided by CanRestoreFactorySettings.
    CFunctionSet* clock = Model().GetFunctionSet("RRTCWR");
    CFunctionSet* log = Model().GetFunctionSet("DLOG");
    CFunctionSet* counter = Model().GetFunctionSet("BLACRBLACW");
    functions_ = Json::Object()
                     .Add("restore_defaults", CanRestoreFactorySettings(Model()))
                     .Add("sync_clock", clock && clock->IsWritable())
                     .Add("reset_log", log && log->IsWritable())
                     .Add("reset_battery_counter", counter && counter->IsWritable())
                     // send puts a command on the link as it is, which every UPS takes (it
                     // may answer "NAK"): nothing in the model can rule it out.
                     .Add("raw_command", true);
}

std::string Ctl::Reason(const CFunctionSet& item) const {
    // The checks run in order: a known value gives "", a recorded read failure gives the kind of
    // its link code, an unsupported item gives kUnsupported, and a supported item that was never
    // read gives "".
    if (item.IsValueKnown()) return {};
    auto failure = readFailures_.find(&item);
    if (failure != readFailures_.end()) return KindName(KindOfLinkCode(failure->second));
    if (!item.IsSupported()) return KindName(ErrorKind::kUnsupported);
    return {};
}

std::vector<const SettingDescription*> Ctl::MissingSettings() {
    std::vector<const SettingDescription*> missing;
    // Without a description (anything but a JSON show, get or identify) nothing is reported
    // missing.
    if (!description_) return missing;
    for (const auto& setting : description_->settings)
        if (!Model().GetFunctionSet(setting.key)) missing.push_back(&setting);
    return missing;
}

void Ctl::ShowProgress(const char* what, const char* step, size_t done, size_t total) {
    // With --json every call reports, including the final done == total. Text progress needs
    // showProgress and skips done >= total. It prints done + 1 as the setting in work, so done 2
    // of 10 shows "3/10".
    if (options_.json) return ShowJsonProgress(ProgressFields(step, done, total));
    if (!environment_.showProgress || done >= total) return;
    // The leading carriage return makes the next call overwrite this line.
    err_ << "\r" << what << " " << done + 1 << "/" << total << std::flush;
    progressShown_ = true;
}

void Ctl::ShowJsonProgress(const Json& fields) {
    // With --json-lines, progress goes to standard output as a typed line among the other output
    // lines.
    if (options_.jsonLines) return WriteLine(out_, TypedLine("progress", fields));
    // One object a line on standard error, so that a front end follows a long read as it goes.
    WriteLine(err_, Json::Object().Add("progress", fields));
}

void Ctl::ShowWait(const DeviceHolder& holder, unsigned secondsLeft) {
    // The waiting loop may call once a second with the same value, and repeats are dropped.
    // lastWaitShown_ being 0 marks the first call.
    if (secondsLeft == lastWaitShown_) return;
    const bool first = lastWaitShown_ == 0;
    lastWaitShown_ = secondsLeft;
    if (options_.json) {
        const unsigned total = options_.waitSeconds;
        // The count of seconds waited is clamped so that secondsLeft above the total gives 0
        // instead of wrapping: total 30 with 25 left gives 5 of 30.
        return ShowJsonProgress(ProgressFields("wait", total - std::min(secondsLeft, total), total)
                                    .Add("holder", HolderJson(holder))
                                    .Add("seconds", secondsLeft));
    }
    if (environment_.showProgress) {
        // The escape sequence clears the rest of the line, because the new status may be shorter
        // than the old one.
        err_ << "\r\033[K" << WaitingStatusText(holder, secondsLeft) << std::flush;
        progressShown_ = true;
    } else if (first) {
        // Without a rewriting terminal the status is printed once, on the first call only.
        err_ << WaitingStatusText(holder, secondsLeft) << std::endl;
    }
}

void Ctl::EndProgress() {
    // Only a text progress line needs clearing; JSON progress never sets progressShown_.
    if (!progressShown_) return;
    err_ << "\r\033[K" << std::flush;
    progressShown_ = false;
}

int Ctl::ReadItems(const std::vector<CFunctionSet*>& items, const char* step) {
    size_t at = 0;
    std::vector<CUPSModel::ItemResult> failed;
    try {
        // The progress callback keeps `at` at the index being read, so a link failure can name
        // that item. An index past the end names none.
        WithProgress("Reading settings", step, items.size(), at,
                     [&] { Model().ReadItems(items, &failed); });
    } catch (ErrorCode code) {
        return LinkFailure(code, step, at < items.size() ? items[at] : nullptr);
    }
    // Failures that touched only one item are kept for Reason and ReportUnread. A later read of
    // the same item replaces its entry.
    for (const auto& f : failed) readFailures_[f.item] = f.code;
    return 0;
}

void Ctl::ReadItemsOrStop(const std::vector<CFunctionSet*>& items, const char* step) {
    if (int status = ReadItems(items, step)) throw Exit{status};
}

bool Ctl::ReportUnread(const std::vector<CFunctionSet*>& items) {
    std::set<const CFunctionSet*> reported;
    for (auto* item : items) {
        // Skips items that cannot be read, values already known, and items listed twice in
        // `items`.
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
    // True when at least one unread item was recorded.
    return !reported.empty();
}

bool Ctl::ReportUnanswered() {
    // Reports nothing unless identification's walk timed out.
    if (!WalkUnanswered()) return false;
    Fail(ErrorKind::kNoAnswer, "",
         "the UPS did not answer a capability word while it was identified: the settings after "
         "it are not known (run the command again)");
    return true;
}

}  // namespace varnel::ctl
