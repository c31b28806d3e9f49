// The template builder: widgets of the right class at their places, their ids, radio groups,
// spins, and what keyboard and screen-reader users get from the rows.
#include "gui/widgets/dialog_builder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <vector>

#include "gui/widgets/qt_layout_window.h"
#include "gui/widgets/spin_button.h"
#include "tests/gui/ui_languages.h"

namespace varnel {
namespace {

TEST(DialogBuilderTest, NeighbouringDialogRectsStayNeighboursInPixels) {
    // Base units that do not divide evenly, so every edge is rounded.
    for (DialogBaseUnits base :
         {DialogBaseUnits{7, 14}, DialogBaseUnits{6, 13}, DialogBaseUnits{9, 19}})
        for (int x = 0; x < 12; ++x) {
            const QRect left = MapDialogRect({x, x, 3, 5}, base);
            const QRect right = MapDialogRect({x + 3, x, 4, 5}, base);
            const QRect below = MapDialogRect({x, x + 5, 3, 2}, base);
            EXPECT_EQ(left.right() + 1, right.left()) << base.x << " " << x;
            EXPECT_EQ(left.bottom() + 1, below.top()) << base.y << " " << x;
        }
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of its height.
    EXPECT_EQ(MapDialogRect({4, 8, 330, 250}, {7, 14}), QRect(7, 14, 578, 438));
    EXPECT_EQ(MapDialogSize(359, 405, {6, 13}), QSize(539, 658));
}

// A vertical base unit is a line of the dialog font: ascent and descent, but for a face with
// Chinese characters without the room between lines it puts into them (Noto Sans CJK: 17 pixels
// of line for 12 pixels of em).
TEST(DialogBuilderTest, BaseUnitsCountACjkFaceWithoutItsRoomBetweenLines) {
    struct Case {
        const char* family;
        Language language;
        int height;
    } cases[] = {
        {"DejaVu Sans", Language::English, 14},
        {"DejaVu Sans", Language::Japanese, 14},  // the Latin face's line is the taller
        {"Noto Sans CJK JP", Language::Japanese, 12},
        {"Noto Sans CJK SC", Language::Chinese, 12},
        {"Noto Sans CJK JP", Language::Chinese, 12},
        {"Noto Sans CJK SC", Language::English, 12},
    };
    for (const auto& c : cases) {
        QFont font(c.family);
        font.setPixelSize(12);
        const DialogBaseUnits base = BaseUnitsOf(DialogFont(font, c.language));
        EXPECT_EQ(base.y, c.height) << c.family << " " << static_cast<int>(c.language);
        EXPECT_EQ(base.x, 7) << c.family;
    }
    // Fonts scale their units.
    QFont large("Noto Sans CJK JP");
    large.setPixelSize(24);
    EXPECT_EQ(BaseUnitsOf(large).y, 24);
}

TEST(DialogBuilderTest, EveryControlIsAChildOfItsKindAtItsPlace) {
    for (const auto& t : AllDialogTemplates()) {
        QWidget dialog;
        const DialogBaseUnits base = BuildDialog(&dialog, t, Language::English);
        EXPECT_EQ(dialog.size(), MapDialogSize(t.width, t.height, base)) << t.id;
        for (const auto& c : t.controls) {
            QWidget* w = DialogItem(&dialog, c.id);
            ASSERT_NE(w, nullptr) << t.id << "/" << c.id;
            EXPECT_EQ(w->parentWidget(), &dialog);
            EXPECT_EQ(GetControlId(w), c.id);
            EXPECT_EQ(w->geometry(), MapDialogRect(c.rect, base)) << t.id << "/" << c.id;
            bool kindOk = false;
            switch (c.kind) {
                case ControlKind::kStatic: kindOk = qobject_cast<QLabel*>(w); break;
                case ControlKind::kEdit:
                    kindOk = (c.style & kMultiLine) ? qobject_cast<QPlainTextEdit*>(w) != nullptr
                                                    : qobject_cast<QLineEdit*>(w) != nullptr;
                    break;
                case ControlKind::kGroupBox: kindOk = qobject_cast<QGroupBox*>(w); break;
                case ControlKind::kPushButton: kindOk = qobject_cast<QPushButton*>(w); break;
                case ControlKind::kCheckBox: kindOk = qobject_cast<QCheckBox*>(w); break;
                case ControlKind::kRadioButton: kindOk = qobject_cast<QRadioButton*>(w); break;
                case ControlKind::kComboBox: kindOk = qobject_cast<QComboBox*>(w); break;
                case ControlKind::kSpin: kindOk = qobject_cast<SpinButton*>(w); break;
                case ControlKind::kDatePicker: kindOk = qobject_cast<QDateEdit*>(w); break;
                case ControlKind::kTabControl: kindOk = qobject_cast<QTabWidget*>(w); break;
            }
            EXPECT_TRUE(kindOk) << t.id << "/" << c.id << " is a " << w->metaObject()->className();
        }
    }
    QWidget none;
    EXPECT_FALSE(BuildDialog(&none, 999));
    EXPECT_TRUE(none.children().isEmpty());
}

TEST(DialogBuilderTest, StylesBecomeWidgetProperties) {
    QWidget main;
    BuildDialog(&main, kIddMain, Language::English);
    EXPECT_EQ(main.windowTitle(), "Varnel");
    EXPECT_TRUE(DialogItem<QLineEdit>(&main, 1001)->isReadOnly());
    EXPECT_EQ(DialogItem<QLineEdit>(&main, 1001)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(DialogItem(&main, 1009)->font().bold());
    EXPECT_FALSE(DialogItem(&main, 1007)->font().bold());
    EXPECT_FALSE(DialogItem<QPushButton>(&main, 1000)->autoDefault());

    QWidget about;
    BuildDialog(&about, kIddAbout, Language::Japanese);
    EXPECT_EQ(about.windowTitle(), "Varnelのバージョン情報");
    EXPECT_TRUE(DialogItem<QPushButton>(&about, kIdOk)->isDefault());

    QWidget basic;
    BuildDialog(&basic, kIddBasic, Language::English);
    basic.show();
    EXPECT_FALSE(DialogItem(&basic, 1212)->isVisible());
    EXPECT_FALSE(DialogItem(&basic, 1122)->isVisible());
    EXPECT_TRUE(DialogItem(&basic, 1022)->isVisible());
    EXPECT_TRUE(DialogItem<QPlainTextEdit>(&basic, 1122)->isReadOnly());
    EXPECT_FALSE(DialogItem<QLineEdit>(&basic, 1037)->isReadOnly());

    QWidget battery;
    BuildDialog(&battery, kIddBattery, Language::English);
    auto* picker = DialogItem<QDateEdit>(&battery, 1081);
    EXPECT_EQ(picker->displayFormat(), "yyyy-MM-dd");
    EXPECT_TRUE(picker->calendarPopup());
    EXPECT_EQ(picker->minimumDate(), QDate(1899, 12, 31));
}

TEST(DialogBuilderTest, RadioGroupsRunFromOneGroupStartToTheNext) {
    QWidget basic;
    BuildDialog(&basic, kIddBasic, Language::English);
    struct Case {
        std::vector<int> radios;  // one group, in index order
    } cases[] = {{{1030, 1036, 1039}}, {{1027, 1028, 1032}}, {{1033, 1034, 1035}}};
    std::vector<QButtonGroup*> groups;
    for (const auto& c : cases) {
        QButtonGroup* group = DialogItem<QRadioButton>(&basic, c.radios.front())->group();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->buttons().size(), static_cast<qsizetype>(c.radios.size()));
        for (size_t i = 0; i < c.radios.size(); ++i)
            EXPECT_EQ(group->id(DialogItem<QRadioButton>(&basic, c.radios[i])),
                      static_cast<int>(i));
        groups.push_back(group);
    }
    // One choice per group, whatever the other groups hold.
    DialogItem<QRadioButton>(&basic, 1039)->setChecked(true);
    DialogItem<QRadioButton>(&basic, 1028)->setChecked(true);
    DialogItem<QRadioButton>(&basic, 1035)->setChecked(true);
    DialogItem<QRadioButton>(&basic, 1034)->setChecked(true);
    EXPECT_EQ(groups[0]->checkedId(), 2);
    EXPECT_EQ(groups[1]->checkedId(), 1);
    EXPECT_EQ(groups[2]->checkedId(), 1);
}

TEST(DialogBuilderTest, EverySpinStepsTheEditBeforeIt) {
    for (const auto& t : AllDialogTemplates()) {
        QWidget dialog;
        BuildDialog(&dialog, t, Language::English);
        for (size_t i = 1; i < t.controls.size(); ++i) {
            if (t.controls[i].kind != ControlKind::kSpin) continue;
            EXPECT_EQ(DialogItem<SpinButton>(&dialog, t.controls[i].id)->Buddy(),
                      DialogItem(&dialog, t.controls[i - 1].id))
                << t.id << "/" << t.controls[i].id;
        }
    }
}

QString AccessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

TEST(DialogBuilderTest, RowsReadWellWithAScreenReader) {
    struct Case {
        int dialog;
        Language language;
        int id;
        const char* name;  // what a screen reader says for the control
        int buddyOf;       // a label whose buddy the control is; 0: none
    } cases[] = {
        // A row with a spin and a unit: label, current value, edit with unit, spin
        {kIddBoot, Language::English, 1133, "Reboot Delay Time", 0},
        {kIddBoot, Language::English, 1042, "Reboot Delay Time, current value", 0},
        {kIddBoot, Language::English, 1059, "Reboot Delay Time (sec.)", 1133},
        {kIddBoot, Language::English, 1065, "Reboot Delay Time (sec.), up-down", 0},
        {kIddBoot, Language::Japanese, 1042, "起動遅延時間設定、現在値", 0},
        {kIddBoot, Language::Chinese, 1065, "启动延迟时间设置 (秒)，增减按钮", 0},
        // A check box names its row and itself; the mark keeps its own text
        {kIddBoot, Language::English, 1030, "Start up Self Test: ON:Enable / OFF:Disable", 1130},
        {kIddBoot, Language::English, 1131, "*", 0},
        // Radios in a group box: the first radio is the buddy, the box has no input of its own
        {kIddBasic, Language::English, 1033, "Max backup Time: Disable", 1127},
        {kIddBasic, Language::English, 1038, "Max backup Time (min.)", 0},
        {kIddBasic, Language::English, 1062, "Max backup Time", 0},
        // Without a label of its own, the hidden status box is named after its button
        {kIddBasic, Language::English, 1122, "Read Status, current value", 0},
        // A combobox is named through its label
        {kIddLcdOther, Language::English, 1109, "LCD Language", 1187},
        {kIddLcdOther, Language::English, 1115, "Synchronize with PC", 1190},
        // Controls inside a titled group box are named after the box
        {kIddLoadSegments, Language::English, 1043, "ON Delay Outlet A, current value", 0},
        {kIddLoadSegments, Language::English, 1055, "OFF Delay Outlet A: Seconds", 0},
        {kIddLoadSegments, Language::English, 1057, "OFF Delay Outlet A (min.)", 0},
        // A row whose only control is read-only: that control is the buddy
        {kIddSendCommand, Language::English, 1057, "Response", 1193},
        {kIddSendCommand, Language::English, 1056, "Command", 1192},
        {kIddMain, Language::English, 1001, "Port", 1301},
    };
    for (const auto& c : cases) {
        QWidget dialog;
        BuildDialog(&dialog, c.dialog, c.language);
        QWidget* w = DialogItem(&dialog, c.id);
        EXPECT_EQ(AccessibleName(w), QString::fromUtf8(c.name)) << c.dialog << "/" << c.id;
        if (c.buddyOf) {
            EXPECT_EQ(DialogItem<QLabel>(&dialog, c.buddyOf)->buddy(), w) << c.id;
        }
    }
}

// What a screen reader reads for every control of every dialog in every language: never a
// mnemonic, neither "&" nor the parenthesised letter of Japanese and Chinese texts ("応答(&P)" is
// read "応答", not "応答(P)"); a row's inputs by the name of its label.
TEST(DialogBuilderTest, AccessibleNamesCarryNoMnemonicInAnyLanguage) {
    const QRegularExpression parenthesisedLetter(R"(\([A-Z0-9]\))");
    for (const auto& t : AllDialogTemplates())
        for (const auto& [language, languageName, suffix] : test::kUiLanguages) {
            QWidget dialog;
            BuildDialog(&dialog, t, language);
            for (const auto& c : t.controls) {
                const QString name = AccessibleName(DialogItem(&dialog, c.id));
                SCOPED_TRACE(std::to_string(t.id) + "/" + std::to_string(c.id) + " in " +
                             languageName + ": " + name.toStdString());
                EXPECT_FALSE(name.contains('&'));
                EXPECT_FALSE(name.contains(parenthesisedLetter));
                const QString text = QString::fromUtf8(c.text.In(language));
                if (c.kind == ControlKind::kStatic && !text.isEmpty()) {
                    EXPECT_EQ(name, StripMnemonic(text));
                }
                // Unit labels, buttons and titled group boxes of a row have their own texts.
                const bool ownText = c.kind == ControlKind::kStatic ||
                                     c.kind == ControlKind::kPushButton ||
                                     (c.kind == ControlKind::kGroupBox && !text.isEmpty());
                if (c.label != 0 && !ownText) {
                    const QString label = StripMnemonic(t.Find(c.label)->text.In(language));
                    EXPECT_TRUE(name.startsWith(label)) << "row " << label.toStdString();
                }
            }
        }
}

TEST(DialogBuilderTest, FieldNamesSayWhichFieldTheUserMustFix) {
    QWidget basic;
    BuildDialog(&basic, kIddBasic, Language::English);
    EXPECT_EQ(FieldName(DialogItem(&basic, 1037)), "Max backup Time (sec.)");
    EXPECT_EQ(FieldName(DialogItem(&basic, 1027)), "AC Input Sensitivity");
    EXPECT_EQ(FieldName(DialogItem(&basic, 1212)), "Read Status");
    EXPECT_EQ(FieldName(nullptr), "");

    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {{"&Send", "Send"},
                 {"A && B", "A & B"},
                 {"Save &File", "Save File"},
                 {"plain", "plain"},
                 {"end&", "end&"},
                 {"送信(&N)", "送信"},
                 {"モード(BS信号)(&M)", "モード(BS信号)"},
                 {"(&&)", "(&)"},
                 {"(&AB)", "(AB)"}};
    for (const auto& c : cases) EXPECT_EQ(StripMnemonic(c.text), c.plain) << c.text;
}

TEST(DialogBuilderTest, TabOrderIsTheTemplateOrderAndMnemonicsReachTheBuddy) {
    // A small template of its own, with a mnemonic in its label.
    using enum ControlKind;
    const DialogControl controls[] = {
        {kStatic, 10, {"&Delay", "遅延(&D)", "延迟(&D)"}, {4, 4, 40, 10}, kStyleNone, 0},
        {kEdit, 11, {}, {50, 4, 30, 12}, kStyleNone, 10},
        {kSpin, 12, {}, {80, 4, 10, 12}, kStyleNone, 10},
        {kCheckBox, 13, {"On", "オン", "开"}, {4, 20, 60, 10}, kStyleNone, 0},
        {kComboBox, 14, {}, {4, 34, 60, 12}, kStyleNone, 0},
        {kPushButton, 15, {"OK", "OK", "确定"}, {70, 34, 30, 14}, kStyleNone, 0},
    };
    const DialogTemplate t{500, {}, 110, 60, controls};
    QWidget dialog;
    BuildDialog(&dialog, t, Language::English);
    auto* label = DialogItem<QLabel>(&dialog, 10);
    EXPECT_EQ(label->buddy(), DialogItem(&dialog, 11));
    EXPECT_EQ(AccessibleName(DialogItem(&dialog, 11)), "Delay");

    std::vector<int> order;
    QWidget* w = DialogItem(&dialog, 11);
    for (int i = 0; i < 50 && order.size() < 4; ++i, w = w->nextInFocusChain())
        if (w->parentWidget() == &dialog && (w->focusPolicy() & Qt::TabFocus))
            if (order.empty() || order.back() != GetControlId(w)) order.push_back(*GetControlId(w));
    EXPECT_EQ(order, (std::vector<int>{11, 13, 14, 15}));
}

TEST(DialogBuilderTest, EachLanguageGetsTheCjkFaceOfItsOwnGlyphForms) {
    const QFont base("DejaVu Sans", 9);
    EXPECT_TRUE(DialogFont(base, Language::Japanese).families().contains("Noto Sans CJK JP"));
    EXPECT_TRUE(DialogFont(base, Language::Chinese).families().contains("Noto Sans CJK SC"));
    EXPECT_FALSE(DialogFont(base, Language::English).families().join(",").contains("CJK"));
    // Latin text keeps the base face, and building twice adds nothing more.
    const QFont twice = DialogFont(DialogFont(base, Language::Chinese), Language::Chinese);
    EXPECT_EQ(twice.families().first(), QFontInfo(base).family());
    EXPECT_EQ(twice.families().size(), 2);
}

// The rows of dark pixels (text, not frames) inside a widget's rectangle of the image, as the
// first and last row; {-1, -1} when there are none.
std::pair<int, int> InkRows(const QImage& image, const QRect& rect) {
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Chinese characters sit at the same height in a current-value box as in the label beside it,
// whether the system font is a Latin face (the CJK face only a fallback) or the CJK face itself.
TEST(DialogBuilderTest, ChineseCharactersSitAsHighInAnEditAsInItsLabel) {
    const DialogControl controls[] = {
        {ControlKind::kStatic, 10, {"Normal", "標準", "标准"}, {4, 4, 40, 14}, kStyleNone, 0},
        {ControlKind::kEdit, 11, {}, {50, 4, 40, 14}, kReadOnly, 10},
    };
    const DialogTemplate t{500, {}, 100, 22, controls};
    for (Language language : {Language::Japanese, Language::Chinese})
        for (const char* family : {"DejaVu Sans", "Noto Sans CJK JP"}) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(static_cast<int>(language)));
            QWidget dialog;
            dialog.setFont(QFont(family, 10));
            BuildDialog(&dialog, t, language);
            auto* label = DialogItem<QLabel>(&dialog, 10);
            auto* edit = DialogItem<QLineEdit>(&dialog, 11);
            edit->setText(label->text());
            const QImage image = dialog.grab().toImage();
            // The edit's frame left out.
            const auto [labelTop, labelBottom] = InkRows(image, label->geometry());
            const auto [editTop, editBottom] =
                InkRows(image, edit->geometry().adjusted(3, 3, -3, -3));
            ASSERT_GE(labelTop, 0);
            ASSERT_GE(editTop, 0);
            EXPECT_NEAR(editTop, labelTop, 1);
            EXPECT_NEAR(editBottom, labelBottom, 1);
        }
}

}  // namespace
}  // namespace varnel
