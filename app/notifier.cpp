/*
 * Provides the process-wide notifier switch and two notifiers: a default that writes errors to
 * standard error and declines every question, and a recording test fake. SetNotifier stores the
 * pointer it is given, or the default on nullptr, and TheNotifier dereferences it, so an installed
 * notifier must outlive its installation. RecordingNotifier logs each message and answers
 * questions from its queue in order, then from defaultAnswer.
 */
#include "app/notifier.h"

#include <cstdio>

namespace varnel {
namespace {

class StderrNotifier : public Notifier {
public:
    void ShowError(const std::string& text, const std::string& caption) override {
        // An empty caption prints "varnel: text"; otherwise "varnel: caption: text".
        if (caption.empty())
            std::fprintf(stderr, "varnel: %s\n", text.c_str());
        else
            std::fprintf(stderr, "varnel: %s: %s\n", caption.c_str(), text.c_str());
    }
    // Every question is declined, so no action that needs a yes is taken.
    Answer AskYesNo(const std::string&, const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&, const std::string&) override {
        return Answer::Cancel;
    }
    Answer AskOkCancel(const std::string&, const std::string&) override { return Answer::Cancel; }
};

StderrNotifier defaultNotifier;
// Starts at the default so TheNotifier never dereferences a null pointer.
Notifier* current = &defaultNotifier;

}  // namespace

Notifier& TheNotifier() { return *current; }
void SetNotifier(Notifier* notifier) { current = notifier ? notifier : &defaultNotifier; }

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
    // With the queue empty, defaultAnswer is used; it is Yes unless a test changes it.
    Answer answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        // Taking from the front hands answers out in the order they were queued.
        answers.erase(answers.begin());
    }
    // Map a generic yes/no onto the buttons this question has.
    if (kind == Message::OkCancel) {
        // A queued Yes answers an OK/Cancel question with Ok; a queued No gives Cancel.
        if (answer == Answer::Yes) answer = Answer::Ok;
        if (answer == Answer::No) answer = Answer::Cancel;
    } else if (answer == Answer::Ok) {
        answer = Answer::Yes;
    }
    return answer;
}

std::vector<std::string> RecordingNotifier::ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages)
        if (m.kind == Message::Error) texts.push_back(m.text);
    return texts;
}

}  // namespace varnel
