/*
 * Builds the setting pages' row tables and turns a row into its binder's builder. Each maker in
 * `rows` starts from Input and fills only the fields its kind reads; the file-local tables list
 * each page's rows in order, and SettingPageTable gathers them through the page-list macro. A
 * caller takes the ids to bind from RowControls, resets the row's variables with ClearRowValues,
 * then calls MakeRowBuilder, whose converters hold pointers into that RowValues, so it must stay
 * in place while the binder lives. Kinds without a binder of their own get a null builder and are
 * handled by the caller.
 */
#include "binders/page_rows.h"

#include <stdexcept>

#include "base/text.h"
#include "items/function_set.h"
#include "model/ups_model.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace rows {

// Every other maker goes through here; fields it does not set keep PageRow's defaults (source
// kFixed, start 0, bias 0, no list or values).
PageRow Input(RowKind kind, CString key, std::vector<int> controls, int valueBox, Shown shown) {
    PageRow row;
    row.key = std::move(key);
    row.kind = kind;
    row.controls = std::move(controls);
    row.valueBox = valueBox;
    row.shown = shown;
    return row;
}

// `bias` is added to the radio's place in its group to form the setting, e.g. "SS" with bias 1
// writes "1" for its first radio; `start` is the place a cleared page selects.
PageRow Radios(CString key, std::vector<int> radios, int valueBox, int bias, int start,
               RowSource source) {
    PageRow row = Input(RowKind::kRadios, std::move(key), std::move(radios), valueBox);
    row.bias = bias;
    row.start = start;
    row.source = source;
    return row;
}

// The combobox is the only control. List never sets `bias`, so a list with null `values` writes
// the entry's index unchanged.
PageRow List(CString key, int combo, int valueBox, int list, const char* values, int start) {
    PageRow row = Input(RowKind::kList, std::move(key), {combo}, valueBox);
    row.list = list;
    row.values = values;
    row.start = start;
    return row;
}

// Sets no list or values: the entries come from `source` when the page or the description asks
// OutputVoltageChoices or FrequencyRangeChoices for them.
PageRow ModelList(CString key, int combo, int valueBox, RowSource source) {
    PageRow row = Input(RowKind::kModelList, std::move(key), {combo}, valueBox);
    row.source = source;
    return row;
}

// With `invert`, "1" stands for the unchecked box.
PageRow Check(CString key, std::vector<int> controls, int valueBox, bool invert) {
    PageRow row = Input(RowKind::kCheck, std::move(key), std::move(controls), valueBox);
    row.invert = invert;
    return row;
}

// `beyond` is the setting text of the spin's step past the range's top; only the BS delay row
// passes one (its "9999").
PageRow Number(CString key, std::vector<int> editAndSpin, int valueBox, NumberRange range,
               Shown shown, const char* beyond) {
    PageRow row = Input(RowKind::kNumber, std::move(key), std::move(editAndSpin), valueBox, shown);
    row.range = range;
    row.beyond = beyond;
    return row;
}

// The current-value box is always the tenfold form, so the UPS's tenths show as text in the
// seconds format.
PageRow BuDelay(CString key, std::vector<int> editAndSpin, int valueBox, NumberRange range) {
    PageRow row = Input(RowKind::kBuDelay, std::move(key), std::move(editAndSpin), valueBox,
                        Shown::Tenfold());
    row.range = range;
    return row;
}

// `spins` also gives the amounts a cleared page puts into the edits (see ClearRowValues).
PageRow Time(CString key, std::vector<int> controls, int valueBox, Shown shown, TimeSpins spins,
             bool fourDigits) {
    PageRow row = Input(RowKind::kTime, std::move(key), std::move(controls), valueBox, shown);
    row.spins = spins;
    row.fourDigits = fourDigits;
    return row;
}

// The radios exchange both keys together; `secondKey` is the second item the alarm's text covers.
PageRow Alarm(CString key, CString secondKey, std::vector<int> radios, int valueBox, Shown shown) {
    PageRow row = Input(RowKind::kAlarm, std::move(key), std::move(radios), valueBox, shown);
    row.secondKey = std::move(secondKey);
    return row;
}

// The button is the row's only control; `command` is varnelctl's argument list for it and
// `confirm` the string id of the question asked first, 0 for none.
PageRow Button(RowKind kind, CString key, int button, int valueBox, std::vector<CString> command,
               int confirm, Shown shown) {
    PageRow row = Input(kind, std::move(key), {button}, valueBox, shown);
    row.command = std::move(command);
    row.confirm = confirm;
    return row;
}

// Value box 0: a page command shows no current value. `key` carries the command's name, and the
// button is the last control, after the edit if there is one.
PageRow PageCommand(CString name, std::vector<int> controls, std::vector<CString> command,
                    RowSource source) {
    PageRow row = Input(RowKind::kPageCommand, std::move(name), std::move(controls), 0);
    row.command = std::move(command);
    row.source = source;
    return row;
}

// Takes the row by value so it can wrap a maker call inside a table's initializer list.
PageRow Required(PageRow row) {
    row.required = true;
    return row;
}

}  // namespace rows

namespace {

using namespace rows;

// The delays of the load segments: seconds up to 54 and minutes up to 30 on their spins; an
// unset delay shows "Not set".
constexpr TimeSpins kDelaySpins{1, 54, 1, 30, 1, 1};
constexpr Shown kDelayShown = Shown::Minutes(kIdsNotSet);

// clang-format off
const PageRows kBasicRows = {
    Alarm("BsBa", "BfBn", {1030, 1036, 1039}, 1022, Shown::Table(kIdsAlarmCodeTable)),
    // Build binds all three radios; the model's rows bind the radios its item accepts.
    Radios("SS", {1027, 1028, 1032}, 1024, 1, 0, RowSource::kSensitivityRadios),
    Check("CSfCSn", {1031}, 1025),
    // The minutes spin stops at 120, although up to 9999 minutes may be typed.
    Time("BUT", {1033, 1034, 1035, 1037, 1063, 1038, 1040}, 1026, Shown::Minutes(kIdsTimeInvalid),
         {10, 999, 1, 120, 10, 1}, true),
    PageCommand("read_status", {1212}, {"send", "TRS"}, RowSource::kStatusQuery),
};

// "AMaAMb" has bias 0, so its radios write their place in the group as is.
const PageRows kBootRows = {
    Check("FfFn", {1030}, 1041),
    Check("ACAR", {1031}, 1044),
    Number("RBD", {1059, 1065}, 1042, kRebootDelayRange, Shown::Format(kIdsSecondsFormat)),
    Number("RBV", {1060, 1066}, 1043, kRebootBatteryRange, Shown::Format("%d %%")),
    Check("DCStart", {1061}, 1089),
    Check("AfAn", {1062}, 1118),
    Radios("AMaAMb", {1119, 1120}, 1121, 0),
};

// The three DRY_SIGNAL rows share bias 1 and differ only in the radio a cleared page selects.
const PageRows kDryContactRows = {
    Number("DBS", {1060, 1052}, 1042, kBsDelayRange, Shown::Format(kIdsSecondsFormat),
           kBsDelayDisabled),
    BuDelay("DBU", {1061, 1053}, 1043, kBuDelayRange),
    Check("BSM", {1107}, 1106),
    List("BST", 1114, 1109, kIdsTypeBST, kBsTimeValues),
    List("RMTS", 1104, 1105, kIdsTypeRMTS, kRemoteLogicValues, 2),  // starts at "Disabled"
    Input(RowKind::kFlags, "LDC", {1110, 1111, 1112, 1113}, 1108,
          Shown::Table(kIdsContactLogicTable)),
    Radios("DRY_SIGNAL1", {1196, 1197, 1198, 1199}, 1195, 1, 0),  // starts at BU
    Radios("DRY_SIGNAL2", {1202, 1203, 1204, 1205}, 1201, 1, 2),  // TR
    Radios("DRY_SIGNAL3", {1208, 1209, 1210, 1211}, 1207, 1, 3),  // WB
};

// Each delay: Disable, Seconds, Minutes, the seconds edit and spin, the minutes edit and spin.
const PageRows kLoadSegmentRows = {
    Time("OAD", {1045, 1046, 1051, 1021, 1064, 1053, 1039}, 1043, kDelayShown, kDelaySpins),
    Time("OFA", {1054, 1055, 1056, 1022, 1065, 1057, 1040}, 1044, kDelayShown, kDelaySpins),
    Time("OBD", {1058, 1059, 1060, 1023, 1066, 1061, 1041}, 1047, kDelayShown, kDelaySpins),
    Time("OFB", {1062, 1063, 1068, 1024, 1067, 1069, 1042}, 1070, kDelayShown, kDelaySpins),
    Time("OCD", {1072, 1073, 1075, 1025, 1074, 1076, 1048}, 1049, kDelayShown, kDelaySpins),
    Time("OFC", {1077, 1078, 1080, 1026, 1079, 1081, 1052}, 1082, kDelayShown, kDelaySpins),
};

// "PLG" starts at index 1, so a cleared page shows the second entry of kPlugValues ("20"); "PSWSD"
// has no value list and writes its index.
const PageRows kInOutRows = {
    ModelList("OUT", 1029, 1023, RowSource::kOutputVoltages),
    ModelList("FS", 1096, 1085, RowSource::kFrequencyRanges),
    Check("ECO", {1103}, 1088),
    List("PLG", 1030, 1094, kIdsTypePLG, kPlugValues, 1),  // starts at "20A"
    Required(Radios("TSS", {1116, 1117}, 1097, 1)),
    Number("MLT", {1101, 1102}, 1100, kMomentaryLossRange, Shown::Format(kIdsSecondsFormat)),
    List("PSWSD", 1031, 1095, kIdsTypePSWSD, nullptr),
};

// BLC binds both its check box and the Reset button 1117, so the check row's binder enables the
// button; the kRowButton row that follows relies on being right after it.
const PageRows kBatteryRows = {
    // The counter's "Reset" belongs to its row: it can be pressed while the row can be written.
    Check("BLC", {1077, 1117}, 1074, true),
    Button(RowKind::kRowButton, "BLACRBLACW", 1117, 0, {"reset-battery-counter"},
           kIdsConfirmBatteryCounterReset),
    Check("ULC", {1078}, 1084, true),
    Number("BLD", {1092, 1093}, 1091, kLowBatteryRange, Shown::Format("%d%%")),
    Input(RowKind::kDate, "UIRUIW", {1081}, 1044, Shown::Date()),
    Input(RowKind::kDate, "BRRBRW", {1086}, 1045, Shown::Date()),
    Number("BATTERY_UNIT2", {1095, 1096}, 1094, kBatteryUnitsRange, Shown::Format("%d")),
    Check("BMS", {1079}, 1085, true),
};

// Required: the exchange of these two lists fails while no entry is chosen.
const PageRows kLcdOtherRows = {
    Required(List("LS", 1109, 1108, kIdsTypeLS, nullptr)),
    Required(List("LAO", 1111, 1110, kIdsTypeLAO, nullptr)),
    Input(RowKind::kMemo, "MemRMemW", {1113}, 1112),
    Button(RowKind::kClock, "RRTCWR", 1115, 1080, {"sync-clock"}, 0, Shown::Clock()),
    Button(RowKind::kCommand, "DLOG", 1116, 1085, {"reset-log"}, kIdsConfirmLogReset),
};

// Two controls: the raw command's edit first, then its button.
const PageRows kSendCommandRows = {
    PageCommand("send_command", {1056, 1055}, {"send"}),
};
// clang-format on

}  // namespace

// The macro list expands to one entry per page in tab order; the fifth argument (the page class)
// is dropped here. The vector is built once on first call, and each entry's `rows` refers to one
// of the tables above.
const std::vector<SettingPage>& SettingPageTable() {
    static const std::vector<SettingPage> pages = {
#define VARNEL_SETTING_PAGE(id, title, dialog, rows, pageClass) {id, title, dialog, rows},
#include "binders/setting_page_list.h"
#undef VARNEL_SETTING_PAGE
    };
    return pages;
}

// Linear search over the table; the first page with the template wins.
const SettingPage& FindSettingPage(int templateId) {
    for (const SettingPage& page : SettingPageTable())
        if (page.templateId == templateId) return page;
    throw std::invalid_argument("no setting page has template " + std::to_string(templateId));
}

// Resets every field first, then applies the row's start values. For "BUT" with spins {10, 999, 1,
// 120, 10, 1} a cleared page shows 10 seconds and 1 minute; a load-segment delay shows 1 and 1.
void ClearRowValues(const PageRow& row, RowValues& values, const COleDateTime& today) {
    values = RowValues{};
    values.index = row.start;
    if (row.kind == RowKind::kBuDelay) values.string = "0";
    if (row.kind == RowKind::kTime) {
        values.seconds = row.spins.seconds;
        values.minutes = row.spins.minutes;
    }
    values.date = today;
}

// An item that accepts "3" offers 1027 and 1032, plus 1028 when it also accepts "2"; no model, no
// "SS" item, or no "3" leaves 1027 and 1028.
std::vector<int> SensitivityRadios(CUPSModel* model) {
    CFunctionSet* item = model ? model->GetFunctionSet("SS") : nullptr;
    if (item && item->IsValid("3")) {
        if (item->IsValid("2")) return {1027, 1028, 1032};
        return {1027, 1032};
    }
    return {1027, 1028};
}

// Only the sensitivity row depends on the model; every other row binds its table's controls
// unchanged.
std::vector<int> RowControls(const PageRow& row, CUPSModel* model) {
    if (row.source == RowSource::kSensitivityRadios) return SensitivityRadios(model);
    return row.controls;
}

namespace {

// The converter writes the current-value text into `text`. A format given as a string takes
// precedence over the string id.
std::unique_ptr<DisplayConverter> MakeDisplay(const Shown& shown, CString* text) {
    switch (shown.kind) {
        case Shown::kText: return std::make_unique<CThruString>(text);
        case Shown::kTable:
            return std::make_unique<CThruTableString>(text, LoadString(shown.stringId));
        case Shown::kFormat:
            return std::make_unique<CThruNumericFormatString>(
                text, shown.format ? CString(shown.format) : LoadString(shown.stringId));
        case Shown::kMinutes:
            return std::make_unique<CThruMinutesString>(text, LoadString(shown.stringId),
                                                        LoadString(kIdsUnknown));
        case Shown::kTenfold:
            // The seconds format with a text in place of its number: "0.5 sec.".
            return std::make_unique<CThruTenfoldString>(
                text, ReplaceAll(LoadString(kIdsSecondsFormat), "%d", "%s"));
        case Shown::kDate: return std::make_unique<CThruDateString>(text);
        case Shown::kClock: return std::make_unique<CThruRTCString>(text);
    }
    // Reached only for a Kind value outside the switch; the plain text form is the fallback.
    return std::make_unique<CThruString>(text);
}

}  // namespace

// The display converter always targets `v.text`; each kind then binds the field of `v` its input
// exchanges (index, number, string, the time fields or the date).
std::unique_ptr<CHFSBuilder> MakeRowBuilder(const PageRow& row, std::vector<IControl*> controls,
                                            RowValues& v) {
    auto display = MakeDisplay(row.shown, &v.text);
    const CString& key = row.key;
    switch (row.kind) {
        case RowKind::kRadios:
            return std::make_unique<CHFSBuilderDDXTemplate<CHFSNumList<int>>>(
                key, std::move(display), std::move(controls),
                std::make_unique<CThruBiasInt>(&v.index, "%d", row.bias));
        // With a value list, the index picks that list's entry; without one, the index plus the
        // row's bias is written.
        case RowKind::kList: {
            std::unique_ptr<IStringConverter<int>> data;
            if (row.values)
                data = std::make_unique<CThruListInt>(&v.index, row.values);
            else
                data = std::make_unique<CThruBiasInt>(&v.index, "%d", row.bias);
            return std::make_unique<CHFSBuilderDDXTemplate<CHFSNumList<int>>>(
                key, std::move(display), std::move(controls), std::move(data));
        }
        case RowKind::kCheck:
            return std::make_unique<CHFSCheckBuilder>(key, std::move(display), std::move(controls),
                                                      row.invert);
        // The setting text is the number in the range's printf format, e.g. "%03d" makes 5 into
        // "005".
        case RowKind::kNumber:
            return std::make_unique<CHFSBuilderDDXTemplate<CHFSNumeric<int>>>(
                key, std::move(display), std::move(controls),
                std::make_unique<CThruBiasInt>(&v.number, row.range.format, 0));
        case RowKind::kBuDelay:
            return std::make_unique<CHFSDBUBuilder>(key, std::move(display), std::move(controls),
                                                    v.string);
        case RowKind::kTime:
            return std::make_unique<CHFSMinutesBuilder>(key, std::move(display),
                                                        std::move(controls), v.mode, v.seconds,
                                                        v.minutes, row.fourDigits);
        case RowKind::kAlarm:
            return std::make_unique<CHFSBuzzerBuilder>(key, std::move(display), std::move(controls),
                                                       row.secondKey, v.index);
        case RowKind::kFlags:
            return std::make_unique<CHFS4CheckBuilder>(key, std::move(display),
                                                       std::move(controls));
        case RowKind::kDate:
            return std::make_unique<CHFSDateBuilder>(key, std::move(display), std::move(controls),
                                                     v.date);
        case RowKind::kMemo:
            return std::make_unique<CHFSMemoBuilder>(key, std::move(display), std::move(controls),
                                                     v.string);
        case RowKind::kClock:
            return std::make_unique<CHFSBuilderTemplate<CHFSRTCCmd>>(key, std::move(display),
                                                                     std::move(controls));
        case RowKind::kCommand:
            return std::make_unique<CHFSBuilderTemplate<CHFSCmd>>(key, std::move(display),
                                                                  std::move(controls));
        // These kinds return null: the caller builds a model list's binder itself, and a row
        // button or page command has no binder of its own.
        case RowKind::kModelList:
        case RowKind::kRowButton:
        case RowKind::kPageCommand: return nullptr;
    }
    return nullptr;
}

}  // namespace varnel
