#include "gui/widgets/dialog_builder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "base/text.h"
#include "gui/widgets/qt_layout_window.h"
#include "gui/widgets/spin_button.h"
#include "resources/strings/string_ids.h"

namespace varnel {

namespace {

// The dynamic property holding a control's field name.
constexpr char kFieldNameProperty[] = "varnelFieldName";

// Rounds like the window system's MulDiv.
int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

QString Text(const LocalText& text, Language language) {
    return QString::fromUtf8(text.In(language));
}

QString Format(int formatId, Language language, std::initializer_list<FormatArg> args) {
    return QString::fromStdString(FormatMessage(LoadString(formatId, language), args));
}

// Tabs with the narrow side padding of the window system's tab control, so that the eight page
// titles fit side by side across the main window.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

// The face with the Chinese characters of the language's own glyph forms; empty for English.
QString CjkFace(Language language) {
    switch (language) {
        case Language::Japanese: return "Noto Sans CJK JP";
        case Language::Chinese: return "Noto Sans CJK SC";
        case Language::English: break;
    }
    return {};
}

// A one-line edit centres its text by the height of its font's first face alone, while a label
// centres the line it lays out, fallback faces included. With a Latin first face the Chinese
// characters, drawn from the taller CJK face, would sit a few pixels higher in an edit than in a
// label; the edit takes the CJK face first. The comboboxes and date pickers beside the edits do
// the same, so that a value looks alike in its box and in its input.
void PreferCjkFace(QWidget* control, Language language) {
    const QString cjk = CjkFace(language);
    QFont font = control->font();
    QStringList families = font.families();
    if (cjk.isEmpty() || families.value(0) == cjk) return;
    families.removeAll(cjk);
    families.prepend(cjk);
    font.setFamilies(families);
    control->setFont(font);
}

void ShowAsReadOnly(QWidget* edit) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

QWidget* MakeEdit(const DialogControl& control, QWidget* dialog, Language language) {
    const bool readOnly = control.style & kReadOnly;
    if (control.style & kMultiLine) {
        auto* edit = new QPlainTextEdit(dialog);
        edit->setReadOnly(readOnly);
        edit->setTabChangesFocus(true);
        if (readOnly) ShowAsReadOnly(edit);
        return edit;
    }
    auto* edit = new QLineEdit(dialog);
    PreferCjkFace(edit, language);
    edit->setReadOnly(readOnly);
    if (readOnly) ShowAsReadOnly(edit);
    if (control.style & kCentred) edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QWidget* MakeWidget(const DialogControl& control, const QString& text, QWidget* dialog,
                    Language language) {
    switch (control.kind) {
        case ControlKind::kStatic: {
            auto* label = new QLabel(text, dialog);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(control.style & kCentred ? Qt::AlignCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
            return label;
        }
        case ControlKind::kEdit: return MakeEdit(control, dialog, language);
        case ControlKind::kGroupBox: return new QGroupBox(text, dialog);
        case ControlKind::kPushButton: {
            auto* button = new QPushButton(text, dialog);
            // Enter must not press whichever button last had the focus.
            button->setAutoDefault(false);
            button->setDefault(control.style & kDefaultButton);
            return button;
        }
        case ControlKind::kCheckBox: return new QCheckBox(text, dialog);
        case ControlKind::kRadioButton: return new QRadioButton(text, dialog);
        case ControlKind::kComboBox: {
            auto* combo = new QComboBox(dialog);
            PreferCjkFace(combo, language);
            return combo;
        }
        case ControlKind::kSpin: return new SpinButton(dialog);
        case ControlKind::kDatePicker: {
            auto* picker = new QDateEdit(dialog);
            PreferCjkFace(picker, language);
            picker->setDisplayFormat("yyyy-MM-dd");
            picker->setCalendarPopup(true);
            // The earliest date stands for "no date" and shows as blank.
            picker->setDateRange(QDate(1899, 12, 31), QDate(9999, 12, 31));
            picker->setSpecialValueText(" ");
            return picker;
        }
        case ControlKind::kTabControl: {
            auto* tabs = new QTabWidget(dialog);
            auto* style = new CompactTabStyle;
            style->setParent(tabs->tabBar());
            tabs->tabBar()->setStyle(style);
            return tabs;
        }
    }
    return new QWidget(dialog);
}

// Radio groups: from a row marked as a group start to the next one; only radio buttons join.
// Each button's id in its group is its radio index.
void MakeRadioGroups(const DialogTemplate& t, QWidget* dialog) {
    QButtonGroup* group = nullptr;
    for (const auto& control : t.controls) {
        if (control.style & kGroupStart) group = nullptr;
        if (control.kind != ControlKind::kRadioButton) continue;
        if (!group) group = new QButtonGroup(dialog);
        auto* radio = DialogItem<QRadioButton>(dialog, control.id);
        group->addButton(radio, static_cast<int>(group->buttons().size()));
    }
}

void AttachSpins(const DialogTemplate& t, QWidget* dialog) {
    const DialogControl* previous = nullptr;
    for (const auto& control : t.controls) {
        if (control.kind == ControlKind::kSpin && previous)
            DialogItem<SpinButton>(dialog, control.id)
                ->SetBuddy(DialogItem<QLineEdit>(dialog, previous->id));
        previous = &control;
    }
}

bool IsInput(const DialogControl& control) {
    switch (control.kind) {
        case ControlKind::kEdit: return !(control.style & kReadOnly);
        case ControlKind::kComboBox:
        case ControlKind::kCheckBox:
        case ControlKind::kRadioButton:
        case ControlKind::kDatePicker:
        case ControlKind::kPushButton: return true;
        default: return false;
    }
}

using RowMembers = std::vector<const DialogControl*>;

// The control a row's label leads to: its first input, else its first (read-only) edit.
const DialogControl* RowBuddy(const RowMembers& members) {
    for (const auto* member : members)
        if (IsInput(*member)) return member;
    for (const auto* member : members)
        if (member->kind == ControlKind::kEdit) return member;
    return nullptr;
}

// The unit label ("(sec.)") right after the member at i, or after its spin.
const DialogControl* UnitAfter(const RowMembers& members, size_t i) {
    size_t next = i + 1;
    if (next < members.size() && members[next]->kind == ControlKind::kSpin) ++next;
    if (next < members.size() && members[next]->kind == ControlKind::kStatic) return members[next];
    return nullptr;
}

// A row label's mnemonic moves the focus to its row and never acts on the row: a label hands a
// check box or radio button buddy a click, which would change a setting behind the operator's
// back. The focus goes to the row's checked radio button (the one the arrow keys move from),
// else to the buddy itself.
class MnemonicFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A label receives the shortcut events of its own mnemonic only.
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::Shortcut || !label->buddy())
            return QObject::eventFilter(watched, event);
        QWidget* target = label->buddy();
        if (auto* radio = qobject_cast<QRadioButton*>(target))
            if (QButtonGroup* group = radio->group(); group && group->checkedButton())
                target = group->checkedButton();
        if (target->focusPolicy() != Qt::NoFocus) target->setFocus(Qt::ShortcutFocusReason);
        label->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }
};

// Ties every row's controls to the label that names them (see the header).
void NameRows(const DialogTemplate& t, QWidget* dialog, Language language) {
    auto* mnemonics = new MnemonicFocus(dialog);
    std::map<int, RowMembers> rows;
    for (const auto& control : t.controls)
        if (control.label != 0) rows[control.label].push_back(&control);

    for (const auto& [labelId, members] : rows) {
        const DialogControl* label = t.Find(labelId);
        if (!label) continue;
        const QString labelText = StripMnemonic(Text(label->text, language));
        const std::string labelUtf8 = labelText.toStdString();
        // Only a static label has a buddy; a group box or a button just lends its text.
        const DialogControl* buddy = nullptr;
        if (auto* labelWidget = DialogItem<QLabel>(dialog, labelId)) {
            buddy = RowBuddy(members);
            if (buddy) {
                labelWidget->setBuddy(DialogItem(dialog, buddy->id));
                labelWidget->installEventFilter(mnemonics);
            }
        }

        QString editName;  // the name of the edit that a following spin steps
        for (size_t i = 0; i < members.size(); ++i) {
            const DialogControl& member = *members[i];
            QString name;
            QString fieldName = labelText;
            switch (member.kind) {
                case ControlKind::kStatic: continue;
                case ControlKind::kPushButton: break;
                case ControlKind::kGroupBox:
                    if (member.text.Empty()) name = labelText;
                    break;
                case ControlKind::kCheckBox:
                case ControlKind::kRadioButton:
                    name = Format(kIdsLabelAndText, language,
                                  {labelUtf8, Text(member.text, language).toStdString()});
                    break;
                case ControlKind::kSpin:
                    name = Format(kIdsAccessibleUpDown, language, {editName.toStdString()});
                    fieldName = editName;
                    break;
                default:
                    if (member.kind == ControlKind::kEdit && (member.style & kReadOnly) &&
                        &member != buddy) {
                        name = Format(kIdsAccessibleCurrentValue, language, {labelUtf8});
                    } else if (const DialogControl* unit = UnitAfter(members, i)) {
                        fieldName = labelText + ' ' + Text(unit->text, language);
                        name = fieldName;
                    } else {
                        // Also the buddy: named after the label by the toolkit, it would keep
                        // a parenthesised mnemonic ("応答(P)").
                        name = labelText;
                    }
                    editName = fieldName;
                    break;
            }
            QWidget* widget = DialogItem(dialog, member.id);
            if (!name.isEmpty()) widget->setAccessibleName(name);
            widget->setProperty(kFieldNameProperty, fieldName);
        }
    }
}

// The height of a line of the face, as dialog units count it: its ascent and descent. A face
// made for Chinese characters sets them on a square of one em and puts the room between lines
// into its ascent and descent (Noto Sans CJK: 1.45 em); counted whole, it would make every dialog
// a third taller than with a Latin face and the main window taller than a laptop screen. Such a
// face counts with the ascent and descent of its typographic metrics, which leave that room out.
int LineHeight(const QFont& face) {
    const int height = QFontMetrics(face).height();
    const QRawFont raw = QRawFont::fromFont(face);
    if (!raw.isValid() || !raw.supportsCharacter(QChar(0x6C34)) || raw.unitsPerEm() <= 0)
        return height;  // no Chinese characters (0x6C34: "water")
    // OS/2 table: sTypoAscender at byte 68, sTypoDescender (negative) at 70, big-endian.
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 72) return height;
    auto field = [&os2](int at) {
        return static_cast<int16_t>((static_cast<uint8_t>(os2[at]) << 8) |
                                    static_cast<uint8_t>(os2[at + 1]));
    };
    const int typographic = qRound((field(68) - field(70)) * raw.pixelSize() / raw.unitsPerEm());
    return typographic > 0 ? std::min(height, typographic) : height;
}

// Labels, buttons and group boxes with a mnemonic that no row named are known by their own text
// without it; the toolkit would only drop the "&" and leave the "(A)" of "自動接続(&A)" to be read
// aloud. Texts without a mnemonic keep the toolkit's naming, which follows a text set later.
void NameByOwnText(const DialogTemplate& t, QWidget* dialog, Language language) {
    for (const auto& control : t.controls) {
        QWidget* widget = DialogItem(dialog, control.id);
        const QString text = Text(control.text, language);
        if (!text.contains('&') || !widget->accessibleName().isEmpty()) continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QGroupBox*>(widget))
            widget->setAccessibleName(StripMnemonic(text));
    }
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int height = 0;
    for (const QString& family :
         font.families().isEmpty() ? QStringList{font.family()} : font.families()) {
        QFont face(font);
        face.setFamilies({family});
        height = std::max(height, LineHeight(face));
    }
    return {(letters / 26 + 1) / 2, height};
}

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits base) {
    const int left = MulDiv(rect.x, base.x, 4);
    const int top = MulDiv(rect.y, base.y, 8);
    const int right = MulDiv(rect.Right(), base.x, 4);
    const int bottom = MulDiv(rect.Bottom(), base.y, 8);
    return {left, top, right - left, bottom - top};
}

QSize MapDialogSize(int width, int height, DialogBaseUnits base) {
    return {MulDiv(width, base.x, 4), MulDiv(height, base.y, 8)};
}

QFont DialogFont(const QFont& base, Language language) {
    QFont font(base);
    // The family the base font really resolves to comes first: a generic name such as "Sans
    // Serif" would otherwise give way to the CJK face for every character.
    QStringList families = {QFontInfo(base).family()};
    const QString cjk = CjkFace(language);
    if (!cjk.isEmpty() && !families.contains(cjk)) families << cjk;
    font.setFamilies(families);
    return font;
}

DialogBaseUnits BuildDialog(QWidget* dialog, const DialogTemplate& t, Language language) {
    dialog->setFont(DialogFont(dialog->font(), language));
    const DialogBaseUnits base = BaseUnitsOf(dialog->font());
    for (const auto& control : t.controls) {
        QWidget* widget = MakeWidget(control, Text(control.text, language), dialog, language);
        widget->setObjectName(QString::number(control.id));
        SetControlId(widget, control.id);
        widget->setGeometry(MapDialogRect(control.rect, base));
        if (control.style & kBold) {
            QFont bold = widget->font();
            bold.setBold(true);
            widget->setFont(bold);
        }
        if (control.style & kHidden)
            widget->setVisible(false);
        else if (dialog->isVisible())
            widget->show();
    }
    MakeRadioGroups(t, dialog);
    AttachSpins(t, dialog);
    NameRows(t, dialog, language);
    NameByOwnText(t, dialog, language);
    dialog->resize(MapDialogSize(t.width, t.height, base));
    if (!t.caption.Empty()) dialog->setWindowTitle(Text(t.caption, language));
    return base;
}

bool BuildDialog(QWidget* dialog, int templateId, Language language) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) return false;
    BuildDialog(dialog, *t, language);
    return true;
}

QString FieldName(const QWidget* control) {
    if (!control) return {};
    const QString field = control->property(kFieldNameProperty).toString();
    if (!field.isEmpty()) return field;
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return StripMnemonic(button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return StripMnemonic(box->title());
    return {};
}

QString StripMnemonic(const QString& text) {
    return QString::fromStdString(StripMnemonicText(text.toStdString()));
}

}  // namespace varnel
