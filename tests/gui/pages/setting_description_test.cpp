// The description of the settings' inputs (what varnelctl gives another front end) held against
// the window's own pages, control by control: for every built-in profile of the virtual UPS and
// in every language, the pages are built offscreen and read as the window reads them, and every
// described row must name the page's label, offer the page's entries in the page's order with the
// setting texts the page's binders make of them, keep the page's ranges and limits, and be enabled
// exactly where the page enables it.

#include "binders/setting_description.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <set>

#include "app/workflows.h"
#include "base/text.h"
#include "gui/pages/setting_pages.h"
#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/spin_button.h"
#include "resources/dialogs/dialog_template.h"
#include "tests/gui/pages/page_fixture.h"
#include "tests/gui/ui_languages.h"

namespace varnel {
namespace {

// Fixture holding the window's pages between calls. OpenPages replaces them for each profile and
// language. The destructor turns decimal output voltage mode back off, so a profile with tenths
// does not carry into later tests.
class SettingDescriptionTest : public test::BinderTest {
protected:
    // The window's eight pages in its tab order, built, given the profile's model and its values.
    void OpenPages(const vups::VupsProfile& profile) {
        // The previous iteration's pages are destroyed before the new ones are made, so only one
        // set of pages exists at a time.
        pages.clear();
        for (SettingPageFactory make : SettingPageFactories()) pages.emplace_back(make(nullptr));
        UpsSettingPages all;
        for (auto& page : pages) {
            // Each page is built before any of the page workflows run; Reset, Attach, Enable and
            // Show then go in the same order render_pages uses.
            page->Build();
            all.push_back(page.get());
        }
        Connect(profile);
        // Set before ShowPageValues, so the voltage rows show the profile's values in its own
        // tenths mode.
        SetDecimalOutputVoltageMode(profile.outputTenths);
        ResetPages(all);
        AttachPages(all);
        EnablePages(all);
        ShowPageValues(all, true);
    }
    ~SettingDescriptionTest() override { SetDecimalOutputVoltageMode(false); }

    std::vector<std::unique_ptr<CUpsTabBase>> pages;
};

// The text a user sees on the control, with the mnemonic marker stripped. Any widget other than a
// label, group box or button gives an empty string.
QString Plain(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return StripMnemonic(label->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return StripMnemonic(box->title());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return StripMnemonic(button->text());
    return {};
}

std::string S(const QString& text) { return text.toStdString(); }

// The setting text the page's binder makes of what its controls hold now.
std::string PageValue(CUpsTabBase& page, const std::string& key) {
    // Moves what the controls hold into the binders before reading. A false return fails the test,
    // but the binder's text is still returned.
    EXPECT_TRUE(page.UpdateData(true)) << key;
    CHFSBase* binder = page.GetHFSs().Find(key);
    // A missing binder fails the test and gives an empty string, so the caller's comparison fails
    // too instead of crashing.
    EXPECT_NE(binder, nullptr) << key;
    return binder ? binder->GetUIValue() : std::string();
}

// The prefix followed by n, zero-padded to the given digit count: with no prefix and 3 digits, 70
// gives "070", as in "RBV070".
std::string Padded(const NumberInput& number, int n) {
    return number.prefix + StringPrintf("%0*d", number.digits, n);
}

// setChecked changes the radio without emitting clicked, so no click handler of the page runs;
// only the binder sees the new state.
void ExpectRadio(CUpsTabBase& page, int radio) {
    auto* button = page.DlgItem<QAbstractButton>(radio);
    button->setChecked(true);
}

// The input shows the UPS's value as the description's options and number forms say it would:
// a front end that picks the option of the value shows what the window shows.
void CheckShownValue(CUpsTabBase& page, const SettingDescription& d, const std::string& value) {
    const InputDescription& input = d.input;
    switch (input.kind) {
        case InputKind::kChoice:
            if (input.style == "list") {
                // A combo with no current item (-1), or one showing a disabled option, holds no
                // value a front end could pick, so it is skipped.
                const int index = page.DlgItem<QComboBox>(input.controls.front())->currentIndex();
                if (index >= 0 && input.options[index].enabled) {
                    EXPECT_EQ(input.options[index].value, value);
                }
            } else {
                // Compares only the radio that is checked. In the alarm row the option's value is
                // made of sets, and the first set's second text stands for the row here.
                for (size_t i = 0; i < input.controls.size(); ++i) {
                    if (!page.DlgItem<QAbstractButton>(input.controls[i])->isChecked()) continue;
                    const InputOption& option = input.options[i];
                    EXPECT_EQ(option.sets.empty() ? option.value : option.sets[0].second, value);
                }
            }
            break;
        case InputKind::kCheck:
            EXPECT_EQ(page.DlgItem<QAbstractButton>(input.controls.front())->isChecked(),
                      value == input.checked);
            break;
        case InputKind::kNumber:
            // Only numbers without a text length limit are compared. The edit's text is parsed as
            // an int and padded the way the binder pads it.
            if (input.maxLength == 0) {
                EXPECT_EQ(Padded(input.number,
                                 page.DlgItem<QLineEdit>(input.controls.front())->text().toInt()),
                          value);
            }
            break;
        case InputKind::kText: {
            std::string trimmed = value;
            // The edit shows the UPS's blank-padded text without its trailing blanks: "Server room
            // A       " becomes "Server room A". A value of only blanks becomes "", because npos +
            // 1 wraps to 0.
            trimmed.erase(trimmed.find_last_not_of(' ') + 1);
            EXPECT_EQ(S(page.DlgItem<QLineEdit>(input.controls.front())->text()), trimmed);
            break;
        }
        default: break;
    }
}

// Every described row against its page.
void CheckRow(CUpsTabBase& page, const SettingDescription& d) {
    SCOPED_TRACE(d.key);
    const InputDescription& input = d.input;
    ASSERT_FALSE(input.controls.empty());
    QWidget* first = page.DlgItem(input.controls.front());
    ASSERT_NE(first, nullptr);
    // The row label: the control the template names for the first input.
    const DialogControl* control =
        FindDialogTemplate(page.TemplateId())->Find(input.controls.front());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(d.row, S(Plain(page.DlgItem(control->label))));
    EXPECT_EQ(d.enabled, first->isEnabled());
    // A disabled row is checked only for its label and its enabled state.
    if (!first->isEnabled()) return;  // nothing of a disabled row is taken
    CFunctionSet* item = CurrentModel()->GetFunctionSet(d.key);
    // The shown value is compared only when the model has actually read one.
    if (item && item->IsValueKnown()) CheckShownValue(page, d, item->GetValue());

    switch (input.kind) {
        case InputKind::kChoice:
            if (input.style == "list") {
                auto* combo = page.DlgItem<QComboBox>(input.controls.front());
                // The combo has to offer exactly the described options, in the same order. Each
                // enabled option is then selected in turn, and the binder's text must be that
                // option's value.
                ASSERT_EQ(static_cast<size_t>(combo->count()), input.options.size());
                for (int i = 0; i < combo->count(); ++i) {
                    EXPECT_EQ(S(combo->itemText(i)), input.options[i].text);
                    if (!input.options[i].enabled) continue;
                    combo->setCurrentIndex(i);
                    EXPECT_EQ(PageValue(page, d.key), input.options[i].value) << i;
                }
            } else {
                // One radio per option. For the alarm row, the k-th character of the binder's text
                // must match the k-th set's text.
                ASSERT_EQ(input.controls.size(), input.options.size());
                for (size_t i = 0; i < input.options.size(); ++i) {
                    EXPECT_EQ(S(Plain(page.DlgItem(input.controls[i]))), input.options[i].text);
                    ExpectRadio(page, input.controls[i]);
                    const std::string value = PageValue(page, d.key);
                    if (input.options[i].sets.empty())
                        EXPECT_EQ(value, input.options[i].value) << i;
                    else  // the alarm row: its text is the two items' characters
                        for (size_t k = 0; k < input.options[i].sets.size(); ++k)
                            EXPECT_EQ(value.substr(k, 1), input.options[i].sets[k].second) << i;
                }
            }
            break;
        case InputKind::kCheck: {
            auto* box = page.DlgItem<QAbstractButton>(input.controls.front());
            EXPECT_EQ(S(Plain(box)), input.text);
            // Checked first, then unchecked, so the box is left unchecked after the test.
            box->setChecked(true);
            EXPECT_EQ(PageValue(page, d.key), input.checked);
            box->setChecked(false);
            EXPECT_EQ(PageValue(page, d.key), input.unchecked);
            break;
        }
        case InputKind::kNumber: {
            auto* spin = page.DlgItem<SpinButton>(input.controls[1]);
            EXPECT_EQ(spin->Lower(), input.number.min);
            const int beyond = static_cast<int>(input.number.beyond.size());
            // Steps above max stand for the named beyond values. With max 90 and two beyond
            // entries, Upper is 92, and TextFor(91) must give beyond[0].value.
            EXPECT_EQ(spin->Upper(), input.number.max + beyond);
            auto* edit = page.DlgItem<QLineEdit>(input.controls.front());
            // Only the two ends of the range go through the edit. Both must come out padded to the
            // described digits.
            for (int n : {input.number.min, input.number.max}) {
                edit->setText(QString::number(n));
                EXPECT_EQ(PageValue(page, d.key), Padded(input.number, n)) << n;
            }
            for (int i = 0; i < beyond; ++i)
                EXPECT_EQ(S(spin->TextFor(input.number.max + 1 + i)), input.number.beyond[i].value);
            break;
        }
        case InputKind::kText:
            EXPECT_EQ(
                static_cast<size_t>(page.DlgItem<QLineEdit>(input.controls.front())->maxLength()),
                input.maxLength);
            break;
        case InputKind::kFlags:
            ASSERT_EQ(input.controls.size(), input.flags.size());
            for (size_t i = 0; i < input.flags.size(); ++i) {
                auto* box = page.DlgItem<QAbstractButton>(input.controls[i]);
                EXPECT_EQ(S(Plain(box)), input.flags[i]);
                // Even-indexed boxes are checked and odd ones cleared, so four flags give "1010".
                box->setChecked(i % 2 == 0);
            }
            EXPECT_EQ(PageValue(page, d.key), "1010");
            break;
        case InputKind::kDate: break;
        case InputKind::kTime: {
            const auto& c = input.controls;
            // A time row has three radios: off, seconds and minutes. Their edits are controls 3
            // and 5, and the off radio must give disabledValue.
            ASSERT_EQ(input.options.size(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(S(Plain(page.DlgItem(c[i]))), input.options[i].text);
            }
            EXPECT_EQ(page.DlgItem(c[1])->isEnabled(), input.options[1].enabled);
            ExpectRadio(page, c[0]);
            EXPECT_EQ(PageValue(page, d.key), input.disabledValue);
            struct Part {
                int radio, edit;
                const NumberInput& number;
            } parts[] = {{c[1], c[3], input.seconds}, {c[2], c[5], input.minutes}};
            for (const Part& part : parts) {
                // A disabled part, such as the seconds radio on a model without it, is not tried.
                if (!page.DlgItem(part.radio)->isEnabled()) continue;
                ExpectRadio(page, part.radio);
                std::vector<std::pair<int, std::string>> samples;
                // Without listed values, the range ends are tried. With listed values, each
                // value's text is typed as a number and its setting text is expected back.
                if (part.number.values.empty()) {
                    for (int n : {part.number.min, part.number.max})
                        samples.emplace_back(n, Padded(part.number, n));
                } else {
                    for (const auto& v : part.number.values)
                        samples.emplace_back(std::stoi(v.text), v.value);
                }
                for (const auto& [n, value] : samples) {
                    page.DlgItem<QLineEdit>(part.edit)->setText(QString::number(n));
                    EXPECT_EQ(PageValue(page, d.key), value) << n;
                }
            }
            break;
        }
        case InputKind::kAction: EXPECT_EQ(S(Plain(first)), input.text); break;
    }
}

TEST_F(SettingDescriptionTest, EveryRowAsThePagesShowIt) {
    // Pages are rebuilt for every profile and language pair, so each pair starts from freshly read
    // values.
    for (const vups::VupsProfile& profile : vups::BuiltInProfiles()) {
        for (const test::UiLanguage& language : test::kUiLanguages) {
            SCOPED_TRACE(profile.name + " " + language.name);
            ScopedLanguage scoped(language.language);
            OpenPages(profile);
            const SettingsDescription description = DescribeSettings(false);
            // The description must have one page per window page, in the window's tab order and
            // with the same templates.
            ASSERT_EQ(description.pages.size(), pages.size());
            std::set<std::string> described;
            for (size_t p = 0; p < pages.size(); ++p)
                EXPECT_EQ(description.pages[p].templateId, pages[p]->TemplateId());
            for (const SettingDescription& d : description.settings) {
                described.insert(d.key);
                // A setting that is part of another row is recorded as described, but it is
                // checked only through the row it belongs to.
                if (!d.partOf.empty()) continue;
                CheckRow(*pages[d.page], d);
            }
            // Every row of every page is described.
            for (size_t p = 0; p < pages.size(); ++p)
                for (const auto& [key, binder] : pages[p]->GetHFSs().All())
                    EXPECT_TRUE(described.count(key)) << key << " on page " << p;
        }
    }
}

}  // namespace
}  // namespace varnel
