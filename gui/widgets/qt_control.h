#pragma once
// The control seam over Qt widgets. Check state is a QAbstractButton's; text is a QLineEdit's,
// a spin box's, a combobox's edit text or a label's.

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "binders/control.h"

namespace varnel {

class CQtControl : public IControl {
public:
    explicit CQtControl(QWidget* widget) : widget(widget) {}

    void Enable(bool on) override;
    bool IsEnabled() const override;
    void SetFocus() override;
    bool GetCheck() const override;
    void SetCheck(bool checked) override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;

    QWidget* Widget() const { return widget; }

private:
    // Null once the widget is gone; every operation then does nothing.
    QPointer<QWidget> widget;
};

// Gives the control the keyboard focus where the user finds it: the tab page that holds it is
// chosen first (on a hidden or disabled page a control takes no focus), then the control gets the
// focus with its text selected, so that typing replaces what was wrong.
void FocusControl(QWidget* control);

// The controls of one page: one adapter per widget, kept as long as the page.
class CQtControls {
public:
    // The adapter of a widget (the same one on every call); null for a null widget.
    IControl* For(QWidget* widget);
    // The adapters of several widgets, in order, for a builder's control list.
    std::vector<IControl*> For(std::initializer_list<QWidget*> widgets);

private:
    std::map<QWidget*, std::unique_ptr<CQtControl>> controls;
};

}  // namespace varnel
