// The mnemonics of the row labels on every page, in every language: Alt with the label's letter
// moves the keyboard focus to the label's row and never changes a setting. A label's buddy may be
// a check box or the first radio button of its row, which the toolkit would click.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/pages/ups_battery_setting_dlg.h"
#include "gui/pages/ups_dry_contact_setting_dlg.h"
#include "gui/pages/ups_io_setting_dlg.h"
#include "gui/pages/ups_lcd_setting_dlg.h"
#include "gui/pages/ups_output_concent_setting_dlg.h"
#include "gui/pages/ups_send_command_dlg.h"
#include "gui/pages/ups_startup_setting_dlg.h"
#include "tests/gui/pages/page_fixture.h"
#include "tests/gui/ui_languages.h"

namespace varnel {
namespace {

using Settings = std::map<std::string, std::string>;

// The letter of a label's mnemonic ("Aut&o Reboot", "自動再起動(&O)": 'O'), or 0.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Whether the focus is on the row the label leads to: its buddy, or, in a radio row, the
// radio button that is checked.
bool FocusIsOnRowOf(const QLabel& label, const QWidget* focus) {
    if (focus == label.buddy()) return true;
    auto* radio = qobject_cast<const QRadioButton*>(focus);
    auto* buddy = qobject_cast<QRadioButton*>(label.buddy());
    return radio && buddy && radio->group() == buddy->group() && radio->isChecked();
}

class PageMnemonicsTest : public test::PageTest<CUpsBasicSettingDlg> {
protected:
    // The setting texts that the page's inputs make, as "Save to UPS" takes them.
    Settings SettingTexts(IUpsSettingTabPage& shown) {
        CollectPages({&shown});
        Settings texts;
        model->ForEachItem([&](CFunctionSet& item) { texts[item.GetKey()] = item.GetValue(); });
        return texts;
    }
};

template <typename Page>
std::unique_ptr<CUpsTabBase> Make() {
    return std::make_unique<Page>();
}

TEST_F(PageMnemonicsTest, ARowLabelsMnemonicMovesTheFocusAndChangesNoSetting) {
    // A UPS that has every row of these pages enabled, with values that check a radio button
    // other than the first of each radio row, where a click of the label's buddy would change it.
    const std::map<std::string, std::string> values = {
        {"BsBa", "1"},        {"SS", "2"},          {"BUT", ":060"},      {"AMaAMb", "1"},
        {"DRY_SIGNAL1", "2"}, {"DRY_SIGNAL2", "4"}, {"DRY_SIGNAL3", "8"}, {"TSS", "2"},
    };
    const struct {
        const char* page;
        std::unique_ptr<CUpsTabBase> (*make)();
    } pages[] = {
        {"Basic", Make<CUpsBasicSettingDlg>},
        {"Boot", Make<CUpsStartupSettingDlg>},
        {"UPS Dry Contact", Make<CUpsDryContactSettingDlg>},
        {"Load Segments", Make<CUpsOutputConcentSettingDlg>},
        {"In/Out", Make<CUpsIOSettingDlg>},
        {"Battery", Make<CUpsBatterySettingDlg>},
        {"LCD, Other", Make<CUpsLCDSettingDlg>},
        {"Send Command", Make<CUpsSendCommandDlg>},
    };
    int toButtons = 0;  // mnemonics whose label leads to a check box or radio button
    for (const auto& [language, languageName, suffix] : test::kUiLanguages)
        for (const auto& p : pages) {
            SCOPED_TRACE(std::string(p.page) + " in " + languageName);
            ScopedLanguage scoped(language);
            const std::unique_ptr<CUpsTabBase> page = p.make();
            Open(ProfileWith("t3qe", values), *page);
            page->show();
            page->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
            const Settings before = SettingTexts(*page);

            for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const QChar letter = MnemonicOf(label->text());
                if (letter.isNull() || !label->buddy()) continue;
                SCOPED_TRACE(label->text().toStdString());
                EXPECT_TRUE(label->buddy()->isEnabled()) << "the UPS does not have the row";
                QWidget* target =
                    QApplication::focusWidget() ? QApplication::focusWidget() : page.get();
                QTest::keyClick(target, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
                EXPECT_TRUE(FocusIsOnRowOf(*label, QApplication::focusWidget()))
                    << "the focus is on "
                    << QApplication::focusWidget()->objectName().toStdString();
                for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                    EXPECT_FALSE(button->isDown()) << button->objectName().toStdString();
                if (qobject_cast<QAbstractButton*>(label->buddy())) ++toButtons;
            }
            // A click the toolkit started would end here (an animated click lasts 100 ms).
            QTest::qWait(150);
            EXPECT_EQ(SettingTexts(*page), before);
            EXPECT_TRUE(notifier.messages.empty()) << Errors();
        }
    // 19 labels in each language lead to a check box or a radio button.
    EXPECT_GE(toButtons, 3 * 19);
}

}  // namespace
}  // namespace varnel
