/*
 * Implements set and the write-and-verify step it shares with load --write. Set gathers KEY=VALUE
 * pairs from a settings file and the arguments and rejects unknown keys before connecting. It then
 * identifies the UPS, validates every value, asks about write-only items, and reads the named
 * settings to compare. After that it either reports what would change (--check) or calls
 * WriteAndCheck. WriteAndCheck writes the pending changes in the model's order, reads back the
 * readable ones that went through, and marks those the UPS did not keep. The exit status is a link
 * failure's if one occurred, else kExitRefused when a write was refused or not kept.
 */
#include "tools/varnelctl/ctl_session.h"

#include <set>

#include "base/text.h"
#include "model/settings_file.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

int Ctl::WriteAndCheck(std::vector<Change>& changes) {
    std::map<CFunctionSet*, Change*> byItem;
    // Clears the changed flag on every item, so only this call's pending changes carry it. Changes
    // that already have a result, such as unchanged, are neither set nor flagged.
    Model().ForEachItem([](CFunctionSet& item) { item.SetChanged(false); });
    for (auto& c : changes) {
        // Until something new is known, `after` repeats the value read before, or unknown when
        // none was read.
        c.after = c.Before();
        if (!c.result.empty()) continue;
        c.item->SetValue(c.wanted);
        c.item->SetChanged(true);
        byItem[c.item] = &c;
    }
    std::vector<CFunctionSet*> toWrite;
    // toWrite follows the model's visiting order, not the order of `changes`.
    Model().ForEachItem([&](CFunctionSet& item) {
        if (byItem.count(&item)) toWrite.push_back(&item);
    });
    // Each pending change starts as not_sent. Results from WriteItems overwrite the ones it
    // reached, so those past a link failure stay not_sent.
    for (auto* item : toWrite) byItem[item]->result = kNotSent;

    size_t at = 0;
    std::vector<CUPSModel::ItemResult> results;
    int status = 0;
    try {
        WithProgress("Writing settings", kStepWrite, toWrite.size(), at,
                     [&] { Model().WriteItems(toWrite, &results); });
    } catch (ErrorCode code) {
        // The status is kept rather than returned at once, so the results gathered before the
        // failure are still sorted below.
        status = LinkFailure(code, kStepWrite, at < toWrite.size() ? toWrite[at] : nullptr);
    }
    std::vector<CFunctionSet*> readBack;
    for (const auto& r : results) {
        Change& c = *byItem[r.item];
        // A NAK is recorded without being shown again.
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
    // After a write failure nothing is read back. Each change keeps the result set above.
    if (status || readBack.empty()) return status;

    // A read-back failure is recorded by ReadItems, and its status is returned after the checks.
    status = ReadItems(readBack, kStepReadBack);
    for (auto* item : readBack) {
        Change& c = *byItem[item];
        // The model compared each setting read back with what was written; one read back
        // before the link failed is still checked, one after it cannot be.
        const bool notKept = Model().FoundNotKept(*item);
        // After a failed read back, an item not found unkept shows unknown, because it may not
        // have been read. One found unkept shows what the model holds: for wanted 10 with the UPS
        // holding 5, the result is not_kept and `after` shows 5.
        c.after = status && !notKept ? Shown{} : ShownNow(*item);
        if (!notKept) continue;
        c.result = kNotKept;
        // Fail rather than Stop, so every other unkept item is reported as well.
        Fail(ErrorKind::kNotKept, item->GetKey(),
             VisibleText(item->GetKey()) + "=" + VisibleText(c.wanted) + ": the UPS holds \"" +
                 VisibleText(item->GetValue()) + "\" after the write");
    }
    return status;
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
    // File lines are added before the arguments. Because the last value for a setting wins, an
    // argument overrides a file line for the same key.
    if (!options_.file.empty()) {
        FileResult read = ReadSettingsFile(options_.file, lines);
        if (!read.Ok())
            Stop(ErrorKind::kUnreadableFile, "",
                 LoadString(kIdsFileReadFailed) + ": " + VisibleText(options_.file) + ": " +
                     DescribeFileProblem(read));
        for (const auto& line : lines) {
            // Lines whose text is empty add nothing to write.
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
        // An argument without '=' or with an empty key stops the command. An empty value is
        // allowed: "KEY=" asks for an empty value.
        if (eq == std::string::npos || eq == 0)
            Stop(ErrorKind::kUsage, "", "\"" + VisibleText(arg) + "\" is not KEY=VALUE");
        wanted.push_back({arg.substr(0, eq), arg.substr(eq + 1), nullptr, ""});
    }
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& w : wanted)
        keys.emplace_back(w.key, w.where + VisibleText(w.key) + "=" +
                                     VisibleText(w.line ? w.line->value : w.value) +
                                     ": unknown key");
    // Runs before Identify, so a mistyped key fails without touching the UPS.
    CheckKeysExist(keys);

    Identify();
    // Every value is checked before any setting is read or written.
    std::map<CFunctionSet*, std::string> values;
    std::vector<CFunctionSet*> items, writeOnly;
    bool bad = false;
    for (const auto& w : wanted) {
        // ItemOf stops the command when this model lacks the key.
        CFunctionSet& item = ItemOf(w.key, w.where);
        // A file line's value depends on the item it is applied to, so it is worked out only now.
        const std::string value = w.line ? SettingsLineValue(*w.line, item) : w.value;
        ErrorKind kind = ErrorKind::kInvalidValue;
        std::string problem;
        // The checks run in order: an unwritable item, then an action item, then the value itself
        // against the item's rule.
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
        // Every bad value is reported before stopping, and nothing is read or written.
        if (!problem.empty()) {
            Fail(kind, w.key,
                 w.where + VisibleText(w.key) + "=" + VisibleText(value) + ": " + problem);
            bad = true;
            continue;
        }
        // A key named twice keeps its first place in `items`, while the later value replaces the
        // earlier one.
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
    // --check writes nothing, so it needs no confirmation. A cancel stops the command before
    // anything is read.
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
        // `before` is set only for a readable item whose value is now known. After a failed read
        // it stays empty, and the item is written even if the UPS already holds the value.
        Change c{item, values[item], std::nullopt, {}, {}};
        if (item->IsReadable() && item->IsValueKnown()) c.before = item->GetValue();
        // Only a value read and found equal is skipped as unchanged.
        if (c.before && item->IsSameValue(c.wanted)) c.result = kUnchanged;
        changes.push_back(c);
    }

    int status = kExitOk;
    if (options_.check) {
        for (auto& c : changes) {
            // With --check, every change that would be written is marked would_write, and `after`
            // shows the value read before.
            if (c.result.empty()) c.result = kWouldWrite;
            c.after = c.Before();
        }
    } else {
        status = WriteAndCheck(changes);
    }

    std::vector<ItemView> views;
    Json written = Json::Array();
    for (const auto& c : changes) {
        views.push_back({c.item,
                         c.after,
                         {{"before", Json::ValueOrNull(c.before)},
                          {"wanted", c.wanted},
                          {"result", c.result}}});
        // "written" lists every write the UPS took, including those it did not keep.
        if (c.Taken()) written.Push(c.item->GetKey());
    }
    Json& result = ItemsResult(views);
    result.AddOnNewLine("check", options_.check).Add("written", std::move(written));
    if (!options_.json) {
        PrintItems(result);
        for (const Json& item : result.Find("items")->Elements()) {
            const std::string& outcome = item.StrOf("result");
            out_ << VisibleText(item.StrOf("key")) << ": " << outcome;
            // A would_write line also tells what the UPS holds, or that its value was not read.
            if (outcome == kWouldWrite) {
                const Json& before = *item.Find("before");
                out_ << " \"" << VisibleText(item.StrOf("wanted")) << "\" (the UPS holds "
                     << (before.IsNull() ? "an unread value" : "\"" + VisibleText(before.Str()) + "\"")
                     << ")";
            }
            out_ << "\n";
        }
    }
    // A link failure's status takes precedence over a refusal.
    if (status != kExitOk) return status;
    for (const auto& c : changes)
        if (c.Refused()) return kExitRefused;
    return kExitOk;
}

}  // namespace varnel::ctl
