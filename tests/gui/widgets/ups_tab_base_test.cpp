// The page base: the red marks, tooltips, showing, combobox lists and the layout routines.
#include "gui/widgets/ups_tab_base.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "resources/strings/string_ids.h"
#include "tests/gui/widgets/layout_page.h"

namespace varnel {
namespace {

using test::LayoutPage;

// Grabbing renders the label offscreen, which runs its paint path. The palette is read only
// afterwards, so a colour set while painting counts as well as one set earlier. Red means exactly
// RGB 255, 0, 0.
bool PaintedRed(QLabel* label) {
    label->grab();  // paints it
    return label->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

// The template's own marks are checked in all three languages, then one label is given other
// texts. Any extra character or blank, or no text at all, keeps the default colour; only a lone
// asterisk turns red.
TEST(UpsTabBaseTest, OnlyAStaticReadingExactlyTheMarkIsPaintedRed) {
    for (Language language : {Language::English, Language::Japanese, Language::Chinese}) {
        ScopedLanguage scoped(language);
        LayoutPage page(kIddBoot);
        // The template's marks at "Start up Self Test" and "D.C. Start".
        EXPECT_TRUE(PaintedRed(page.DlgItem<QLabel>(1131)));
        EXPECT_TRUE(PaintedRed(page.DlgItem<QLabel>(1136)));
        EXPECT_FALSE(PaintedRed(page.DlgItem<QLabel>(1130)));
    }
    LayoutPage page(kIddBoot);
    QLabel* label = page.DlgItem<QLabel>(1131);
    const struct {
        const char* text;
        bool red;
    } cases[] = {{"**", false}, {"* ", false}, {" *", false}, {"", false}, {"*", true}};
    for (const auto& c : cases) {
        label->setText(c.text);
        EXPECT_EQ(PaintedRed(label), c.red) << '"' << c.text << '"';
    }
}

TEST(UpsTabBaseTest, ToolTipsComeFromTheStringTable) {
    ScopedLanguage japanese(Language::Japanese);
    LayoutPage page(kIddBoot);
    // Each pair maps a control id to a string id, and the tip is loaded in the language in force,
    // here Japanese.
    page.AddToolTips({{1059, kIdsTipRebootDelay}, {1062, kIdsTipAutoReboot}});
    EXPECT_EQ(page.DlgItem(1059)->toolTip().toStdString(),
              LoadString(kIdsTipRebootDelay, Language::Japanese));
    EXPECT_EQ(page.DlgItem(1062)->toolTip().toStdString(),
              LoadString(kIdsTipAutoReboot, Language::Japanese));
    // An id the page does not hold makes the whole call throw instead of being skipped.
    EXPECT_THROW(page.AddToolTips({{4711, kIdsTipAutoReboot}}), std::invalid_argument);
}

TEST(UpsTabBaseTest, ShowShowsAndEnablesOrHidesAndDisables) {
    QWidget window;
    LayoutPage page(kIddBoot);
    // The page sits in a shown window because Qt reports a widget visible only when all its
    // ancestors are shown too.
    page.setParent(&window);
    window.show();
    page.Show(true);
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.isEnabled());
    page.Show(false);
    EXPECT_FALSE(page.isVisible());
    EXPECT_FALSE(page.isEnabled());
}

// Control hands out one IControl per id, so asking alone or within Controls gives the same
// pointer, and text set through it reaches the QLineEdit underneath. An unknown control id and an
// unknown template id both throw invalid_argument.
TEST(UpsTabBaseTest, ControlSeamsAreOnePerControl) {
    LayoutPage page(kIddBoot);
    IControl* edit = page.Control(1059);
    EXPECT_EQ(page.Controls({1059, 1065}).front(), edit);
    edit->SetText("42");
    EXPECT_EQ(page.DlgItem<QLineEdit>(1059)->text(), "42");
    EXPECT_THROW(page.Control(4711), std::invalid_argument);
    EXPECT_THROW(LayoutPage(4711), std::invalid_argument);
}

TEST(UpsTabBaseTest, ComboboxesAreFilledWithTheTextsOfAList) {
    LayoutPage page(kIddLcdOther);
    auto* combo = page.DlgItem<QComboBox>(1111);
    // The stale entry is added first, so a count of three shows that filling clears the box before
    // adding the list's texts in order.
    combo->addItem("left over");
    page.FillComboFromList(1111, kIdsTypeLAO);  // "LIST;0,Always ON;1,30 sec.;2,3 min."
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Always ON");
    EXPECT_EQ(combo->itemText(2), "3 min.");
}

// Every way a layout routine can meet a call the engine refuses ends with the error code 1.
TEST(UpsTabBaseTest, ALayoutCallThatFailsThrowsCodeOne) {
    const struct {
        const char* what;
        LayoutPage::Rows rows;
    } cases[] = {
        {"row of a control the page lacks",
         [](LayoutPage& p) { p.AddRow("L_X", 4711, 0, 1042, {1059}); }},
        {"row registered twice",
         [](LayoutPage& p) {
             p.AddRow("L_RBD", 1133, 0, 1042, {1059, 1065, 1139});
             p.AddRow("L_RBD", 1133, 0, 1042, {1059, 1065, 1139});
         }},
        {"group of controls that already have panels",
         [](LayoutPage& p) {
             // The flow group gives both controls panels, so a second group over one of them is
             // refused.
             p.AddFlowGroup("R_AMA_AMB", {1119, 1120});
             p.AddGroup("again", {1119});
         }},
        {"group box row without its group",
         [](LayoutPage& p) { p.AddGroupBoxRow("R_NONE", "L_AMA_AMB", 1138, 0, 1121, 1063); }},
        {"inputs that are not right of the value box",
         [](LayoutPage& p) { p.AddRow("L_BAD", 1133, 0, 1042, {1041}); }},
    };
    for (const auto& c : cases) {
        // The rows callable is only stored here; it runs inside Build, and that is where the
        // refusal surfaces as an ErrorCode thrown by value.
        LayoutPage page(kIddBoot, c.rows);
        try {
            page.Build();
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, kLayoutFailed) << c.what;
        }
    }
}

TEST(UpsTabBaseTest, TheLayoutIsRegisteredOnlyTheFirstTime) {
    int registered = 0;
    // The callable counts its runs, so two Build calls must run it once. The edit's geometry is
    // taken before the first build to compare with afterwards.
    LayoutPage page(kIddBoot, [&](LayoutPage& p) {
        ++registered;
        p.AddRow("L_RBD", 1133, 0, 1042, {1059, 1065, 1139});
    });
    const QRect edit = page.DlgItem(1059)->geometry();
    page.Build();
    page.Build();
    EXPECT_EQ(registered, 1);
    // At the template's size the row keeps the template's places.
    EXPECT_EQ(page.DlgItem(1059)->geometry(), edit);
}

}  // namespace
}  // namespace varnel
