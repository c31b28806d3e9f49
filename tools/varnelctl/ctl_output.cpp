#include "tools/varnelctl/ctl_session.h"

#include <sstream>

#include "base/text.h"
#include "items/fs_list_state.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

const char* AccessWord(DeviceAccess access) {
    switch (access) {
        case DeviceAccess::kOk: return "ok";
        case DeviceAccess::kPermissionDenied: return "permission denied";
        case DeviceAccess::kBusy: return "busy";
        case DeviceAccess::kCannotOpen: return "cannot open";
    }
    return "cannot open";
}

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

}  // namespace varnel::ctl
