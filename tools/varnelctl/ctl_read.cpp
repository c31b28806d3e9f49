/*
 * Carries out the varnelctl commands that only read: ports, identify, show and get. Each handler
 * stores its JSON result in result_ and writes text to out_ unless JSON output was asked for, then
 * returns an ExitStatus. Handlers that talk to the UPS call Identify first. Show and get read
 * items through ReadItemsOrStop, hand the current values to ShowItems, and report items that
 * stayed unread through the exit status.
 */
#include "tools/varnelctl/ctl_session.h"

#include <sstream>

#include "base/text.h"
#include "link/connect_targets.h"
#include "model/current_model.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/targets_json.h"

namespace varnel::ctl {

int Ctl::Ports() {
    ConnectTargets targets = ListConnectTargets();
    result_ = TargetsJson(targets);
    if (!options_.json)
        for (const auto& line : DescribeConnectTargets(targets)) out_ << line << "\n";
    return kExitOk;
}

int Ctl::IdentifyCommand() {
    Identify();
    Json capabilities = Json::Object();
    // Each capability word is asked in turn. A refusal is recorded as the answer "NAK" and the
    // loop goes on. Any other error ends the command through Exit as a link failure at the
    // identify step.
    for (const char* word : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"}) {
        std::string answer;
        try {
            Model().GetResponse(word, answer);
        } catch (ErrorCode code) {
            if (code != kRefused) throw Exit{LinkFailure(code, kStepIdentify, nullptr)};
            answer = "NAK";
        }
        capabilities.Add(word, answer);
    }
    result_ = HeaderJson();
    result_->Add("capabilities", std::move(capabilities))
        .Add("decimal_voltage", DecimalOutputVoltageMode());
    // The text lines are built from result_, so JSON mode can return early with the result already
    // in place.
    if (options_.json) return kExitOk;
    std::ostringstream out;
    PrintHeader(out, *result_);
    for (const auto& word : result_->Find("capabilities")->Members())
        out << Pad(word.key + ":", 5) << VisibleText(word.value.Str()) << "\n";
    out << "decimal output voltage: " << (result_->BoolOf("decimal_voltage") ? "yes" : "no")
        << "\n";
    out_ << out.str();
    return kExitOk;
}

int Ctl::Show() {
    Identify();
    const std::vector<CFunctionSet*> items = AllItems();
    ReadItemsOrStop(items, kStepRead);
    ShowItems(Views(items));
    const bool unread = ReportUnread(items);
    // Both reports have already run before the test, and either one yields the link failure
    // status. For example, all values read but the walk partly unanswered still returns 4.
    return ReportUnanswered() || unread ? kExitLinkFailure : kExitOk;
}

int Ctl::Get() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& key : options_.arguments)
        keys.emplace_back(key, "unknown key \"" + VisibleText(key) + "\"");
    // Unknown keys are checked before Identify is called. Each key carries its own message for
    // that check.
    CheckKeysExist(keys);
    Identify();
    std::vector<CFunctionSet*> items;
    for (const auto& key : options_.arguments) items.push_back(&ItemOf(key, ""));
    ReadItemsOrStop(items, kStepRead);
    ShowItems(Views(items));
    return ReportUnread(items) ? kExitLinkFailure : kExitOk;
}

}  // namespace varnel::ctl
