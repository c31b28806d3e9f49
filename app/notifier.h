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

class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier* notifier) { SetNotifier(notifier); }
    ~ScopedNotifier() { SetNotifier(nullptr); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;
};

}  // namespace varnel
