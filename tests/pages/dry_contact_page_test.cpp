// The UPS Dry Contact page against ZC-DK and ZC-4DK UPSs: the BS delay's top step, the BU delay
// with its fractions, the contact logic, the BS signal time list and the selectable signals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "base/text.h"
#include "pages/spin_button.h"
#include "pages/ups_dry_contact_setting_dlg.h"
#include "resources/strings/string_ids.h"
#include "tests/pages/page_fixture.h"

namespace varnel {
namespace {

using test::Sent;

class DryContactPageTest : public test::PageTest<CUpsDryContactSettingDlg> {};

TEST_F(DryContactPageTest, TheTopStepOfTheBsDelaySpinShowsAndWrites9999) {
    Open("zc-dk", {{"DBS", "9000"}});
    auto* edit = Widget<QLineEdit>(1060);
    auto* spin = Widget<SpinButton>(1052);
    EXPECT_EQ(edit->text(), "9000");
    EXPECT_EQ(Widget<QLineEdit>(1042)->text(), "9000 sec.");

    spin->Step(1);
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(Save(), Sent{"DBS9999"});

    // Read back, 9999 stands at the top step: one step down is 9000 again.
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(spin->Pos(), 9001);
    spin->Step(-1);
    EXPECT_EQ(edit->text(), "9000");
}

TEST_F(DryContactPageTest, TheBuDelayShowsWithoutPaddingAndIsWrittenInThreeCharacters) {
    Open("zc-dk", {{"DBU", "005"}});
    EXPECT_EQ(Widget<QLineEdit>(1043)->text(), "5 sec.");
    auto* edit = Widget<QLineEdit>(1061);
    EXPECT_EQ(edit->text(), "5");

    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"7", "DBU007"},
        {"0.5", "DBU0.5"},  // a tenth of the seconds, which an integer field would refuse
        {"180", "DBU180"},
    };
    for (const auto& c : cases) {
        edit->setText(c.typed);
        EXPECT_EQ(Save(), Sent{c.sent}) << c.typed;
    }
    // A fraction read from the UPS keeps its zero before the point.
    edit->setText("0.5");
    Save();
    EXPECT_EQ(Widget<QLineEdit>(1043)->text(), "0.5 sec.");
    EXPECT_EQ(edit->text(), "0.5");
}

TEST_F(DryContactPageTest, ABuDelayTheUpsWouldRefuseStopsTheSave) {
    Open("zc-dk", {{"DBU", "005"}});
    const struct {
        const char* typed;
        int promptId;  // the message that names the field
    } cases[] = {
        {"181", kIdsInvalidValue},  // beyond 180 seconds
        {"1.5", kIdsInvalidValue},  // only "0.1" to "0.9" have a fraction
    };
    for (const auto& c : cases) {
        notifier.messages.clear();
        Widget<QLineEdit>(1061)->setText(c.typed);
        EXPECT_FALSE(ValidatePages(Pages())) << c.typed;
        ASSERT_EQ(notifier.messages.size(), 1u) << c.typed;
        const std::string prompt = LoadString(c.promptId);
        EXPECT_NE(notifier.messages[0].text.find(prompt.substr(0, prompt.find('%'))),
                  std::string::npos)
            << notifier.messages[0].text;
    }
}

TEST_F(DryContactPageTest, TheContactLogicShowsTwoLinesAndChecksTheInvertedContacts) {
    Open("zc-dk", {{"LDC", "0011"}});
    EXPECT_EQ(Widget<QPlainTextEdit>(1108)->toPlainText(), "BU & BL normal\nTR & WB inverted");
    const bool expected[] = {false, false, true, true};  // BU, BL, TR, WB
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Widget<QCheckBox>(1110 + i)->isChecked(), expected[i]);

    Widget<QCheckBox>(1112)->setChecked(false);
    EXPECT_EQ(Save(), Sent{"LDC0001"});
    EXPECT_EQ(Widget<QPlainTextEdit>(1108)->toPlainText(), "WB only inverted");
}

// Every text of the contact logic, in every language, fits the box without scrolling.
TEST_F(DryContactPageTest, TheContactLogicBoxShowsEveryTextWhole) {
    for (Language language : {Language::English, Language::Japanese, Language::Chinese}) {
        ScopedLanguage scoped(language);
        SCOPED_TRACE(static_cast<int>(language));
        page.reset();
        Make();
        page->show();
        auto* box = Widget<QPlainTextEdit>(1108);
        for (const char* code : {"0011", "0110", "1100", "0101", "1001", "1010", "0000", "0111"}) {
            Open(ProfileWith("zc-dk", {{"LDC", code}}));
            QApplication::processEvents();
            EXPECT_FALSE(box->toPlainText().isEmpty()) << code;
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << code;
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << code;
        }
    }
}

TEST_F(DryContactPageTest, TheBsSignalTimeSelectsItsEntryAndReportsAValueOutsideTheList) {
    Open("zc-dk", {{"BST", "15"}});
    auto* combo = Widget<QComboBox>(1114);
    EXPECT_EQ(combo->currentText(), "15 Sec.");
    EXPECT_EQ(Widget<QLineEdit>(1109)->text(), "15 Sec.");
    combo->setCurrentIndex(0);
    EXPECT_EQ(Save(), Sent{"BST00"});

    page.reset();
    Open("zc-dk", {{"BST", "12"}});
    EXPECT_EQ(notifier.ErrorTexts(),
              std::vector<std::string>{
                  FormatMessage(LoadString(kIdsSettingValueInvalid), {Item("BST").GetLabel()})});
    EXPECT_EQ(Item("BST").GetLabel(), LoadString(kIdsLabelBST));
}

TEST_F(DryContactPageTest, SelectableSignalsStartAtBuTrWbAndFollowTheUps) {
    Make();
    EXPECT_TRUE(Widget<QRadioButton>(1196)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(1204)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(1211)->isChecked());
    EXPECT_EQ(Widget<QComboBox>(1104)->currentText(), "Disabled");

    Open("zc-4dk");  // BU, BL and WB
    EXPECT_TRUE(Widget<QRadioButton>(1196)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(1203)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(1211)->isChecked());
    EXPECT_EQ(Widget<QLineEdit>(1201)->text(), "BL");

    Widget<QRadioButton>(1209)->click();
    EXPECT_EQ(Save(), Sent{"DRS32"});
}

}  // namespace
}  // namespace varnel
