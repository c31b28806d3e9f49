#pragma once
// The layout engine's window seam for a QWidget. The widget's direct children that carry a
// control id are the controls; an event filter feeds the engine the widget's resize, paint,
// mouse and destruction events, the way subclassing a window would.

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

#include "layout/layout_window.h"

namespace varnel {

// The dynamic property of a child widget that holds its control id.
inline constexpr char kControlIdProperty[] = "varnelControlId";
void SetControlId(QWidget* widget, int id);
std::optional<int> GetControlId(const QWidget* widget);

class QtLayoutWindow : public QObject, public LayoutWindow {
public:
    explicit QtLayoutWindow(QWidget* widget);
    ~QtLayoutWindow() override;

    const void* Handle() const override { return handle_; }
    LayoutRect GetClientRect() const override;
    std::optional<LayoutRect> GetControlRect(int id) const override;
    void MoveControls(const std::vector<ControlMove>& moves) override;
    void Invalidate(const LayoutRect& area) override;
    bool GetScrollState(ScrollBar bar, ScrollState& state) const override;
    LayoutSize GetSizeGripSize() const override;
    void SetClientSizeLimits(LayoutSize minimum, LayoutSize maximum) override;
    bool IsWindowAt(LayoutPoint point) const override;
    CursorShape GetCursor() const override;
    void SetCursor(CursorShape shape) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void Subclass(CWndResizer* engine) override;
    void Unsubclass() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FindControl(int id) const;

    const void* handle_;
    QPointer<QWidget> widget_;
    CWndResizer* engine_ = nullptr;
    QMetaObject::Connection destroyed_;
    bool had_mouse_tracking_ = false;
    // The widget's own size limits, which the engine's limits only narrow.
    QSize own_minimum_;
    QSize own_maximum_;
    bool limits_set_ = false;
    // The cursor the widget showed before a sizing cursor replaced it; empty: none of its own.
    std::optional<QCursor> replaced_cursor_;
    bool cursor_replaced_ = false;
    bool grabbed_ = false;
};

// Attaches the engine to the widget through a QtLayoutWindow.
bool AttachToWidget(CWndResizer& engine, QWidget* widget);

}  // namespace varnel
