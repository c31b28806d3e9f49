#include "tools/varnelctl/terminal_notifier.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "base/text.h"

namespace varnel::ctl {

namespace {

// A message for the terminal: its lines kept, every other control character (and a NUL, which
// would end the text) shown as an escape, whatever part of the message it came in with.
std::string ForTerminal(const std::string& text) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        out += VisibleText(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace

void TerminalNotifier::ShowError(const std::string& text, const std::string& caption) {
    errors_.push_back(text);
    if (caption.empty())
        std::fprintf(stderr, "varnelctl: %s\n", ForTerminal(text).c_str());
    else
        std::fprintf(stderr, "varnelctl: %s: %s\n", ForTerminal(caption).c_str(),
                     ForTerminal(text).c_str());
    std::fflush(stderr);
}

bool TerminalNotifier::Ask(const std::string& text, const std::string& caption) {
    if (assumeYes_) return true;
    if (!isatty(STDIN_FILENO)) {
        unanswered_ = true;
        return false;
    }
    if (!caption.empty()) std::fprintf(stderr, "%s\n", ForTerminal(caption).c_str());
    std::fprintf(stderr, "%s\nContinue? [y/N] ", ForTerminal(text).c_str());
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
