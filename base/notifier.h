#pragma once
// The user-message seam of the core. Core code never opens windows: it tells the process-wide
// Notifier, which the GUI implements with message boxes, varnelctl with its terminal, and the
// tests with a recording fake.

#include <string>
#include <vector>

namespace varnel {

enum class Answer { Ok, Cancel, Yes, No };

class Notifier {
public:
    virtual ~Notifier() = default;
    // An error box with one OK button. An empty caption means the program's name.
    virtual void ShowError(const std::string& text, const std::string& caption = {}) = 0;
    // Returns Yes or No.
    virtual Answer AskYesNo(const std::string& text, const std::string& caption) = 0;
    // Returns Yes, No or Cancel.
    virtual Answer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
    // Returns Ok or Cancel.
    virtual Answer AskOkCancel(const std::string& text, const std::string& caption) = 0;
};

// Process-wide notifier; nullptr restores the default, which writes errors to standard error
// and declines every question (No / Cancel), so nothing is ever done without a yes.
Notifier& TheNotifier();
void SetNotifier(Notifier* notifier);

class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier* notifier) { SetNotifier(notifier); }
    ~ScopedNotifier() { SetNotifier(nullptr); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;
};

}  // namespace varnel
