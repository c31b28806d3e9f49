#include "gui/widgets/qt_control.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace varnel {
namespace {

// The line edit inside a spin box or an editable combobox, or the widget itself.
QLineEdit* EditOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
    if (qobject_cast<QAbstractSpinBox*>(widget)) return widget->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
    return nullptr;
}

}  // namespace

void CQtControl::Enable(bool on) {
    if (widget) widget->setEnabled(on);
}

bool CQtControl::IsEnabled() const { return widget && widget->isEnabled(); }

void FocusControl(QWidget* control) {
    if (!control) return;
    for (QWidget* above = control->parentWidget(); above; above = above->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(above))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(control)) tabs->setCurrentIndex(i);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
    else if (QLineEdit* edit = EditOf(control))
        edit->selectAll();
}

void CQtControl::SetFocus() { FocusControl(widget); }

bool CQtControl::GetCheck() const {
    auto* button = qobject_cast<QAbstractButton*>(widget.data());
    return button && button->isChecked();
}

void CQtControl::SetCheck(bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget.data())) button->setChecked(checked);
}

std::string CQtControl::GetText() const {
    if (QLineEdit* edit = EditOf(widget)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget.data())) return label->text().toStdString();
    return {};
}

void CQtControl::SetText(const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget.data())) {
        // The spin box takes the text as if typed, so its value follows.
        if (QLineEdit* edit = EditOf(spin)) edit->setText(value);
        spin->interpretText();
    } else if (QLineEdit* edit = EditOf(widget)) {
        edit->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget.data())) {
        label->setText(value);
    }
}

IControl* CQtControls::For(QWidget* widget) {
    if (!widget) return nullptr;
    auto& control = controls[widget];
    // A widget deleted since leaves a null adapter behind, which a new widget at the same
    // address must not inherit.
    if (!control || control->Widget() != widget) control = std::make_unique<CQtControl>(widget);
    return control.get();
}

std::vector<IControl*> CQtControls::For(std::initializer_list<QWidget*> widgets) {
    std::vector<IControl*> list;
    for (QWidget* widget : widgets) list.push_back(For(widget));
    return list;
}

}  // namespace varnel
