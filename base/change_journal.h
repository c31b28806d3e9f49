#pragma once
// The change journal: one structured record for every write that reaches a UPS, from whatever
// front end, so that "who changed what, when, from what to what" can be answered afterwards.
//
// The core hands each record to the process-wide ChangeJournal. The real one sends it to the
// system journal (system_journal.h); tests install a recording fake. Recording never stands in
// the way of the write: when the journal cannot take a record, the write has happened all the
// same, and the process is told once (SetJournalUnavailableHandler).

#include <functional>
#include <optional>
#include <string>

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
};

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

// The user who asked for the write. A program started through sudo knows the login user from
// SUDO_USER, one started through pkexec from PKEXEC_UID (Cockpit's administrative access uses
// one or the other); otherwise the user the process runs as. `getenv` stands for the
// environment.
std::string AskingUser(const std::function<const char*(const char*)>& getenv);
std::string AskingUser();

}  // namespace varnel
