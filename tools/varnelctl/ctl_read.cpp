#include "tools/varnelctl/ctl_session.h"

#include <sstream>

#include "base/text.h"
#include "link/connect_targets.h"
#include "model/current_model.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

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

}  // namespace varnel::ctl
