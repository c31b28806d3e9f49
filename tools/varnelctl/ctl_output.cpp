/*
 * Builds varnelctl's output for settings. It turns UPS items, their page and input descriptions
 * and the connection identity into Json objects, and renders those objects as an aligned text
 * table. Ctl methods share the session's result_, out_, options_, id_, description_ and
 * functions_. ItemsResult stores the Json in result_, and PrintItems reads it back from a Json, so
 * text output is always derived from the same object the JSON output uses. Free helpers check a
 * proposed value, find the display text for a value and pad text by code points.
 */
#include "tools/varnelctl/ctl_session.h"

#include <sstream>

#include "base/text.h"
#include "items/fs_list_state.h"
#include "link/connection.h"
#include "model/current_model.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

// The character check comes before the rule check, so a value with a control character is reported
// for that and its regex is never tried. An empty returned string means the value is acceptable.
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

// An item whose value is not known yields a default-constructed Shown rather than its stored
// value.
Shown ShownNow(const CFunctionSet& item) {
    return item.IsValueKnown() ? Shown{item.GetValue(), true} : Shown{};
}

// The display text of a value: a list's text for it, else the value itself.
std::string ValueText(CFunctionSet& item, const std::string& value) {
    // For list items, a value with no entry in ValueSets gives empty text rather than the raw
    // value. Other item kinds show the value unchanged.
    if (auto* list = dynamic_cast<CFSListState*>(&item)) {
        auto it = list->ValueSets().find(value);
        return it == list->ValueSets().end() ? std::string() : it->second.text;
    }
    return value;
}

// Widths are counted in code points, not bytes, so multi-byte labels still line up. Text at or
// beyond the width is returned untruncated. For example, Pad("ab", 5) gives "ab" followed by three
// spaces.
std::string Pad(const std::string& text, size_t width) {
    size_t n = CodePointCount(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

namespace {

// "enabled" is written only when false and "sets" only when non-empty. A reader must treat a
// missing "enabled" as true and a missing "sets" as none.
Json OptionsJson(const std::vector<InputOption>& options) {
    Json list = Json::Array();
    for (const InputOption& o : options) {
        Json option = Json::Object();
        option.Add("value", o.value).Add("text", o.text);
        if (!o.enabled) option.Add("enabled", false);
        if (!o.sets.empty()) {
            Json sets = Json::Object();
            for (const auto& [key, value] : o.sets) sets.Add(key, value);
            option.Add("sets", std::move(sets));
        }
        list.Push(std::move(option));
    }
    return list;
}

// A number input lists either its allowed values or its digits and prefix, never both. "beyond"
// appears only when there are options outside the range.
void AddNumber(Json& json, const NumberInput& n) {
    json.Add("min", n.min).Add("max", n.max).Add("step", n.step).Add("unit", n.unit);
    if (n.values.empty())
        json.Add("digits", n.digits).Add("prefix", n.prefix);
    else
        json.Add("values", OptionsJson(n.values));
    if (!n.beyond.empty()) json.Add("beyond", OptionsJson(n.beyond));
}

Json StringsJson(const std::vector<std::string>& texts) {
    Json list = Json::Array();
    for (const auto& text : texts) list.Push(text);
    return list;
}

}  // namespace

// Every input gets "kind". The remaining keys depend on the kind, so a reader must branch on
// "kind" before reading them.
Json InputJson(const InputDescription& input) {
    Json json = Json::Object();
    json.Add("kind", InputKindName(input.kind));
    switch (input.kind) {
        case InputKind::kChoice:
            json.Add("style", input.style).Add("options", OptionsJson(input.options));
            break;
        case InputKind::kCheck:
            json.Add("text", input.text).Add("checked", input.checked).Add("unchecked", input.unchecked);
            break;
        case InputKind::kNumber:
            AddNumber(json, input.number);
            if (input.maxLength) json.Add("max_length", input.maxLength);
            break;
        case InputKind::kText:
            json.Add("max_length", input.maxLength).Add("code_page", "932");
            break;
        case InputKind::kFlags: json.Add("flags", StringsJson(input.flags)); break;
        case InputKind::kDate: json.Add("format", input.format); break;
        // A time input is described as three sub-inputs: a unit choice whose options are emitted
        // separately as "units", then a seconds number and a minutes number, each carrying its own
        // range.
        case InputKind::kTime: {
            Json unit = Json::Object(), seconds = Json::Object(), minutes = Json::Object();
            unit.Add("name", "unit").Add("kind", "choice").Add("text", "");
            seconds.Add("name", "seconds").Add("kind", "number").Add("text", input.secondsText);
            AddNumber(seconds, input.seconds);
            minutes.Add("name", "minutes").Add("kind", "number").Add("text", input.minutesText);
            AddNumber(minutes, input.minutes);
            json.Add("units", OptionsJson(input.options))
                .Add("disabled_value", input.disabledValue)
                .Add("inputs", Json::Array()
                                   .Push(std::move(unit))
                                   .Push(std::move(seconds))
                                   .Push(std::move(minutes)));
            break;
        }
        case InputKind::kAction:
            json.Add("text", input.text)
                .Add("command", StringsJson(input.command))
                .Add("confirm", input.confirm);
            if (input.maxLength) json.Add("max_length", input.maxLength);
            break;
    }
    return json;
}

Json PageJson(const PageDescription& page) {
    return Json::Object().Add("id", page.id).Add("title", page.title);
}

void Ctl::PrintHeader(std::ostream& out, const Json& header) {
    out << "port: " << VisibleText(header.StrOf("port")) << "\n"
        << "model: " << VisibleText(header.StrOf("model")) << "\n"
        << "firmware: " << VisibleText(header.StrOf("firmware")) << "\n";
}

// The port is empty when there is no connection. Model and firmware come from the last
// identification.
Json Ctl::HeaderJson() {
    Json json = Json::Object();
    json.Add("port", theConnection ? theConnection->GetPortName() : "")
        .Add("model", id_.modelText)
        .Add("firmware", id_.firmwareText);
    // Without a UPS description, only port, model and firmware are returned.
    if (!description_) return json;
    const auto& pages = description_->pages;
    Json pageList = Json::Array();
    for (const auto& page : pages) pageList.Push(PageJson(page));
    Json actions = Json::Array().OneALine();
    // action.page is used as an index into pages, so each action's page is emitted in full, as in
    // the page list.
    for (const auto& action : description_->actions)
        actions.Push(Json::Object()
                         .Add("name", action.name)
                         .Add("page", PageJson(pages[action.page]))
                         .Add("place", action.place)
                         .Add("row", action.row)
                         .Add("input", InputJson(action.input)));
    json.AddOnNewLine("functions", functions_)
        .AddOnNewLine("pages", std::move(pageList))
        .AddOnNewLine("page_actions", std::move(actions));
    return json;
}

// Adds nothing when there is no description at all. A key that has no description gets null or
// empty placement, no input, and enabled false.
void Ctl::AddDescription(Json& json, const std::string& key, bool enabled) {
    if (!description_) return;
    const SettingDescription* d = description_->Find(key);
    if (!d) {
        json.Add("page", nullptr).Add("place", nullptr).Add("row", "").Add("part_of", "");
        json.Add("enabled", false).Add("input", nullptr);
        return;
    }
    json.Add("page", PageJson(description_->pages[d->page]))
        .Add("place", d->place)
        .Add("row", d->row)
        .Add("part_of", d->partOf)
        .Add("enabled", enabled && d->enabled)
        .Add("input", InputJson(d->input));
}

// "reason" is filled only for values not known. "enabled" then combines the item's own enabled
// state with the description's.
Json Ctl::ItemJson(const ItemView& view) {
    CFunctionSet& item = *view.item;
    Json json = Json::Object();
    json.Add("key", item.GetKey())
        .Add("label", item.GetLabel())
        .Add("value", view.shown.value)
        .Add("text", ValueText(item, view.shown.value))
        .Add("readable", item.IsReadable())
        .Add("writable", item.IsWritable())
        .Add("savable", item.IsSavable())
        .Add("note", item.GetSupportNote())
        .Add("known", view.shown.known)
        .Add("reason", view.shown.known ? std::string() : Reason(item));
    AddDescription(json, item.GetKey(), true);
    for (const auto& [key, value] : view.extra) json.Add(key, value);
    return json;
}

// Captures each item's value as it stands at the time of the call. Later reads do not change views
// already built.
std::vector<ItemView> Ctl::Views(const std::vector<CFunctionSet*>& items) {
    std::vector<ItemView> views;
    for (auto* item : items) views.push_back({item, ShownNow(*item), {}});
    return views;
}

// Only show lists the settings the description has but the model lacks. result_ is replaced, so
// any earlier result is dropped.
Json& Ctl::ItemsResult(const std::vector<ItemView>& views) {
    Json list = Json::Array().OneALine();
    for (const auto& view : views) list.Push(ItemJson(view));
    if (options_.command == "show")
        for (const SettingDescription* missing : MissingSettings()) list.Push(MissingJson(*missing));
    result_ = HeaderJson();
    result_->AddOnNewLine("items", std::move(list));
    return *result_;
}

// Reads back only what ItemsResult put into the Json. The whole table is built in a string stream
// and written to out_ in one step.
void Ctl::PrintItems(const Json& result) {
    std::ostringstream out;
    PrintHeader(out, result);
    // Values and display texts come from the UPS: shown visibly, never raw.
    struct Row {
        std::string key, label, value, text, flags, note;
    };
    std::vector<Row> rows;
    // The starting widths are the lengths of the column titles ("KEY", "LABEL", "VALUE", "TEXT"),
    // so a title is never cut even when every cell is shorter.
    size_t keyWidth = 3, labelWidth = 5, valueWidth = 5, textWidth = 4;
    for (const Json& item : result.Find("items")->Elements()) {
        std::string note = item.StrOf("note");
        // Only a readable item can be "not read". A write-only item with no known value gets no
        // such note.
        if (item.BoolOf("readable") && !item.BoolOf("known"))
            note += note.empty() ? "not read" : ", not read";
        std::string flags;
        // Three fixed characters in readable, writable, savable order, with '-' for a missing
        // ability. For example, "R-S" means readable and savable.
        flags += item.BoolOf("readable") ? 'R' : '-';
        flags += item.BoolOf("writable") ? 'W' : '-';
        flags += item.BoolOf("savable") ? 'S' : '-';
        Row row{VisibleText(item.StrOf("key")),   VisibleText(item.StrOf("label")),
                VisibleText(item.StrOf("value")), VisibleText(item.StrOf("text")),
                flags,                            VisibleText(note)};
        keyWidth = std::max(keyWidth, CodePointCount(row.key));
        labelWidth = std::max(labelWidth, CodePointCount(row.label));
        valueWidth = std::max(valueWidth, CodePointCount(row.value));
        textWidth = std::max(textWidth, CodePointCount(row.text));
        rows.push_back(std::move(row));
    }
    out << "\n"
        << Pad("KEY", keyWidth) << "  " << Pad("LABEL", labelWidth) << "  "
        << Pad("VALUE", valueWidth) << "  " << Pad("TEXT", textWidth) << "  FLAGS  NOTE\n";
    for (const Row& row : rows) {
        out << Pad(row.key, keyWidth) << "  " << Pad(row.label, labelWidth) << "  "
            << Pad(row.value, valueWidth) << "  " << Pad(row.text, textWidth) << "  " << row.flags;
        if (!row.note.empty()) out << "    " << row.note;
        out << "\n";
    }
    out_ << out.str();
}

// The reason is no answer when the description walk went unanswered, otherwise unsupported.
// AddDescription runs with enabled false, so a missing setting is never shown as enabled.
Json Ctl::MissingJson(const SettingDescription& setting) {
    Json json = Json::Object();
    json.Add("key", setting.key)
        .Add("label", "")
        .Add("value", "")
        .Add("text", "")
        .Add("readable", false)
        .Add("writable", false)
        .Add("savable", false)
        .Add("note", "")
        .Add("known", false)
        .Add("reason", KindName(WalkUnanswered() ? ErrorKind::kNoAnswer : ErrorKind::kUnsupported));
    AddDescription(json, setting.key, false);
    return json;
}


}  // namespace varnel::ctl
