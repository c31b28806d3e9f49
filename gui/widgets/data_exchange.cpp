/*
 * Implements the exchanges that DataExchange declares. Each exchange returns at once once ok_ is
 * false. Otherwise it looks up its control by id and leaves a control showing the unknown
 * presentation alone. It then either loads the variable into the control or, when saving, reads
 * the control back and checks it. A failed check goes through Fail, which clears ok_ so that every
 * later call on the same object does nothing. An id that is missing or of the wrong kind throws
 * through NoSuchControl.
 */
#include "gui/widgets/data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

#include "base/notifier.h"
#include "base/text.h"
#include "gui/widgets/dialog_builder.h"
#include "gui/widgets/qt_control.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

namespace {

[[noreturn]] void NoSuchControl(int id, const char* what) {
    throw std::invalid_argument("dialog data exchange: control " + std::to_string(id) + " is no " +
                                what);
}

// Blanks, an optional sign, decimal digits, blanks; nothing else, and within the int range.
std::optional<int> ParseInt(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
        negative = trimmed[i++] == '-';
    // Empty text or a bare sign such as "-" has no digits, so it is no number.
    if (i == trimmed.size()) return std::nullopt;
    long long magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // The magnitude may reach INT_MAX + 1 so that "-2147483648" gives INT_MIN. The check also
        // stops a long run of digits before the long long can overflow.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    const long long value = negative ? -magnitude : magnitude;
    // This catches the one positive overflow the loop lets through: "2147483648" has magnitude
    // INT_MAX + 1, so it comes here and is rejected.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

QString FromCrLf(const std::string& text) {
    // "\r\n" is replaced before a lone '\r', so "a\r\nb" becomes one line break, not two.
    return QString::fromStdString(text).replace("\r\n", "\n").replace('\r', '\n');
}

std::string ToCrLf(const QString& text) {
    // Every '\n' of the editor becomes "\r\n", so a text loaded through FromCrLf saves with the
    // same line breaks.
    return QString(text).replace('\n', "\r\n").toStdString();
}

std::string Prompt(int id, std::initializer_list<FormatArg> args = {}) {
    return FormatMessage(LoadString(id), args);
}

// A group any of whose buttons shows the unknown presentation: the row's value is not known
// and the user has not chosen yet.
bool GroupShowsUnknown(const QButtonGroup* group) {
    if (!group) return false;
    const auto buttons = group->buttons();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QAbstractButton* b) { return ShowsUnknown(b); });
}

}  // namespace

QWidget* DataExchange::Control(int id) const {
    QWidget* control = DialogItem(dialog_, id);
    if (!control) NoSuchControl(id, "control of the dialog");
    return control;
}

void DataExchange::Fail(QWidget* control, const std::string& prompt) {
    // The field in view and in hand first, so the message box stands over what it names.
    FocusControl(control);
    const std::string field = FieldName(control).toStdString();
    TheNotifier().ShowError(
        field.empty() ? prompt : FormatMessage(LoadString(kIdsLabelAndText), {field, prompt}));
    ok_ = false;
}

void DataExchange::CheckChoice(QWidget* control, int index, int minimum, int maximum) {
    if (index < minimum || index > maximum) Fail(control, Prompt(kIdsPromptSelectChoice));
}

void DataExchange::Text(int id, std::string& value) {
    if (!ok_) return;
    QWidget* control = Control(id);
    if (ShowsUnknown(control)) return;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (save_)
            value = edit->text().toStdString();
        else
            edit->setText(QString::fromStdString(value));
    } else if (auto* multiLine = qobject_cast<QPlainTextEdit*>(control)) {
        if (save_)
            value = ToCrLf(multiLine->toPlainText());
        else
            multiLine->setPlainText(FromCrLf(value));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (save_)
            value = label->text().toStdString();
        else
            label->setText(QString::fromStdString(value));
    } else {
        NoSuchControl(id, "edit or static");
    }
}

void DataExchange::Text(int id, std::string& value, int maxCharacters) {
    if (!ok_) return;
    if (ShowsUnknown(Control(id))) return;
    if (!save_) {
        // Typing stops at the maximum; a longer text that is already there stays whole, so that
        // saving tells the user instead of losing its end.
        if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
            edit->setMaxLength(std::max<int>(maxCharacters, QString::fromStdString(value).size()));
        return Text(id, value);
    }
    Text(id, value);
    // Saving counts code points, so a character outside the Basic Multilingual Plane counts as
    // one.
    if (CodePointCount(value) > static_cast<size_t>(maxCharacters))
        Fail(Control(id), Prompt(kIdsPromptMaxCharacters, {maxCharacters}));
}

// A null return tells the caller to stop: either the value was loaded, or the control shows
// unknown.
QLineEdit* DataExchange::IntEdit(int id, int value) {
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit) NoSuchControl(id, "edit");
    if (ShowsUnknown(edit)) return nullptr;
    if (save_) return edit;
    edit->setText(QString::number(value));
    return nullptr;
}

void DataExchange::Int(int id, int& value) {
    if (!ok_) return;
    QLineEdit* edit = IntEdit(id, value);
    if (!edit) return;
    if (const auto parsed = ParseInt(edit->text()))
        value = *parsed;
    else
        Fail(edit, Prompt(kIdsPromptWholeNumber));
}

void DataExchange::Int(int id, int& value, int minimum, int maximum) {
    if (!ok_) return;
    QLineEdit* edit = IntEdit(id, value);
    if (!edit) return;
    // A ranged field says what it takes whether the text is no number or the wrong one. The
    // variable takes a number outside the range, as it takes any number before it is checked.
    const auto parsed = ParseInt(edit->text());
    // With a range of 0 to 999, the text "1200" sets the variable to 1200 and then fails the range
    // check.
    if (parsed) value = *parsed;
    if (!parsed || *parsed < minimum || *parsed > maximum)
        Fail(edit, Prompt(kIdsPromptWholeNumberRange, {minimum, maximum}));
}

void DataExchange::RadioIndex(int firstId, int& index) {
    if (!ok_) return;
    auto* first = qobject_cast<QRadioButton*>(Control(firstId));
    QButtonGroup* group = first ? first->group() : nullptr;
    // The first radio must carry id 0, because MakeRadioGroups numbers the buttons of a group from
    // 0 in template order. The ids are then the radio indexes.
    if (!group || group->id(first) != 0) NoSuchControl(firstId, "first radio button of a group");
    if (GroupShowsUnknown(group)) return;
    if (save_) {
        // checkedId gives -1 when no button is checked, which a ranged call then rejects.
        index = group->checkedId();
        return;
    }
    // button() finds no button for -1 or an index past the group, so such an index falls through
    // to clearing every button.
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; clearing all takes it apart for a moment.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(true);
}

void DataExchange::RadioIndex(int firstId, int& index, int minimum, int maximum) {
    RadioIndex(firstId, index);
    auto* first = qobject_cast<QRadioButton*>(Control(firstId));
    // ok_ is tested first, so first->group() runs only after the base call has accepted the
    // control as a grouped radio button.
    if (ok_ && save_ && !GroupShowsUnknown(first->group()))
        CheckChoice(first, index, minimum, maximum);
}

void DataExchange::ComboIndex(int id, int& index) {
    if (!ok_) return;
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    if (!combo) NoSuchControl(id, "combobox");
    if (ShowsUnknown(combo)) return;
    if (save_)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DataExchange::ComboIndex(int id, int& index, int minimum, int maximum) {
    ComboIndex(id, index);
    if (ok_ && save_ && !ShowsUnknown(Control(id)))
        CheckChoice(Control(id), index, minimum, maximum);
}

void DataExchange::Date(int id, COleDateTime& value) {
    if (!ok_) return;
    auto* picker = qobject_cast<QDateEdit*>(Control(id));
    if (!picker) NoSuchControl(id, "date picker");
    if (ShowsUnknown(picker)) return;
    // The picker's minimum date stands for "no date", which the builder shows as blank.
    const QDate noDate = picker->minimumDate();
    if (!save_) {
        QDate date;
        if (value.IsValid()) date = QDate(value.GetYear(), value.GetMonth(), value.GetDay());
        // A value that is invalid, or on or before the minimum, shows the blank "no date".
        picker->setDate(date.isValid() && date > noDate ? date : noDate);
        return;
    }
    // Text that is no complete date fails, and the variable keeps its value.
    if (!picker->hasAcceptableInput()) return Fail(picker, Prompt(kIdsPromptDate));
    const QDate date = picker->date();
    // A date at the minimum saves as the cleared value, the reverse of loading.
    value = date <= noDate ? COleDateTime::Cleared()
                           : COleDateTime(date.year(), date.month(), date.day());
}

}  // namespace varnel
