#pragma once
// Result codes of the link layer and the error codes thrown above it.
//
// Link operations return a LinkResult. Everything above the links reports a failure by throwing
// an ErrorCode (an unsigned integer): kRefused, kValueNotInList, or a LinkResult that a link
// returned (901, 913, 1000, ...).

#include <cstdint>
#include <string>

namespace varnel {

using LinkResult = int;

inline constexpr LinkResult kLinkOk = 0;
inline constexpr LinkResult kLinkNoUsbDevice = 1;  // USB Connect: no device of the vendor
inline constexpr LinkResult kLinkNoUps = 901;      // no UPS on this link, or no connection
inline constexpr LinkResult kLinkLost = 902;       // the port or device went away (unplugged)
inline constexpr LinkResult kLinkUnsupported = 911;
inline constexpr LinkResult kLinkUsbFailed = 913;  // USB exchange failed twice
inline constexpr LinkResult kLinkTimeout = 1000;   // no complete answer in time
inline constexpr LinkResult kLinkRefused = -1;     // "NAK", or a command that may not be sent

// Commands the links refuse to send (nothing goes out). SendDirectCommand shows their message
// and reports them to the command layer as a refusal (-1).
inline constexpr LinkResult kLinkCommandTooLong = 921;        // over the 33-byte command buffer
inline constexpr LinkResult kLinkCommandControlChar = 922;    // holds a control character
inline constexpr LinkResult kLinkCommandNotInCodePage = 923;  // a character CP932 cannot encode

inline bool IsUnsendableCommand(LinkResult result) {
    return result == kLinkCommandTooLong || result == kLinkCommandControlChar ||
           result == kLinkCommandNotInCodePage;
}

// Whether the link can carry no further exchange: the device went away, or there is no
// connection. A single missing answer (kLinkTimeout) or a refusal leaves the link usable.
inline bool IsLinkGone(int code) { return code == kLinkLost || code == kLinkNoUps; }

using ErrorCode = uint32_t;

inline constexpr ErrorCode kRefused = static_cast<ErrorCode>(-1);
inline constexpr ErrorCode kValueNotInList = 1;  // a value-list converter met a foreign value

// The user's message for a link result or error code (strings 138, 139, 140, the refusals of
// an unsendable command, or the fixed "Unkown failed!"), in the current language.
std::string LinkErrorText(int code);

}  // namespace varnel
