#include "tools/varnelctl/ctl_session.h"

#include <set>
#include <sstream>

#include "base/file_io.h"
#include "base/text.h"
#include "model/settings_file.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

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
    Json result = Json::Object().Add("file", path).Add("saved", save.lines);
    if (toOutput) result.Add("content", content);
    // --json prints the object when the file is the output or some settings were left out;
    // a file saved whole is said in words. --json-lines always gives the object.
    if (options_.jsonLines || (options_.json && (toOutput || status != kExitOk)))
        result_ = std::move(result);
    else if (toOutput)
        out_ << content;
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
        SettingsLineProblem why;
    };
    std::vector<Problem> problems, passedOver;
    std::set<const SettingsLine*> unusable;
    for (const SettingsLineIssue& issue : UnusableSettingsLines(Model(), lines)) {
        // A line for an action or for a setting this UPS cannot write sets nothing; such a
        // line is passed over without a word, as files saved by other models hold them (the
        // JSON lists it, for a front end that names it as the window does).
        if (issue.problem == SettingsLineProblem::kNotSettable) {
            passedOver.push_back({issue.line->number, issue.line->key, issue.value,
                                  "this UPS cannot take it from a file", issue.problem});
            continue;
        }
        unusable.insert(issue.line);
        problems.push_back(
            {issue.line->number, issue.line->key, issue.value,
             issue.item ? ValueProblem(*issue.item, issue.value) : "unknown key",
             issue.problem});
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
        c.after = c.Before();
        differences.push_back({c.before.value_or(""), note, changes.size()});
        changes.push_back(c);
    });
    for (const auto& p : problems) {
        if (p.why == SettingsLineProblem::kUnknownKey)
            Fail(ErrorKind::kUnknownKey, p.key,
                 StringPrintf("%s: line %zu: unknown key \"%s\" (not used)",
                              VisibleText(path).c_str(), p.line, VisibleText(p.key).c_str()));
        else
            Fail(ErrorKind::kInvalidValue, p.key,
                 StringPrintf("%s: line %zu: %s=%s: %s (not used)", VisibleText(path).c_str(),
                              p.line, VisibleText(p.key).c_str(), VisibleText(p.value).c_str(),
                              p.problem.c_str()));
    }

    int linkStatus = options_.write ? WriteAndCheck(changes) : kExitOk;
    size_t written = 0;
    bool refused = false;
    for (const auto& c : changes) {
        written += c.Taken();
        refused |= c.Refused();
    }

    // Why a line was not used, as a word a front end picks its own text by.
    auto problemsJson = [](const std::vector<Problem>& list) {
        Json json = Json::Array();
        for (const Problem& p : list)
            json.Push(Json::Object()
                          .Add("line", p.line)
                          .Add("key", p.key)
                          .Add("value", p.value)
                          .Add("problem", p.problem)
                          .Add("kind", p.why == SettingsLineProblem::kUnknownKey    ? "unknown_key"
                                       : p.why == SettingsLineProblem::kNotSettable ? "not_settable"
                                       : p.why == SettingsLineProblem::kInvalidText ? "invalid_text"
                                                                                    : "rejected"));
        return json;
    };
    Json differenceList = Json::Array().OneALine();
    for (const auto& d : differences) {
        const Change& c = changes[d.change];
        differenceList.Push(Json::Object()
                                .Add("key", c.item->GetKey())
                                .Add("label", c.item->GetLabel())
                                .Add("ups", d.ups)
                                .Add("file", c.wanted)
                                .Add("written", c.Taken())
                                .Add("now", c.after.value)
                                .Add("note", d.note)
                                .Add("result", c.result));
    }
    result_ = HeaderJson();
    result_->Add("file", path)
        .AddOnNewLine("problems", problemsJson(problems))
        .AddOnNewLine("passed_over", problemsJson(passedOver))
        .AddOnNewLine("differences", std::move(differenceList));
    if (!options_.json) {
        std::ostringstream out;
        PrintHeader(out, *result_);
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

}  // namespace varnel::ctl
