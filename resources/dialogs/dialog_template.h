#pragma once
// Dialog templates: the controls of every dialog of the program as data, one row per control,
// the way a dialog resource describes them. A row gives the control's kind, its control id, its
// text in the three user-interface languages, its place in dialog units and its style. The Qt
// builder (pages/dialog_builder.h) makes the widgets; nothing here depends on Qt.
//
// Dialog units scale with the dialog font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height. Pages are 330 by 250 units, the main
// window 359 by 405.
//
// Conventions the tables keep, which the builder and the page code rely on:
// - Rows are in tab order, and a group box comes before the controls drawn inside it.
// - A radio group runs from a row with kGroupStart to the next row with kGroupStart; only the
//   radio buttons in that range belong to it, in row order (their index is the radio index).
// - A spin (up-down control) belongs to the edit in the row directly before it.
// - A setting row on a page reads left to right: its label with an optional red "*" mark, its
//   read-only current-value box, then the input controls; the three parts do not overlap, so
//   the page's layout routines can split them.
// - `label` names the control whose text describes the control: the row's static label, or a
//   titled group box or a button for what belongs to it. The builder ties them together for
//   keyboard and screen-reader users.

#include <span>

#include "resources/strings/strings.h"

namespace varnel {

// Template ids.
inline constexpr int kIddAbout = 100;
inline constexpr int kIddMain = 102;
inline constexpr int kIddBoot = 130;
inline constexpr int kIddBasic = 131;
inline constexpr int kIddDryContact = 132;
inline constexpr int kIddLoadSegments = 133;
inline constexpr int kIddSendCommand = 134;
inline constexpr int kIddBattery = 135;
inline constexpr int kIddInOut = 136;
inline constexpr int kIddLcdOther = 137;

// The control id of the About box's OK button (the dialog framework's OK command).
inline constexpr int kIdOk = 1;

enum class ControlKind {
    kStatic,    // a text label
    kEdit,      // a one-line edit; with kMultiLine a multi-line one
    kGroupBox,  // a frame with an optional title around other controls
    kPushButton,
    kCheckBox,
    kRadioButton,  // see the radio group convention above
    kComboBox,     // a drop-down list (no typing)
    kSpin,         // up-down buttons stepping the integer of the edit before it
    kDatePicker,   // a date field ("yyyy-MM-dd") with a drop-down calendar
    kTabControl,   // the tab control of the main window
};

// Style flags of a control.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kReadOnly = 1u << 0,       // edit: shows text the user cannot change
    kMultiLine = 1u << 1,      // edit: several lines
    kHidden = 1u << 2,         // created hidden; code shows it when needed
    kGroupStart = 1u << 3,     // begins a radio group
    kCentred = 1u << 4,        // text centred horizontally
    kBold = 1u << 5,           // text in the bold variant of the dialog font
    kDefaultButton = 1u << 6,  // push button: the dialog's default button
};

// A text in each user-interface language (UTF-8). Empty for controls without a text.
struct LocalText {
    const char* english = "";
    const char* japanese = "";
    const char* chinese = "";

    const char* In(Language language) const;
    bool Empty() const { return english == nullptr || *english == '\0'; }
};

// A rectangle in dialog units.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Overlaps(const DialogRect& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    bool Contains(const DialogRect& o) const {
        return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
    }
};

struct DialogControl {
    ControlKind kind;
    int id;           // unique within the template; the widget's object name is its decimal text
    LocalText text;   // in the three languages; empty for controls without one
    DialogRect rect;  // in dialog units
    unsigned style;   // ControlStyle flags
    int label;        // id of the control whose text names this one (a row's label); 0: none
};

struct DialogTemplate {
    int id;
    LocalText caption;  // window title (top-level dialogs only)
    int width;          // client size in dialog units
    int height;
    std::span<const DialogControl> controls;

    // The row of a control id, or nullptr.
    const DialogControl* Find(int controlId) const;
};

// Every template of the program, in increasing id order.
std::span<const DialogTemplate> AllDialogTemplates();
// The template with the id, or nullptr.
const DialogTemplate* FindDialogTemplate(int templateId);

}  // namespace varnel
