// Checks of the dialog templates as data and as built widgets: every control the code expects is
// there with its kind, no two controls overlap, every text fits its control in every language at
// the dialog font, and the pages' rows survive the layout routines that register them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/pages/ups_lcd_setting_dlg.h"
#include "gui/pages/ups_send_command_dlg.h"
#include "gui/pages/ups_startup_setting_dlg.h"
#include "gui/widgets/dialog_builder.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/pages/expected_controls.h"
#include "tests/gui/ui_languages.h"
#include "tests/gui/widgets/layout_page.h"

namespace varnel {
namespace {

using test::kUiLanguages;

// Builds the location text every failure message here starts with, naming the template id and then
// the control id, so a failing expectation points at one control of one template.
std::string Where(const DialogTemplate& t, const DialogControl& c) {
    return "template " + std::to_string(t.id) + " control " + std::to_string(c.id);
}

// The id, width and height every dialog template must have; the eight pages other than the main
// window and the About box all share one size.
TEST(DialogTemplatesTest, EveryDialogOfTheProgramHasItsTemplateAndSize) {
    struct Case {
        int id;
        int width;
        int height;
    } cases[] = {
        {kIddAbout, 210, 82},        {kIddMain, 359, 405},       {kIddBoot, 330, 250},
        {kIddBasic, 330, 250},       {kIddDryContact, 330, 250}, {kIddLoadSegments, 330, 250},
        {kIddSendCommand, 330, 250}, {kIddBattery, 330, 250},    {kIddInOut, 330, 250},
        {kIddLcdOther, 330, 250},
    };
    // Comparing the counts catches a template added to the list without a case here, which the
    // lookups alone would miss.
    EXPECT_EQ(AllDialogTemplates().size(), std::size(cases));
    for (const auto& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->width, c.width) << c.id;
        EXPECT_EQ(t->height, c.height) << c.id;
    }
    // An id with no template must give null, not some other template.
    EXPECT_EQ(FindDialogTemplate(101), nullptr);
}

// The rules the builder and the page code rely on (see dialog_template.h).
TEST(DialogTemplatesTest, RowsKeepTheTemplateConventions) {
    // Checks each template's controls in their stored order, because the radio-group and spin
    // rules depend on which control comes before which.
    for (const auto& t : AllDialogTemplates()) {
        std::set<int> ids;
        bool inRadioGroup = false;
        const DialogControl* previous = nullptr;
        for (const auto& c : t.controls) {
            const std::string where = Where(t, c);
            // insert reports false for an id already seen, so a duplicate control id fails here.
            EXPECT_TRUE(ids.insert(c.id).second) << where << " appears twice";
            EXPECT_GT(c.rect.width, 0) << where;
            EXPECT_GT(c.rect.height, 0) << where;
            EXPECT_TRUE((DialogRect{0, 0, t.width, t.height}.Contains(c.rect))) << where;
            // Every text exists in all three languages.
            EXPECT_EQ(*c.text.japanese == '\0', c.text.Empty()) << where;
            // A text may be empty only in all languages at once; a Japanese or Chinese text that
            // is missing while the English one exists fails.
            EXPECT_EQ(*c.text.chinese == '\0', c.text.Empty()) << where;
            // Any control that starts a group ends the radio group before it, even a control that
            // is no radio.
            if (c.style & kGroupStart) inRadioGroup = false;
            if (c.kind == ControlKind::kRadioButton) {
                // A radio passes if it starts a group itself or if an earlier radio came after the
                // last group start; after an edit marked as a group start, a radio without that
                // style fails.
                EXPECT_TRUE(inRadioGroup || (c.style & kGroupStart))
                    << where << " belongs to no radio group";
                inRadioGroup = true;
            }
            // MayOverlap finds a spin's edit as the control just before it, so this order is a
            // rule. A spin placed first fails the ASSERT, which ends the whole test.
            if (c.kind == ControlKind::kSpin) {
                ASSERT_NE(previous, nullptr) << where;
                EXPECT_TRUE(previous->kind == ControlKind::kEdit && !(previous->style & kMultiLine))
                    << where << " does not follow a one-line edit";
            }
            // A nonzero label must name a control of the same template that has text.
            if (c.label != 0) {
                const DialogControl* label = t.Find(c.label);
                ASSERT_NE(label, nullptr) << where << " names a missing label";
                EXPECT_FALSE(label->text.Empty()) << where << " is named by a label without text";
            }
            previous = &c;
        }
    }
}

// Each control the code looks up must exist in the listed dialog with the listed kind. The listed
// style bits must all be set; extra bits are allowed, except that an edit's read-only bit must
// match both ways.
TEST(DialogTemplatesTest, EveryControlTheCodeUsesExistsWithItsKind) {
    for (const auto& e : expected::kExpectedControls) {
        const std::string where = std::to_string(e.dialog) + "/" + std::to_string(e.id);
        const DialogTemplate* t = FindDialogTemplate(e.dialog);
        ASSERT_NE(t, nullptr) << where;
        const DialogControl* c = t->Find(e.id);
        ASSERT_NE(c, nullptr) << where << " is missing";
        EXPECT_EQ(c->kind, e.kind) << where;
        EXPECT_EQ(c->style & e.style, e.style) << where << " lacks a style";
        if (e.kind == ControlKind::kEdit) {
            EXPECT_EQ(c->style & kReadOnly, e.style & kReadOnly) << where << " read-only differs";
        }
        if (e.english) {
            // The English text is compared after StripMnemonic, so the expected text is written
            // without its mnemonic marker.
            EXPECT_EQ(StripMnemonic(QString::fromUtf8(c->text.english)).toStdString(), e.english)
                << where;
        }
    }
}

// The mnemonic character of a text ("Se&nd" -> 'N'), or 0 when it has none.
QChar Mnemonic(const char* text) {
    const QString s = QString::fromUtf8(text);
    // Stops one short of the end, so an "&" at the very end gives no letter. For "A&&B&c", the
    // "&&" at indices 1 and 2 is skipped as a pair and the "&" at index 4 gives 'C'.
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (s[i + 1] != '&') return s[i + 1].toUpper();
        ++i;  // "&&" is a plain "&"
    }
    return {};
}

// Alt+letter must lead to one place: within a page and the main window around it (the page
// shows inside it), and within every other dialog, no letter serves twice. Every language keeps
// the letters of the English texts.
TEST(DialogTemplatesTest, MnemonicsAreUnambiguousAndTheSameInEveryLanguage) {
    // The main window's controls are added to each page's letter map because a page is shown
    // inside that window.
    const DialogTemplate& main = *FindDialogTemplate(kIddMain);
    for (const auto& t : AllDialogTemplates())
        for (const auto& [language, name, suffix] : kUiLanguages) {
            // A fresh map for each template and language: the first control to use a letter owns
            // it, and a later control with the same letter fails and names that owner.
            std::map<QChar, int> owners;
            auto collect = [&](const DialogTemplate& dialog) {
                for (const auto& c : dialog.controls) {
                    const QChar letter = Mnemonic(c.text.In(language));
                    // Each control's letter in the language under test must equal its English
                    // letter, including having no letter at all.
                    EXPECT_EQ(letter, Mnemonic(c.text.english))
                        << Where(dialog, c) << " in " << name;
                    if (letter.isNull()) continue;
                    const auto [owner, fresh] = owners.emplace(letter, c.id);
                    EXPECT_TRUE(fresh)
                        << Where(dialog, c) << " in " << name << ": &"
                        << QString(letter).toStdString() << " also on control " << owner->second;
                }
            };
            collect(t);
            // Templates with ids from kIddBoot through kIddLcdOther are treated as pages.
            if (t.id >= kIddBoot && t.id <= kIddLcdOther) collect(main);  // a page
        }
}

// A label's mnemonic moves the focus to its buddy, so a label with one must have a buddy.
TEST(DialogTemplatesTest, EveryLabelWithAMnemonicLeadsToAControl) {
    // Checks the widgets built in English: each static control whose English text has a mnemonic
    // must come out as a QLabel with a buddy.
    for (const auto& t : AllDialogTemplates()) {
        QWidget dialog;
        BuildDialog(&dialog, t, Language::English);
        for (const auto& c : t.controls) {
            if (c.kind != ControlKind::kStatic || Mnemonic(c.text.english).isNull()) continue;
            auto* label = DialogItem<QLabel>(&dialog, c.id);
            EXPECT_NE(label->buddy(), nullptr) << Where(t, c);
        }
    }
}

// Controls a page may stack: a group box and what it holds, a spin and its edit.
bool MayOverlap(const DialogTemplate& t, const DialogControl& a, const DialogControl& b) {
    // A group box may overlap a control only if its rect fully contains that control's rect.
    if (a.kind == ControlKind::kGroupBox && a.rect.Contains(b.rect)) return true;
    if (b.kind == ControlKind::kGroupBox && b.rect.Contains(a.rect)) return true;
    auto spinOf = [&](const DialogControl& spin, const DialogControl& edit) {
        // The pointer comparison with data() keeps the first control from being compared with
        // memory before the array. The subtraction is valid only because both references point
        // into t.controls, which is how the caller passes them.
        return spin.kind == ControlKind::kSpin && &spin > t.controls.data() && &spin - 1 == &edit;
    };
    return spinOf(a, b) || spinOf(b, a);
}

// Compares every pair of template rects once, i before j, so each overlap is reported a single
// time.
TEST(DialogTemplatesTest, NoTwoControlsOverlapUnlessABoxHoldsTheOther) {
    for (const auto& t : AllDialogTemplates())
        for (size_t i = 0; i < t.controls.size(); ++i)
            for (size_t j = i + 1; j < t.controls.size(); ++j) {
                const auto& a = t.controls[i];
                const auto& b = t.controls[j];
                if (a.rect.Overlaps(b.rect)) {
                    EXPECT_TRUE(MayOverlap(t, a, b)) << Where(t, a) << " overlaps control " << b.id;
                }
            }
}

// The width and height a built control needs to show its text unclipped; {0, 0} when it shows
// no template text.
QSize TextNeed(QWidget* w) {
    // The very large bounding box keeps the measurement from being cut off. TextShowMnemonic makes
    // "&" count the way the widget draws it, not as a visible character.
    auto textSize = [w](const QString& text) {
        return w->fontMetrics()
            .boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, text)
            .size();
    };
    const QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) return textSize(label->text());
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // Indicator, spacing and text, as the style lays the button out.
        auto* button = static_cast<QAbstractButton*>(w);
        // The width comes from the button's size hint, so the style's indicator and spacing are
        // counted; the height counts the text alone.
        return {button->sizeHint().width(), textSize(button->text()).height()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const QSize text = textSize(button->text());
        // A push button needs its text plus the style's button margin plus a frame on each side,
        // in both directions except the margin.
        return {text.width() + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) + 2 * frame,
                text.height() + 2 * frame};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = box->alignment();
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // QRect's right and bottom are inclusive, so adding 1 turns the title's edges into the
        // width and height the box must have.
        return {title.right() + 1, title.bottom() + 1};
    }
    // Edits, combos, spins and group boxes without a title need nothing, so {0, 0} always passes
    // the size checks below.
    return {};
}

// With the CJK face as system font too, whose lines are taller than the dialog units count.
TEST(DialogTemplatesTest, EveryTextFitsItsControlInEveryLanguage) {
    for (const test::UiFont& font : test::kUiFonts) {
        test::ScopedUiFont scoped(font);
        for (const auto& t : AllDialogTemplates()) {
            QWidget dialog;
            // Each template is built in the language that goes with the font, so a text is
            // measured with the font it will be shown in.
            BuildDialog(&dialog, t, font.language);
            for (const auto& c : t.controls) {
                QWidget* w = DialogItem(&dialog, c.id);
                const QSize need = TextNeed(w);
                EXPECT_LE(need.width(), w->width()) << Where(t, c) << " in " << font.name << ": \""
                                                    << c.text.In(font.language) << "\"";
                EXPECT_LE(need.height(), w->height()) << Where(t, c) << " in " << font.name
                                                      << ": \"" << c.text.In(font.language) << "\"";
            }
        }
    }
}

// Adds one tab for each string id from kIdsTabBasic through kIdsTabSendCommand to the tab widget
// of the main window (control 1006). The bar's preferred width must fit within the widget's width.
TEST(DialogTemplatesTest, TheEightPageTitlesFitSideBySideInTheMainWindow) {
    for (const test::UiFont& font : test::kUiFonts) {
        const Language language = font.language;
        const char* name = font.name;
        test::ScopedUiFont scoped(font);
        QWidget window;
        BuildDialog(&window, kIddMain, language);
        auto* tabs = DialogItem<QTabWidget>(&window, 1006);
        for (int id = kIdsTabBasic; id <= kIdsTabSendCommand; ++id)
            tabs->addTab(new QWidget, QString::fromStdString(LoadString(id, language)));
        EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << name;
    }
}

// The pages' rows as their layout routines register them: the program's pages, and for the
// templates without a page class yet the registration their pages are to make.
using test::LayoutPage;

// The factory makes a fresh page each time it is called, so every language run builds its own
// page.
struct PageLayout {
    int dialog;
    std::function<std::unique_ptr<CUpsTabBase>()> make;
};

template <typename Page>
PageLayout ProgramPage(int dialog) {
    // A real page class, built by its own constructor.
    return {dialog, [] { return std::make_unique<Page>(); }};
}

PageLayout Rows(int dialog, LayoutPage::Rows rows) {
    // The lambda keeps its own copy of the dialog id and the registrations, because kPageLayouts
    // outlives the call that builds it.
    return {dialog, [dialog, rows] { return std::make_unique<LayoutPage>(dialog, rows); }};
}

// A group made before the row that holds its group box, for a group box that is no row's input.
void PutGroupInBox(LayoutPage& p, const std::string& group, int box) {
    // Each step goes through LayoutStep in order: anchor the group, anchor the box, then place the
    // group under the box.
    p.LayoutStep(p.Resizer().AnchorPanel(group, 15));
    p.LayoutStep(p.Resizer().AnchorControl(box, 15));
    p.LayoutStep(p.Resizer().AdoptPanelUnderControl(group, box));
}

// clang-format off
const PageLayout kPageLayouts[] = {
    ProgramPage<CUpsBasicSettingDlg>(kIddBasic),
    ProgramPage<CUpsStartupSettingDlg>(kIddBoot),
    ProgramPage<CUpsSendCommandDlg>(kIddSendCommand),
    ProgramPage<CUpsLCDSettingDlg>(kIddLcdOther),
    Rows(kIddDryContact, [](LayoutPage& p) {
        // A flow group is registered before the group-box row that names it.
        p.AddFlowGroup("R_DRS3", {1208, 1209, 1210, 1211});
        p.AddGroupBoxRow("R_DRS3", "L_DRS3", 1206, 0, 1207, 1064);
        p.AddFlowGroup("R_DRS2", {1202, 1203, 1204, 1205});
        p.AddGroupBoxRow("R_DRS2", "L_DRS2", 1200, 0, 1201, 1063);
        p.AddFlowGroup("R_DRS1", {1196, 1197, 1198, 1199});
        p.AddGroupBoxRow("R_DRS1", "L_DRS1", 1194, 0, 1195, 1062);
        p.AddFlowGroup("R_LDC", {1110, 1111, 1112, 1113});
        p.AddGroupBoxRow("R_LDC", "L_LDC", 1149, 0, 1108, 1168);
        p.AddRow("L_RMTS", 1148, 0, 1105, {1104});
        p.AddRow("L_BST", 1147, 0, 1109, {1114});
        p.AddRow("L_BSM", 1146, 0, 1106, {1107});
        p.AddRow("L_DBU", 1144, 0, 1043, {1061, 1053, 1145});
        p.AddRow("L_DBS", 1141, 1142, 1042, {1060, 1052, 1143});
    }),
    Rows(kIddLoadSegments, [](LayoutPage& p) {
        const struct { const char* name; int box; std::vector<int> ids; } groups[] = {
            {"R_OAD", 1150, {1043, 1045, 1046, 1021, 1064, 1156, 1051, 1053, 1039, 1157}},
            {"R_OBD", 1152, {1047, 1058, 1059, 1023, 1066, 1158, 1060, 1061, 1041, 1159}},
            {"R_OCD", 1153, {1049, 1072, 1073, 1025, 1074, 1160, 1075, 1076, 1048, 1161}},
            {"R_OFA", 1151, {1044, 1054, 1055, 1022, 1065, 1162, 1056, 1057, 1040, 1163}},
            {"R_OFB", 1154, {1070, 1062, 1063, 1024, 1067, 1164, 1068, 1069, 1042, 1165}},
            {"R_OFC", 1155, {1082, 1077, 1078, 1026, 1079, 1166, 1080, 1081, 1052, 1167}},
        };
        // Each group is registered before PutGroupInBox refers to it by name.
        for (const auto& g : groups) {
            p.AddGroup(g.name, g.ids);
            PutGroupInBox(p, g.name, g.box);
        }
        // Splits each pair of boxes into the panels A, B and C. With &&, the first call that fails
        // skips the rest and passes false to LayoutStep.
        for (auto [name, first, second] : {std::tuple{"A", 1150, 1151}, {"B", 1152, 1154}, {"C", 1153, 1155}})
            p.LayoutStep(p.Resizer().SplitControls(name, first, second) && p.Resizer().AnchorPanel(name, 15) &&
                         p.Resizer().FixSplitter(name, true));
        // AB is split from A and B, and ABC from AB and C, so each named panel exists before a
        // larger split uses it.
        for (auto [name, first, second] : {std::tuple{"AB", "A", "B"}, {"ABC", "AB", "C"}})
            p.LayoutStep(p.Resizer().SplitPanels(name, first, second) && p.Resizer().AnchorPanel(name, 15) &&
                         p.Resizer().FixSplitter(name, true));
    }),
    Rows(kIddBattery, [](LayoutPage& p) {
        p.AddRow("L_SNE", 1186, 0, 1094, {1095, 1096});
        p.AddRow("L_BRR", 1185, 0, 1045, {1086});
        p.AddRow("L_UIR", 1184, 0, 1044, {1081});
        p.AddRow("L_BLD", 1182, 0, 1091, {1092, 1093, 1183});
        p.AddRow("L_ULR", 1181, 0, 1084, {1078});
        p.AddRow("L_YBR", 1180, 0, 1074, {1077, 1117});
        p.AddRow("L_BMS", 1188, 0, 1085, {1079});
    }),
    Rows(kIddInOut, [](LayoutPage& p) {
        p.AddRow("L_PSWSD", 1175, 0, 1095, {1031});
        p.AddRow("L_MLT", 1174, 0, 1100, {1101, 1102, 1179});
        // R_TSS is registered before its group-box row, as with the dry contact rows.
        p.AddFlowGroup("R_TSS", {1116, 1117});
        p.AddGroupBoxRow("R_TSS", "L_TSS", 1173, 0, 1097, 1115);
        p.AddRow("L_PLUG", 1172, 1178, 1094, {1030});
        p.AddRow("L_ECO", 1171, 0, 1088, {1103});
        p.AddRow("L_FS", 1170, 1177, 1085, {1096});
        p.AddRow("L_OUT", 1169, 1176, 1023, {1029});
    }),
};
// clang-format on

// Pairs of controls whose widgets overlap, other than a group box and what it holds.
std::vector<std::string> Overlaps(const DialogTemplate& t, QWidget& page) {
    // Compares the built widgets' geometry rather than the template rects. Unlike MayOverlap, a
    // spin and its edit get no exception here.
    std::vector<std::string> found;
    for (size_t i = 0; i < t.controls.size(); ++i)
        for (size_t j = i + 1; j < t.controls.size(); ++j) {
            const auto& a = t.controls[i];
            const auto& b = t.controls[j];
            const QRect ra = DialogItem(&page, a.id)->geometry();
            const QRect rb = DialogItem(&page, b.id)->geometry();
            const bool held = (a.kind == ControlKind::kGroupBox && ra.contains(rb)) ||
                              (b.kind == ControlKind::kGroupBox && rb.contains(ra));
            if (ra.intersects(rb) && !held)
                found.push_back(std::to_string(a.id) + " and " + std::to_string(b.id));
        }
    return found;
}

// The ids of controls whose geometry is not wholly inside the page's own rect.
std::vector<int> Outside(const DialogTemplate& t, QWidget& page) {
    std::vector<int> found;
    for (const auto& c : t.controls)
        if (!page.rect().contains(DialogItem(&page, c.id)->geometry())) found.push_back(c.id);
    return found;
}

TEST(DialogTemplatesTest, PageRowsSurviveTheirLayoutRoutinesAtAnySize) {
    for (const auto& layout : kPageLayouts)
        for (const auto& [language, name, suffix] : kUiLanguages) {
            SCOPED_TRACE(std::to_string(layout.dialog) + " in " + name);
            // The language is set before the page is made, so the page builds with that language's
            // texts.
            ScopedLanguage scoped(language);
            const DialogTemplate& t = *FindDialogTemplate(layout.dialog);
            const std::unique_ptr<CUpsTabBase> made = layout.make();
            CUpsTabBase& page = *made;
            try {
                page.Build();
            } catch (ErrorCode code) {
                ADD_FAILURE() << "a layout routine failed with " << code;
                continue;
            }
            EXPECT_EQ(Overlaps(t, page), std::vector<std::string>{}) << "at the template's size";
            EXPECT_EQ(Outside(t, page), std::vector<int>{}) << "at the template's size";

            // After the 120 by 80 enlargement the layout is run at once, and the ASSERT ends the
            // test if it fails.
            page.resize(page.size() + QSize(120, 80));
            ASSERT_TRUE(CWndResizer::FromWindow(static_cast<QWidget*>(&page))->LayoutNow());
            EXPECT_EQ(Overlaps(t, page), std::vector<std::string>{}) << "enlarged";
            EXPECT_EQ(Outside(t, page), std::vector<int>{}) << "enlarged";

            // As small as a page area may make it: only what it shows.
            page.resize(page.minimumSizeHint());
            ASSERT_TRUE(CWndResizer::FromWindow(static_cast<QWidget*>(&page))->LayoutNow());
            EXPECT_EQ(Overlaps(t, page), std::vector<std::string>{}) << "at its least size";
            std::vector<int> outside = Outside(t, page);
            // At the least size only hidden controls may lie outside the page. Overlaps still
            // count every control, hidden or not.
            std::erase_if(outside, [&](int id) { return DialogItem(&page, id)->isHidden(); });
            EXPECT_EQ(outside, std::vector<int>{}) << "at its least size";
        }
}

}  // namespace
}  // namespace varnel
