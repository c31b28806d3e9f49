/*
 * Shows the core's messages as modal Qt message boxes. Every public method goes through Show,
 * which picks the parent, uses the application's display name for an empty caption and shows the
 * text as plain text. While the box is open, Show also switches any override cursor to the arrow.
 * Each method then maps the button that was pressed to an Answer.
 */
#include "gui/message_box_notifier.h"

#include <QApplication>
#include <QCursor>

namespace varnel {
namespace {

// A box may open while a step shows the wait cursor; the user answers it with the normal one.
class NormalCursor {
public:
    // An arrow is pushed only when some override is already active, and the destructor pops just
    // that one, so the earlier cursor returns when the box closes.
    NormalCursor() : active_(QApplication::overrideCursor() != nullptr) {
        if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (active_) QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool active_;
};

}  // namespace

QMessageBox::StandardButton MessageBoxNotifier::Show(QMessageBox::Icon icon,
                                                     const std::string& text,
                                                     const std::string& caption,
                                                     QMessageBox::StandardButtons buttons) {
    // parent_ is a QPointer, so a window that has been deleted reads as null and the active window
    // is used instead.
    QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
    const QString title =
        caption.empty() ? QApplication::applicationDisplayName() : QString::fromStdString(caption);
    QMessageBox box(icon, title, QString::fromStdString(text), buttons, parent);
    // The texts are the program's own; some hold "<" or "&" that must show as they are.
    box.setTextFormat(Qt::PlainText);
    NormalCursor cursor;
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxNotifier::ShowError(const std::string& text, const std::string& caption) {
    Show(QMessageBox::Critical, text, caption, QMessageBox::Ok);
}

Answer MessageBoxNotifier::AskYesNo(const std::string& text, const std::string& caption) {
    // Any result other than Yes, such as closing the box, gives No.
    return Show(QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes
               ? Answer::Yes
               : Answer::No;
}

Answer MessageBoxNotifier::AskYesNoCancel(const std::string& text, const std::string& caption) {
    switch (Show(QMessageBox::Question, text, caption,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        // Any result other than Yes or No, such as closing the box, gives Cancel.
        default: return Answer::Cancel;
    }
}

Answer MessageBoxNotifier::AskOkCancel(const std::string& text, const std::string& caption) {
    // Any result other than OK gives Cancel.
    return Show(QMessageBox::Question, text, caption, QMessageBox::Ok | QMessageBox::Cancel) ==
                   QMessageBox::Ok
               ? Answer::Ok
               : Answer::Cancel;
}

}  // namespace varnel
