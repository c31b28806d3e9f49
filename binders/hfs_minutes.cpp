/*
 * Keeps a time row's radio group, its seconds and minutes edits, and the page's mode, seconds and
 * minutes variables in step with the setting text. ReadCode parses a text into the variables,
 * GetUIValue builds the text back, and Enable turns on only the chosen unit's edit and spin.
 * Normalize clamps the edits before validation; the four-character form changes only the text
 * widths and the limits.
 */
#include "binders/hfs_minutes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/text.h"
#include "items/function_set.h"

namespace varnel {
namespace {

// An edit's whole text as an integer (blanks around it allowed); false when it is none.
bool ReadEditInteger(const CString& text, int& value) {
    // Blanks are trimmed first, so " 12 " reads as 12; an empty or all-blank text is no integer.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == CString::npos) return false;
    size_t end = text.find_last_not_of(" \t") + 1;
    const CString digits = text.substr(begin, end - begin);
    char* stop = nullptr;
    errno = 0;
    long n = std::strtol(digits.c_str(), &stop, 10);
    // The whole trimmed text must be consumed and fit in int: "12a" and "99999999999" are refused.
    if (stop != digits.c_str() + digits.size() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

void CHFSMinutes::Enable(bool flag) {
    CHFSBase::Enable(flag);
    // The Seconds radio follows IsEnabledBy and also needs an empty support note.
    if (controls.size() > 1)
        controls[kSecondsRadio]->Enable(IsEnabledBy(flag) && item->GetSupportNote().empty());
    auto disable = [this](size_t i) {
        if (IControl* control = Control(i)) control->Enable(false);
    };
    // Runs after the base rule, so the edit and spin of a unit that is not chosen stay off.
    if (mode != kSeconds) {
        disable(kSecondsEdit);
        disable(kSecondsSpin);
    }
    if (mode != kMinutes) {
        disable(kMinutesEdit);
        disable(kMinutesSpin);
    }
}

CString CHFSMinutes::GetUIValue() {
    switch (mode) {
        case kSeconds:
            // Up to 9 seconds is sent as ":n"; above that as rounded tenths of a minute: 10 s
            // gives (10+5)/6 = 2, so ".2".
            if (seconds <= 9) return StringPrintf(":%d", seconds);
            return StringPrintf(".%d", (seconds + 5) / 6);
        case kMinutes: return StringPrintf("%02d", minutes);
        default: return "00";
    }
}

void CHFSMinutes::ReadCode(const CString& text, size_t length) {
    if (text.size() != length) return;
    if (text[0] == '.' || text[0] == ':') {
        // ".3" reads as 3 tenths, that is 18 seconds; ":7" reads as 7 seconds; ".0" or ":0" means
        // disabled.
        const long long n = ReadInteger(text.substr(1));
        if (n == 0) {
            mode = kDisabled;
        } else {
            mode = kSeconds;
            seconds = static_cast<int>(text[0] == '.' ? n * 6 : n);
        }
    } else if (text == CString(length, '0')) {
        mode = kDisabled;
    } else {
        mode = kMinutes;
        // Any other text of the right length is minutes: "15" gives 15.
        minutes = static_cast<int>(ReadInteger(text));
    }
}

void CHFSMinutes::SetUIValue(const CString& text) {
    ReadCode(text, 2);
    Enable(true);
}

void CHFSMinutes::ClearView() {
    mode = kDisabled;
    seconds = 1;
    minutes = 1;
    Enable(true);
}

void CHFSMinutes::UIfromFS(bool setControls) {
    if (!item || !item->IsSupported()) {
        ClearDisplay();
        return;
    }
    if (!item->IsValueKnown()) {
        ShowNotKnown(*item, setControls);
        if (!setControls) return;
        // No unit chosen: both edits stay off until the user picks one.
        mode = kDisabled;
        Enable(true);
        return;
    }
    const CString value = item->GetValue();
    if (setControls) {
        ShowUnknownInputs(false);
        SetUIValue(value);
    }
    ShowInView(value);
}

void CHFSMinutes::SetFocus() {
    const size_t target = mode == kSeconds   ? kSecondsEdit
                          : mode == kMinutes ? kMinutesEdit
                                             : kDisableRadio;
    if (IControl* control = Control(target)) control->SetFocus();
}

bool CHFSMinutes::NormalizeEdits(int maxSeconds, int maxMinutes, bool secondsInSixes) {
    if (!item || !item->IsSupported()) return true;
    IControl* secondsEdit = Control(kSecondsEdit);
    IControl* minutesEdit = Control(kMinutesEdit);
    if (secondsEdit) {
        int s = 0;
        // An unreadable entry, or one below 1, becomes 1.
        if (!ReadEditInteger(secondsEdit->GetText(), s) || s < 1) s = 1;
        // Then capped at the maximum; in sixes, 11 becomes (11+5)/6*6 = 12, while 54 stays 54.
        if (s > maxSeconds) s = maxSeconds;
        // Above 9 seconds the UPS counts in tenths of a minute.
        if (secondsInSixes && s > 9) s = (s + 5) / 6 * 6;
        secondsEdit->SetText(StringPrintf("%d", s));
    }
    if (minutesEdit) {
        int m = 0;
        if (!ReadEditInteger(minutesEdit->GetText(), m) || m < 1) m = 1;
        if (m > maxMinutes) m = maxMinutes;
        minutesEdit->SetText(StringPrintf("%d", m));
    }
    // Validates the text that GetUIValue builds from the mode, seconds and minutes variables.
    return item->IsValid(GetUIValue());
}

bool CHFSMinutes::Normalize() { return NormalizeEdits(54, 30, true); }

CString CHFSMinutes4::GetUIValue() {
    switch (mode) {
        // 45 seconds gives ":045"; 30 minutes gives "0030".
        case kSeconds: return StringPrintf(":%03d", seconds);
        case kMinutes: return StringPrintf("%04d", minutes);
        default: return "0000";
    }
}

void CHFSMinutes4::SetUIValue(const CString& text) {
    ReadCode(text, 4);
    Enable(true);
}

bool CHFSMinutes4::Normalize() { return NormalizeEdits(999, 9999, false); }

}  // namespace varnel
