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
#include "gui/pages/ups_dry_contact_setting_dlg.h"
#include "gui/widgets/spin_button.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/pages/page_fixture.h"
#include "tests/gui/ui_languages.h"

namespace varnel {
namespace {

using test::Commands;

class DryContactPageTest : public test::PageTest<CUpsDryContactSettingDlg> {};

TEST_F(DryContactPageTest, TheTopStepOfTheBsDelaySpinShowsAndWrites9999) {
    Open("zc-dk", {{"DBS", "9000"}});
    auto* edit = Edit(1060);
    auto* spin = page.DlgItem<SpinButton>(1052);
    EXPECT_EQ(edit->text(), "9000");
    EXPECT_EQ(Edit(1042)->text(), "9000 sec.");

    spin->Step(1);
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(Save(), Commands{"DBS9999"});

    // Read back, 9999 stands at the top step: one step down is 9000 again.
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(spin->Pos(), 9001);
    spin->Step(-1);
    EXPECT_EQ(edit->text(), "9000");
}

TEST_F(DryContactPageTest, TheBuDelayShowsWithoutPaddingAndIsWrittenInThreeCharacters) {
    Open("zc-dk", {{"DBU", "005"}});
    EXPECT_EQ(Edit(1043)->text(), "5 sec.");
    auto* edit = Edit(1061);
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
        EXPECT_EQ(Save(), Commands{c.sent}) << c.typed;
    }
    // A fraction read from the UPS keeps its zero before the point.
    edit->setText("0.5");
    Save();
    EXPECT_EQ(Edit(1043)->text(), "0.5 sec.");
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
        Edit(1061)->setText(c.typed);
        EXPECT_FALSE(ValidatePages({&page})) << c.typed;
        ASSERT_EQ(notifier.messages.size(), 1u) << c.typed;
        const std::string prompt = LoadString(c.promptId);
        EXPECT_NE(notifier.messages[0].text.find(prompt.substr(0, prompt.find('%'))),
                  std::string::npos)
            << notifier.messages[0].text;
    }
}

TEST_F(DryContactPageTest, TheContactLogicShowsTwoLinesAndChecksTheInvertedContacts) {
    Open("zc-dk", {{"LDC", "0011"}});
    EXPECT_EQ(MultiLineText(1108), "BU & BL normal\nTR & WB inverted");
    const bool expected[] = {false, false, true, true};  // BU, BL, TR, WB
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.DlgItem<QCheckBox>(1110 + i)->isChecked(), expected[i]);

    Button(1112)->setChecked(false);
    EXPECT_EQ(Save(), Commands{"LDC0001"});
    EXPECT_EQ(MultiLineText(1108), "WB only inverted");
}

// Every text of the contact logic, in every language, fits the box without scrolling.
TEST_F(DryContactPageTest, ContactLogicNotReadIsWrittenOnlyAsTheOperatorSetsIt) {
    Open("zc-dk", {{"LDC", "0110"}});
    ups->SetNakCommands({"LDC ?"});
    Reload();
    const int boxes[] = {1110, 1111, 1112, 1113};
    auto states = [&] {
        std::vector<Qt::CheckState> list;
        for (int id : boxes) list.push_back(page.DlgItem<QCheckBox>(id)->checkState());
        return list;
    };
    using S = std::vector<Qt::CheckState>;
    EXPECT_EQ(states(), S(4, Qt::PartiallyChecked));
    EXPECT_EQ(MultiLineText(1108), "Not read");
    EXPECT_EQ(Save(), Commands{});  // neither "0110" nor the "0000" of clear boxes

    // One click makes the row the operator's: the other boxes are clear, as they will be written.
    page.DlgItem<QCheckBox>(1111)->click();
    EXPECT_EQ(states(), (S{Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked}));
    ups->SetNakCommands({});
    EXPECT_EQ(Save(), Commands{"LDC0100"});
}

TEST_F(DryContactPageTest, TheContactLogicBoxShowsEveryTextWhole) {
    for (const auto& [language, name, suffix] : test::kUiLanguages) {
        SCOPED_TRACE(name);
        ScopedLanguage scoped(language);
        CUpsDryContactSettingDlg made;  // in the language
        made.show();
        auto* box = made.DlgItem<QPlainTextEdit>(1108);
        for (const char* code : {"0011", "0110", "1100", "0101", "1001", "1010", "0000", "0111"}) {
            Open(ProfileWith("zc-dk", {{"LDC", code}}), made);
            QApplication::processEvents();
            EXPECT_FALSE(box->toPlainText().isEmpty()) << code;
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << code;
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << code;
        }
    }
}

TEST_F(DryContactPageTest, TheBsSignalTimeSelectsItsEntryAndReportsAValueOutsideTheList) {
    Open("zc-dk", {{"BST", "15"}});
    auto* combo = Combo(1114);
    EXPECT_EQ(combo->currentText(), "15 Sec.");
    EXPECT_EQ(Edit(1109)->text(), "15 Sec.");
    combo->setCurrentIndex(0);
    EXPECT_EQ(Save(), Commands{"BST00"});

    Open("zc-dk", {{"BST", "12"}});
    EXPECT_EQ(notifier.ErrorTexts(),
              std::vector<std::string>{
                  FormatMessage(LoadString(kIdsSettingValueInvalid), {Item("BST").GetLabel()})});
    EXPECT_EQ(Item("BST").GetLabel(), LoadString(kIdsLabelBST));
}

TEST_F(DryContactPageTest, SelectableSignalsStartAtBuTrWbAndFollowTheUps) {
    EXPECT_TRUE(Button(1196)->isChecked());
    EXPECT_TRUE(Button(1204)->isChecked());
    EXPECT_TRUE(Button(1211)->isChecked());
    EXPECT_EQ(Combo(1104)->currentText(), "Disabled");

    Open("zc-4dk");  // BU, BL and WB
    EXPECT_TRUE(Button(1196)->isChecked());
    EXPECT_TRUE(Button(1203)->isChecked());
    EXPECT_TRUE(Button(1211)->isChecked());
    EXPECT_EQ(Edit(1201)->text(), "BL");

    Button(1209)->click();
    EXPECT_EQ(Save(), Commands{"DRS32"});
}

}  // namespace
}  // namespace varnel
