/*
 * A focusless up-down arrow widget that steps an integer position within a range and writes it
 * into a buddy QLineEdit. The position is read back from the buddy's text, so a typed value counts
 * as the current position. Steps come from mouse presses that auto-repeat on a timer, wheel
 * notches, Up and Down keys in the buddy (caught by an event filter) and accessibility actions.
 * Each of these goes through Step, which clamps and emits Stepped.
 */
#include "gui/widgets/spin_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <algorithm>

namespace varnel {

namespace {

// Hold an arrow this long before it repeats, then repeat at this interval (milliseconds).
constexpr int kRepeatDelay = 400;
constexpr int kRepeatInterval = 60;

// What assistive technology sees: a spin box whose value is the position, with increase and
// decrease actions.
class SpinButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinButtonAccessible(SpinButton* spin)
        : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Spin()->Pos(); }
    void setCurrentValue(const QVariant& value) override {
        // Goes through Step with the difference, so the value is clamped and Stepped is emitted:
        // position 5, value 12 gives Step(7), which lands on 12 when the upper bound allows it.
        Spin()->Step(value.toInt() - Spin()->Pos());
    }
    QVariant maximumValue() const override { return Spin()->Upper(); }
    QVariant minimumValue() const override { return Spin()->Lower(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::increaseAction())
            Spin()->Step(1);
        else if (name == QAccessibleActionInterface::decreaseAction())
            Spin()->Step(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    SpinButton* Spin() const { return static_cast<SpinButton*>(widget()); }
};

QAccessibleInterface* SpinButtonAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks the factory about every object; nullptr lets other factories or the default
    // interface answer.
    if (className == QLatin1String(SpinButton::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SpinButtonAccessible(static_cast<SpinButton*>(object));
    return nullptr;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    // The static initialiser installs the factory once per process, however many spin buttons are
    // made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SpinButtonAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // The focus stays in the buddy, whose Up and Down keys reach this widget through eventFilter.
    setFocusPolicy(Qt::NoFocus);
    repeat_.setSingleShot(false);
    connect(&repeat_, &QTimer::timeout, this, &SpinButton::Repeat);
}

SpinButton::~SpinButton() = default;

void SpinButton::SetBuddy(QLineEdit* edit) {
    // The old buddy's filter is removed so its keys no longer step this widget.
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = edit;
    if (buddy_) buddy_->installEventFilter(this);
}

void SpinButton::SetRange(int lower, int upper) {
    // Swapped bounds are accepted: SetRange(10, 0) gives 0..10. The clamped position is not
    // written to the buddy.
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
    position_ = std::clamp(position_, lower_, upper_);
}

void SpinButton::SetPos(int position) {
    position_ = std::clamp(position, lower_, upper_);
    if (buddy_) buddy_->setText(TextFor(position_));
}

int SpinButton::Pos() const {
    // Trimmed text is matched against the step texts first, then parsed as a number. An
    // out-of-range or unparsable text falls back to the last set position: with range 0..999, " 42
    // " gives 42 and "abc" gives position_.
    if (!buddy_) return position_;
    const QString text = buddy_->text().trimmed();
    for (auto it = stepTexts_.begin(); it != stepTexts_.end(); ++it)
        if (it.value() == text && it.key() >= lower_ && it.key() <= upper_) return it.key();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= lower_ && value <= upper_) return value;
    return position_;
}

void SpinButton::SetStepText(int position, const QString& text) { stepTexts_[position] = text; }

QString SpinButton::TextFor(int position) const {
    return stepTexts_.value(position, QString::number(position));
}

void SpinButton::Step(int steps) {
    // The sum is done in long long so Pos near INT_MAX plus steps cannot overflow. Stepping at a
    // bound keeps the bound and still emits Stepped.
    const long long target = static_cast<long long>(Pos()) + steps;
    SetPos(static_cast<int>(std::clamp<long long>(target, lower_, upper_)));
    emit Stepped(position_);
}

SpinButton::Arrow SpinButton::ArrowAt(const QPoint& point) const {
    if (!rect().contains(point)) return Arrow::kNone;
    // With an odd height the lower arrow is a row taller: height 21 makes y 0..9 up and 10..20
    // down, matching ArrowRect.
    return point.y() < height() / 2 ? Arrow::kUp : Arrow::kDown;
}

QRect SpinButton::ArrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::kUp ? QRect(0, 0, width(), half)
                               : QRect(0, half, width(), height() - half);
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Arrow arrow : {Arrow::kUp, Arrow::kDown}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = ArrowRect(arrow);
        button.state |= pressed_ == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption indicator(button);
        // The arrow is inset a fifth of its half's height, at least 1 pixel: a 10-pixel half gets
        // a 2-pixel margin.
        const int margin = std::max(1, button.rect.height() / 5);
        indicator.rect = button.rect.adjusted(margin, margin, -margin, -margin);
        style()->drawPrimitive(
            arrow == Arrow::kUp ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &indicator, &painter, this);
    }
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = ArrowAt(event->position().toPoint());
    if (pressed_ == Arrow::kNone) return;
    update();
    // One step right away on the press. Repeat only shortens the interval to kRepeatInterval on
    // timer ticks, when the timer is already active.
    Repeat();
    repeat_.start(kRepeatDelay);
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    repeat_.stop();
    pressed_ = Arrow::kNone;
    update();
}

void SpinButton::Repeat() {
    // Stops the repeat once the arrow is released or the widget is disabled.
    if (pressed_ == Arrow::kNone || !isEnabled()) {
        repeat_.stop();
        return;
    }
    if (repeat_.isActive()) repeat_.setInterval(kRepeatInterval);
    Step(pressed_ == Arrow::kUp ? 1 : -1);
}

void SpinButton::wheelEvent(QWheelEvent* event) {
    // Touchpads send fractions of a notch (120); they add up to steps.
    wheelDelta_ += event->angleDelta().y();
    // Integer division keeps the remainder's sign: three deltas of 40 give one step on the third,
    // and -50 stays pending as -50.
    const int notches = wheelDelta_ / 120;
    wheelDelta_ %= 120;
    if (notches != 0) Step(notches);
    event->accept();
}

void SpinButton::changeEvent(QEvent* event) {
    // Disabling while an arrow is held ends the repeat; the release may never arrive.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        repeat_.stop();
        pressed_ = Arrow::kNone;
    }
    QWidget::changeEvent(event);
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the buddy also passes events here while it is being destroyed, when it is
    // no QLineEdit any more.
    if (event->type() == QEvent::KeyPress && watched == buddy_ && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Returning true consumes Up and Down, so the line edit never sees them.
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize SpinButton::sizeHint() const {
    // The width of a scroll bar, and one text line plus 6 pixels high.
    return {style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
            fontMetrics().height() + 6};
}

}  // namespace varnel
