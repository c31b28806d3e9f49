#include "tools/varnelctl/terminal_notifier.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "base/text.h"

namespace varnel::ctl {

// Messages quote keys, values and answers: their control characters (and a NUL, which would end
// the text) are shown as escapes; the message's own line breaks stay.
void TerminalNotifier::ShowError(const std::string& text, const std::string& caption) {
    errors_.push_back(text);
    if (caption.empty())
        std::fprintf(stderr, "varnelctl: %s\n", VisibleLines(text).c_str());
    else
        std::fprintf(stderr, "varnelctl: %s: %s\n", VisibleLines(caption).c_str(),
                     VisibleLines(text).c_str());
    std::fflush(stderr);
}

bool TerminalNotifier::Ask(const std::string& text, const std::string& caption) {
    if (assumeYes_) return true;
    if (!isatty(STDIN_FILENO)) {
        unanswered_ = true;
        return false;
    }
    if (!caption.empty()) std::fprintf(stderr, "%s\n", VisibleLines(caption).c_str());
    std::fprintf(stderr, "%s\nContinue? [y/N] ", VisibleLines(text).c_str());
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line)) return false;
    return line == "y" || line == "Y" || line == "yes" || line == "YES" || line == "Yes";
}

Answer TerminalNotifier::AskYesNo(const std::string& text, const std::string& caption) {
    return Ask(text, caption) ? Answer::Yes : Answer::No;
}

Answer TerminalNotifier::AskYesNoCancel(const std::string& text, const std::string& caption) {
    return Ask(text, caption) ? Answer::Yes : Answer::Cancel;
}

Answer TerminalNotifier::AskOkCancel(const std::string& text, const std::string& caption) {
    return Ask(text, caption) ? Answer::Ok : Answer::Cancel;
}

}  // namespace varnel::ctl
