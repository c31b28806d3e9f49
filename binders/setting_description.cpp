#include "binders/setting_description.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "base/text.h"
#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "binders/page_rows.h"
#include "definitions/ole_date_time.h"
#include "items/fs_memo.h"
#include "items/function_set.h"
#include "model/current_model.h"
#include "model/ups_model.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// A stand-in for a dialog control: the binders enable it, check it and fill it as they would the
// window's, and the description reads back what they did.
class StandInControl : public IControl {
public:
    explicit StandInControl(int id) : id(id) {}
    void Enable(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void SetFocus() override {}
    bool GetCheck() const override { return checked; }
    void SetCheck(bool on) override { checked = on; }
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    void ShowUnknown(bool on) override { unknown = on; }
    bool IsUnknown() const override { return unknown; }

    const int id;
    bool enabled = true;
    bool checked = false;
    bool unknown = false;
    std::string text;
};

// The stand-in controls of one page and the page variables its binders work on.
class StandInPage {
public:
    StandInPage(size_t index, const DialogTemplate& dialog) : index(index), dialog(dialog) {
        for (const DialogControl& control : dialog.controls)
            controls.emplace(control.id, std::make_unique<StandInControl>(control.id));
    }

    std::vector<IControl*> Controls(const std::vector<int>& ids) {
        std::vector<IControl*> list;
        for (int id : ids) list.push_back(controls.at(id).get());
        return list;
    }
    StandInControl& Control(int id) { return *controls.at(id); }
    const DialogControl& Template(int id) const {
        const DialogControl* control = dialog.Find(id);
        if (!control) throw std::invalid_argument("no control " + std::to_string(id));
        return *control;
    }
    CString Text(int id) const {
        return StripMnemonicText(Template(id).text.In(CurrentLanguage()));
    }
    // The row label of an input: the text of the control that names it.
    CString RowLabel(int input) const { return Text(Template(input).label); }
    // The row's place: where its label stands in the template's tab order.
    size_t Place(int input) const {
        const int label = Template(input).label;
        for (size_t i = 0; i < dialog.controls.size(); ++i)
            if (dialog.controls[i].id == label) return i;
        return dialog.controls.size();
    }
    // A radio's index within its group, as the data exchange counts it.
    int RadioIndex(int radio) const {
        int index = -1;
        for (const DialogControl& control : dialog.controls) {
            if (control.kind != ControlKind::kRadioButton) continue;
            index = (control.style & kGroupStart) ? 0 : index + 1;
            if (control.id == radio) return index;
        }
        throw std::invalid_argument("no radio " + std::to_string(radio));
    }
    // The unit label after an edit's spin ("sec."), or "".
    CString UnitAfter(int spin) const {
        for (size_t i = 0; i + 1 < dialog.controls.size(); ++i)
            if (dialog.controls[i].id == spin &&
                dialog.controls[i + 1].kind == ControlKind::kStatic &&
                dialog.controls[i + 1].label == Template(spin).label)
                return Text(dialog.controls[i + 1].id);
        return {};
    }

    const size_t index;
    const DialogTemplate& dialog;
    std::map<int, std::unique_ptr<StandInControl>> controls;
    // Page variables, one set per row.
    std::vector<std::unique_ptr<RowValues>> variables;
    RowValues& NewVariables() { return *variables.emplace_back(std::make_unique<RowValues>()); }
};

class Describer {
public:
    explicit Describer(bool showReadStatus) : showReadStatus(showReadStatus) {}

    SettingsDescription Run();

private:
    // Describes one row of a page's table.
    void Describe(StandInPage& page, const PageRow& row);
    // Builds the row's binder through its builder, attaches the current model's item and
    // enables it as the window does after a read.
    std::unique_ptr<CHFSBase> Bind(CHFSBuilder& builder);
    // Starts the row's description; `controls` are the inputs it names.
    SettingDescription& Row(StandInPage& page, const CString& key, CHFSBase& binder, InputKind kind,
                            const std::vector<int>& controls);

    // Each kind: the row's binder is built over `controls` and its variables `v`.
    void RadioChoice(StandInPage& page, const PageRow& row, const std::vector<int>& radios,
                     CHFSBase& binder, RowValues& v);
    void ListChoice(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v);
    void ModelChoice(StandInPage& page, const PageRow& row);
    void Check(StandInPage& page, const PageRow& row, CHFSBase& binder);
    void Number(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v);
    void Time(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v);
    void Alarm(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v);
    void Flags(StandInPage& page, const PageRow& row, CHFSBase& binder);
    void Date(StandInPage& page, const PageRow& row, CHFSBase& binder);
    void Memo(StandInPage& page, const PageRow& row, CHFSBase& binder);
    void BuDelay(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v);
    // A button; it can be pressed where the binder enabled it.
    void Action(StandInPage& page, const PageRow& row, CHFSBase& binder);
    void PageCommand(StandInPage& page, const PageRow& row);

    bool showReadStatus;
    SettingsDescription result;
    std::vector<std::unique_ptr<CHFSBase>> binders;
};

std::unique_ptr<CHFSBase> Describer::Bind(CHFSBuilder& builder) {
    std::unique_ptr<CHFSBase> binder = builder.Create();
    binder->Enable(CurrentModel() != nullptr);
    return binder;
}

SettingDescription& Describer::Row(StandInPage& page, const CString& key, CHFSBase& binder,
                                   InputKind kind, const std::vector<int>& controls) {
    SettingDescription& row = result.settings.emplace_back();
    row.key = key;
    row.page = page.index;
    row.place = page.Place(controls.front());
    row.row = page.RowLabel(controls.front());
    row.input.kind = kind;
    row.input.controls = controls;
    // A row is usable when the binder enabled its first input.
    row.enabled = binder.GetControls().empty() ? false : binder.GetControls().front()->IsEnabled();
    return row;
}

void Describer::Describe(StandInPage& page, const PageRow& row) {
    switch (row.kind) {
        case RowKind::kModelList: ModelChoice(page, row); return;
        case RowKind::kRowButton:
            // The button of the row before it: that row's binder enables it.
            if (binders.empty()) throw std::logic_error("a row button without its row");
            Action(page, row, *binders.back());
            return;
        case RowKind::kPageCommand:
            if (row.source != RowSource::kStatusQuery || showReadStatus) PageCommand(page, row);
            return;
        default: break;
    }
    RowValues& v = page.NewVariables();
    const std::vector<int> controls = RowControls(row, CurrentModel());
    std::unique_ptr<CHFSBuilder> builder = MakeRowBuilder(row, page.Controls(controls), v);
    std::unique_ptr<CHFSBase> binder = Bind(*builder);
    switch (row.kind) {
        case RowKind::kRadios: RadioChoice(page, row, controls, *binder, v); break;
        case RowKind::kList: ListChoice(page, row, *binder, v); break;
        case RowKind::kCheck: Check(page, row, *binder); break;
        case RowKind::kNumber: Number(page, row, *binder, v); break;
        case RowKind::kBuDelay: BuDelay(page, row, *binder, v); break;
        case RowKind::kTime: Time(page, row, *binder, v); break;
        case RowKind::kAlarm: Alarm(page, row, *binder, v); break;
        case RowKind::kFlags: Flags(page, row, *binder); break;
        case RowKind::kDate: Date(page, row, *binder); break;
        case RowKind::kMemo: Memo(page, row, *binder); break;
        case RowKind::kClock:
        case RowKind::kCommand: Action(page, row, *binder); break;
        case RowKind::kModelList:
        case RowKind::kRowButton:
        case RowKind::kPageCommand: break;
    }
    binders.push_back(std::move(binder));
}

void Describer::RadioChoice(StandInPage& page, const PageRow& row, const std::vector<int>& radios,
                            CHFSBase& binder, RowValues& v) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kChoice, radios);
    d.input.style = "radio";
    for (int radio : radios) {
        v.index = page.RadioIndex(radio);
        d.input.options.push_back({binder.GetUIValue(), page.Text(radio), true, {}});
    }
}

void Describer::ListChoice(StandInPage& page, const PageRow& row, CHFSBase& binder,
                           RowValues& v) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kChoice, row.controls);
    d.input.style = "list";
    const std::vector<CString> texts = StringListTexts(row.list);
    for (size_t i = 0; i < texts.size(); ++i) {
        v.index = static_cast<int>(i);
        d.input.options.push_back({binder.GetUIValue(), texts[i], true, {}});
    }
}

void Describer::ModelChoice(StandInPage& page, const PageRow& row) {
    CUPSModel* model = CurrentModel();
    const bool tenths = row.source == RowSource::kOutputVoltages && model &&
                        DecimalOutputVoltageMode();
    const ModelChoices choices = row.source == RowSource::kOutputVoltages
                                     ? OutputVoltageChoices(model, tenths)
                                     : FrequencyRangeChoices(model);
    const char* displayFormat =
        row.source == RowSource::kOutputVoltages ? OutputVoltageFormat(tenths) : "%d";
    auto& v = page.NewVariables();
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        row.key, std::make_unique<CThruNumericFormatString>(&v.text, displayFormat),
        page.Controls(row.controls), std::make_unique<CThruListInt>(&v.index, choices.values));
    auto binder = Bind(builder);
    SettingDescription& d = Row(page, row.key, *binder, InputKind::kChoice, row.controls);
    d.input.style = "list";
    // A list the model offers nothing of stays off.
    if (choices.texts.empty()) d.enabled = false;
    // In the decimal output-voltage mode one entry stands for a range of values: the entry is
    // named, never written.
    const size_t values = std::count(choices.values.begin(), choices.values.end(), ';') +
                          (choices.values.empty() ? 0 : 1);
    for (size_t i = 0; i < choices.texts.size(); ++i) {
        v.index = static_cast<int>(i);
        d.input.options.push_back(
            {values == choices.texts.size() ? binder->GetUIValue() : CString(),
             choices.texts[i],
             values == choices.texts.size(),
             {}});
    }
    binders.push_back(std::move(binder));
}

void Describer::Check(StandInPage& page, const PageRow& row, CHFSBase& binder) {
    // The check box is the row's input; a button after it (the counter's Reset) is a row of
    // its own.
    const int checkBox = row.controls.front();
    SettingDescription& d = Row(page, row.key, binder, InputKind::kCheck, {checkBox});
    d.input.text = page.Text(checkBox);
    StandInControl& box = page.Control(checkBox);
    box.SetCheck(true);
    d.input.checked = binder.GetUIValue();
    box.SetCheck(false);
    d.input.unchecked = binder.GetUIValue();
}

void Describer::Number(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kNumber, row.controls);
    NumberInput& number = d.input.number;
    number.min = row.range.lower;
    number.max = row.range.upper;
    number.unit = page.UnitAfter(row.controls[1]);
    v.number = 0;
    number.digits = static_cast<int>(binder.GetUIValue().size());
    if (row.beyond) number.beyond.push_back({row.beyond, row.beyond, true, {}});
}

// The amounts a time row's edit keeps after the row's own normalisation, with their setting
// texts: as a prefix and a digit count where every text is that, else one by one.
// Amounts of a time row listed one by one at most; above, the row's texts must be a padded
// number, checked at the top of the range (a row takes up to 9999 minutes).
constexpr int kListedAmounts = 120;

NumberInput TimeAmounts(CHFSMinutes& binder, StandInControl& edit, int& variable, int& mode,
                        int unit) {
    // What the edit keeps of an amount after the row's own normalisation.
    auto keep = [&](int n) {
        edit.SetText(std::to_string(n));
        binder.Normalize();
        return std::stoi(edit.GetText());
    };
    const int bottom = keep(0);
    const int top = keep(1000000);
    auto collect = [&](const std::vector<int>& probes) {
        std::vector<std::pair<int, CString>> amounts;
        std::set<int> seen;
        for (int n : probes) {
            const int kept = keep(n);
            if (!seen.insert(kept).second) continue;
            mode = unit;
            variable = kept;
            amounts.emplace_back(kept, binder.GetUIValue());
        }
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    };
    auto range = [](int from, int to) {
        std::vector<int> probes;
        for (int n = from; n <= to; ++n) probes.push_back(n);
        return probes;
    };
    std::vector<int> probes = range(bottom, std::min(top, kListedAmounts));
    if (top > kListedAmounts) probes.insert(probes.end(), {top - 1, top});
    std::vector<std::pair<int, CString>> amounts = collect(probes);

    NumberInput number;
    number.min = amounts.front().first;
    number.max = amounts.back().first;
    // A padded number: the same prefix, and every text as long as the largest amount's.
    const CString& last = amounts.back().second;
    const CString digits = std::to_string(number.max);
    const CString prefix = last.substr(0, last.size() - std::max(digits.size(), size_t{1}));
    const int width = static_cast<int>(last.size() - prefix.size());
    bool padded = true;
    for (const auto& [n, text] : amounts)
        padded = padded && text == prefix + StringPrintf("%0*d", width, n);
    if (!padded && top > kListedAmounts) amounts = collect(range(bottom, top));
    edit.SetText("1");
    if (padded) {
        number.prefix = prefix;
        number.digits = width;
    } else {
        for (const auto& [n, text] : amounts)
            number.values.push_back({text, std::to_string(n), true, {}});
    }
    return number;
}

void Describer::Time(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v) {
    const std::vector<int>& controls = row.controls;
    auto& minutes = static_cast<CHFSMinutes&>(binder);
    SettingDescription& d = Row(page, row.key, binder, InputKind::kTime, controls);
    InputDescription& input = d.input;
    const int disable = controls[CHFSMinutes::kDisableRadio];
    const int secondsRadio = controls[CHFSMinutes::kSecondsRadio];
    const int minutesRadio = controls[CHFSMinutes::kMinutesRadio];
    // Which units the row offers: enable it as a read would leave it, choosing each unit.
    bool secondsEnabled = true;
    if (d.enabled) {
        v.mode = CHFSMinutes::kSeconds;
        binder.Enable(true);
        secondsEnabled = page.Control(secondsRadio).IsEnabled();
    }
    input.options = {{"disabled", page.Text(disable), true, {}},
                     {"seconds", page.Text(secondsRadio), secondsEnabled, {}},
                     {"minutes", page.Text(minutesRadio), true, {}}};
    v.mode = CHFSMinutes::kDisabled;
    input.disabledValue = binder.GetUIValue();
    input.secondsText = page.Text(secondsRadio);
    input.minutesText = page.Text(minutesRadio);
    // The edits accept what the row's normalisation keeps; with an item to validate against.
    if (minutes.GetFS() && minutes.GetFS()->IsSupported()) {
        input.seconds = TimeAmounts(minutes, page.Control(controls[CHFSMinutes::kSecondsEdit]),
                                    v.seconds, v.mode, CHFSMinutes::kSeconds);
        input.minutes = TimeAmounts(minutes, page.Control(controls[CHFSMinutes::kMinutesEdit]),
                                    v.minutes, v.mode, CHFSMinutes::kMinutes);
        binder.Enable(true);
    }
    input.seconds.unit = page.UnitAfter(controls[CHFSMinutes::kSecondsSpin]);
    input.minutes.unit = page.UnitAfter(controls[CHFSMinutes::kMinutesSpin]);
}

void Describer::Alarm(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kChoice, row.controls);
    d.input.style = "radio";
    // The row's text is the two items' characters; OFF at Anytime leaves the second as it is.
    for (int radio : row.controls) {
        v.index = page.RadioIndex(radio);
        const CString code = binder.GetUIValue();
        InputOption option{
            code.substr(0, 1), page.Text(radio), true, {{row.key, code.substr(0, 1)}}};
        if (v.index != CHFSBuzzer::kOffAnytime)
            option.sets.push_back({row.secondKey, code.substr(1, 1)});
        d.input.options.push_back(option);
    }
    SettingDescription second = d;
    second.key = row.secondKey;
    second.partOf = row.key;
    result.settings.push_back(second);
}

void Describer::Flags(StandInPage& page, const PageRow& row, CHFSBase& binder) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kFlags, row.controls);
    for (int box : row.controls) d.input.flags.push_back(page.Text(box));
}

void Describer::Date(StandInPage& page, const PageRow& row, CHFSBase& binder) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kDate, row.controls);
    d.input.format = "YYYYMMDD";
}

void Describer::Memo(StandInPage& page, const PageRow& row, CHFSBase& binder) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kText, row.controls);
    d.input.maxLength = CFSMemo::kLength;
}

void Describer::BuDelay(StandInPage& page, const PageRow& row, CHFSBase& binder, RowValues& v) {
    SettingDescription& d = Row(page, row.key, binder, InputKind::kNumber, row.controls);
    d.input.number.min = row.range.lower;
    d.input.number.max = row.range.upper;
    d.input.number.unit = page.UnitAfter(row.controls[1]);
    v.string = "0";
    d.input.number.digits = static_cast<int>(binder.GetUIValue().size());
    // The edit also takes the UPS's tenths ("0.5") as text.
    d.input.maxLength = kBuDelayLength;
}

void Describer::Action(StandInPage& page, const PageRow& row, CHFSBase& binder) {
    const int button = row.controls.front();
    SettingDescription& d = Row(page, row.key, binder, InputKind::kAction, {button});
    d.enabled = page.Control(button).IsEnabled();
    d.input.text = page.Text(button);
    d.input.command = row.command;
    d.input.confirm = row.confirm ? LoadString(row.confirm) : CString();
}

void Describer::PageCommand(StandInPage& page, const PageRow& row) {
    // An edit for the command (the raw command), then its button.
    const int edit = row.controls.size() > 1 ? row.controls.front() : 0;
    const int button = row.controls.back();
    PageAction& action = result.actions.emplace_back();
    action.page = page.index;
    action.name = row.key;
    action.place = page.Place(edit ? edit : button);
    action.row = edit ? page.RowLabel(edit) : CString();
    action.input.kind = InputKind::kAction;
    action.input.text = page.Text(button);
    action.input.command = row.command;
    if (edit) action.input.maxLength = kMaxRawCommandCharacters;
    action.input.controls = row.controls;
}

SettingsDescription Describer::Run() {
    result.pages = SettingPages();
    const std::vector<SettingPage>& table = SettingPageTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const DialogTemplate* dialog = FindDialogTemplate(table[i].templateId);
        if (!dialog) throw std::logic_error("no template for a page");
        StandInPage page(i, *dialog);
        for (const PageRow& row : table[i].rows) Describe(page, row);
        // The binders point at the page's stand-ins.
        binders.clear();
    }
    std::stable_sort(result.settings.begin(), result.settings.end(),
                     [](const SettingDescription& a, const SettingDescription& b) {
                         return std::tie(a.page, a.place) < std::tie(b.page, b.place);
                     });
    // Places counted from 0 on each page, rows and page actions together; the two settings of
    // one row share its place.
    std::map<size_t, std::set<size_t>> places;
    for (const auto& setting : result.settings) places[setting.page].insert(setting.place);
    for (const auto& action : result.actions) places[action.page].insert(action.place);
    auto rank = [&](size_t page, size_t place) {
        const std::set<size_t>& onPage = places[page];
        return static_cast<size_t>(std::distance(onPage.begin(), onPage.find(place)));
    };
    for (auto& setting : result.settings) setting.place = rank(setting.page, setting.place);
    for (auto& action : result.actions) action.place = rank(action.page, action.place);
    binders.clear();
    return std::move(result);
}

}  // namespace

const char* InputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::kChoice: return "choice";
        case InputKind::kCheck: return "check";
        case InputKind::kNumber: return "number";
        case InputKind::kText: return "text";
        case InputKind::kFlags: return "flags";
        case InputKind::kDate: return "date";
        case InputKind::kTime: return "time";
        case InputKind::kAction: return "action";
    }
    return "text";
}

const SettingDescription* SettingsDescription::Find(const CString& key) const {
    for (const auto& setting : settings)
        if (setting.key == key) return &setting;
    return nullptr;
}

std::vector<PageDescription> SettingPages() {
    std::vector<PageDescription> pages;
    for (const SettingPage& page : SettingPageTable())
        pages.push_back({page.id, StripMnemonicText(LoadString(page.titleId)), page.templateId});
    return pages;
}

SettingsDescription DescribeSettings(bool showReadStatus) {
    return Describer(showReadStatus).Run();
}

}  // namespace varnel
