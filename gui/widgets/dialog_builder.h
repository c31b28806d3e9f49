#pragma once
// Builds a dialog template (resources/dialogs/dialog_template.h) into a QWidget: one widget per
// control row, a direct child of the dialog, at the row's place converted from dialog units.
//
//     QWidget page(parent);
//     BuildDialog(&page, kIddBoot);                         // page gets the template's size
//     auto* delay = DialogItem<QLineEdit>(&page, 1059);
//     auto* spin = DialogItem<SpinButton>(&page, 1065);     // buddy: edit 1059
//     spin->SetRange(0, 999);
//
// What a control kind becomes:
//   static -> QLabel               edit -> QLineEdit (multi-line: QPlainTextEdit)
//   group box -> QGroupBox         push button -> QPushButton (never auto-default)
//   check box -> QCheckBox         radio button -> QRadioButton in a QButtonGroup per group
//   combobox -> QComboBox          spin -> SpinButton attached to the edit before it
//   date picker -> QDateEdit "yyyy-MM-dd" with a calendar; 31 December 1899 is its "no date"
//   tab control -> QTabWidget
// Each widget's object name is its control id in decimal ("1059") and it carries the id for the
// layout engine (SetControlId). Read-only edits get the window colour as background, so a
// current-value box looks different from an input. Widgets are made in row order, so the tab
// order is the template's.
//
// Rows and screen readers: a control whose row names a static label becomes that label's buddy
// when it is the row's first input (edit, combobox, check box, radio button, date picker, push
// button; a read-only edit when the row has no input). The label's mnemonic only moves the focus
// there (to the checked radio button of a radio row), so a key never changes a setting. The
// controls of the row get an accessible name from the label: "<label>, current value" for a
// read-only edit, "<label>: <text>" for a check box or radio button, "<label> <unit>" for an edit
// followed by a unit label such as "(sec.)", "<edit's name>, up-down" for a spin, the label for
// another edit or a combobox. Names never hold a mnemonic: neither "&" nor the parenthesised
// "(&P)" of Japanese and Chinese texts, also for labels and buttons named by their own text. The
// same label text is each control's field name, used by the data exchange to tell the user which
// field is wrong.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include "resources/dialogs/dialog_template.h"
#include "resources/strings/strings.h"

namespace varnel {

// The dialog base units of a font, as the window system computes them: the average width of the
// 52 Latin letters and the height of a line (ascent and descent), in pixels. A dialog unit is a
// quarter of the first horizontally and an eighth of the second vertically. The height is the
// tallest line of the font's faces; a face with Chinese characters counts without the room
// between lines that its ascent and descent include (Noto Sans CJK: one em instead of 1.45), so
// that a Japanese or Chinese dialog is no taller than an English one and the main window fits a
// laptop screen.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
// A rectangle in dialog units in pixels; each edge is converted on its own, so neighbouring
// controls stay neighbours.
QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits base);
QSize MapDialogSize(int width, int height, DialogBaseUnits base);

// The dialog font for a language: the given font, falling back for Chinese characters on the
// Noto CJK face of the language, so Japanese shows Japanese and Chinese Chinese glyph forms.
QFont DialogFont(const QFont& base, Language language);

// Makes the controls of the template inside the dialog, which must not hold any yet, sets the
// dialog font for the language on the dialog, resizes it to the template's size and, for a
// template with a caption, sets the window title. Returns the base units used.
DialogBaseUnits BuildDialog(QWidget* dialog, const DialogTemplate& dialogTemplate,
                            Language language = CurrentLanguage());
// The same by template id; false when there is no such template.
bool BuildDialog(QWidget* dialog, int templateId, Language language = CurrentLanguage());

// The control with the id among the dialog's direct children, or nullptr (also when it is of
// another kind than T).
template <typename T = QWidget>
T* DialogItem(const QWidget* dialog, int id) {
    return dialog ? dialog->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The name under which the user knows the control: the text of the label of its row (with the
// unit of an edit), else its accessible name, else its own text; empty when it has none.
QString FieldName(const QWidget* control);

// The text without mnemonic marks: "&Send" -> "Send", "A && B" -> "A & B", and without the
// parenthesised mnemonic of Japanese and Chinese texts: "送信(&N)" -> "送信".
QString StripMnemonic(const QString& text);

}  // namespace varnel
