/*
 * Turns each write to a UPS into a record and a readable sentence, fills in the program and the
 * asking user, and hands the record to the process-wide journal. A test may swap in another
 * journal with SetChangeJournal; the first record the journal refuses sends one notice through the
 * handler, or to standard error when none is set. It also keeps stop signals from ending the
 * process while a write has no record yet. HoldStopSignalsAroundWrites must run before
 * UnrecordedWrite scopes can do anything; the signal handler and the scopes share an open-write
 * count and a pending signal.
 */
#include "base/change_journal.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/accounts.h"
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
    // Reached only when result holds a value outside the enumerators, because every case above
    // returns; such a record then reads as a plain write.
    return "written";
}

std::string ChangeMessage(const ChangeRecord& r) {
    // A setting whose prior value was never read reads, for example, "changed from an unknown
    // value to 30".
    const std::string before = r.before ? *r.before : std::string("an unknown value");
    std::string text = std::string(r.action ? "UPS command " : "UPS setting ") + r.label + " (" +
                       r.key + ") on " + r.port + " (" + r.model + ")";
    // A command's sentence leaves out the earlier value and only quotes the command text that was
    // sent.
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
    return VisibleText(text + " by " + UserText(r.user, r.uid, r.through) + " with " + r.program);
}

std::string UserText(const std::string& user, const std::optional<uint32_t>& uid,
                     const std::string& through) {
    std::string text = user;
    if (!through.empty()) text += " through " + through;
    if (uid) text += " (uid " + std::to_string(*uid) + ")";
    return text;
}

namespace {

// Not owned here; null means the system journal is used.
ChangeJournal* current = nullptr;
// Set by the first record the journal refuses, so that later failures in the same run stay silent
// until ResetJournalUnavailableNotice.
bool noticeGiven = false;
std::function<void(const std::string&)> unavailableHandler;

void PrintNotice(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), text.c_str());
}

}  // namespace

ChangeJournal& TheChangeJournal() {
    // Built on the first call, whatever journal is installed at that moment, and kept until the
    // process ends.
    static SystemJournal system;
    return current ? *current : system;
}

void SetChangeJournal(ChangeJournal* journal) { current = journal; }

void SetJournalUnavailableHandler(std::function<void(const std::string&)> handler) {
    unavailableHandler = std::move(handler);
}

void ResetJournalUnavailableNotice() { noticeGiven = false; }

void RecordChange(ChangeRecord record) {
    // Only empty fields are filled. When user is empty, uid and through are overwritten with it,
    // even if the caller had set them.
    if (record.program.empty()) record.program = ProgramName();
    if (record.user.empty()) {
        AskingUserInfo asking = AskingUser();
        record.user = std::move(asking.name);
        record.uid = asking.uid;
        record.through = std::move(asking.through);
    }
    // A non-empty text is the journal's reason. It goes into the notice, and the record is not
    // tried again.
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

// program_invocation_short_name is the GNU extension that holds the last component of argv[0].
std::string ProgramName() { return program_invocation_short_name; }

std::optional<uint32_t> ParseId(std::string_view text) {
    // More than ten characters cannot stay within the limit, so the length check also keeps value
    // from overflowing. "4294967295" passes the loop but fails the limit below; "4294967294" is
    // accepted.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFEull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

AskingUserInfo AskingUser(uint32_t realUid, const std::function<const char*(const char*)>& getenv) {
    // Only root trusts the environment. A non-empty SUDO_USER comes first, with its uid taken from
    // SUDO_UID or else from the user database. Next is SUDO_UID on its own, for example "1000"
    // gives the name of uid 1000 with "sudo". PKEXEC_UID is tried last.
    if (realUid == 0) {
        const char* sudoUser = getenv("SUDO_USER");
        const char* sudoUidText = getenv("SUDO_UID");
        const std::optional<uint32_t> sudoUid = sudoUidText ? ParseId(sudoUidText) : std::nullopt;
        if (sudoUser && *sudoUser)
            return {sudoUser, sudoUid ? sudoUid : std::optional<uint32_t>(UserId(sudoUser)), "sudo"};
        if (sudoUid) return {UserNameOf(*sudoUid), sudoUid, "sudo"};
        const char* pkexecUidText = getenv("PKEXEC_UID");
        if (const auto pkexecUid = pkexecUidText ? ParseId(pkexecUidText) : std::nullopt)
            return {UserNameOf(*pkexecUid), pkexecUid, "pkexec"};
    }
    // Any other uid, or root with none of the variables usable, names the real user with an empty
    // "through"; a uid missing from the database reads "uid N".
    return {UserNameOf(realUid), realUid, ""};
}

AskingUserInfo AskingUser() {
    return AskingUser(getuid(), [](const char* name) { return std::getenv(name); });
}

// Stop signals wait while a write is unrecorded. The handler may run on any thread that does
// not block them; the writing thread blocks them for the scope, so its device waits are never
// cut short. Either side that finds the other's mark ends the process: the handler when no
// write is open, the scope's end when a signal came during it.
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Until HoldStopSignalsAroundWrites sets this, UnrecordedWrite neither counts nor blocks.
bool stopSignalsHeld = false;
// Open UnrecordedWrite scopes across all threads.
std::atomic<int> writesOpen{0};
// The last stop signal caught while a write was open; 0 means none.
std::atomic<int> pendingStop{0};
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

// Ends the process as the signal does by default. Async-signal-safe.
void EndBySignal(int signal) {
    // Restores the default action and raises the signal again, so the process ends with that
    // signal's own status. In the handler, or in a thread that blocks the signal, raise only
    // leaves it pending; the unblock after it then delivers it.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void OnStopSignal(int signal) {
    // The signal is stored before the count is read, so if a scope closes in between, its
    // destructor finds the signal.
    pendingStop.store(signal);
    if (writesOpen.load() == 0) EndBySignal(signal);
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

}  // namespace

void HoldStopSignalsAroundWrites() {
    for (int s : kStopSignals) {
        struct sigaction old {};
        // A signal that was inherited as ignored, or whose action cannot be read, keeps its
        // present action.
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // SA_RESTART resumes interrupted system calls once the handler returns, while it only
        // marks the signal during an open write.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
    stopSignalsHeld = true;
}

UnrecordedWrite::UnrecordedWrite() {
    sigemptyset(&savedMask_);
    if (!stopSignalsHeld) return;
    // The count goes up before this thread blocks, so a signal that another thread takes in
    // between already waits instead of ending the process.
    ++writesOpen;
    const sigset_t stop = StopSignalSet();
    // Only this thread's mask changes; a thread that does not block these signals runs the handler
    // instead.
    pthread_sigmask(SIG_BLOCK, &stop, &savedMask_);
}

UnrecordedWrite::~UnrecordedWrite() {
    if (!stopSignalsHeld) return;
    // Only the last scope to close acts on a pending signal; a nested inner scope leaves it
    // waiting.
    if (--writesOpen == 0) {
        if (const int signal = pendingStop.exchange(0)) EndBySignal(signal);
    }
    // A signal sent to the process during the scope and not yet taken by another thread is
    // delivered here, to the handler, which now ends the process.
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

}  // namespace varnel
