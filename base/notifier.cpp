/*
 * Supplies the process-wide Notifier. A file-local default prints errors to standard error and
 * answers every question negatively. TheNotifier returns whatever `current` points to, and
 * SetNotifier replaces that pointer or resets it to the default, so callers always reach the
 * notifier set last.
 */
#include "base/notifier.h"

#include <cstdio>

#include "base/text.h"

namespace varnel {
namespace {

class StderrNotifier : public Notifier {
public:
    void ShowError(const std::string& text, const std::string& caption) override {
        // Messages may quote untrusted text: shown visibly, it cannot act on the terminal.
        if (caption.empty())
            std::fprintf(stderr, "varnel: %s\n", VisibleLines(text).c_str());
        else
            std::fprintf(stderr, "varnel: %s: %s\n", VisibleLines(caption).c_str(),
                         VisibleLines(text).c_str());
    }
    Answer AskYesNo(const std::string&, const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&, const std::string&) override {
        return Answer::Cancel;
    }
    Answer AskOkCancel(const std::string&, const std::string&) override { return Answer::Cancel; }
};

StderrNotifier defaultNotifier;
// Never null: it starts at the default and SetNotifier maps nullptr back to it, so TheNotifier can
// dereference it without a check.
Notifier* current = &defaultNotifier;

}  // namespace

Notifier& TheNotifier() { return *current; }
void SetNotifier(Notifier* notifier) { current = notifier ? notifier : &defaultNotifier; }

}  // namespace varnel
