#pragma once
// The rows of the window's setting pages as data. Each page has one table: per row the key, the
// kind of binder, the controls of the template it binds (the row label is the template's label
// of the first one), the current-value box and where a list's entries come from. The Qt pages
// build their binders and exchange their values from these tables, and the description of the
// settings (varnelctl, the web console) describes the same rows from them, so a row is written
// down once. SettingPageTable() lists the pages in the window's tab order.
//
// A row is made by one of the functions of `rows` below (Check, Number, List, ...), one line a
// row:
//
//     Number("RBD", {1059, 1065}, 1042, kRebootDelayRange, Shown::Format(kIdsSecondsFormat)),

#include <memory>
#include <vector>

#include "binders/hfs_builders.h"
#include "binders/model_choices.h"
#include "definitions/ole_date_time.h"
#include "definitions/operators.h"

namespace varnel {

class CUPSModel;

// The kind of a row's binder, and with it what its controls are.
enum class RowKind {
    kRadios,       // radio buttons: the value is a radio's place in the group plus the bias
    kList,         // a combobox over a string-table list: values from its value list, else
                   // the entry's index plus the bias
    kModelList,    // a combobox whose entries follow the model (output voltage, frequency range)
    kCheck,        // a check box ("1" checked, or unchecked when inverted)
    kNumber,       // an edit and its spin over a range
    kBuDelay,      // the BU delay's edit and spin: a number, or the UPS's tenths as text
    kTime,         // Disable, Seconds, Minutes radios, the seconds edit and spin, the minutes
                   // edit and spin
    kAlarm,        // the audible alarm's radios, over the row's key and a second key
    kFlags,        // four check boxes, one character of the setting text each
    kDate,         // a date picker
    kMemo,         // the memo edit
    kClock,        // a button that sets the UPS clock to this PC's time
    kCommand,      // a button that sends the item's write command
    kRowButton,    // a button of the row before it (the battery counter's Reset): no binder of
                   // its own, it can be pressed while that row can be written
    kPageCommand,  // a command that is no setting (the raw command, the status query)
};

// Where a row's entries come from when the model decides them.
enum class RowSource {
    kFixed,              // the row's own list or controls
    kOutputVoltages,     // OutputVoltageChoices
    kFrequencyRanges,    // FrequencyRangeChoices
    kSensitivityRadios,  // SensitivityRadios: the radios the model accepts
    kStatusQuery,        // offered only for the models that answer a status query
};

// How the current-value box shows the setting.
struct Shown {
    enum Kind { kText, kTable, kFormat, kMinutes, kTenfold, kDate, kClock };
    Kind kind = kText;
    int stringId = 0;              // kTable: the table; kFormat: the format (unless `format`);
                                   // kMinutes: the text of a set time
    const char* format = nullptr;  // kFormat: a printf format

    static constexpr Shown Text() { return {}; }
    static constexpr Shown Table(int stringId) { return {kTable, stringId, nullptr}; }
    static constexpr Shown Format(int stringId) { return {kFormat, stringId, nullptr}; }
    static constexpr Shown Format(const char* format) { return {kFormat, 0, format}; }
    static constexpr Shown Minutes(int setText) { return {kMinutes, setText, nullptr}; }
    static constexpr Shown Tenfold() { return {kTenfold, 0, nullptr}; }
    static constexpr Shown Date() { return {kDate, 0, nullptr}; }
    static constexpr Shown Clock() { return {kClock, 0, nullptr}; }
};

// A time row's spins and the amounts a cleared page shows.
struct TimeSpins {
    int secondsLower, secondsUpper, minutesLower, minutesUpper;
    int seconds, minutes;  // the edits' start values
};

// One row of a page's table.
struct PageRow {
    CString key;  // the setting's key; a page command's name
    RowKind kind = RowKind::kCheck;
    std::vector<int> controls;  // the row's inputs, in the order its binder takes them
    int valueBox = 0;           // the current-value box, 0 for none
    Shown shown;                // how the current-value box shows the value
    RowSource source = RowSource::kFixed;
    // A choice: the string-table list of a combobox, its setting texts (";"-separated, null:
    // the index plus `bias`), the entry a cleared page shows, and whether the exchange fails
    // while none is chosen.
    int list = 0;
    const char* values = nullptr;
    int bias = 0;
    int start = 0;
    bool required = false;
    bool invert = false;               // a check box: "1" is the unchecked state
    NumberRange range{0, 0, nullptr};  // a number, the BU delay
    const char* beyond = nullptr;      // a number: the setting text of the spin's step past
                                       // the range's top
    bool fourDigits = false;           // a time row
    TimeSpins spins{};                 // a time row
    CString secondKey;                 // the alarm
    std::vector<CString> command;      // a button: varnelctl's arguments that carry it out
    int confirm = 0;                   // a button: the question asked first (string id), 0 none
};

using PageRows = std::vector<PageRow>;

// The rows, one call a row (in their own namespace: the names are short).
namespace rows {
PageRow Radios(CString key, std::vector<int> radios, int valueBox, int bias, int start = 0,
               RowSource source = RowSource::kFixed);
PageRow List(CString key, int combo, int valueBox, int list, const char* values, int start = 0);
PageRow ModelList(CString key, int combo, int valueBox, RowSource source);
PageRow Check(CString key, std::vector<int> controls, int valueBox, bool invert = false);
PageRow Number(CString key, std::vector<int> editAndSpin, int valueBox, NumberRange range,
               Shown shown, const char* beyond = nullptr);
PageRow BuDelay(CString key, std::vector<int> editAndSpin, int valueBox, NumberRange range);
PageRow Time(CString key, std::vector<int> controls, int valueBox, Shown shown, TimeSpins spins,
             bool fourDigits = false);
PageRow Alarm(CString key, CString secondKey, std::vector<int> radios, int valueBox, Shown shown);
// A row of another kind whose binder needs nothing more (flags, date, memo).
PageRow Input(RowKind kind, CString key, std::vector<int> controls, int valueBox,
              Shown shown = Shown::Text());
// A button row (kClock, kCommand, kRowButton).
PageRow Button(RowKind kind, CString key, int button, int valueBox, std::vector<CString> command,
               int confirm = 0, Shown shown = Shown::Text());
// A command that is no setting: its edit (if any), then its button.
PageRow PageCommand(CString name, std::vector<int> controls, std::vector<CString> command,
                    RowSource source = RowSource::kFixed);
// The row with its choice required: its exchange fails while none is chosen.
PageRow Required(PageRow row);
}  // namespace rows

// One setting page: its stable id, its tab title (string id), its dialog template, its rows.
struct SettingPage {
    const char* id;
    int titleId;
    int templateId;
    const PageRows& rows;
};

// The window's pages in its tab order.
const std::vector<SettingPage>& SettingPageTable();
// The page of a dialog template. Throws std::invalid_argument for a template no page has.
const SettingPage& FindSettingPage(int templateId);

// A row's page variables: the current-value text and what its inputs exchange.
struct RowValues {
    CString text;    // the current-value box
    CString string;  // a text input (the memo, the BU delay)
    int index = 0;   // a choice
    int number = 0;  // a number
    int mode = 0;    // a time row: 0 disabled, 1 seconds, 2 minutes
    int seconds = 1;
    int minutes = 1;
    COleDateTime date;
};

// The values of a cleared page: no current values, each choice at its start entry, numbers at
// 0, a time row at its start amounts, dates at `today`.
void ClearRowValues(const PageRow& row, RowValues& values, const COleDateTime& today);

// The inputs the row binds for the model: the sensitivity radios the model accepts, otherwise
// the row's controls.
std::vector<int> RowControls(const PageRow& row, CUPSModel* model);

// The radios of the AC input sensitivity row for the model's item: what the item accepts of
// Normal, Low and High (their control ids).
std::vector<int> SensitivityRadios(CUPSModel* model);

// The builder of a row's binder over the given controls (the row's inputs, in its order) and
// its page variables. Null for the kinds that have no binder of their own or whose binder the
// page makes (kModelList, kRowButton, kPageCommand).
std::unique_ptr<CHFSBuilder> MakeRowBuilder(const PageRow& row, std::vector<IControl*> controls,
                                            RowValues& values);

}  // namespace varnel
