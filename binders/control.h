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
};

}  // namespace varnel
