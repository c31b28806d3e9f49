/*
 * Implements the varnelctl commands that act on the UPS instead of setting a value: the clock, log
 * and battery-counter actions, restoring the factory settings, and sending a raw command. Each
 * asks for confirmation where it needs to, identifies the UPS, and turns link error codes thrown
 * from the model layer into an Exit labelled with the step that failed. The result goes into
 * result_ as JSON and is also printed as text unless --json is set.
 */
#include "tools/varnelctl/ctl_session.h"

#include "base/text.h"
#include "link/connection.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

// A confirmId of 0 asks nothing. The action reports through `written` whether its write went out,
// so a later failure is attributed to the read-back step instead of the write.
int Ctl::Action(const char* key, bool (*action)(CUPSModel&, bool*), const char* shown,
                int confirmId) {
    if (confirmId) Confirm(LoadString(confirmId), {});
    Identify();
    CFunctionSet& item = ActionItem(key);
    bool written = false;
    try {
        action(Model(), &written);
    } catch (ErrorCode code) {
        throw Exit{LinkFailure(code, written ? kStepReadBack : kStepWrite, &item)};
    }
    result_ = HeaderJson();
    result_->Add("key", item.GetKey()).Add("value", item.GetValue());
    if (!options_.json) out_ << shown << ": " << VisibleText(result_->StrOf("value")) << "\n";
    return kExitOk;
}

int Ctl::RestoreDefaults() {
    Confirm(LoadString(kIdsConfirmDefault), LoadString(kIdsConfirmDefaultCaption));
    Identify();
    bool supported = false;
    try {
        supported = Model().CheckSupport("BOOLBIT;CF3,1,1");
    } catch (ErrorCode code) {
        // A link error during the support check is counted as part of identifying the UPS.
        throw Exit{LinkFailure(code, kStepIdentify, nullptr)};
    }
    if (!supported) Stop(ErrorKind::kUnsupported, "", LoadString(kIdsUpsUnsupported));
    // The cache is dropped before the restore, so the items read afterwards come from the UPS and
    // show the restored values.
    Model().InvalidateCache();
    LinkResult result = kLinkOk;
    if (!RestoreFactorySettings(&result)) {
        if (result == kLinkRefused) {
            // The direct-command routine has shown string 135.
            Record(ErrorKind::kRefused, "", LoadString(kIdsRestoreFailed), kStepCommand);
            throw Exit{kExitRefused};
        }
        // A false return that still carries kLinkOk means the UPS answered but did not confirm,
        // which the line after this one reports.
        if (result != kLinkOk)
            throw Exit{LinkFailure(static_cast<ErrorCode>(result), kStepCommand, nullptr)};
        Stop(ErrorKind::kRefused, "", "the UPS did not confirm the restore");
    }
    const std::vector<CFunctionSet*> items = AllItems();
    ReadItemsOrStop(items, kStepRead);
    ShowItems(Views(items));
    // A setting left unread after the restore makes the run exit as a link failure even though the
    // restore itself succeeded.
    return ReportUnread(items) ? kExitLinkFailure : kExitOk;
}

int Ctl::Send() {
    const std::string& command = options_.arguments[0];
    // The length limit counts code points, not bytes, so a multi-byte character counts once.
    if (CodePointCount(command) > kMaxRawCommandCharacters) {
        notifier_.ShowError(LoadString(kIdsCommandTooLong),
                            LoadString(kIdsCommandSendErrorCaption));
        Record(ErrorKind::kInvalidCommand, "", LoadString(kIdsCommandTooLong));
        return kExitInvalid;
    }
    // The links refuse such a command too; asking first spares the connect.
    LinkResult check = CheckCommandText(command);
    if (check != kLinkOk) {
        notifier_.ShowError(LinkErrorText(check), LoadString(kIdsCommandSendErrorCaption));
        Record(ErrorKind::kInvalidCommand, "", LinkErrorText(check));
        return kExitInvalid;
    }
    Connect();
    std::string response;
    LinkResult result = SendRawCommand(command, response);
    if (result != kLinkOk) {
        const std::string message = "Failed: " + LinkErrorText(result);
        notifier_.ShowError(message);
        const ErrorKind kind = IsUnsendableCommand(result)
                                   ? ErrorKind::kInvalidCommand
                                   : KindOfLinkCode(static_cast<ErrorCode>(result));
        Record(kind, "", message, kStepCommand);
        return KindStatus(kind);
    }
    std::string answer = RemoveChar(response, '\r');
    // Only an answer starting with NAK counts as a refusal. Fail records it, but the answer is
    // still stored and printed, and the exit status becomes kExitRefused.
    const bool refused = answer.compare(0, 3, "NAK") == 0;
    if (refused) Fail(ErrorKind::kRefused, "", "the UPS refused the command (\"NAK\")");
    result_ = Json::Object().Add("command", command).Add("answer", answer);
    if (!options_.json) out_ << VisibleText(result_->StrOf("answer")) << "\n";
    return refused ? kExitRefused : kExitOk;
}

}  // namespace varnel::ctl
