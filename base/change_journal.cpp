#include "base/change_journal.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/system_journal.h"
#include "base/text.h"

namespace varnel {

const char* ChangeResultWord(ChangeResult result) {
    switch (result) {
        case ChangeResult::kWritten: return "written";
        case ChangeResult::kRefused: return "refused";
        case ChangeResult::kNotKept: return "not_kept";
        case ChangeResult::kLinkLost: return "link_lost";
        case ChangeResult::kNoAnswer: return "no_answer";
    }
    return "written";
}

std::string ChangeMessage(const ChangeRecord& r) {
    const std::string before = r.before ? *r.before : std::string("an unknown value");
    std::string text = std::string(r.action ? "UPS command " : "UPS setting ") + r.label + " (" +
                       r.key + ") on " + r.port + " (" + r.model + ")";
    if (r.action) {
        switch (r.result) {
            case ChangeResult::kWritten: text += " sent (" + r.value + ")"; break;
            case ChangeResult::kRefused: text += " refused by the UPS (" + r.value + ")"; break;
            case ChangeResult::kNotKept: text += " not kept by the UPS (" + r.value + ")"; break;
            case ChangeResult::kLinkLost: text += " lost with the link (" + r.value + ")"; break;
            case ChangeResult::kNoAnswer: text += " got no answer (" + r.value + ")"; break;
        }
    } else {
        switch (r.result) {
            case ChangeResult::kWritten:
                text += " changed from " + before + " to " + r.value;
                break;
            case ChangeResult::kRefused:
                text += " not changed from " + before + " to " + r.value + ": the UPS refused it";
                break;
            case ChangeResult::kNotKept:
                text += " not changed from " + before + " to " + r.value +
                        ": the UPS took the write but holds another value";
                break;
            case ChangeResult::kLinkLost:
                text += ": the link was lost writing " + r.value + " (was " + before + ")";
                break;
            case ChangeResult::kNoAnswer:
                text += ": no answer writing " + r.value + " (was " + before + ")";
                break;
        }
    }
    // Values come from the UPS and the operator: control characters are written visibly.
    return VisibleText(text + " by " + r.user + " with " + r.program);
}

namespace {

ChangeJournal* current = nullptr;
bool noticeGiven = false;
std::function<void(const std::string&)> unavailableHandler;

void PrintNotice(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), text.c_str());
}

}  // namespace

ChangeJournal& TheChangeJournal() {
    static SystemJournal system;
    return current ? *current : system;
}

void SetChangeJournal(ChangeJournal* journal) { current = journal; }

void SetJournalUnavailableHandler(std::function<void(const std::string&)> handler) {
    unavailableHandler = std::move(handler);
}

void ResetJournalUnavailableNotice() { noticeGiven = false; }

void RecordChange(ChangeRecord record) {
    if (record.program.empty()) record.program = ProgramName();
    if (record.user.empty()) record.user = AskingUser();
    const std::string failure = TheChangeJournal().Record(record);
    if (failure.empty() || noticeGiven) return;
    noticeGiven = true;
    const std::string notice = "changes to the UPS are not recorded in the system journal (" +
                               failure + "); the writes themselves go through";
    if (unavailableHandler)
        unavailableHandler(notice);
    else
        PrintNotice(notice);
}

std::string ProgramName() { return program_invocation_short_name; }

namespace {

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

}  // namespace

std::string AskingUser(const std::function<const char*(const char*)>& getenv) {
    if (const char* sudoUser = getenv("SUDO_USER"); sudoUser && *sudoUser) return sudoUser;
    if (const char* pkexecUid = getenv("PKEXEC_UID"); pkexecUid && *pkexecUid) {
        char* end = nullptr;
        errno = 0;
        const unsigned long uid = std::strtoul(pkexecUid, &end, 10);
        if (errno == 0 && end && *end == '\0' && uid <= 0xFFFFFFFEul)
            return UserName(static_cast<uid_t>(uid));
    }
    return UserName(getuid());
}

std::string AskingUser() {
    return AskingUser([](const char* name) { return std::getenv(name); });
}

}  // namespace varnel
