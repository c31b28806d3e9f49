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
        case kLinkUnsupported: return LoadString(kIdsUpsUnsupported);
        case kLinkUsbFailed: return LoadString(kIdsUpsBadResponse);
        default: return kUnknownFailureText;
    }
}

void ShowLinkError(int code) { TheNotifier().ShowError(LinkErrorText(code)); }

void DropConnection() {
    if (!theConnection) return;
    VARNEL_LOG("CloseConnection\n");
    theConnection->Close();
    theConnection.reset();
}

LinkResult SendDirectCommand(const std::string& command, std::string& response,
                             const std::string& nakMessage) {
    // A line break or NUL inside the text would put a second command on the wire (values end
    // up inside "FORMAT" commands), so such a text is refused like an over-long one.
    if (CodePointCount(command) > kMaxDirectCommandLength ||
        command.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return kLinkRefused;
    if (!theConnection) {
        ShowLinkError(kLinkNoUps);
        return kLinkNoUps;
    }
    LinkResult result = theConnection->SendCommand(command, response);
    if (result != kLinkOk) {
        ShowLinkError(result);
        return result;
    }
    if (response.compare(0, 3, "NAK") == 0) {
        if (!nakMessage.empty()) TheNotifier().ShowError(nakMessage);
        return kLinkRefused;
    }
    return kLinkOk;
}

}  // namespace varnel
