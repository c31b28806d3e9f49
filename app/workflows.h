#pragma once
// The UPS workflows that the desktop program and varnelctl share: identifying the connected
// UPS, restoring its factory settings, and the actions the pages trigger at once (clock
// synchronisation, log reset, battery life counter reset).

#include <string>
#include <vector>

#include "base/clock.h"
#include "link/link_result.h"

namespace varnel {

class CVarnelApp;
class CUPSModel;

struct Identification {
    bool identified = false;      // a model was built for the UPS
    std::string modelText;        // the answer to "Si ?", or string 143 when it failed
    std::string firmwareText;     // the answer to "FWV" (kept from before when that failed)
    bool showReadStatus = false;  // the two models whose status can be read on the Basic page
    LinkResult queryResult = 0;   // of "Si ?": -1 refused, else a link failure when not 0
};

// Whether the model answers the status query of the Basic page's "Read Status": exactly the
// model texts "KT70PM" and "KT70PMM".
bool HasReadStatus(const std::string& modelText);

// Asks the current connection for the model name ("Si ?") and firmware ("FWV"), sets the
// decimal output-voltage mode, and builds the new current model. Failures of the two queries
// have been shown by the direct-command routine.
Identification IdentifyModel(CVarnelApp& app, const std::string& previousFirmware = {});

// Sends "D"; true when the UPS answered "OK...". A refusal shows string 135.
bool RestoreFactorySettings();

// The page actions. Each writes its item, invalidates the cache and reads the item back;
// errors (ErrorCode) reach the caller. False when the model has no such item.
bool SyncClock(CUPSModel& model);            // "RRTCWR": the PC's local time now
bool ResetLog(CUPSModel& model);             // "DLOG"
bool ResetBatteryCounter(CUPSModel& model);  // "BLACRBLACW": "000000"

struct ConnectOptions {
    bool usb = true;     // try the USB HID link first
    bool serial = true;  // then the serial ports
};

// The connect step: drops any current connection, then tries the USB link and the serial
// link in that order; the first whose Connect succeeds becomes the current connection.
// Returns 0, or the result of the last link tried (serial: 901) with `details` saying what was
// tried and why each port or device was passed over.
LinkResult ConnectUps(const ConnectOptions& options, std::vector<std::string>* details = nullptr);

}  // namespace varnel
