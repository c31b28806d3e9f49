#include "gui/widgets/qt_layout_window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSizeGrip>
#include <algorithm>

#include "layout/wnd_resizer.h"

namespace varnel {

namespace {

QRect ToQRect(const LayoutRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

LayoutRect FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

LayoutPoint FromEvent(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

class QtLayoutPainter : public LayoutPainter {
public:
    QtLayoutPainter(QPainter& painter, QWidget* widget) : painter_(painter), widget_(widget) {}

    void FillRect(const LayoutRect& rect, PaintColour colour) override {
        painter_.fillRect(ToQRect(rect), colour == PaintColour::kWhite
                                             ? QColor(Qt::white)
                                             : widget_->palette().color(QPalette::Dark));
    }

    void DrawSizeGrip(const LayoutRect& rect) override {
        QStyleOptionSizeGrip option;
        option.initFrom(widget_);
        option.rect = ToQRect(rect);
        option.corner = Qt::BottomRightCorner;
        widget_->style()->drawControl(QStyle::CE_SizeGrip, &option, &painter_, widget_);
    }

private:
    QPainter& painter_;
    QWidget* widget_;
};

}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

std::optional<int> GetControlId(const QWidget* widget) {
    const QVariant value = widget->property(kControlIdProperty);
    bool ok = false;
    const int id = value.toInt(&ok);
    if (!value.isValid() || !ok) return std::nullopt;
    return id;
}

bool AttachToWidget(CWndResizer& engine, QWidget* widget) {
    if (!widget) return false;
    return engine.AttachToWindow(std::make_unique<QtLayoutWindow>(widget));
}

QtLayoutWindow::QtLayoutWindow(QWidget* widget)
    : handle_(widget),
      widget_(widget),
      own_minimum_(widget->minimumSize()),
      own_maximum_(widget->maximumSize()) {}

QtLayoutWindow::~QtLayoutWindow() { Unsubclass(); }

LayoutRect QtLayoutWindow::GetClientRect() const {
    return widget_ ? FromQRect(widget_->rect()) : LayoutRect{};
}

// Controls are the direct children of the dialog, as in a dialog template; a group box does not
// own the buttons drawn inside it.
QWidget* QtLayoutWindow::FindControl(int id) const {
    if (!widget_) return nullptr;
    for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (GetControlId(child) == id) return child;
    }
    return nullptr;
}

std::optional<LayoutRect> QtLayoutWindow::GetControlRect(int id) const {
    QWidget* control = FindControl(id);
    if (!control) return std::nullopt;
    return FromQRect(control->geometry());
}

void QtLayoutWindow::MoveControls(const std::vector<ControlMove>& moves) {
    if (!widget_) return;
    // One repaint for the whole batch instead of one per control. Only updates that are on are
    // switched off and on again: while a parent holds them off (a stacked widget changing its
    // page does), turning them "back" off would keep the widget from ever painting again.
    const bool pause = widget_->updatesEnabled();
    if (pause) widget_->setUpdatesEnabled(false);
    for (const ControlMove& move : moves) {
        if (QWidget* control = FindControl(move.id)) control->setGeometry(ToQRect(move.rect));
    }
    if (pause) widget_->setUpdatesEnabled(true);
}

void QtLayoutWindow::Invalidate(const LayoutRect& area) {
    if (widget_) widget_->update(ToQRect(area));
}

// A QWidget has no scroll bars of its own: inside a scroll area the whole widget is moved, so its
// client area already is the full scrollable extent in its own coordinates.
bool QtLayoutWindow::GetScrollState(ScrollBar, ScrollState&) const { return false; }

LayoutSize QtLayoutWindow::GetSizeGripSize() const {
    if (!widget_) return {};
    const int extent = widget_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget_);
    return {extent, extent};
}

// Only a top-level window has a frame the user can drag; the window manager then keeps the
// dragged edge within these limits.
void QtLayoutWindow::SetClientSizeLimits(LayoutSize minimum, LayoutSize maximum) {
    if (!widget_ || !widget_->isWindow()) return;
    const QSize low = own_minimum_.expandedTo(QSize(minimum.width, minimum.height));
    const QSize high = own_maximum_.boundedTo(QSize(maximum.width, maximum.height));
    if (low.width() > high.width() || low.height() > high.height()) return;
    widget_->setMinimumSize(low);
    widget_->setMaximumSize(high);
    limits_set_ = true;
}

bool QtLayoutWindow::IsWindowAt(LayoutPoint point) const {
    const QPoint p(point.x, point.y);
    return widget_ && widget_->rect().contains(p) && !widget_->childAt(p);
}

CursorShape QtLayoutWindow::GetCursor() const {
    if (!widget_ || !widget_->testAttribute(Qt::WA_SetCursor)) return CursorShape::kArrow;
    switch (widget_->cursor().shape()) {
        case Qt::SizeHorCursor: return CursorShape::kSizeWestEast;
        case Qt::SizeVerCursor: return CursorShape::kSizeNorthSouth;
        default: return CursorShape::kArrow;
    }
}

void QtLayoutWindow::SetCursor(CursorShape shape) {
    if (!widget_) return;
    if (shape == CursorShape::kArrow) {
        // Back to what the widget showed before the sizing cursor.
        if (!cursor_replaced_) return;
        if (replaced_cursor_)
            widget_->setCursor(*replaced_cursor_);
        else
            widget_->unsetCursor();
        cursor_replaced_ = false;
        replaced_cursor_.reset();
        return;
    }
    if (!cursor_replaced_) {
        if (widget_->testAttribute(Qt::WA_SetCursor)) replaced_cursor_ = widget_->cursor();
        cursor_replaced_ = true;
    }
    widget_->setCursor(shape == CursorShape::kSizeWestEast ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void QtLayoutWindow::CaptureMouse() {
    if (!widget_ || !widget_->isVisible()) return;
    widget_->grabMouse();
    grabbed_ = true;
}

void QtLayoutWindow::ReleaseMouse() {
    if (widget_ && grabbed_) widget_->releaseMouse();
    grabbed_ = false;
}

void QtLayoutWindow::Subclass(CWndResizer* engine) {
    if (!widget_ || engine_) return;
    engine_ = engine;
    had_mouse_tracking_ = widget_->hasMouseTracking();
    // Moves without a button pressed find the splitters under the pointer.
    widget_->setMouseTracking(true);
    widget_->installEventFilter(this);
    destroyed_ = connect(widget_, &QObject::destroyed, this, [this] {
        // Nothing of the widget may be touched any more, whatever is left of it.
        widget_.clear();
        grabbed_ = false;
        if (CWndResizer* engine = engine_) engine->OnDestroy();
    });
}

void QtLayoutWindow::Unsubclass() {
    if (!engine_) return;
    engine_ = nullptr;
    disconnect(destroyed_);
    if (!widget_) return;
    widget_->removeEventFilter(this);
    widget_->setMouseTracking(had_mouse_tracking_);
    if (limits_set_) {
        widget_->setMinimumSize(own_minimum_);
        widget_->setMaximumSize(own_maximum_);
        limits_set_ = false;
    }
    ReleaseMouse();
    SetCursor(CursorShape::kArrow);
}

bool QtLayoutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || !engine_) return false;
    switch (event->type()) {
        case QEvent::Resize: engine_->OnSize(); break;
        case QEvent::Paint: {
            // The widget paints itself first; the grips go on top of it.
            static_cast<QObject*>(widget_.data())->event(event);
            QPainter painter(widget_);
            QtLayoutPainter layout_painter(painter, widget_);
            engine_->OnPaint(layout_painter);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            engine_->OnMouseMove(FromEvent(mouse), mouse->buttons() & Qt::LeftButton);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) engine_->OnLeftButtonDown(FromEvent(mouse));
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) engine_->OnLeftButtonUp(FromEvent(mouse));
            break;
        }
        case QEvent::Leave: engine_->OnMouseLeave(); break;
        default: break;
    }
    return false;
}

}  // namespace varnel
