#pragma once
// The up-down control of the dialog templates: two arrow buttons beside an edit (its buddy)
// that step an integer and write it into the edit as text.
//
// The edit holds text and may hold values the spin never steps to: the spin has its own range,
// usually narrower than what the edit accepts (a minutes edit takes up to 9999 while its spin
// stops at 120), and a position may be shown by a text of its own (the top step 9001 of the BS
// delay spin shows "9999", the value that disables the delay). A step starts from the edit's
// value when that is a position of the spin (a number within the range or a step text) and
// from the spin's last position otherwise, as the common control of the dialog framework does.
//
// Mouse: press an arrow to step, hold it to repeat, or turn the wheel over the control. Keyboard:
// Up and Down in the buddy edit step. The control takes no focus itself.

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace varnel {

class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget* parent = nullptr);
    ~SpinButton() override;

    void SetBuddy(QLineEdit* edit);
    QLineEdit* Buddy() const { return buddy_; }

    // The range of positions; a reversed pair is put in order. The position is kept within it.
    void SetRange(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }

    // Moves to the position (kept within the range) and writes its text into the buddy.
    void SetPos(int position);
    // The position the buddy's text stands for when it is one, otherwise the last position.
    int Pos() const;

    // The text shown for a position instead of its number, and read back as that position.
    void SetStepText(int position, const QString& text);
    // The text written into the buddy for a position.
    QString TextFor(int position) const;

    // Steps as that many clicks on the up arrow (negative: the down arrow) do, and tells it.
    void Step(int steps);

signals:
    // A step by the user (arrow, wheel, key) or Step() reached this position.
    void Stepped(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

private:
    enum class Arrow { kNone, kUp, kDown };
    Arrow ArrowAt(const QPoint& point) const;
    QRect ArrowRect(Arrow arrow) const;
    void Repeat();

    QPointer<QLineEdit> buddy_;
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    QMap<int, QString> stepTexts_;
    Arrow pressed_ = Arrow::kNone;
    int wheelDelta_ = 0;
    QTimer repeat_;
};

}  // namespace varnel
