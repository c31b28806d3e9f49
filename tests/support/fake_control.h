#pragma once
// Test fake of the control seam: a control that only remembers what was done to it.

#include <string>
#include <vector>

#include "binders/control.h"

namespace varnel {

class FakeControl : public IControl {
public:
    void Enable(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void SetFocus() override { ++focusCount; }
    bool GetCheck() const override { return checked; }
    void SetCheck(bool on) override { checked = on; }
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    void ShowUnknown(bool on) override {
        if (on) {
            checked = false;
            text.clear();
        }
        unknown = on;
    }
    bool IsUnknown() const override { return unknown; }

    bool enabled = true;  // as a new window control is
    bool checked = false;
    std::string text;
    bool unknown = false;
    int focusCount = 0;
};

// A row's worth of fake controls and the list a builder takes.
template <size_t N>
struct FakeRow {
    FakeControl controls[N];
    FakeControl& operator[](size_t i) { return controls[i]; }
    std::vector<IControl*> List() {
        std::vector<IControl*> list;
        for (auto& c : controls) list.push_back(&c);
        return list;
    }
    std::vector<bool> Enabled() const {
        std::vector<bool> list;
        for (const auto& c : controls) list.push_back(c.enabled);
        return list;
    }
    std::vector<bool> Unknown() const {
        std::vector<bool> list;
        for (const auto& c : controls) list.push_back(c.unknown);
        return list;
    }
    std::vector<bool> Checked() const {
        std::vector<bool> list;
        for (const auto& c : controls) list.push_back(c.checked);
        return list;
    }
};

}  // namespace varnel
