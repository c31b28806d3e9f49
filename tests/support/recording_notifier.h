#pragma once
// Test fake of the notifier: records every message and answers questions from a queue.

#include <string>
#include <vector>

#include "base/notifier.h"

namespace varnel {

// Test fake: records every message and answers questions from a queue (default: the given one).
class RecordingNotifier : public Notifier {
public:
    struct Message {
        enum Kind { Error, YesNo, YesNoCancel, OkCancel } kind;
        std::string text;
        std::string caption;
    };

    void ShowError(const std::string& text, const std::string& caption = {}) override;
    Answer AskYesNo(const std::string& text, const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption) override;

    // Queues the answer to the next question.
    void QueueAnswer(Answer answer) { answers.push_back(answer); }
    std::vector<std::string> ErrorTexts() const;

    std::vector<Message> messages;
    std::vector<Answer> answers;
    Answer defaultAnswer = Answer::Yes;

private:
    Answer Next(Message::Kind kind, const std::string& text, const std::string& caption);
};

}  // namespace varnel
