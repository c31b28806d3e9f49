#pragma once
// The set-up of page tests: a page made and driven as the main window does it (reset, attach,
// enable and adjust, show the values, validate, collect, write) against the model of a virtual
// UPS in-process.

#include <QWidget>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/current_model.h"
#include "pages/ups_setting_tab_page.h"
#include "tests/pages/binder_fixture.h"

namespace varnel::test {

using Sent = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

template <typename Page>
class PageTest : public BinderTest {
protected:
    ~PageTest() override {
        page.reset();
        SetDecimalOutputVoltageMode(false);
    }

    // The page in the disconnected state (in the current language).
    Page& Make() {
        page = std::make_unique<Page>();
        ResetPages(Pages());
        return *page;
    }

    // The built-in profile with some settings of its own.
    static vups::VupsProfile ProfileWith(const std::string& name, const Values& values) {
        vups::VupsProfile profile = Profile(name);
        for (const auto& [key, value] : values) profile.values[key] = value;
        return profile;
    }

    // Connects the UPS and shows its values on the page, as "Auto Connect" does.
    void Open(const vups::VupsProfile& profile) {
        if (!page) Make();
        // The catalogue speaks the language the program starts in.
        CFSDefine::Reset();
        Connect(profile);
        ShowModel();
    }
    void Open(const std::string& name, const Values& values = {}) {
        Open(ProfileWith(name, values));
    }

    // After a model has been identified and read: its items attached, the rows enabled and
    // adjusted, the values in the boxes and the inputs.
    void ShowModel() {
        const vups::VupsProfile& profile = ups->Profile();
        SetDecimalOutputVoltageMode(profile.outputTenths);
        AttachPages(Pages());
        EnablePages(Pages());
        ShowPageValues(Pages(), true);
    }

    // Reads the UPS again and shows what it holds, as after a write.
    void Reload() {
        PassTime();
        model->InvalidateCache();
        model->ReadAll();
        ShowPageValues(Pages(), true);
    }

    // "Save to UPS": the page validated and collected, the changed items written, then what the
    // UPS holds read back and shown. Returns the commands written.
    Sent Save() {
        EXPECT_TRUE(ValidatePages(Pages())) << Errors();
        CollectPages(Pages());
        link->sent.clear();
        model->WriteAll();
        Sent written = link->sent;
        Reload();
        return written;
    }

    // Lets time pass, so that answers fetched before are older than a later invalidation.
    void PassTime() { tick.Advance(1000); }

    std::string Errors() const {
        std::string all;
        for (const auto& text : notifier.ErrorTexts()) all += text + "\n";
        return all;
    }

    template <typename W = QWidget>
    W* Widget(int id) const {
        W* widget = page->template DlgItem<W>(id);
        if (!widget) throw std::logic_error("no control " + std::to_string(id));
        return widget;
    }

    UpsSettingPages Pages() { return {page.get()}; }

    std::unique_ptr<Page> page;
};

}  // namespace varnel::test
