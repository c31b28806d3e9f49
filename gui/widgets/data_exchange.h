#pragma once
// Dialog data exchange: moves a page's data variables into its controls and back, with the
// checks of a dialog framework. A page's UpdateData makes one DataExchange and names each
// variable with its control, in the order the fields should be checked:
//
//     bool CUpsStartupSettingDlg::UpdateData(bool save) {
//         DataExchange dx(this, save);
//         dx.Text(1042, m_rebootDelayText);
//         dx.Int(1059, m_rebootDelay);                // "12a" fails: not a whole number
//         dx.RadioIndex(1119, m_rebootModeIndex, 0, 1); // no radio chosen fails
//         dx.Text(1113, m_memo, 20);                  // at most 20 characters
//         return dx.Ok();
//     }
//
// With save false every call copies the variable into its control. With save true every call
// copies the control into its variable; the first field that fails gets the keyboard focus (its
// tab page chosen, its text selected), tells the user which field it is and what it expects
// (through TheNotifier(), e.g. "Reboot Delay Time (sec.): Enter a whole number between 0 and
// 999."), and makes Ok() false; the calls after it change nothing, so the variables of the fields
// after the failing one keep their values, as the framework's exchange stops at the first
// failure.
//
// A control that shows the unknown presentation of a setting whose value is not known (see
// CQtControl::ShowUnknown; for a radio group, any of its buttons) is left alone both ways: its
// variable keeps its value and it neither fails nor is checked, until the user changes it.
//
// Calling an exchange with an id that the dialog lacks, or that is of a kind the exchange cannot
// handle, is a programming error and throws std::invalid_argument.

#include <QWidget>
#include <string>

#include "definitions/ole_date_time.h"

class QLineEdit;

namespace varnel {

class DataExchange {
public:
    DataExchange(QWidget* dialog, bool save) : dialog_(dialog), save_(save) {}

    bool Saving() const { return save_; }
    // False once an exchange has failed.
    bool Ok() const { return ok_; }

    // Text of an edit (one- or multi-line; line breaks travel as "\r\n") or a static. With a
    // maximum: the edit takes no more characters than that while typing, and saving fails for a
    // longer text. Characters are Unicode code points.
    void Text(int id, std::string& value);
    void Text(int id, std::string& value, int maxCharacters);

    // Integer in an edit: blanks around it, an optional sign and decimal digits; anything else,
    // or a number outside the int range, fails. With a range, a number outside it fails too.
    void Int(int id, int& value);
    void Int(int id, int& value, int minimum, int maximum);

    // Index of the checked radio button in the group that begins with the radio `firstId`
    // (-1: none). Loading an index outside the group checks none. With a range, an index outside
    // it (for example none chosen) fails.
    void RadioIndex(int firstId, int& index);
    void RadioIndex(int firstId, int& index, int minimum, int maximum);

    // Index of the selected entry of a combobox (-1: none; loading an index without an entry
    // selects none). With a range, an index outside it fails.
    void ComboIndex(int id, int& index);
    void ComboIndex(int id, int& index, int minimum, int maximum);

    // Date of a date picker. Loading a value that is invalid or lies before the picker's first
    // date shows the picker's "no date" (31 December 1899, blank); saving that gives the cleared
    // value, and saving fails while the picker's text is no complete date.
    void Date(int id, COleDateTime& value);

private:
    QWidget* Control(int id) const;
    // Loads the number into the edit and returns nullptr, or returns the edit to read when saving.
    QLineEdit* IntEdit(int id, int value);
    // Reports the failure of a field: the focus on the control, then the message.
    void Fail(QWidget* control, const std::string& prompt);
    // A radio or combobox index outside the range asks the user to choose.
    void CheckChoice(QWidget* control, int index, int minimum, int maximum);

    QWidget* dialog_;
    bool save_;
    bool ok_ = true;
};

}  // namespace varnel
