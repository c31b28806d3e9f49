#pragma once
// The change journal: one structured record for every write that reaches a UPS, from whatever
// front end, so that "who changed what, when, from what to what" can be answered afterwards.
//
// The core hands each record to the process-wide ChangeJournal. The real one sends it to the
// system journal (system_journal.h); tests install a recording fake. Recording never stands in
// the way of the write: when the journal cannot take a record, the write has happened all the
// same, and the process is told once (SetJournalUnavailableHandler).

#include <signal.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// What became of a write.
enum class ChangeResult {
    kWritten,   // the UPS took it (and, where it could be read back, holds it)
    kRefused,   // the UPS answered "NAK"
    kNotKept,   // the UPS took it but holds another value afterwards
    kLinkLost,  // the UPS went away at the write: whether it took it is not known
    kNoAnswer,  // no answer in time (or the USB exchange failed): whether it took it is not known
};

// The word stored in the journal and printed by `varnelctl history`: "written", "refused",
// "not_kept", "link_lost", "no_answer".
const char* ChangeResultWord(ChangeResult result);

struct ChangeRecord {
    std::string key;      // the setting's key ("RBD"), or the command's name for an action
    std::string label;    // its English label ("Reboot Delay Time")
    bool action = false;  // a command (clock sync, log reset, restore, raw command), no setting
    std::optional<std::string> before;  // the value as last read; none when not known
    std::string value;                  // the value (or command text) written
    ChangeResult result = ChangeResult::kWritten;
    std::string port, model, firmware;
    std::string program, user;  // filled by RecordChange when empty
    // The numeric id of `user` where known, and how the program was started for that user
    // ("sudo", "pkexec"; "" when it runs as that user itself). Filled with `user`.
    std::optional<uint32_t> uid;
    std::string through;
};

// Who asked, as the message and `history` write it: "alice through sudo (uid 1000)", "bob (uid
// 1001)", "carol" (no id known).
std::string UserText(const std::string& user, const std::optional<uint32_t>& uid,
                     const std::string& through);

// The readable English sentence of a record, as the journal's MESSAGE.
std::string ChangeMessage(const ChangeRecord& record);

class ChangeJournal {
public:
    virtual ~ChangeJournal() = default;
    // Stores the record. Returns an empty text, or why it could not be stored.
    virtual std::string Record(const ChangeRecord& record) = 0;
};

// The process-wide journal; nullptr restores the default, the system journal.
ChangeJournal& TheChangeJournal();
void SetChangeJournal(ChangeJournal* journal);

// Fills program and user where empty and hands the record to the journal. The first record
// the journal cannot store calls the unavailable handler once for the whole run.
void RecordChange(ChangeRecord record);

// Called once per run with a one-line notice when a record could not be stored. The default
// prints it on standard error; the window shows it in its status line. nullptr restores it.
void SetJournalUnavailableHandler(std::function<void(const std::string&)> handler);
// Forgets that the notice was given (tests).
void ResetJournalUnavailableNotice();

// The program that writes: this process's short name ("varnelctl", "varnel").
std::string ProgramName();

// The user who asked for the write: the one the process's real user id names. Only a process
// that runs as root believes its environment about the user behind it: sudo leaves SUDO_UID and
// SUDO_USER, pkexec PKEXEC_UID (Cockpit's administrative access uses one or the other). A plain
// user can set those variables to anything, so for any other user they are ignored. `realUid`
// and `getenv` stand for the process's own.
struct AskingUserInfo {
    std::string name;
    std::optional<uint32_t> uid;
    std::string through;  // "sudo", "pkexec" or ""
};
AskingUserInfo AskingUser(uint32_t realUid, const std::function<const char*(const char*)>& getenv);
AskingUserInfo AskingUser();

// A user or process id written in decimal (the environment's, the journal's), or none: only
// digits, at most 4294967294 (-1 means "no user").
std::optional<uint32_t> ParseId(std::string_view text);

// Stop signals (SIGTERM, SIGHUP, SIGINT) end the process as they do by default, except while a
// write is between going out and its record: then the signal waits until the record is written,
// so that a program ended at any moment leaves no write unrecorded. A signal the process was
// started ignoring (nohup) stays ignored. Called once, early in main.
void HoldStopSignalsAroundWrites();

// Marks a write from just before its command goes out until its record is written (and the
// scope ends). Nests. Without HoldStopSignalsAroundWrites it changes nothing.
class UnrecordedWrite {
public:
    UnrecordedWrite();
    ~UnrecordedWrite();
    UnrecordedWrite(const UnrecordedWrite&) = delete;
    UnrecordedWrite& operator=(const UnrecordedWrite&) = delete;

private:
    sigset_t savedMask_;  // the thread's signal mask before the scope
};

}  // namespace varnel
