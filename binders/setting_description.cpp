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

// The window's pages in its tab order.
struct PageRow {
    const char* id;
    int templateId;
    int titleId;
};
constexpr PageRow kPages[] = {
    {"basic", kIddBasic, kIdsTabBasic},
    {"boot", kIddBoot, kIdsTabBoot},
    {"dry_contact", kIddDryContact, kIdsTabDryContact},
    {"load_segments", kIddLoadSegments, kIdsTabLoadSegments},
    {"in_out", kIddInOut, kIdsTabInOut},
    {"battery", kIddBattery, kIdsTabBattery},
    {"lcd_other", kIddLcdOther, kIdsTabLcdOther},
    {"send_command", kIddSendCommand, kIdsTabSendCommand},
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
    struct Variables {
        CString text;
        CString string;
        int index = 0;
        int number = 0;
        int mode = 0;
        int seconds = 1;
        int minutes = 1;
        COleDateTime date;
    };
    std::vector<std::unique_ptr<Variables>> variables;
    Variables& NewVariables() { return *variables.emplace_back(std::make_unique<Variables>()); }
};

class Describer {
public:
    explicit Describer(bool showReadStatus) : showReadStatus(showReadStatus) {}

    SettingsDescription Run();

private:
    // Builds the row's binder through the builder, attaches the current model's item, enables
    // it as the window does after a read, and starts the row's description.
    std::unique_ptr<CHFSBase> Bind(CHFSBuilder& builder);
    SettingDescription& Row(StandInPage& page, const CString& key, CHFSBase& binder, InputKind kind,
                            const std::vector<int>& controls);

    void RadioChoice(StandInPage& page, const CString& key, const std::vector<int>& radios,
                     int bias);
    void ListChoice(StandInPage& page, const CString& key, int combo, int stringId,
                    const char* values, int bias);
    void ModelChoice(StandInPage& page, const CString& key, int combo, const ModelChoices& choices,
                     const char* displayFormat);
    void Check(StandInPage& page, const CString& key, int checkBox, bool invert);
    void Number(StandInPage& page, const CString& key, int edit, int spin, NumberRange range);
    void Time(StandInPage& page, const CString& key, const std::vector<int>& controls,
              bool fourDigits);
    void Alarm(StandInPage& page);
    void Flags(StandInPage& page, const CString& key, const std::vector<int>& boxes);
    void Date(StandInPage& page, const CString& key, int picker);
    void Memo(StandInPage& page, int edit);
    void BuDelay(StandInPage& page, int edit, int spin);
    void Action(StandInPage& page, const CString& key, int button, std::vector<CString> command,
                CString confirm, CHFSBase* rowBinder = nullptr);
    void PageCommand(StandInPage& page, const CString& name, int edit, int button,
                     std::vector<CString> command);

    void Basic(StandInPage& page);
    void Boot(StandInPage& page);
    void DryContact(StandInPage& page);
    void LoadSegments(StandInPage& page);
    void InOut(StandInPage& page);
    void Battery(StandInPage& page);
    void LcdOther(StandInPage& page);
    void SendCommand(StandInPage& page);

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

void Describer::RadioChoice(StandInPage& page, const CString& key, const std::vector<int>& radios,
                            int bias) {
    auto& v = page.NewVariables();
    CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(
        key, std::make_unique<CThruString>(&v.text), page.Controls(radios),
        std::make_unique<CThruBiasInt>(&v.index, "%d", bias));
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kChoice, radios);
    row.input.style = "radio";
    for (int radio : radios) {
        v.index = page.RadioIndex(radio);
        row.input.options.push_back({binder->GetUIValue(), page.Text(radio), true, {}});
    }
    binders.push_back(std::move(binder));
}

void Describer::ListChoice(StandInPage& page, const CString& key, int combo, int stringId,
                           const char* values, int bias) {
    auto& v = page.NewVariables();
    std::unique_ptr<IStringConverter<int>> data;
    if (values)
        data = std::make_unique<CThruListInt>(&v.index, values);
    else
        data = std::make_unique<CThruBiasInt>(&v.index, "%d", bias);
    CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(key, std::make_unique<CThruString>(&v.text),
                                                     page.Controls({combo}), std::move(data));
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kChoice, {combo});
    row.input.style = "list";
    const std::vector<CString> texts = StringListTexts(stringId);
    for (size_t i = 0; i < texts.size(); ++i) {
        v.index = static_cast<int>(i);
        row.input.options.push_back({binder->GetUIValue(), texts[i], true, {}});
    }
    binders.push_back(std::move(binder));
}

void Describer::ModelChoice(StandInPage& page, const CString& key, int combo,
                            const ModelChoices& choices, const char* displayFormat) {
    auto& v = page.NewVariables();
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        key, std::make_unique<CThruNumericFormatString>(&v.text, displayFormat),
        page.Controls({combo}), std::make_unique<CThruListInt>(&v.index, choices.values));
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kChoice, {combo});
    row.input.style = "list";
    // A list the model offers nothing of stays off.
    if (choices.texts.empty()) row.enabled = false;
    // In the decimal output-voltage mode one entry stands for a range of values: the entry is
    // named, never written.
    const size_t values = std::count(choices.values.begin(), choices.values.end(), ';') +
                          (choices.values.empty() ? 0 : 1);
    for (size_t i = 0; i < choices.texts.size(); ++i) {
        v.index = static_cast<int>(i);
        row.input.options.push_back(
            {values == choices.texts.size() ? binder->GetUIValue() : CString(),
             choices.texts[i],
             values == choices.texts.size(),
             {}});
    }
    binders.push_back(std::move(binder));
}

void Describer::Check(StandInPage& page, const CString& key, int checkBox, bool invert) {
    auto& v = page.NewVariables();
    CHFSCheckBuilder builder(key, std::make_unique<CThruString>(&v.text), page.Controls({checkBox}),
                             invert);
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kCheck, {checkBox});
    row.input.text = page.Text(checkBox);
    StandInControl& box = page.Control(checkBox);
    box.SetCheck(true);
    row.input.checked = binder->GetUIValue();
    box.SetCheck(false);
    row.input.unchecked = binder->GetUIValue();
    binders.push_back(std::move(binder));
}

void Describer::Number(StandInPage& page, const CString& key, int edit, int spin,
                       NumberRange range) {
    auto& v = page.NewVariables();
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        key, std::make_unique<CThruString>(&v.text), page.Controls({edit, spin}),
        std::make_unique<CThruBiasInt>(&v.number, range.format, 0));
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kNumber, {edit, spin});
    NumberInput& number = row.input.number;
    number.min = range.lower;
    number.max = range.upper;
    number.unit = page.UnitAfter(spin);
    v.number = 0;
    number.digits = static_cast<int>(binder->GetUIValue().size());
    binders.push_back(std::move(binder));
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

void Describer::Time(StandInPage& page, const CString& key, const std::vector<int>& controls,
                     bool fourDigits) {
    auto& v = page.NewVariables();
    CHFSMinutesBuilder builder(key, std::make_unique<CThruString>(&v.text), page.Controls(controls),
                               v.mode, v.seconds, v.minutes, fourDigits);
    auto binder = Bind(builder);
    auto& minutes = static_cast<CHFSMinutes&>(*binder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kTime, controls);
    InputDescription& input = row.input;
    const int disable = controls[CHFSMinutes::kDisableRadio];
    const int secondsRadio = controls[CHFSMinutes::kSecondsRadio];
    const int minutesRadio = controls[CHFSMinutes::kMinutesRadio];
    // Which units the row offers: enable it as a read would leave it, choosing each unit.
    bool secondsEnabled = true;
    if (row.enabled) {
        v.mode = CHFSMinutes::kSeconds;
        binder->Enable(true);
        secondsEnabled = page.Control(secondsRadio).IsEnabled();
    }
    input.options = {{"disabled", page.Text(disable), true, {}},
                     {"seconds", page.Text(secondsRadio), secondsEnabled, {}},
                     {"minutes", page.Text(minutesRadio), true, {}}};
    v.mode = CHFSMinutes::kDisabled;
    input.disabledValue = binder->GetUIValue();
    input.secondsText = page.Text(secondsRadio);
    input.minutesText = page.Text(minutesRadio);
    // The edits accept what the row's normalisation keeps; with an item to validate against.
    if (minutes.GetFS() && minutes.GetFS()->IsSupported()) {
        input.seconds = TimeAmounts(minutes, page.Control(controls[CHFSMinutes::kSecondsEdit]),
                                    v.seconds, v.mode, CHFSMinutes::kSeconds);
        input.minutes = TimeAmounts(minutes, page.Control(controls[CHFSMinutes::kMinutesEdit]),
                                    v.minutes, v.mode, CHFSMinutes::kMinutes);
        binder->Enable(true);
    }
    input.seconds.unit = page.UnitAfter(controls[CHFSMinutes::kSecondsSpin]);
    input.minutes.unit = page.UnitAfter(controls[CHFSMinutes::kMinutesSpin]);
    binders.push_back(std::move(binder));
}

void Describer::Alarm(StandInPage& page) {
    auto& v = page.NewVariables();
    const std::vector<int> radios = {1030, 1036, 1039};
    CHFSBuzzerBuilder builder("BsBa", std::make_unique<CThruString>(&v.text), page.Controls(radios),
                              "BfBn", v.index);
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, "BsBa", *binder, InputKind::kChoice, radios);
    row.input.style = "radio";
    // The row's text is the two items' characters; OFF at Anytime leaves the second as it is.
    for (int radio : radios) {
        v.index = page.RadioIndex(radio);
        const CString code = binder->GetUIValue();
        InputOption option{
            code.substr(0, 1), page.Text(radio), true, {{"BsBa", code.substr(0, 1)}}};
        if (v.index != CHFSBuzzer::kOffAnytime) option.sets.push_back({"BfBn", code.substr(1, 1)});
        row.input.options.push_back(option);
    }
    SettingDescription second = row;
    second.key = "BfBn";
    second.partOf = "BsBa";
    result.settings.push_back(second);
    binders.push_back(std::move(binder));
}

void Describer::Flags(StandInPage& page, const CString& key, const std::vector<int>& boxes) {
    auto& v = page.NewVariables();
    CHFS4CheckBuilder builder(key, std::make_unique<CThruString>(&v.text), page.Controls(boxes));
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kFlags, boxes);
    for (int box : boxes) row.input.flags.push_back(page.Text(box));
    binders.push_back(std::move(binder));
}

void Describer::Date(StandInPage& page, const CString& key, int picker) {
    auto& v = page.NewVariables();
    CHFSDateBuilder builder(key, std::make_unique<CThruString>(&v.text), page.Controls({picker}),
                            v.date);
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, key, *binder, InputKind::kDate, {picker});
    row.input.format = "YYYYMMDD";
    binders.push_back(std::move(binder));
}

void Describer::Memo(StandInPage& page, int edit) {
    auto& v = page.NewVariables();
    CHFSMemoBuilder builder("MemRMemW", std::make_unique<CThruString>(&v.text),
                            page.Controls({edit}), v.string);
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, "MemRMemW", *binder, InputKind::kText, {edit});
    row.input.maxLength = CFSMemo::kLength;
    binders.push_back(std::move(binder));
}

void Describer::BuDelay(StandInPage& page, int edit, int spin) {
    auto& v = page.NewVariables();
    CHFSDBUBuilder builder("DBU", std::make_unique<CThruString>(&v.text),
                           page.Controls({edit, spin}), v.string);
    auto binder = Bind(builder);
    SettingDescription& row = Row(page, "DBU", *binder, InputKind::kNumber, {edit, spin});
    row.input.number.min = kBuDelayRange.lower;
    row.input.number.max = kBuDelayRange.upper;
    row.input.number.unit = page.UnitAfter(spin);
    v.string = "0";
    row.input.number.digits = static_cast<int>(binder->GetUIValue().size());
    // The edit also takes the UPS's tenths ("0.5") as text.
    row.input.maxLength = 3;
    binders.push_back(std::move(binder));
}

void Describer::Action(StandInPage& page, const CString& key, int button,
                       std::vector<CString> command, CString confirm, CHFSBase* rowBinder) {
    auto& v = page.NewVariables();
    CHFSBuilderTemplate<CHFSCmd> builder(key, std::make_unique<CThruString>(&v.text),
                                         page.Controls({button}));
    std::unique_ptr<CHFSBase> binder;
    if (!rowBinder) {
        binder = Bind(builder);
        rowBinder = binder.get();
    }
    SettingDescription& row = Row(page, key, *rowBinder, InputKind::kAction, {button});
    row.enabled = page.Control(button).IsEnabled();
    row.input.text = page.Text(button);
    row.input.command = std::move(command);
    row.input.confirm = std::move(confirm);
    if (binder) binders.push_back(std::move(binder));
}

void Describer::PageCommand(StandInPage& page, const CString& name, int edit, int button,
                            std::vector<CString> command) {
    PageAction& action = result.actions.emplace_back();
    action.page = page.index;
    action.name = name;
    action.place = page.Place(edit ? edit : button);
    action.row = edit ? page.RowLabel(edit) : CString();
    action.input.kind = InputKind::kAction;
    action.input.text = page.Text(button);
    action.input.command = std::move(command);
    if (edit) action.input.maxLength = kMaxRawCommandCharacters;
    action.input.controls = edit ? std::vector<int>{edit, button} : std::vector<int>{button};
}

void Describer::Basic(StandInPage& page) {
    Alarm(page);
    std::vector<int> radios = SensitivityRadios(CurrentModel());
    RadioChoice(page, "SS", radios, 1);
    Check(page, "CSfCSn", 1031, false);
    Time(page, "BUT", {1033, 1034, 1035, 1037, 1063, 1038, 1040}, true);
    if (showReadStatus) PageCommand(page, "read_status", 0, 1212, {"send", "TRS"});
}

void Describer::Boot(StandInPage& page) {
    Check(page, "FfFn", 1030, false);
    Check(page, "ACAR", 1031, false);
    Number(page, "RBD", 1059, 1065, kRebootDelayRange);
    Number(page, "RBV", 1060, 1066, kRebootBatteryRange);
    Check(page, "DCStart", 1061, false);
    Check(page, "AfAn", 1062, false);
    RadioChoice(page, "AMaAMb", {1119, 1120}, 0);
}

void Describer::DryContact(StandInPage& page) {
    Number(page, "DBS", 1060, 1052, kBsDelayRange);
    result.settings.back().input.number.beyond.push_back(
        {kBsDelayDisabled, kBsDelayDisabled, true, {}});
    BuDelay(page, 1061, 1053);
    Check(page, "BSM", 1107, false);
    ListChoice(page, "BST", 1114, kIdsTypeBST, kBsTimeValues, 0);
    ListChoice(page, "RMTS", 1104, kIdsTypeRMTS, kRemoteLogicValues, 0);
    Flags(page, "LDC", {1110, 1111, 1112, 1113});
    RadioChoice(page, "DRY_SIGNAL1", {1196, 1197, 1198, 1199}, 1);
    RadioChoice(page, "DRY_SIGNAL2", {1202, 1203, 1204, 1205}, 1);
    RadioChoice(page, "DRY_SIGNAL3", {1208, 1209, 1210, 1211}, 1);
}

void Describer::LoadSegments(StandInPage& page) {
    // Each delay: Disable, Seconds, Minutes, the seconds edit and spin, the minutes edit and spin.
    Time(page, "OAD", {1045, 1046, 1051, 1021, 1064, 1053, 1039}, false);
    Time(page, "OFA", {1054, 1055, 1056, 1022, 1065, 1057, 1040}, false);
    Time(page, "OBD", {1058, 1059, 1060, 1023, 1066, 1061, 1041}, false);
    Time(page, "OFB", {1062, 1063, 1068, 1024, 1067, 1069, 1042}, false);
    Time(page, "OCD", {1072, 1073, 1075, 1025, 1074, 1076, 1048}, false);
    Time(page, "OFC", {1077, 1078, 1080, 1026, 1079, 1081, 1052}, false);
}

void Describer::InOut(StandInPage& page) {
    CUPSModel* model = CurrentModel();
    const bool tenths = model && DecimalOutputVoltageMode();
    ModelChoice(page, "OUT", 1029, OutputVoltageChoices(model, tenths), tenths ? "%.1fV" : "%dV");
    ModelChoice(page, "FS", 1096, FrequencyRangeChoices(model), "%d");
    Check(page, "ECO", 1103, false);
    ListChoice(page, "PLG", 1030, kIdsTypePLG, kPlugValues, 0);
    RadioChoice(page, "TSS", {1116, 1117}, 1);
    Number(page, "MLT", 1101, 1102, kMomentaryLossRange);
    ListChoice(page, "PSWSD", 1031, kIdsTypePSWSD, nullptr, 0);
}

void Describer::Battery(StandInPage& page) {
    // The counter's "Reset" button belongs to its row: it can be pressed while the row can be
    // written.
    auto& v = page.NewVariables();
    CHFSCheckBuilder counter("BLC", std::make_unique<CThruString>(&v.text),
                             page.Controls({1077, 1117}), true);
    auto counterBinder = Bind(counter);
    {
        SettingDescription& row = Row(page, "BLC", *counterBinder, InputKind::kCheck, {1077});
        row.input.text = page.Text(1077);
        page.Control(1077).SetCheck(true);
        row.input.checked = counterBinder->GetUIValue();
        page.Control(1077).SetCheck(false);
        row.input.unchecked = counterBinder->GetUIValue();
    }
    Action(page, "BLACRBLACW", 1117, {"reset-battery-counter"},
           LoadString(kIdsConfirmBatteryCounterReset), counterBinder.get());
    binders.push_back(std::move(counterBinder));
    Check(page, "ULC", 1078, true);
    Number(page, "BLD", 1092, 1093, kLowBatteryRange);
    Date(page, "UIRUIW", 1081);
    Date(page, "BRRBRW", 1086);
    Number(page, "BATTERY_UNIT2", 1095, 1096, kBatteryUnitsRange);
    Check(page, "BMS", 1079, true);
}

void Describer::LcdOther(StandInPage& page) {
    ListChoice(page, "LS", 1109, kIdsTypeLS, nullptr, 0);
    ListChoice(page, "LAO", 1111, kIdsTypeLAO, nullptr, 0);
    Memo(page, 1113);
    auto& v = page.NewVariables();
    CHFSBuilderTemplate<CHFSRTCCmd> clock("RRTCWR", std::make_unique<CThruString>(&v.text),
                                          page.Controls({1115}));
    auto clockBinder = Bind(clock);
    Action(page, "RRTCWR", 1115, {"sync-clock"}, {}, clockBinder.get());
    binders.push_back(std::move(clockBinder));
    Action(page, "DLOG", 1116, {"reset-log"}, LoadString(kIdsConfirmLogReset));
}

void Describer::SendCommand(StandInPage& page) {
    PageCommand(page, "send_command", 1056, 1055, {"send"});
}

SettingsDescription Describer::Run() {
    result.pages = SettingPages();
    std::vector<std::unique_ptr<StandInPage>> pages;
    for (size_t i = 0; i < result.pages.size(); ++i) {
        const DialogTemplate* dialog = FindDialogTemplate(result.pages[i].templateId);
        if (!dialog) throw std::logic_error("no template for a page");
        pages.push_back(std::make_unique<StandInPage>(i, *dialog));
    }
    Basic(*pages[0]);
    Boot(*pages[1]);
    DryContact(*pages[2]);
    LoadSegments(*pages[3]);
    InOut(*pages[4]);
    Battery(*pages[5]);
    LcdOther(*pages[6]);
    SendCommand(*pages[7]);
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
    for (const PageRow& page : kPages)
        pages.push_back({page.id, StripMnemonicText(LoadString(page.titleId)), page.templateId});
    return pages;
}

std::vector<int> SensitivityRadios(CUPSModel* model) {
    CFunctionSet* item = model ? model->GetFunctionSet("SS") : nullptr;
    if (item && item->IsValid("3")) {
        if (item->IsValid("2")) return {1027, 1028, 1032};
        return {1027, 1032};
    }
    return {1027, 1028};
}

SettingsDescription DescribeSettings(bool showReadStatus) {
    return Describer(showReadStatus).Run();
}

}  // namespace varnel
