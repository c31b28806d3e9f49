#include "gui/widgets/qt_control.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

// The property that marks a widget showing the unknown presentation.
constexpr char kUnknownProperty[] = "varnelUnknown";

}  // namespace

bool ShowsUnknown(const QWidget* widget) {
    return widget && widget->property(kUnknownProperty).toBool();
}

CQtControl::CQtControl(QWidget* widget, std::function<void(IControl*)> userChanged)
    : widget(widget), userChanged(std::move(userChanged)) {
    if (!widget) return;
    // Every way a value control changes: typing, a spin's step, a paste into the edit; a click,
    // the space bar or an arrow key on a button; a choice from the list; a date typed or picked.
    auto changed = [this] { OnChanged(); };
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        connections.push_back(QObject::connect(edit, &QLineEdit::textChanged, changed));
    else if (auto* check = qobject_cast<QCheckBox*>(widget))
        connections.push_back(QObject::connect(check, &QCheckBox::stateChanged, changed));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        connections.push_back(QObject::connect(button, &QAbstractButton::toggled, changed));
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        connections.push_back(QObject::connect(combo, &QComboBox::activated, changed));
    else if (auto* picker = qobject_cast<QDateEdit*>(widget))
        connections.push_back(QObject::connect(picker, &QDateEdit::dateChanged, changed));
}

CQtControl::~CQtControl() {
    // The page's widgets outlive their adapters by a moment.
    for (const auto& connection : connections) QObject::disconnect(connection);
}

void CQtControl::OnChanged() {
    if (presenting || !IsUnknown()) return;
    ShowUnknown(false);
    if (userChanged) userChanged(this);
}

bool CQtControl::IsUnknown() const { return ShowsUnknown(widget); }

void CQtControl::ShowUnknown(bool unknown) {
    if (!widget || IsUnknown() == unknown) return;
    presenting = true;
    widget->setProperty(kUnknownProperty, unknown);
    if (auto* edit = qobject_cast<QLineEdit*>(widget.data())) {
        if (unknown) edit->clear();
    } else if (auto* check = qobject_cast<QCheckBox*>(widget.data())) {
        // Partly checked says "neither"; the user's click makes it checked.
        if (unknown) {
            check->setTristate(true);
            check->setCheckState(Qt::PartiallyChecked);
        } else {
            if (check->checkState() == Qt::PartiallyChecked) check->setCheckState(Qt::Unchecked);
            check->setTristate(false);
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget.data())) {
        // An exclusive group keeps one button checked; clearing all takes it apart for a moment.
        if (QButtonGroup* group = radio->group(); group && unknown) {
            group->setExclusive(false);
            for (QAbstractButton* button : group->buttons()) button->setChecked(false);
            group->setExclusive(true);
        } else if (unknown) {
            radio->setChecked(false);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget.data())) {
        if (unknown) combo->setCurrentIndex(-1);
    } else if (auto* picker = qobject_cast<QDateEdit*>(widget.data())) {
        // The earliest date is the picker's blank "no date".
        if (unknown) picker->setDate(picker->minimumDate());
    }
    presenting = false;
}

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
    if (!control || control->Widget() != widget)
        control = std::make_unique<CQtControl>(widget, userChanged);
    return control.get();
}

std::vector<IControl*> CQtControls::For(std::initializer_list<QWidget*> widgets) {
    std::vector<IControl*> list;
    for (QWidget* widget : widgets) list.push_back(For(widget));
    return list;
}

}  // namespace varnel
