/*
 * Records each message the code under test shows or asks, and answers questions from the queue
 * that QueueAnswer fills. Once the queue is empty, it uses defaultAnswer. The three Ask methods
 * share Next, which records the question and then fits the answer to the buttons offered.
 */
#include "tests/support/recording_notifier.h"

namespace varnel {

void RecordingNotifier::ShowError(const std::string& text, const std::string& caption) {
    messages.push_back({Message::Error, text, caption});
}

Answer RecordingNotifier::AskYesNo(const std::string& text, const std::string& caption) {
    return Next(Message::YesNo, text, caption);
}

Answer RecordingNotifier::AskYesNoCancel(const std::string& text, const std::string& caption) {
    return Next(Message::YesNoCancel, text, caption);
}

Answer RecordingNotifier::AskOkCancel(const std::string& text, const std::string& caption) {
    return Next(Message::OkCancel, text, caption);
}

Answer RecordingNotifier::Next(Message::Kind kind, const std::string& text,
                               const std::string& caption) {
    messages.push_back({kind, text, caption});
    // Answers are used in the order queued, whatever kind of question meets them, and each is used
    // up by one question.
    Answer answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
    }
    // Map a generic yes/no onto the buttons this question has.
    if (kind == Message::OkCancel) {
        // Example: a queued Yes asked as OkCancel returns Ok, a queued No returns Cancel, and a
        // queued Cancel stays as it is.
        if (answer == Answer::Yes) answer = Answer::Ok;
        if (answer == Answer::No) answer = Answer::Cancel;
    } else if (answer == Answer::Ok) {
        // For YesNo and YesNoCancel questions a queued Ok becomes Yes, while No and Cancel pass
        // unchanged.
        answer = Answer::Yes;
    }
    return answer;
}

// Only Error messages are collected, in the order shown; questions are left out.
std::vector<std::string> RecordingNotifier::ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages)
        if (m.kind == Message::Error) texts.push_back(m.text);
    return texts;
}

}  // namespace varnel
