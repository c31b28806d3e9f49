#pragma once
// The control seam over Qt widgets. Check state is a QAbstractButton's; text is a QLineEdit's,
// a spin box's, a combobox's edit text or a label's.
//
// The unknown presentation (IControl::ShowUnknown): an edit is emptied, the radio buttons of
// the group are all cleared, a check box is partly checked (read out as "mixed"), a combobox
// chooses no entry, a date picker shows its blank "no date". The widget carries the mark as a
// property (ShowsUnknown), which the data exchange obeys; the first change the user makes takes
// the mark away and is reported to the page, so the whole row becomes the user's input.

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "binders/control.h"

namespace varnel {

// Whether the widget shows the unknown presentation: the data exchange leaves it alone.
bool ShowsUnknown(const QWidget* widget);

class CQtControl : public IControl {
public:
    // userChanged is called after the user changed the widget while it showed an unknown value.
    explicit CQtControl(QWidget* widget, std::function<void(IControl*)> userChanged = {});
    ~CQtControl() override;
    CQtControl(const CQtControl&) = delete;
    CQtControl& operator=(const CQtControl&) = delete;

    void Enable(bool on) override;
    bool IsEnabled() const override;
    void SetFocus() override;
    bool GetCheck() const override;
    void SetCheck(bool checked) override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    void ShowUnknown(bool unknown) override;
    bool IsUnknown() const override;

    QWidget* Widget() const { return widget; }

private:
    // A change of the widget's value: the user's, unless this control is making it.
    void OnChanged();

    // Null once the widget is gone; every operation then does nothing.
    QPointer<QWidget> widget;
    std::function<void(IControl*)> userChanged;
    std::vector<QMetaObject::Connection> connections;
    bool presenting = false;
};

// Gives the control the keyboard focus where the user finds it: the tab page that holds it is
// chosen first (on a hidden or disabled page a control takes no focus), then the control gets the
// focus with its text selected, so that typing replaces what was wrong.
void FocusControl(QWidget* control);

// The controls of one page: one adapter per widget, kept as long as the page.
class CQtControls {
public:
    // userChanged goes to every control made here (see CQtControl).
    explicit CQtControls(std::function<void(IControl*)> userChanged = {})
        : userChanged(std::move(userChanged)) {}

    // The adapter of a widget (the same one on every call); null for a null widget.
    IControl* For(QWidget* widget);
    // The adapters of several widgets, in order, for a builder's control list.
    std::vector<IControl*> For(std::initializer_list<QWidget*> widgets);

private:
    std::function<void(IControl*)> userChanged;
    std::map<QWidget*, std::unique_ptr<CQtControl>> controls;
};

}  // namespace varnel
