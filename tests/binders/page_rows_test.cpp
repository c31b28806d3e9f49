// The pages' row tables against the dialog templates they bind. A row is one line of data that
// both the Qt page and the description read, so a wrong control id or a control of the wrong
// kind would break both at once: here each row's controls must exist in its page's template and
// be what its binder drives, a radio row's buttons must form one group in order (their value is
// the place in the group), and no setting may be bound twice.

#include "binders/page_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "resources/dialogs/dialog_template.h"

namespace varnel {
namespace {

using K = ControlKind;

// What a row's binder takes, control by control. A trailing kPushButton after a check box is the
// row's own button (the battery counter's Reset).
std::vector<ControlKind> ExpectedKinds(const PageRow& row) {
    const size_t n = row.controls.size();
    switch (row.kind) {
        case RowKind::kRadios:
        case RowKind::kAlarm: return std::vector<K>(n, K::kRadioButton);
        case RowKind::kList:
        case RowKind::kModelList: return {K::kComboBox};
        case RowKind::kCheck: {
            std::vector<K> kinds(n, K::kPushButton);
            kinds.front() = K::kCheckBox;
            return kinds;
        }
        case RowKind::kNumber:
        case RowKind::kBuDelay: return {K::kEdit, K::kSpin};
        case RowKind::kTime:
            return {K::kRadioButton, K::kRadioButton, K::kRadioButton, K::kEdit,
                    K::kSpin,        K::kEdit,        K::kSpin};
        case RowKind::kFlags: return {K::kCheckBox, K::kCheckBox, K::kCheckBox, K::kCheckBox};
        case RowKind::kDate: return {K::kDatePicker};
        case RowKind::kMemo: return {K::kEdit};
        case RowKind::kClock:
        case RowKind::kCommand:
        case RowKind::kRowButton: return {K::kPushButton};
        case RowKind::kPageCommand:
            if (n == 2) return {K::kEdit, K::kPushButton};
            return {K::kPushButton};
    }
    return {};
}

TEST(PageRowsTest, EveryRowBindsTheControlsItsBinderDrives) {
    for (const SettingPage& page : SettingPageTable()) {
        SCOPED_TRACE(page.id);
        const DialogTemplate* dialog = FindDialogTemplate(page.templateId);
        ASSERT_NE(dialog, nullptr);
        const PageRow* before = nullptr;
        for (const PageRow& row : page.rows) {
            SCOPED_TRACE(row.key);
            ASSERT_FALSE(row.controls.empty());
            const std::vector<ControlKind> kinds = ExpectedKinds(row);
            ASSERT_EQ(row.controls.size(), kinds.size());
            for (size_t i = 0; i < row.controls.size(); ++i) {
                const DialogControl* control = dialog->Find(row.controls[i]);
                ASSERT_NE(control, nullptr) << row.controls[i];
                EXPECT_EQ(control->kind, kinds[i]) << row.controls[i];
            }
            // The description names the row by the label of its first input.
            if (row.kind != RowKind::kPageCommand || row.controls.size() > 1) {
                EXPECT_NE(dialog->Find(row.controls.front())->label, 0);
            }
            if (row.valueBox) {
                EXPECT_NE(dialog->Find(row.valueBox), nullptr) << row.valueBox;
            }
            // A row's button is enabled by the row before it, which must bind it.
            if (row.kind == RowKind::kRowButton) {
                ASSERT_NE(before, nullptr);
                EXPECT_NE(std::find(before->controls.begin(), before->controls.end(),
                                    row.controls.front()),
                          before->controls.end());
            }
            if (row.kind == RowKind::kList) {
                EXPECT_NE(row.list, 0);
            }
            before = &row;
        }
    }
}

// A radio row's value is the place of the chosen radio in its group: the radios must be one
// group of the template, in its order, and the row must start where the group starts.
TEST(PageRowsTest, RadioRowsAreOneGroupInOrder) {
    for (const SettingPage& page : SettingPageTable()) {
        const DialogTemplate* dialog = FindDialogTemplate(page.templateId);
        for (const PageRow& row : page.rows) {
            if (row.kind != RowKind::kRadios && row.kind != RowKind::kAlarm) continue;
            SCOPED_TRACE(row.key);
            std::vector<int> group;
            bool in = false;
            for (const DialogControl& control : dialog->controls) {
                if (control.kind != K::kRadioButton) continue;
                if (control.style & kGroupStart) {
                    if (in) break;
                    in = control.id == row.controls.front();
                }
                if (in) group.push_back(control.id);
            }
            // The sensitivity row binds the radios the model accepts out of its whole group.
            EXPECT_EQ(group, row.controls);
        }
    }
}

TEST(PageRowsTest, PagesAndKeysAreDeclaredOnce) {
    std::set<std::string> ids;
    std::set<int> templates;
    std::map<std::string, std::string> pageOfKey;
    for (const SettingPage& page : SettingPageTable()) {
        EXPECT_TRUE(ids.insert(page.id).second) << page.id;
        EXPECT_TRUE(templates.insert(page.templateId).second) << page.id;
        EXPECT_EQ(&FindSettingPage(page.templateId), &page);
        for (const PageRow& row : page.rows) {
            const auto [at, fresh] = pageOfKey.emplace(row.key, page.id);
            EXPECT_TRUE(fresh) << row.key << " on " << page.id << " and " << at->second;
        }
    }
    EXPECT_THROW(FindSettingPage(kIddAbout), std::invalid_argument);
}

}  // namespace
}  // namespace varnel
