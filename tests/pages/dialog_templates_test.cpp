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
#include <set>
#include <string>
#include <vector>

#include "layout/qt_layout_window.h"
#include "layout/wnd_resizer.h"
#include "pages/dialog_builder.h"
#include "resources/strings/string_ids.h"
#include "tests/pages/expected_controls.h"

namespace varnel {
namespace {

// A language paired with the name failure messages use for it; kLanguages lists the three that the
// text and layout tests go through.
struct NamedLanguage {
    Language language;
    const char* name;
};
constexpr NamedLanguage kLanguages[] = {{Language::English, "English"},
                                        {Language::Japanese, "Japanese"},
                                        {Language::Chinese, "Chinese"}};

// Names a control in failure messages by its template id and control id.
std::string Where(const DialogTemplate& t, const DialogControl& c) {
    return "template " + std::to_string(t.id) + " control " + std::to_string(c.id);
}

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
    // There are exactly as many templates as cases, so the program has no template beyond these
    // ten.
    EXPECT_EQ(AllDialogTemplates().size(), std::size(cases));
    for (const auto& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->width, c.width) << c.id;
        EXPECT_EQ(t->height, c.height) << c.id;
    }
    // An id that has no template gives nullptr, not a default dialog.
    EXPECT_EQ(FindDialogTemplate(101), nullptr);
}

// The rules the builder and the page code rely on (see dialog_template.h).
TEST(DialogTemplatesTest, RowsKeepTheTemplateConventions) {
    for (const auto& t : AllDialogTemplates()) {
        // ids collects this template's control ids; insert's second is false when an id has
        // already been seen.
        std::set<int> ids;
        bool inRadioGroup = false;
        const DialogControl* previous = nullptr;
        for (const auto& c : t.controls) {
            const std::string where = Where(t, c);
            EXPECT_TRUE(ids.insert(c.id).second) << where << " appears twice";
            EXPECT_GT(c.rect.width, 0) << where;
            EXPECT_GT(c.rect.height, 0) << where;
            // Each rect must lie wholly inside the template's own bounds, measured from the
            // origin.
            EXPECT_TRUE((DialogRect{0, 0, t.width, t.height}.Contains(c.rect))) << where;
            // Every text exists in all three languages.
            EXPECT_EQ(*c.text.japanese == '\0', c.text.Empty()) << where;
            EXPECT_EQ(*c.text.chinese == '\0', c.text.Empty()) << where;
            // kGroupStart closes any earlier group. A radio button must start a group or follow
            // one already open, and an open group stays open across other controls until the next
            // kGroupStart.
            if (c.style & kGroupStart) inRadioGroup = false;
            if (c.kind == ControlKind::kRadioButton) {
                EXPECT_TRUE(inRadioGroup || (c.style & kGroupStart))
                    << where << " belongs to no radio group";
                inRadioGroup = true;
            }
            // A spin must come right after a one-line edit in control order, which MayOverlap
            // relies on to pair them; ASSERT stops the template when a spin comes first.
            if (c.kind == ControlKind::kSpin) {
                ASSERT_NE(previous, nullptr) << where;
                EXPECT_TRUE(previous->kind == ControlKind::kEdit && !(previous->style & kMultiLine))
                    << where << " does not follow a one-line edit";
            }
            // A nonzero label names another control of the same template, which must exist and
            // carry text.
            if (c.label != 0) {
                const DialogControl* label = t.Find(c.label);
                ASSERT_NE(label, nullptr) << where << " names a missing label";
                EXPECT_FALSE(label->text.Empty()) << where << " is named by a label without text";
            }
            previous = &c;
        }
    }
}

TEST(DialogTemplatesTest, EveryControlTheCodeUsesExistsWithItsKind) {
    // kExpectedControls lists, by dialog and id, the controls the program's code refers to.
    for (const auto& e : expected::kExpectedControls) {
        const std::string where = std::to_string(e.dialog) + "/" + std::to_string(e.id);
        const DialogTemplate* t = FindDialogTemplate(e.dialog);
        ASSERT_NE(t, nullptr) << where;
        const DialogControl* c = t->Find(e.id);
        ASSERT_NE(c, nullptr) << where << " is missing";
        EXPECT_EQ(c->kind, e.kind) << where;
        // Every expected style bit must be set; extra bits are allowed.
        EXPECT_EQ(c->style & e.style, e.style) << where << " lacks a style";
        if (e.kind == ControlKind::kEdit) {
            // For edits read-only must match both ways: an edit that is read-only where the code
            // expects it writable fails too.
            EXPECT_EQ(c->style & kReadOnly, e.style & kReadOnly) << where << " read-only differs";
        }
        // English text is compared only where the list gives one.
        if (e.english) {
            EXPECT_STREQ(c->text.english, e.english) << where;
        }
    }
}

// Controls a page may stack: a group box and what it holds, a spin and its edit.
bool MayOverlap(const DialogTemplate& t, const DialogControl& a, const DialogControl& b) {
    // Containment, not mere intersection, excuses a group box.
    if (a.kind == ControlKind::kGroupBox && a.rect.Contains(b.rect)) return true;
    if (b.kind == ControlKind::kGroupBox && b.rect.Contains(a.rect)) return true;
    // A spin is paired with the control just before it in the template's array; checking against
    // data() keeps the first control from stepping before the array.
    auto spinOf = [&](const DialogControl& spin, const DialogControl& edit) {
        return spin.kind == ControlKind::kSpin && &spin > t.controls.data() && &spin - 1 == &edit;
    };
    return spinOf(a, b) || spinOf(b, a);
}

TEST(DialogTemplatesTest, NoTwoControlsOverlapUnlessABoxHoldsTheOther) {
    // Each pair of controls is checked once, with i before j.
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
    // Measured in a 100000 by 1000 box so a long text is not wrapped; TextShowMnemonic keeps an
    // '&' mnemonic marker from counting as a character.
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
        return {button->sizeHint().width(), textSize(button->text()).height()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A push button needs its text plus the style's button margin and a frame on each side,
        // across and down.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const QSize text = textSize(button->text());
        return {text.width() + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) + 2 * frame,
                text.height() + 2 * frame};
    }
    // An untitled group box needs nothing; for a titled one the style's label rectangle gives the
    // extent from the box's origin, and QRect's right() and bottom() are inclusive, hence the +1.
    if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = box->alignment();
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return {title.right() + 1, title.bottom() + 1};
    }
    return {};
}

TEST(DialogTemplatesTest, EveryTextFitsItsControlInEveryLanguage) {
    for (const auto& t : AllDialogTemplates())
        for (const auto& [language, name] : kLanguages) {
            // A fresh widget for each template and language, so each build starts from nothing.
            QWidget dialog;
            BuildDialog(&dialog, t, language);
            for (const auto& c : t.controls) {
                QWidget* w = DialogItem(&dialog, c.id);
                const QSize need = TextNeed(w);
                // Both width and height must fit; the message quotes the text in the language that
                // failed.
                EXPECT_LE(need.width(), w->width())
                    << Where(t, c) << " in " << name << ": \"" << c.text.In(language) << "\"";
                EXPECT_LE(need.height(), w->height())
                    << Where(t, c) << " in " << name << ": \"" << c.text.In(language) << "\"";
            }
        }
}

TEST(DialogTemplatesTest, TheEightPageTitlesFitSideBySideInTheMainWindow) {
    for (const auto& [language, name] : kLanguages) {
        QWidget window;
        BuildDialog(&window, kIddMain, language);
        // The main window's control 1006 is taken as a QTabWidget; one tab is added for each
        // string id from kIdsTabBasic to kIdsTabSendCommand, a range the loop treats as
        // contiguous.
        auto* tabs = DialogItem<QTabWidget>(&window, 1006);
        for (int id = kIdsTabBasic; id <= kIdsTabSendCommand; ++id)
            tabs->addTab(new QWidget, QString::fromStdString(LoadString(id, language)));
        // The tab bar's preferred width covers all titles side by side, and it must not be wider
        // than the tab widget.
        EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << name;
    }
}

// The page layout routines, as the pages register their rows: a row is the label with its mark,
// split from the current-value box, split from the inputs; radio and check groups inside a group
// box become panels adopted by the box.
class RowRoutines {
public:
    // Holds the engine and template by reference, so both must outlive it. A failing step is
    // recorded by name in failures instead of stopping, so one run reports every broken step.
    RowRoutines(CWndResizer& engine, const DialogTemplate& t) : engine_(engine), t_(t) {}

    void AddRow(const std::string& name, int label, int mark, int value, std::vector<int> inputs) {
        // A row is built in order: panel a from the label and its optional mark, split with the
        // current-value control into b with its splitter fixed, then panel c from the inputs,
        // split from b into the row named name. Each panel name adds an id to the row name, which
        // keeps them unique.
        const std::string a = name + std::to_string(label);
        std::vector<int> labelIds = {label};
        // A mark of 0 means the row has none.
        if (mark) labelIds.push_back(mark);
        Check(engine_.MakePanelFromControls(a, labelIds, true), a);
        if (mark) Check(engine_.AnchorControl(mark, 0x24), a);
        Check(engine_.AnchorControl(label, 15), a);
        Check(engine_.AnchorPanel(a, 15), a);
        const std::string b = name + std::to_string(value);
        Check(engine_.SplitPanelAndControl(b, a, value), b);
        Check(engine_.FixSplitter(b, true), b);
        const std::string c = name + std::to_string(inputs.front());
        Check(engine_.MakePanelFromControls(c, inputs, true), c);
        Check(engine_.AnchorPanel(c, 15), c);
        Check(engine_.SplitPanels(name, b, c), name);
        Check(engine_.FixSplitter(name, true), name);
        // Inputs after the first get their own anchor, 4 for spins and statics and 15 for every
        // other kind; each id must exist in the template, since Find's result is used directly.
        for (size_t i = 1; i < inputs.size(); ++i) {
            const ControlKind kind = t_.Find(inputs[i])->kind;
            const bool edge = kind == ControlKind::kSpin || kind == ControlKind::kStatic;
            Check(engine_.AnchorControl(inputs[i], edge ? 4 : 15), name);
        }
    }
    void AddFlowGroup(const std::string& name, std::vector<int> ids) {
        // Radio or check controls flowed side by side, with a gap of 1 between them in each
        // direction.
        Check(engine_.MakeFlowPanelFromControls(name, ids, true), name);
        Check(engine_.SetFlowGapX(name, 1) && engine_.SetFlowGapY(name, 1), name);
    }
    void AddGroup(const std::string& name, std::vector<int> ids) {
        Check(engine_.MakePanelFromControls(name, ids, true), name);
    }
    // A group made before its row, then given to the row's group box.
    void GroupInBox(const std::string& group, int box, const std::function<void()>& addRow) {
        // The group is anchored first; addRow then registers the row whose input is the box, and
        // only after that is the box anchored and the group adopted under it.
        Check(engine_.AnchorPanel(group, 15), group);
        addRow();
        Check(engine_.AnchorControl(box, 15), group);
        Check(engine_.AdoptPanelUnderControl(group, box), group);
    }
    // Collects the name of each step that returned false.
    void Check(bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    }

    CWndResizer& engine_;
    const DialogTemplate& t_;
    std::vector<std::string> failures;
};

// A dialog id and the calls that register its rows, in the order the page code makes them.
struct PageLayout {
    int dialog;
    std::function<void(RowRoutines&)> registerRows;
};

// clang-format off
const PageLayout kPageLayouts[] = {
    {kIddBasic, [](RowRoutines& r) {
        // The sec and min groups are adopted into panel R_BUT, which the row for box 1062 then
        // takes in through GroupInBox.
        r.AddGroup("sec", {1034, 1037, 1063, 1128});
        r.AddGroup("min", {1035, 1038, 1040, 1129});
        r.Check(r.engine_.MakePanelFromControls("R_BUT", {1033}, true), "R_BUT");
        r.Check(r.engine_.AnchorPanel("R_BUT", 15), "R_BUT");
        r.Check(r.engine_.AdoptPanel("sec", "R_BUT") && r.engine_.AdoptPanel("min", "R_BUT"), "R_BUT");
        r.GroupInBox("R_BUT", 1062, [&] { r.AddRow("L_BUT", 1127, 0, 1026, {1062}); });
        r.AddRow("L_CSF_CSN", 1126, 0, 1025, {1031});
        r.AddFlowGroup("R_SS", {1027, 1028, 1032});
        r.GroupInBox("R_SS", 1061, [&] { r.AddRow("L_SS", 1125, 0, 1024, {1061}); });
        r.AddFlowGroup("R_BSBA", {1030, 1036, 1039});
        r.GroupInBox("R_BSBA", 1064, [&] { r.AddRow("L_BSBA", 1124, 0, 1022, {1064}); });
    }},
    {kIddBoot, [](RowRoutines& r) {
        // Each flow group is made before its row and handed to the box that is that row's input.
        r.AddFlowGroup("R_AMA_AMB", {1119, 1120});
        r.GroupInBox("R_AMA_AMB", 1063, [&] { r.AddRow("L_AMA_AMB", 1138, 0, 1121, {1063}); });
        r.AddRow("L_AF_AN", 1137, 0, 1118, {1062});
        r.AddRow("L_DCSTART", 1135, 1136, 1089, {1061});
        r.AddRow("L_RBV", 1134, 0, 1043, {1060, 1066, 1140});
        r.AddRow("L_RBD", 1133, 0, 1042, {1059, 1065, 1139});
        r.AddRow("L_AC_AR", 1132, 0, 1044, {1031});
        r.AddRow("L_FF_FN", 1130, 1131, 1041, {1030});
    }},
    {kIddDryContact, [](RowRoutines& r) {
        r.AddFlowGroup("R_DRS3", {1208, 1209, 1210, 1211});
        r.GroupInBox("R_DRS3", 1064, [&] { r.AddRow("L_DRS3", 1206, 0, 1207, {1064}); });
        r.AddFlowGroup("R_DRS2", {1202, 1203, 1204, 1205});
        r.GroupInBox("R_DRS2", 1063, [&] { r.AddRow("L_DRS2", 1200, 0, 1201, {1063}); });
        r.AddFlowGroup("R_DRS1", {1196, 1197, 1198, 1199});
        r.GroupInBox("R_DRS1", 1062, [&] { r.AddRow("L_DRS1", 1194, 0, 1195, {1062}); });
        r.AddFlowGroup("R_LDC", {1110, 1111, 1112, 1113});
        r.GroupInBox("R_LDC", 1168, [&] { r.AddRow("L_LDC", 1149, 0, 1108, {1168}); });
        r.AddRow("L_RMTS", 1148, 0, 1105, {1104});
        r.AddRow("L_BST", 1147, 0, 1109, {1114});
        r.AddRow("L_BSM", 1146, 0, 1106, {1107});
        r.AddRow("L_DBU", 1144, 0, 1043, {1061, 1053, 1145});
        r.AddRow("L_DBS", 1141, 1142, 1042, {1060, 1052, 1143});
    }},
    {kIddLoadSegments, [](RowRoutines& r) {
        // Six groups, each placed in its box with no row of its own; each group's ten ids are its
        // controls.
        const struct { const char* name; int box; std::vector<int> ids; } groups[] = {
            {"R_OAD", 1150, {1043, 1045, 1046, 1021, 1064, 1156, 1051, 1053, 1039, 1157}},
            {"R_OBD", 1152, {1047, 1058, 1059, 1023, 1066, 1158, 1060, 1061, 1041, 1159}},
            {"R_OCD", 1153, {1049, 1072, 1073, 1025, 1074, 1160, 1075, 1076, 1048, 1161}},
            {"R_OFA", 1151, {1044, 1054, 1055, 1022, 1065, 1162, 1056, 1057, 1040, 1163}},
            {"R_OFB", 1154, {1070, 1062, 1063, 1024, 1067, 1164, 1068, 1069, 1042, 1165}},
            {"R_OFC", 1155, {1082, 1077, 1078, 1026, 1079, 1166, 1080, 1081, 1052, 1167}},
        };
        for (const auto& g : groups) {
            r.AddGroup(g.name, g.ids);
            r.GroupInBox(g.name, g.box, [] {});
        }
        // The boxes are split pairwise into A, B and C, each anchored with its splitter fixed.
        for (auto [name, first, second] : {std::tuple{"A", 1150, 1151}, {"B", 1152, 1154}, {"C", 1153, 1155}})
            r.Check(r.engine_.SplitControls(name, first, second) && r.engine_.AnchorPanel(name, 15) &&
                    r.engine_.FixSplitter(name, true), name);
        // Those are joined into AB and then ABC, so each split uses panels made just before it.
        for (auto [name, first, second] : {std::tuple{"AB", "A", "B"}, {"ABC", "AB", "C"}})
            r.Check(r.engine_.SplitPanels(name, first, second) && r.engine_.AnchorPanel(name, 15) &&
                    r.engine_.FixSplitter(name, true), name);
    }},
    {kIddSendCommand, [](RowRoutines& r) {
        // 1057 is anchored alone; after the row, 1055 and 1056 are anchored again, so these calls
        // are the last to set their anchors.
        r.Check(r.engine_.AnchorControl(1057, 15), "1057");
        r.AddRow("L_COMMAND", 1192, 0, 1056, {1055});
        r.Check(r.engine_.AnchorControl(1055, 4) && r.engine_.AnchorControl(1056, 15), "L_COMMAND");
    }},
    {kIddBattery, [](RowRoutines& r) {
        // Rows whose inputs list more than one id also anchor those extra controls, as AddRow does
        // for every input after the first.
        r.AddRow("L_SNE", 1186, 0, 1094, {1095, 1096});
        r.AddRow("L_BRR", 1185, 0, 1045, {1086});
        r.AddRow("L_UIR", 1184, 0, 1044, {1081});
        r.AddRow("L_BLD", 1182, 0, 1091, {1092, 1093, 1183});
        r.AddRow("L_ULR", 1181, 0, 1084, {1078});
        r.AddRow("L_YBR", 1180, 0, 1074, {1077, 1117});
        r.AddRow("L_BMS", 1188, 0, 1085, {1079});
    }},
    {kIddInOut, [](RowRoutines& r) {
        r.AddRow("L_PSWSD", 1175, 0, 1095, {1031});
        r.AddRow("L_MLT", 1174, 0, 1100, {1101, 1102, 1179});
        r.AddFlowGroup("R_TSS", {1116, 1117});
        r.GroupInBox("R_TSS", 1115, [&] { r.AddRow("L_TSS", 1173, 0, 1097, {1115}); });
        r.AddRow("L_PLUG", 1172, 1178, 1094, {1030});
        r.AddRow("L_ECO", 1171, 0, 1088, {1103});
        r.AddRow("L_FS", 1170, 1177, 1085, {1096});
        r.AddRow("L_OUT", 1169, 1176, 1023, {1029});
    }},
    {kIddLcdOther, [](RowRoutines& r) {
        r.AddRow("L_LOG", 1191, 0, 1085, {1116});
        r.AddRow("L_RRTC", 1190, 0, 1080, {1115});
        r.AddRow("L_MEMR", 1189, 0, 1112, {1113});
        r.AddRow("L_LAO", 1188, 0, 1110, {1111});
        r.AddRow("L_LS", 1187, 0, 1108, {1109});
    }},
};
// clang-format on

// Pairs of controls whose widgets overlap, other than a group box and what it holds.
std::vector<std::string> Overlaps(const DialogTemplate& t, QWidget& page) {
    std::vector<std::string> found;
    // Measured on the built widgets after layout; only group-box containment is excused here, not
    // a spin over its edit.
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

// Ids of controls whose widget is not wholly inside the page's own rectangle.
std::vector<int> Outside(const DialogTemplate& t, QWidget& page) {
    std::vector<int> found;
    for (const auto& c : t.controls)
        if (!page.rect().contains(DialogItem(&page, c.id)->geometry())) found.push_back(c.id);
    return found;
}

// Every page in every language is built, given a resizer, has its rows registered as the page code
// does, and is laid out. No step may fail, and no widgets may overlap or leave the page, both at
// the template's size and after growing it.
TEST(DialogTemplatesTest, PageRowsSurviveTheirLayoutRoutinesAtAnySize) {
    for (const auto& layout : kPageLayouts)
        for (const auto& [language, name] : kLanguages) {
            SCOPED_TRACE(std::to_string(layout.dialog) + " in " + name);
            const DialogTemplate& t = *FindDialogTemplate(layout.dialog);
            QWidget page;
            BuildDialog(&page, t, language);
            CWndResizer engine;
            // Attaching must succeed before any row is registered on the engine.
            ASSERT_TRUE(AttachToWidget(engine, &page));
            RowRoutines rows(engine, t);
            layout.registerRows(rows);
            // An empty failures list means every registration call returned true.
            EXPECT_EQ(rows.failures, std::vector<std::string>{});
            ASSERT_TRUE(engine.LayoutNow());
            EXPECT_EQ(Overlaps(t, page), std::vector<std::string>{}) << "at the template's size";
            EXPECT_EQ(Outside(t, page), std::vector<int>{}) << "at the template's size";

            // The page grows by 120 by 80 and is laid out again, so anchors and fixed splitters
            // must keep rows apart and inside the page when space is added.
            page.resize(page.size() + QSize(120, 80));
            ASSERT_TRUE(engine.LayoutNow());
            EXPECT_EQ(Overlaps(t, page), std::vector<std::string>{}) << "enlarged";
            EXPECT_EQ(Outside(t, page), std::vector<int>{}) << "enlarged";
        }
}

}  // namespace
}  // namespace varnel
