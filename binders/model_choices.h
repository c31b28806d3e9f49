#pragma once
// The entries of the window's drop-down lists: the fixed lists of the string table and the lists
// that follow the model's capability words (output voltage, frequency range). The pages fill
// their comboboxes from here and varnelctl describes the same entries, so both offer one list.

#include <string>
#include <vector>

#include "definitions/operators.h"

namespace varnel {

class CUPSModel;

// The texts of a string-table list "LIST;value,text;value,text..." in its order. Throws
// std::invalid_argument for an entry without a comma (a broken table).
std::vector<CString> StringListTexts(int stringId);

// The setting texts of the fixed lists whose entries are not numbered from 0, in the order of
// their string-table lists.
inline constexpr char kBsTimeValues[] = "00;01;05;10;15;20;25;30";
inline constexpr char kRemoteLogicValues[] = "10;11;00";
inline constexpr char kPlugValues[] = "15;20;30;99";

// The number rows: the range their spins step through and the form of their setting texts.
struct NumberRange {
    int lower;
    int upper;
    const char* format;
};
inline constexpr NumberRange kRebootDelayRange{0, 999, "%03d"};
inline constexpr NumberRange kRebootBatteryRange{0, 100, "%03d"};
// The BS delay's spin stops one step above its range; that step stands for "9999", which
// disables the delay.
inline constexpr NumberRange kBsDelayRange{0, 9000, "%04d"};
inline constexpr char kBsDelayDisabled[] = "9999";
// The BU delay is edited as text; its binder pads it to three characters.
inline constexpr NumberRange kBuDelayRange{0, 180, nullptr};
// The longest text the BU delay's edit takes: three digits, or the UPS's tenths ("0.5").
inline constexpr int kBuDelayLength = 3;
inline constexpr NumberRange kMomentaryLossRange{0, 9, "%02d"};
inline constexpr NumberRange kLowBatteryRange{0, 100, "%03d"};
inline constexpr NumberRange kBatteryUnitsRange{0, 99, "%02d"};

// A list whose entries depend on the model.
struct ModelChoices {
    std::vector<CString> texts;  // the combobox's entries, in order
    CString values;              // the ";"-joined setting texts of the entries, in entry order
    CString table;               // the current-value box's "value,text" table ("" when none)
};

// The output voltages the model has. In the decimal output-voltage mode each supported voltage
// class stands for every value from 24.0 V to 26.4 V (in tenths); the entries then only name
// the class. Without a model: every voltage.
ModelChoices OutputVoltageChoices(CUPSModel* model, bool tenths);
// The form in which the current-value box shows an output voltage: in tenths of a volt in the
// decimal output-voltage mode, else in whole volts.
inline const char* OutputVoltageFormat(bool tenths) { return tenths ? "%.1fV" : "%dV"; }
// The frequency ranges the model has; each entry writes the value its own table entry gives.
// Without a model: none.
ModelChoices FrequencyRangeChoices(CUPSModel* model);

}  // namespace varnel
