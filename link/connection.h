#pragma once
// The link interface that both transports implement, the one process-wide current connection,
// and the direct-command routine through which the command layer reaches the UPS.

#include <memory>
#include <string>

#include "link/link_result.h"

namespace varnel {

class IUPSConnection {
public:
    // Does not close the port: owners call Close first.
    virtual ~IUPSConnection() = default;
    // Finds the UPS on this link and leaves it open; 0 on success.
    virtual LinkResult Connect() = 0;
    // Releases the port or device; safe when nothing is open.
    virtual void Close() {}
    virtual std::string GetPortName() const { return portName; }
    // Sends one command line (a carriage return is appended) and collects the one-line answer.
    // On a non-zero result the response is left as the caller passed it.
    virtual LinkResult SendCommand(const std::string& command, std::string& response) = 0;

protected:
    std::string portName;
};

// The current connection; null when not connected. Only the connect workflows set it.
extern std::unique_ptr<IUPSConnection> theConnection;

// Drops the current connection if there is one: log "CloseConnection", Close, destroy, null.
void DropConnection();

// Whether a text (a command, or a value that goes into one) can go to the UPS: kLinkOk, or
// kLinkCommandControlChar for a control character (below 0x20, or 0x7F: a line break would
// start a second command, an escape would reach the UPS), kLinkCommandNotInCodePage for text
// that code page 932 cannot represent (it would arrive as "?").
LinkResult CheckCommandText(const std::string& text);

// The bytes of a command on the wire: its text and a carriage return in code page 932. Both
// links send every command through this, so both refuse the same commands: CheckCommandText's,
// and kLinkCommandTooLong for more than maxBytes (the link's command buffer; the UPS would get
// the line cut, without its carriage return). A refused command is logged with its reason and
// nothing is sent.
LinkResult EncodeCommand(const std::string& command, size_t maxBytes, std::string& wire);

// Longest command text (in characters) that the command layer sends.
inline constexpr size_t kMaxDirectCommandLength = 18;

// Sends a command through the current connection and checks for a refusal.
// Returns 0; -1 for a command over 18 characters (nothing is sent, nothing shown), for a
// command the link will not send (its reason shown, e.g. too long for the link) and for an
// answer beginning "NAK" (nakMessage shown when not empty); 901 without a connection; otherwise
// the link's non-zero result. Link failures are shown with ShowLinkError, unless a
// CQuietLinkErrors exists.
LinkResult SendDirectCommand(const std::string& command, std::string& response,
                             const std::string& nakMessage);

// While one exists, SendDirectCommand leaves link failures (no answer, a failed exchange, a
// lost link) to its caller instead of showing a box for each: a bulk read that goes on past a
// missing answer names every setting it could not read in one message at its end. Refusals and
// commands that cannot be sent are still shown.
class CQuietLinkErrors {
public:
    CQuietLinkErrors();
    ~CQuietLinkErrors();
    CQuietLinkErrors(const CQuietLinkErrors&) = delete;
    CQuietLinkErrors& operator=(const CQuietLinkErrors&) = delete;
    static bool Active();
};

// Shows the error box for a link result or error code.
void ShowLinkError(int code);

}  // namespace varnel
