#include "tools/varnelctl/terminal_notifier.h"

#include <unistd.h>

#include <iostream>

#include "base/text.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/json_lines.h"

namespace varnel::ctl {
namespace {
bool IsYes(const std::string& line) {
    return line == "y" || line == "Y" || line == "yes" || line == "YES" || line == "Yes";
}
}  // namespace

// Messages quote keys, values and answers: their control characters (and a NUL, which would end
// the text) are shown as escapes; the message's own line breaks stay.
void TerminalNotifier::JsonLine(const char* kind, const std::string& text,
                                const std::string& caption, const char* level) {
    Json fields = Json::Object().Add("text", text).Add("caption", caption);
    if (level) fields.Add("level", level);
    WriteLine(err_, Json::Object().Add(kind, std::move(fields)));
}

void TerminalNotifier::ShowError(const std::string& text, const std::string& caption) {
    errors_.push_back(text);
    if (lines_) return WriteLine(*lines_, MessageLine("error", text, caption));
    if (json_) return JsonLine("message", text, caption);
    err_ << "varnelctl: ";
    if (!caption.empty()) err_ << VisibleLines(caption) << ": ";
    err_ << VisibleLines(text) << std::endl;
}

void TerminalNotifier::ShowNotice(const std::string& text) {
    // Marked as a notice, so that a front end tells it apart from the errors.
    if (lines_) return WriteLine(*lines_, MessageLine("notice", text, {}));
    if (json_) return JsonLine("message", text, {}, "notice");
    err_ << "varnelctl: " << VisibleLines(text) << std::endl;
}

bool TerminalNotifier::Ask(const std::string& text, const std::string& caption) {
    if (assumeYes_) {
        if (lines_) WriteLine(*lines_, QuestionLine(text, caption, "yes"));
        return true;
    }
    if (!isatty(STDIN_FILENO)) {
        if (lines_) WriteLine(*lines_, QuestionLine(text, caption, "unanswered"));
        unanswered_ = true;
        return false;
    }
    if (lines_) {
        // Asked on the terminal; the line says the answer once it is given.
        std::string line;
        const bool yes = std::getline(std::cin, line) && IsYes(line);
        WriteLine(*lines_, QuestionLine(text, caption, yes ? "yes" : "no"));
        return yes;
    }
    if (json_) {
        JsonLine("question", text, caption);
    } else {
        if (!caption.empty()) err_ << VisibleLines(caption) << "\n";
        err_ << VisibleLines(text) << "\nContinue? [y/N] " << std::flush;
    }
    std::string line;
    return std::getline(std::cin, line) && IsYes(line);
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
