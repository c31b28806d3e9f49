#pragma once
// The set-up of page tests: a page of the program on a virtual UPS of a built-in profile
// in-process, driven through the phases the main window runs when it connects and reads.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "pages/ups_setting_tab_page.h"
#include "pages/ups_tab_base.h"
#include "tests/pages/binder_fixture.h"

namespace varnel::test {

template <typename Page>
class PageTest : public BinderTest {
protected:
    PageTest() { page.Build(); }

    // Identifies the profile's UPS, reads it and shows its values on the page, as the main window
    // does after "Auto Connect"; `values` replace settings of the profile's UPS first.
    void ConnectAndShow(const std::string& profileName,
                        std::initializer_list<std::pair<const char*, const char*>> values = {}) {
        Connect(profileName);
        if (values.size() != 0) {
            for (const auto& [key, value] : values) ASSERT_TRUE(ups->SetValue(key, value)) << key;
            // Answers fetched in the very millisecond of an invalidation stay fresh.
            tick.Advance(1);
            model->InvalidateCache();
            model->ReadAll();
        }
        const UpsSettingPages pages{&page};
        ResetPages(pages);
        AttachPages(pages);
        EnablePages(pages);
        ShowPageValues(pages, true);
    }

    // Takes what the controls hold into the items, as "Save to UPS" does.
    void Collect() { CollectPages({&page}); }

    QLineEdit* Edit(int id) { return page.template DlgItem<QLineEdit>(id); }
    QString Text(int id) { return Edit(id)->text(); }
    QAbstractButton* Button(int id) { return page.template DlgItem<QAbstractButton>(id); }
    QComboBox* Combo(int id) { return page.template DlgItem<QComboBox>(id); }
    QString MultiLineText(int id) {
        return page.template DlgItem<QPlainTextEdit>(id)->toPlainText();
    }
    // The commands the UPS received since the last call.
    std::vector<std::string> Sent() {
        auto* link = static_cast<vups::VirtualUpsConnection*>(theConnection.get());
        std::vector<std::string> sent = std::move(link->sent);
        link->sent.clear();
        return sent;
    }

    Page page;
};

}  // namespace varnel::test
