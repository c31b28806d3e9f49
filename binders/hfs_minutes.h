#pragma once
// The time rows: a Disable / Seconds / Minutes radio group with a seconds edit and a minutes
// edit, each with its spin button. Setting texts: ".n" tenths of a minute, ":n" seconds, digits
// alone minutes, zeros for disabled; two characters, or four in the four-character form.

#include "binders/hfs_base.h"

namespace varnel {

class CHFSMinutes : public CHFSBase {
public:
    // The seven controls, in this order.
    enum : size_t {
        kDisableRadio,
        kSecondsRadio,
        kMinutesRadio,
        kSecondsEdit,
        kSecondsSpin,
        kMinutesEdit,
        kMinutesSpin,
        kControlCount
    };
    // Values of the mode variable (the radio index).
    enum : int { kDisabled = 0, kSeconds = 1, kMinutes = 2 };

    // The page's mode, seconds and minutes variables.
    CHFSMinutes(int& mode, int& seconds, int& minutes)
        : mode(mode), seconds(seconds), minutes(minutes) {}

    // The base rule, then: the Seconds radio only for an item without a support note, and only
    // the edit and spin of the chosen unit.
    void Enable(bool flag) override;
    CString GetUIValue() override;
    // Takes a two-character text; any other leaves the variables. Then enables by the mode.
    void SetUIValue(const CString& text) override;
    // Disabled, 1 second, 1 minute; the current-value box keeps its text.
    void ClearView() override;
    // As the base, but a supported item's value is shown even when empty. A value that is not
    // known chooses no unit, so both edits stay off until the user picks one.
    void UIfromFS(bool setControls) override;
    // The edit of the chosen unit, or the Disable radio.
    void SetFocus() override;
    // Brings both edits into the range the row accepts (1 to 54 seconds, above 9 in steps of 6;
    // 1 to 30 minutes) and returns the item's validation of the input; true without a
    // supported item.
    virtual bool Normalize();

protected:
    // Reads a code of the given length into the variables; other lengths leave them.
    void ReadCode(const CString& text, size_t length);
    bool NormalizeEdits(int maxSeconds, int maxMinutes, bool secondsInSixes);

    int& mode;
    int& seconds;
    int& minutes;
};

// The four-character form: ":" and three digits of seconds, four digits of minutes; the edits
// take 1 to 999 seconds and 1 to 9999 minutes.
class CHFSMinutes4 : public CHFSMinutes {
public:
    using CHFSMinutes::CHFSMinutes;
    CString GetUIValue() override;
    void SetUIValue(const CString& text) override;
    bool Normalize() override;
};

}  // namespace varnel
