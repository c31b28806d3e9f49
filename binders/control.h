#pragma once
// The control seam: the least the binders need of a dialog control. The pages hand their
// binders controls through it, so every binder rule runs and is tested without a window system.

#include <string>

namespace varnel {

class IControl {
public:
    virtual ~IControl() = default;

    virtual void Enable(bool on) = 0;
    virtual bool IsEnabled() const = 0;
    // Gives the control the keyboard focus.
    virtual void SetFocus() = 0;
    // Check boxes and radio buttons: checked or not. Other controls read false and ignore it.
    virtual bool GetCheck() const = 0;
    virtual void SetCheck(bool checked) = 0;
    // Edits: their text. Other controls read "" and ignore it.
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // The input of a setting whose value is not known shows no value that could be taken for
    // one: an edit stays empty, no radio button and no list entry is chosen, a check box is
    // neither checked nor clear, a date picker shows no date. The control keeps this mark until
    // the user changes it or ShowUnknown(false) takes it away; the data exchange leaves a marked
    // control alone. Controls without a value (push buttons, spin buttons) only carry the mark.
    virtual void ShowUnknown(bool unknown) = 0;
    virtual bool IsUnknown() const = 0;
};

}  // namespace varnel
