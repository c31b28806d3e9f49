/*
 * Moves setting text between the simple binder kinds and their controls or page variables. Check
 * boxes give one "1" or "0" per box, the date row treats "00000000" as no date, the BU delay pads
 * to three characters, and the clock button writes the current clock command time.
 */
#include "binders/hfs_binders.h"

#include "base/clock.h"
#include "base/text.h"
#include "items/fs_clock.h"
#include "items/function_set.h"

namespace varnel {

CString CHFSCheckButton::GetUIValue() {
    if (!checkBox) return {};
    return checkBox->GetCheck() != invert ? "1" : "0";
}

void CHFSCheckButton::SetUIValue(const CString& text) {
    if (checkBox) checkBox->SetCheck((ReadInteger(text) != 0) != invert);
}

void CHFSDate::FSfromUI() {
    if (GetUIValue() != "00000000") CHFSDDX::FSfromUI();
}

bool CHFSDate::IsValid() { return GetUIValue() == "00000000" || CHFSDDX::IsValid(); }

CString CHFS4CheckButton::GetUIValue() {
    CString text;
    for (IControl* box : checkBoxes) text += box && box->GetCheck() ? '1' : '0';
    return text;
}

void CHFS4CheckButton::SetUIValue(const CString& text) {
    if (!item || !item->IsSupported()) return;
    for (size_t i = 0; i < checkBoxes.size(); ++i)
        if (checkBoxes[i]) checkBoxes[i]->SetCheck(i < text.size() && text[i] == '1');
}

CString CHFSDBU::GetUIValue() {
    // A variable "5" gives "0005", whose last three code points are "005".
    return LastCodePoints("000" + (variable ? *variable : CString()), 3);
}

void CHFSDBU::SetUIValue(const CString& text) {
    if (!variable) return;
    // "005" stores "5" and "050" stores "50"; "0.5" keeps its zero.
    if (text.starts_with("00"))
        *variable = text.substr(2);
    else if (text.starts_with("0") && !text.starts_with("0."))
        *variable = text.substr(1);
    else
        *variable = text;
}

void CHFSRTCCmd::SetClock() {
    if (!item) return;
    item->SetValue(ClockCommandTime(Wall().Now()));
    item->Write();
}

}  // namespace varnel
