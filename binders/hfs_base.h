#pragma once
// Control binders: each ties the controls of one setting row on a page to the setting item of
// the same key in the current model, and moves values between the item (current value and file
// value), the row's read-only current-value box (through a display converter) and the row's
// input controls. Values cross a binder only as setting texts.

#include <memory>
#include <vector>

#include "binders/control.h"
#include "definitions/value_converters.h"

namespace varnel {

class CFunctionSet;

using DisplayConverter = IStringConverter<CString>;

class CHFSBase {
public:
    CHFSBase() = default;
    virtual ~CHFSBase();
    CHFSBase(const CHFSBase&) = delete;
    CHFSBase& operator=(const CHFSBase&) = delete;

    // Attaches the item (null: none).
    virtual void SetFS(CFunctionSet* item) { this->item = item; }
    virtual CFunctionSet* GetFS() const { return item; }
    // Takes the display converter (null: none) and the row's input controls, in order, up to
    // the first null entry. The controls are not owned; the page outlives its binders.
    virtual void SetConverter(std::unique_ptr<DisplayConverter> display,
                              const std::vector<IControl*>& controls);
    // Enables the controls when the flag is set and the item is supported and writable;
    // disables them otherwise.
    virtual void Enable(bool flag);
    // The setting text made from the input controls.
    virtual CString GetUIValue() { return {}; }
    // Hands the input to a writable item, unless the inputs still show that the item's value
    // is not known: what the user did not set is never taken for a value.
    virtual void FSfromUI();
    // Sets the input controls from a setting text.
    virtual void SetUIValue(const CString&) {}
    // Empties the current-value box.
    virtual void ClearView();
    // Shows a supported item's value in the current-value box and, with setControls, in the
    // input controls; empties the box when there is no value. A value that is not known (its
    // read failed, or it cannot be read) shows as such: "Not read" in the box of a readable
    // item, and with setControls the inputs show no value (ShowUnknownInputs).
    virtual void UIfromFS(bool setControls);
    // Puts a savable item's file value (one a settings file gave it) into the input controls
    // when the item accepts it.
    virtual void UIfromFile();
    // The item's validation of the input; true without a supported item, and while the inputs
    // show an unknown value (nothing of them is taken).
    virtual bool IsValid();
    // Puts the keyboard focus on the first control.
    virtual void SetFocus();

    // Puts every input control into the unknown presentation, or takes it away (IControl).
    void ShowUnknownInputs(bool unknown);
    // Whether the inputs still show an unknown value: the user has not changed them since.
    bool ShowsUnknown() const;
    // Whether the binder's controls include the control.
    bool HasControl(const IControl* control) const;

    DisplayConverter* GetDisplay() const { return display.get(); }
    const std::vector<IControl*>& GetControls() const { return controls; }

protected:
    // The base enabling rule: the flag, and an attached item that is supported and writable.
    bool IsEnabledBy(bool flag) const;
    // Control i, or null when the row has fewer.
    IControl* Control(size_t i) const { return i < controls.size() ? controls[i] : nullptr; }
    void ShowInView(const CString& text);
    // An empty value empties the current-value box; any other goes to the input controls (with
    // setControls) and the box shows viewText.
    void ShowValue(const CString& value, bool setControls, const CString& viewText);
    void ClearDisplay();
    // A supported item whose value is not known: the box says so for a readable item (a
    // write-only one has nothing to show) and, with setControls, the inputs show no value.
    void ShowNotKnown(const CFunctionSet& shown, bool setControls);

    CFunctionSet* item = nullptr;
    std::unique_ptr<DisplayConverter> display;
    std::vector<IControl*> controls;
};

// The step of the two list kinds: the current-value box shows the list text of the item's
// value (a list-state item; any other item counts as none).
class CHFSListState : public CHFSBase {
public:
    void UIfromFS(bool setControls) override;
};

}  // namespace varnel
