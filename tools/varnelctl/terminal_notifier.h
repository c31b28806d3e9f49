#pragma once
// The notifier of the command-line tool: messages go to standard error; questions are asked on
// the terminal, answered yes by --yes, and declined (and remembered) when there is no terminal
// to ask.

#include <ostream>
#include <string>
#include <vector>

#include "base/notifier.h"

namespace varnel::ctl {

class TerminalNotifier : public Notifier {
public:
    // Messages go to `err` (standard error in the program); with `json` each as one JSON object
    // a line ({"message": {"text", "caption"}}), so that standard error carries JSON only.
    // With `lines` (--json-lines) messages and questions are typed lines there instead, and
    // nothing goes to `err`.
    TerminalNotifier(bool assumeYes, std::ostream& err, bool json = false,
                     std::ostream* lines = nullptr)
        : assumeYes_(assumeYes), json_(json), err_(err), lines_(lines) {}

    void ShowError(const std::string& text, const std::string& caption = {}) override;
    Answer AskYesNo(const std::string& text, const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption) override;
    // A line that informs and is no failure (the change journal cannot be reached); with json
    // its object carries "level": "notice".
    void ShowNotice(const std::string& text);

    // True when a question was declined because nobody could be asked.
    bool Unanswered() const { return unanswered_; }
    // Every error text shown so far.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    bool Ask(const std::string& text, const std::string& caption);

    void JsonLine(const char* kind, const std::string& text, const std::string& caption,
                  const char* level = nullptr);

    bool assumeYes_;
    bool json_;
    std::ostream& err_;
    std::ostream* lines_;
    bool unanswered_ = false;
    std::vector<std::string> errors_;
};

}  // namespace varnel::ctl
