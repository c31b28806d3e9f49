#pragma once
// What the window's pages offer for each setting, as data: on which page and in which place a
// setting's row stands, its row label, and its input (a choice with its entries, a number with
// its range, a text with its longest length, flags, a date, a time, an action). A front end
// without the window (varnelctl, and through it the web console) draws the same inputs from it.
//
// It is made from what the window is made of: the pages' row tables (binders/page_rows.h), the
// dialog templates (texts, places, radio groups), the string tables (lists, titles), the model's
// tables (model-dependent lists) and the real binders of each row, built over stand-in controls
// and driven input by input to learn which setting text each choice makes. Nothing here sends a
// command: it reads the current model's items and capability words as identification left them.

#include <string>
#include <utility>
#include <vector>

#include "definitions/operators.h"

namespace varnel {

// One entry of a list, a radio group or a time row's unit.
struct InputOption {
    CString value;  // the setting text it makes; for a time row's unit its name
    CString text;   // the window's text for it
    bool enabled = true;
    // A row over two settings (the audible alarm) sets each of them: key and setting text.
    std::vector<std::pair<CString, CString>> sets;
};

// An edit with its spin button.
struct NumberInput {
    int min = 0;
    int max = 0;
    int step = 1;
    CString unit;    // the unit label beside the spin ("sec.", "%"), or ""
    int digits = 0;  // the setting text is the number zero-padded to this many digits...
    CString prefix;  // ...after this prefix
    // When the setting text is not a padded number (a short time row's seconds), every amount
    // the row accepts with its setting text: text is the amount, value the setting text.
    std::vector<InputOption> values;
    // Further setting texts the spin steps to beyond `max` (the BS delay's "9999").
    std::vector<InputOption> beyond;
};

enum class InputKind { kChoice, kCheck, kNumber, kText, kFlags, kDate, kTime, kAction };

const char* InputKindName(InputKind kind);

struct InputDescription {
    InputKind kind = InputKind::kText;
    CString text;                      // a check box's or an action button's text
    CString style;                     // a choice: "radio" or "list"
    std::vector<InputOption> options;  // a choice's entries; a time row's units
    CString checked, unchecked;        // a check box: the setting text of each state
    NumberInput number;                // a number
    size_t maxLength = 0;              // a text (characters); also the raw command's edit
    std::vector<CString> flags;        // one check box per character of the setting text
    CString format;                    // a date: the setting text's form
    // A time row: the unit choice, then the seconds and the minutes edit. Setting texts: the
    // "disabled" unit's option value, else a number input's values (or prefix and digits).
    NumberInput seconds, minutes;
    CString secondsText, minutesText;
    CString disabledValue;
    std::vector<CString> command;  // an action: varnelctl's arguments that carry it out
    CString confirm;               // an action: the question asked first ("" none)
    std::vector<int> controls;     // the template's control ids of the inputs, in order
};

struct PageDescription {
    CString id;     // stable: "basic", "boot", ...
    CString title;  // the window's tab title in the language in force
    int templateId = 0;
};

// A setting with a row (or a part of one) on a page.
struct SettingDescription {
    CString key;
    size_t page = 0;   // index into SettingsDescription::pages
    size_t place = 0;  // its row's place on the page, from 0, in the window's order
    CString row;       // the row label as the window shows it, without the mnemonic
    bool enabled = false;
    // Set through another setting's row (the alarm's second item: the audible alarm row).
    CString partOf;
    InputDescription input;
};

// A page's command that is no setting: the raw command, a model's status query.
struct PageAction {
    size_t page = 0;
    size_t place = 0;
    CString row;
    CString name;  // "send_command", "read_status"
    InputDescription input;
};

struct SettingsDescription {
    std::vector<PageDescription> pages;  // the window's pages, in its tab order
    std::vector<SettingDescription> settings;
    std::vector<PageAction> actions;

    // The setting of a key, or null when no page shows it.
    const SettingDescription* Find(const CString& key) const;
};

// The window's pages (SettingPageTable()): ids, templates and tab titles (the titles in the
// language in force).
std::vector<PageDescription> SettingPages();

// The description for the current model as the window would show it after reading the UPS
// (after every page's own model step). showReadStatus: the model's status query is offered.
// Without a current model every row is described, disabled, as the disconnected window shows it.
SettingsDescription DescribeSettings(bool showReadStatus);

// The longest raw command the Send Command page and varnelctl send, in characters.
inline constexpr size_t kMaxRawCommandCharacters = 15;

}  // namespace varnel
