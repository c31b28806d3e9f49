/*
 * Keeps the one process-wide current connection and the routines every command goes through.
 * EncodeCommand checks the text with CheckCommandText, converts it with its carriage return to
 * code page 932 and compares the byte count with the link's limit. SendDirectCommand sends through
 * theConnection and turns commands that cannot be sent and "NAK" answers into kLinkRefused. Errors
 * are shown through ShowLinkError, which maps a code to a loaded string; while any
 * CQuietLinkErrors exists, a shared counter holds back the boxes for link failures.
 */
#include "link/connection.h"

#include "base/logger.h"
#include "base/notifier.h"
#include "base/text.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

std::unique_ptr<IUPSConnection> theConnection;

std::string LinkErrorText(int code) {
    switch (code) {
        case kLinkNoUps:
        case kLinkTimeout: return LoadString(kIdsUpsNotFound);
        case kLinkLost: return LoadString(kIdsLinkLost);
        case kLinkUnsupported: return LoadString(kIdsUpsUnsupported);
        case kLinkUsbFailed: return LoadString(kIdsUpsBadResponse);
        case kLinkCommandTooLong: return LoadString(kIdsCommandTooLongForLink);
        case kLinkCommandControlChar: return LoadString(kIdsCommandControlCharacter);
        case kLinkCommandNotInCodePage: return LoadString(kIdsCommandNotInCodePage);
        default: return kUnknownFailureText;
    }
}

void ShowLinkError(int code) { TheNotifier().ShowError(LinkErrorText(code)); }

void DropConnection() {
    if (!theConnection) return;
    VARNEL_LOG("CloseConnection\n");
    theConnection->Close();
    // Resetting after Close leaves theConnection null, which SendDirectCommand reads as not
    // connected (kLinkNoUps).
    theConnection.reset();
}

LinkResult CheckCommandText(const std::string& text) {
    // The check runs byte by byte on the UTF-8 text; bytes of multibyte characters are 0x80 or
    // above, so only ASCII controls and DEL match.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return kLinkCommandControlChar;
    std::string cp932;
    // The converted text is thrown away: only whether every character maps matters here.
    if (!Utf8ToCp932Exactly(text, cp932)) return kLinkCommandNotInCodePage;
    return kLinkOk;
}

LinkResult EncodeCommand(const std::string& command, size_t maxBytes, std::string& wire) {
    LinkResult result = CheckCommandText(command);
    if (result == kLinkOk) {
        // The carriage return is added before conversion so that maxBytes counts it: with maxBytes
        // 8, "ABCDEFGH" becomes 9 bytes and is refused.
        wire = Utf8ToCp932(command + "\r");
        if (wire.size() > maxBytes) result = kLinkCommandTooLong;
    }
    if (result == kLinkOk) return result;
    // CheckCommandText returns only the control-character or code-page result, so the last branch
    // stands for the code page case.
    const char* reason = result == kLinkCommandTooLong       ? "too long for the link"
                         : result == kLinkCommandControlChar ? "control character"
                                                             : "not in code page 932";
    VARNEL_LOG("Command not sent (%s): %s\n", reason, VisibleText(command).c_str());
    return result;
}

namespace {
// A counter rather than a flag, so nested CQuietLinkErrors scopes keep errors quiet until the
// outermost one is destroyed.
int quietLinkErrors = 0;
}  // namespace

CQuietLinkErrors::CQuietLinkErrors() { ++quietLinkErrors; }
CQuietLinkErrors::~CQuietLinkErrors() { --quietLinkErrors; }
bool CQuietLinkErrors::Active() { return quietLinkErrors > 0; }

LinkResult SendDirectCommand(const std::string& command, std::string& response,
                             const std::string& nakMessage) {
    // Counted in code points, not bytes; nothing is shown for this refusal.
    if (CodePointCount(command) > kMaxDirectCommandLength) return kLinkRefused;
    if (!theConnection) {
        if (!CQuietLinkErrors::Active()) ShowLinkError(kLinkNoUps);
        return kLinkNoUps;
    }
    LinkResult result = theConnection->SendCommand(command, response);
    if (result != kLinkOk) {
        if (!CQuietLinkErrors::Active() || IsUnsendableCommand(result)) ShowLinkError(result);
        // The command never left: for the command layer that is a refusal of this one command.
        return IsUnsendableCommand(result) ? kLinkRefused : result;
    }
    // An answer shorter than three characters, or an empty one, does not compare equal, so it is
    // not a refusal.
    if (response.compare(0, 3, "NAK") == 0) {
        if (!nakMessage.empty()) TheNotifier().ShowError(nakMessage);
        return kLinkRefused;
    }
    return kLinkOk;
}

}  // namespace varnel
