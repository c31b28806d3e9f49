#pragma once
// The desktop program's notifier: every message of the core in a modal message box over the
// program's window, with the icon and buttons its kind calls for (errors: the error icon and
// OK; questions: the question icon and Yes/No, Yes/No/Cancel or OK/Cancel).

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "base/notifier.h"

namespace varnel {

class MessageBoxNotifier : public Notifier {
public:
    // The boxes are centred over `parent` (the main window); null: over the active window.
    explicit MessageBoxNotifier(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowError(const std::string& text, const std::string& caption = {}) override;
    Answer AskYesNo(const std::string& text, const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption) override;

private:
    QMessageBox::StandardButton Show(QMessageBox::Icon icon, const std::string& text,
                                     const std::string& caption,
                                     QMessageBox::StandardButtons buttons);

    QPointer<QWidget> parent_;
};

}  // namespace varnel
