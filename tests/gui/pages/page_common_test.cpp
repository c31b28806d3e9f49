// What every page of the UPS Dry Contact, Load Segments, In/Out and Battery tabs does alike, in
// every language: nothing can be changed before a UPS is identified, and a page shows every
// setting of a UPS that has them all and writes nothing back while the operator changes nothing;
// all eight pages on every built-in UPS write nothing back either.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/pages/ups_battery_setting_dlg.h"
#include "gui/pages/ups_dry_contact_setting_dlg.h"
#include "gui/pages/ups_io_setting_dlg.h"
#include "gui/pages/ups_lcd_setting_dlg.h"
#include "gui/pages/ups_output_concent_setting_dlg.h"
#include "gui/pages/ups_send_command_dlg.h"
#include "gui/pages/ups_startup_setting_dlg.h"
#include "gui/widgets/spin_button.h"
#include "tests/gui/pages/page_fixture.h"
#include "tests/gui/ui_languages.h"

namespace varnel {
namespace {

// The current-value boxes and the inputs of a page, leaving out the hidden row of the Battery
// page that no setting uses.
struct PageControls {
    std::vector<QWidget*> valueBoxes;
    std::vector<QWidget*> inputs;
};

PageControls ControlsOf(const QWidget& page) {
    PageControls found;
    for (QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden()) continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        auto* multiLine = qobject_cast<QPlainTextEdit*>(w);
        if ((edit && edit->isReadOnly()) || (multiLine && multiLine->isReadOnly()))
            found.valueBoxes.push_back(w);
        else if (edit || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                 qobject_cast<QDateEdit*>(w) || qobject_cast<SpinButton*>(w))
            found.inputs.push_back(w);
    }
    return found;
}

QString TextOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

template <typename Page>
class PageCommonTest : public test::PageTest<Page> {};

using Pages = ::testing::Types<CUpsDryContactSettingDlg, CUpsOutputConcentSettingDlg,
                               CUpsIOSettingDlg, CUpsBatterySettingDlg>;
TYPED_TEST_SUITE(PageCommonTest, Pages);

TYPED_TEST(PageCommonTest, BeforeAUpsIsIdentifiedNothingCanBeChangedAndNothingIsShown) {
    for (const auto& [language, name, suffix] : test::kUiLanguages) {
        SCOPED_TRACE(name);
        ScopedLanguage scoped(language);
        TypeParam made;
        ResetPages({&made});
        const PageControls controls = ControlsOf(made);
        EXPECT_FALSE(controls.inputs.empty());
        for (QWidget* input : controls.inputs)
            EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
        for (QWidget* box : controls.valueBoxes)
            EXPECT_EQ(TextOf(box), "") << box->objectName().toStdString();
    }
}

// ZC-4DK has every setting of these pages.
TYPED_TEST(PageCommonTest, EverySettingIsShownAndAnUnchangedPageWritesNothing) {
    for (const auto& [language, name, suffix] : test::kUiLanguages) {
        SCOPED_TRACE(name);
        ScopedLanguage scoped(language);
        TypeParam made;
        this->Open(this->ProfileWith("zc-4dk", {}), made);
        EXPECT_TRUE(this->notifier.messages.empty()) << this->Errors();
        for (QWidget* box : ControlsOf(made).valueBoxes)
            EXPECT_NE(TextOf(box), "") << box->objectName().toStdString();
        EXPECT_EQ(this->Save(made), test::Commands{});
    }
}

// Every page on every built-in UPS: after a read, a "Save to UPS" with nothing changed writes
// nothing, whatever form the UPS gives its values in.
class AllPagesTest : public test::PageTest<CUpsBasicSettingDlg> {};

TEST_F(AllPagesTest, AnUnchangedWindowWritesNothingOnAnyUps) {
    for (const auto& profile : vups::BuiltInProfiles()) {
        SCOPED_TRACE(profile.name);
        CUpsStartupSettingDlg boot;
        CUpsDryContactSettingDlg dryContact;
        CUpsOutputConcentSettingDlg loadSegments;
        CUpsIOSettingDlg inOut;
        CUpsBatterySettingDlg battery;
        CUpsLCDSettingDlg lcd;
        CUpsSendCommandDlg sendCommand;
        const UpsSettingPages pages{&page,  &boot,    &dryContact, &loadSegments,
                                    &inOut, &battery, &lcd,        &sendCommand};
        Connect(profile);
        SetDecimalOutputVoltageMode(profile.outputTenths);
        ResetPages(pages);
        AttachPages(pages);
        EnablePages(pages);
        ShowPageValues(pages, true);
        ASSERT_TRUE(ValidatePages(pages)) << Errors();
        CollectPages(pages);
        Sent();
        model->WriteAll();
        EXPECT_EQ(Sent(), test::Commands{});
    }
}

}  // namespace
}  // namespace varnel
