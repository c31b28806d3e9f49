#pragma once
// varnelctl's failures as data: each has a kind with a fixed name and exit status, the setting
// key it concerns, the step it happened at (for link failures) and the message shown on
// standard error. With --json they are printed as the "errors" array, so that a program can act
// on the kind instead of parsing messages.

#include <string>
#include <vector>

#include "link/link_result.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

enum class ErrorKind {
    kUsage,              // the command line is wrong
    kNotConfirmed,       // a confirmation was declined or could not be asked
    kNoUps,              // no UPS answered on any port tried
    kRefused,            // the UPS answered "NAK" (a write, a read, a command)
    kNotKept,            // the UPS took a write but holds another value afterwards
    kUnsupported,        // this UPS does not have the function
    kLinkLost,           // the UPS went away (unplugged, switched off)
    kNoAnswer,           // the UPS gave no answer in time
    kLinkFailure,        // another link failure (the USB exchange failed)
    kNotRead,            // a setting the UPS can read could not be read
    kUnknownKey,         // no setting has that key
    kInvalidValue,       // the setting's rule rejects the value, or no command may carry it
    kNotWritable,        // this UPS cannot write that setting
    kActionKey,          // an action (clock, log, battery counter, raw command), not a setting
    kInvalidCommand,     // a raw command that cannot be sent (too long, a control character)
    kUnreadableFile,     // a settings file that cannot be read
    kFileWriteFailed,    // a settings file that cannot be written
    kJournalUnreadable,  // the system journal cannot be opened or read (history)
};

// The kind's name in the JSON output ("link_lost").
const char* KindName(ErrorKind kind);
// The exit status that stands for the kind.
int KindStatus(ErrorKind kind);
// The kind of a link failure's error code: a gone link, no answer in time, anything else.
ErrorKind KindOfLinkCode(ErrorCode code);

struct CtlError {
    ErrorKind kind;
    std::string key;      // the setting concerned; "" when none
    std::string step;     // link failures: "identify", "read", "write", "read back", "command"
    std::string message;  // as shown on standard error
};

// The errors in the order they are reported: the ones whose kind stands for `status` first (so
// the first is always the failure the exit status reports), the others in the order they
// happened.
std::vector<const CtlError*> ReportOrder(const std::vector<CtlError>& errors, int status);
// One error as JSON: {"kind", "key", "step", "message"}.
Json ErrorJson(const CtlError& error);
// The JSON array of the errors, in report order.
Json ErrorsJson(const std::vector<CtlError>& errors, int status);

}  // namespace varnel::ctl
