#pragma once
// The UPS workflows that the desktop program and varnelctl share: identifying the connected
// UPS, restoring its factory settings, and the actions the pages trigger at once (clock
// synchronisation, log reset, battery life counter reset).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "link/connect_targets.h"
#include "link/device_lock.h"
#include "link/hid_backend.h"
#include "link/link_result.h"
#include "link/serial_port.h"

namespace varnel {

class CVarnelApp;
class CUPSModel;

struct Identification {
    bool identified = false;      // a model was built for the UPS
    std::string modelText;        // the answer to "Si ?", or string 143 when it failed
    std::string firmwareText;     // the answer to "FWV" (kept from before when that failed)
    bool showReadStatus = false;  // the two models whose status can be read on the Basic page
    LinkResult queryResult = 0;   // of "Si ?": -1 refused, else a link failure when not 0
    // A link that went away after "Si ?" answered - at "FWV", or at a capability word while
    // the model was built - ends identification (`identified` false) with its code
    // (IsLinkGone); 0 when it did not. The model built so far would lack the settings whose
    // capability words were never read.
    LinkResult lostResult = 0;
    // A capability word that did not answer (refused, or no answer in time) ends the building of
    // the model there: the model is built, but lacks the settings after it. Its code, else 0.
    LinkResult walkResult = 0;
};

// Whether the model answers the status query of the Basic page's "Read Status": exactly the
// model texts "KT70PM" and "KT70PMM".
bool HasReadStatus(const std::string& modelText);

// Asks the current connection for the model name ("Si ?") and firmware ("FWV"), sets the
// decimal output-voltage mode, and builds the new current model. Failures of the two queries
// and of the capability words have been shown by the direct-command routine (unless the caller
// holds a CQuietLinkErrors).
Identification IdentifyModel(CVarnelApp& app, const std::string& previousFirmware = {});

// Sends "D"; true when the UPS answered "OK...". A refusal shows string 135. The restore is
// recorded in the change journal, whatever became of it. `result` (when
// given) receives the direct command's result, so a caller can tell a lost link from a
// refusal.
bool RestoreFactorySettings(LinkResult* result = nullptr);
// Whether the model can restore its factory settings (its capability word says so); false when
// that word could not be read.
bool CanRestoreFactorySettings(CUPSModel& model);

// Sends an operator's raw command as it is (CheckCommandText first: a command no link may
// carry is not sent) and records it in the change journal. Returns the link's result; the
// answer keeps its line ends.
LinkResult SendRawCommand(const std::string& command, std::string& response);

// The page actions. Each writes its item, invalidates the cache and reads the item back;
// errors (ErrorCode) reach the caller. False when the model has no such item. `written` (when
// given) is set once the UPS has taken the write, so a caller can tell a failed write from a
// failed read back.
bool SyncClock(CUPSModel& model, bool* written = nullptr);  // "RRTCWR": the PC's local time now
bool ResetLog(CUPSModel& model, bool* written = nullptr);   // "DLOG"
bool ResetBatteryCounter(CUPSModel& model,
                         bool* written = nullptr);  // "BLACRBLACW": "000000"

struct ConnectOptions {
    bool usb = true;     // try the USB HID link first
    bool serial = true;  // then the serial ports
    // The device seams of the links; empty: hidapi and termios.
    std::function<std::unique_ptr<HidBackend>()> hid;
    std::function<std::unique_ptr<SerialPort>()> serialPort;
};

// What became of a connect.
struct ConnectOutcome {
    LinkResult result = kLinkNoUps;    // 0: connected; else the last link's result
    std::vector<std::string> details;  // when not connected: what was tried, and why not
    ConnectTargets tried;              // the same, as data: each port and device with its access
    // Not connected because the UPS is held by another program: a USB device of the vendor, a
    // port given with --port, or a port that one of Varnel's programs holds (it holds a port
    // only while it talks to a UPS there).
    bool busy = false;
    DeviceHolder holder;  // who holds it, where the system tells
    std::string device;   // its path
    bool usbDevice = false;
};

// The connect step: drops any current connection, then tries the USB link and the serial
// link in that order; the first whose Connect succeeds becomes the current connection and
// holds its port or device exclusively until it is dropped.
ConnectOutcome ConnectUpsOnce(const ConnectOptions& options);
// The same, returning 0 or the result of the last link tried (serial: 901) with `details`
// saying what was tried and why each port or device was passed over.
LinkResult ConnectUps(const ConnectOptions& options, std::vector<std::string>* details = nullptr);

// Called while a connect waits for another Varnel program: who holds the UPS and the whole
// seconds left of the wait; about every kConnectWaitSliceMs.
using ConnectWaitProgress =
    std::function<void(const DeviceHolder& holder, unsigned secondsLeft)>;
inline constexpr unsigned kDefaultConnectWaitSeconds = 30;
inline constexpr uint32_t kConnectWaitSliceMs = 200;

// The connect step, taking its turn: when the UPS is held by another of Varnel's programs, it
// waits (at most waitSeconds, looking every slice whether the holder has let go, which costs
// no traffic) and connects once it is free. It does not wait for any other holder: that one
// is named at once.
ConnectOutcome ConnectUpsWaiting(const ConnectOptions& options, unsigned waitSeconds,
                                 const ConnectWaitProgress& progress = {});

// One sentence for a connect given up because the UPS is held: who holds it and what to do.
std::string DescribeBusyOutcome(const ConnectOutcome& outcome, unsigned waitedSeconds);
// The same for a person, in the language of the user interface.
std::string BusyMessageText(const ConnectOutcome& outcome);
// The status line while waiting for a holder, in the language of the user interface.
std::string WaitingStatusText(const DeviceHolder& holder, unsigned secondsLeft);

}  // namespace varnel
