#pragma once
// The set-up of page tests: a page of the program on a virtual UPS of a built-in profile
// in-process, driven through the phases the main window runs when it connects, reads, saves and
// reads back.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>
#include <memory>
#include <string>

#include "binders/ups_setting_tab_page.h"
#include "definitions/catalogue.h"
#include "gui/widgets/ups_tab_base.h"
#include "model/current_model.h"
#include "tests/binders/binder_fixture.h"

namespace varnel::test {

// Commands the UPS received, in order.
using Commands = std::vector<std::string>;

template <typename Page>
class PageTest : public BinderTest {
protected:
    PageTest() { page.Build(); }
    ~PageTest() override { SetDecimalOutputVoltageMode(false); }

    // Identifies the profile's UPS, reads it and shows its values on the page, as the main window
    // does after "Auto Connect"; `values` replace settings of the profile's UPS first.
    void ConnectAndShow(const std::string& profileName,
                        std::initializer_list<std::pair<const char*, const char*>> values = {}) {
        Connect(profileName);
        if (values.size() != 0) {
            for (const auto& [key, value] : values) ASSERT_TRUE(ups->SetValue(key, value)) << key;
            PassTime();
            model->InvalidateCache();
            model->ReadAll();
        }
        Show();
    }

    // A built-in profile whose UPS holds these settings from the start, also values it would
    // refuse to be written.
    static vups::VupsProfile ProfileWith(const std::string& name,
                                         const std::map<std::string, std::string>& values) {
        vups::VupsProfile profile = Profile(name);
        for (const auto& [key, value] : values) profile.values[key] = value;
        return profile;
    }

    // Identifies the UPS in the current language and shows its values on the page (or on another
    // page the test made).
    void Open(const vups::VupsProfile& profile) { Open(profile, page); }
    void Open(const vups::VupsProfile& profile, IUpsSettingTabPage& shown) {
        CFSDefine::Reset();  // the catalogue speaks the language the program starts in
        Connect(profile);
        Show(shown);
    }
    void Open(const std::string& name, const std::map<std::string, std::string>& values = {}) {
        Open(ProfileWith(name, values));
    }

    // The page once the current model has been identified and read: reset, given the model's
    // items, enabled and adjusted, the values in its boxes and inputs.
    void Show() { Show(page); }
    void Show(IUpsSettingTabPage& shown) {
        SetDecimalOutputVoltageMode(ups->Profile().outputTenths);
        const UpsSettingPages pages{&shown};
        ResetPages(pages);
        AttachPages(pages);
        EnablePages(pages);
        ShowPageValues(pages, true);
    }

    // Reads the UPS again and shows what it holds.
    void Reload() { Reload(page); }
    void Reload(IUpsSettingTabPage& shown) {
        PassTime();
        model->InvalidateCache();
        model->ReadAll();
        ShowPageValues({&shown}, true);
    }

    // Takes what the controls hold into the items, as "Save to UPS" does.
    void Collect() { CollectPages({&page}); }

    // "Save to UPS": the page validated and collected, the changed items written, then what the
    // UPS holds read back and shown. Returns the commands written.
    Commands Save() { return Save(page); }
    Commands Save(IUpsSettingTabPage& shown) {
        EXPECT_TRUE(ValidatePages({&shown})) << Errors();
        CollectPages({&shown});
        Sent();
        model->WriteAll();
        Commands written = Sent();
        Reload(shown);
        return written;
    }

    // Answers fetched in the very millisecond of an invalidation stay fresh: time passes first.
    void PassTime() { tick.Advance(1000); }

    // The error messages so far, one a line.
    std::string Errors() const {
        std::string all;
        for (const auto& text : notifier.ErrorTexts()) all += text + "\n";
        return all;
    }

    QLineEdit* Edit(int id) { return page.template DlgItem<QLineEdit>(id); }
    QString Text(int id) { return Edit(id)->text(); }
    QAbstractButton* Button(int id) { return page.template DlgItem<QAbstractButton>(id); }
    QComboBox* Combo(int id) { return page.template DlgItem<QComboBox>(id); }
    QString MultiLineText(int id) {
        return page.template DlgItem<QPlainTextEdit>(id)->toPlainText();
    }
    // The commands the UPS received since the last call.
    Commands Sent() {
        auto* link = static_cast<vups::VirtualUpsConnection*>(theConnection.get());
        Commands sent = std::move(link->sent);
        link->sent.clear();
        return sent;
    }

    Page page;
};

}  // namespace varnel::test
