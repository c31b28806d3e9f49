/*
 * Implements the connect step and the UPS workflows on top of the link layer. ConnectUpsOnce drops
 * the current connection and tries USB, then serial. The first link that connects becomes
 * theConnection; otherwise the function gathers busy devices and failure details.
 * ConnectUpsWaiting repeats it while another Varnel program holds the device, timing with the Tick
 * and Sleeper seams and using StillHeld to look without traffic. IdentifyModel queries "Si ?" and
 * "FWV", sets the decimal output-voltage mode and rebuilds the application's model. The page
 * actions share WriteAndReadBack, which writes an item, invalidates the cache and reads the item
 * back.
 */
#include "app/workflows.h"

#include <algorithm>
#include <cerrno>
#include <regex>

#include "app/varnel_app.h"
#include "base/change_journal.h"
#include "base/logger.h"
#include "base/text.h"
#include "items/fs_clock.h"
#include "items/function_set.h"
#include "link/connect_targets.h"
#include "link/connection.h"
#include "link/port_discovery.h"
#include "link/serial_connection.h"
#include "link/usb_connection.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

namespace {

// A factory in the options wins, so tests can replace the device.
std::unique_ptr<HidBackend> MakeHid(const ConnectOptions& options) {
    return options.hid ? options.hid() : MakeHidapiBackend();
}

std::unique_ptr<SerialPort> MakeSerialPort(const ConnectOptions& options) {
    return options.serialPort ? options.serialPort() : MakeTermiosSerialPort();
}

// Whether the port or device of a busy outcome is still held; looking costs no traffic.
bool StillHeld(const ConnectOptions& options, const ConnectOutcome& outcome) {
    // Locks and unlocks at once; only a failed lock with EWOULDBLOCK counts as held, and any other
    // failure lets the caller try connecting again.
    if (outcome.usbDevice) {
        auto hid = MakeHid(options);
        const bool free = hid->Lock(outcome.device);
        hid->Unlock();
        return !free && hid->LastError() == EWOULDBLOCK;
    }
    auto port = MakeSerialPort(options);
    // The serial check opens and closes the port in the same way.
    const bool free = port->Open(outcome.device);
    port->Close();
    return !free && port->LastError() == EWOULDBLOCK;
}

void NoteHeld(ConnectOutcome& outcome, const std::string& device, const DeviceHolder& holder,
              bool usb) {
    // The first held device names the holder, unless a later one is held by a Varnel
    // program: that one is worth waiting for.
    if (outcome.busy && (outcome.holder.ours || !holder.ours)) return;
    // For example, a device held by another program is replaced by a later one a Varnel program
    // holds, while of two devices both held by Varnel programs the first is kept.
    outcome.busy = true;
    outcome.device = device;
    outcome.holder = holder;
    outcome.usbDevice = usb;
}

}  // namespace

ConnectOutcome ConnectUpsOnce(const ConnectOptions& options) {
    // Dropping first releases any port or device this process holds, so it is not reported as busy
    // below.
    DropConnection();
    ConnectOutcome outcome;
    std::vector<UsbOpenFailure> usbFailures;
    std::vector<UsbHeldDevice> heldByDriver;
    std::vector<PortProbe> serialProbes;
    if (options.usb) {
        auto usb = std::make_unique<CUPS_USBConnection>(MakeHid(options));
        // When USB connects, the serial link is never tried.
        outcome.result = usb->Connect();
        if (outcome.result == kLinkOk) {
            theConnection = std::move(usb);
            return outcome;
        }
        // Copied out before usb is destroyed at the end of this block.
        usbFailures = usb->OpenFailures();
        heldByDriver = usb->HeldByDriver();
    }
    if (options.serial) {
        auto serial = std::make_unique<CUPS_SerialConnection>(MakeSerialPort(options));
        // This overwrites the USB result, so a failed connect reports the last link tried.
        outcome.result = serial->Connect();
        if (outcome.result == kLinkOk) {
            theConnection = std::move(serial);
            return outcome;
        }
        serialProbes = serial->Probes();
    }
    // USB holders are noted first, so a serial port held by a Varnel program can still displace a
    // USB holder that is not one.
    for (const auto& f : usbFailures)
        if (f.Busy()) NoteHeld(outcome, f.path, f.holder, true);
    // Any program may hold a serial port that is no UPS; only a port named for the UPS, or one
    // that a Varnel program holds, is taken for the UPS.
    const bool named = !ExplicitPorts().empty();
    // Without a --port list, a busy serial port counts only when its holder is a Varnel program.
    for (const auto& p : serialProbes)
        if (p.outcome == ProbeOutcome::kBusy && (named || p.holder.ours))
            NoteHeld(outcome, p.path, p.holder, false);
    outcome.details = DescribeConnectFailure(options.usb, usbFailures, options.serial,
                                             serialProbes, heldByDriver);
    outcome.tried = TargetsOfConnect(usbFailures, heldByDriver, serialProbes);
    return outcome;
}

LinkResult ConnectUps(const ConnectOptions& options, std::vector<std::string>* details) {
    ConnectOutcome outcome = ConnectUpsOnce(options);
    if (details) *details = outcome.details;
    return outcome.result;
}

ConnectOutcome ConnectUpsWaiting(const ConnectOptions& options, unsigned waitSeconds,
                                 const ConnectWaitProgress& progress) {
    // Elapsed time is an unsigned difference, so it survives the tick wrapping: a start of
    // 0xFFFFFF00 and a now of 0x00000100 give 512 ms.
    const uint32_t start = Tick().GetTickCount();
    const uint32_t budget = waitSeconds * 1000u;
    for (;;) {
        ConnectOutcome outcome = ConnectUpsOnce(options);
        // Returns at once when connected, when nothing is busy, or when the holder is not a Varnel
        // program.
        if (outcome.result == kLinkOk || !outcome.busy || !outcome.holder.ours) return outcome;
        // Wait while the same holder keeps it; a connect is tried again once it lets go (or
        // when it cannot be told whether it has).
        for (;;) {
            const uint32_t waited = Tick().GetTickCount() - start;
            // The budget includes the connect attempts; with waitSeconds 0, exactly one attempt is
            // made.
            if (waited >= budget) return outcome;
            const uint32_t left = budget - waited;
            VARNEL_LOG("Waiting for %s, which holds %s (%u ms left)\n",
                       DescribeHolder(outcome.holder).c_str(), outcome.device.c_str(), left);
            // Rounds up to whole seconds: 1500 ms left shows 2 and 1 ms shows 1.
            if (progress) progress(outcome.holder, (left + 999) / 1000);
            // Never sleeps past the budget; the last slice is shortened to what is left.
            TheSleeper().Sleep(std::min(left, kConnectWaitSliceMs));
            // Leaving the inner loop starts a fresh ConnectUpsOnce, which may find a new holder
            // and begin waiting again.
            if (!StillHeld(options, outcome)) break;
        }
    }
}

std::string DescribeBusyOutcome(const ConnectOutcome& outcome, unsigned waitedSeconds) {
    const std::string what = outcome.usbDevice ? "The UPS (" + outcome.device + ")"
                                               : "The UPS's port " + outcome.device;
    if (!outcome.holder.Known())
        return what + " is held by another program. Close the program that uses it, then try "
                      "again.";
    const std::string who = DescribeHolder(outcome.holder);
    // A waitedSeconds of 0 leaves out the "still working" clause.
    if (outcome.holder.ours)
        return what + " is in use by " + who + ", another Varnel program" +
               (waitedSeconds ? StringPrintf("; it was still working after %u seconds",
                                             waitedSeconds)
                              : std::string()) +
               ". Try again when it has finished, or wait longer (varnelctl --wait SECONDS).";
    return what + " is held by " + who +
           ". Close that program (or stop its service) while you configure the UPS, then try "
           "again.";
}

std::string BusyMessageText(const ConnectOutcome& outcome) {
    const DeviceHolder& h = outcome.holder;
    // A pid of zero or less means the holder is unknown, so a generic text is used.
    if (h.pid <= 0) return LoadString(kIdsUpsHeldUnknown);
    const std::string program = h.program.empty() ? "?" : h.program;
    return FormatMessage(LoadString(h.ours ? kIdsUpsHeldByVarnel : kIdsUpsHeldByOther),
                         {program, h.pid});
}

std::string WaitingStatusText(const DeviceHolder& holder, unsigned secondsLeft) {
    const std::string program = holder.program.empty() ? "?" : holder.program;
    return FormatMessage(LoadString(kIdsStatusWaitingForHolder),
                         {program, holder.pid, static_cast<long long>(secondsLeft)});
}

bool HasReadStatus(const std::string& modelText) {
    return modelText == "KT70PM" || modelText == "KT70PMM";
}

Identification IdentifyModel(CVarnelApp& app, const std::string& previousFirmware) {
    Identification id;
    id.firmwareText = previousFirmware;
    // Reset first, so a previous UPS's mode does not carry over when the query fails.
    SetDecimalOutputVoltageMode(false);

    std::string answer;
    const std::string nakMessage = LoadString(kIdsModelQueryFailed);
    id.queryResult = SendDirectCommand("Si ?", answer, nakMessage);
    if (id.queryResult != kLinkOk) {
        id.modelText = LoadString(kIdsNotConnected);
        return id;
    }
    id.modelText = RemoveChar(answer, '\r');
    id.showReadStatus = HasReadStatus(id.modelText);
    // This family reports its output voltage in tenths of a volt.
    if (std::regex_match(id.modelText, std::regex("T3QE-48K48K[0-9]+YG.*")))
        SetDecimalOutputVoltageMode(true);

    answer.clear();
    const LinkResult firmwareResult = SendDirectCommand("FWV", answer, nakMessage);
    // A lost link ends identification with no model rebuilt, and firmwareText keeps the previous
    // value.
    if (IsLinkGone(firmwareResult)) {
        id.lostResult = firmwareResult;
        return id;
    }
    if (firmwareResult == kLinkOk) {
        id.firmwareText = RemoveChar(answer, '\r');
        // Firmware before x.2 still reports whole volts.
        int third =
            id.firmwareText.size() > 2 && id.firmwareText[2] >= '0' && id.firmwareText[2] <= '9'
                ? id.firmwareText[2] - '0'
                : 0;
        // "1.15" has third digit 1 and turns the mode off, while "1.25" keeps it on; short text or
        // a non-digit third character also counts as 0.
        if (DecimalOutputVoltageMode() && third < 2) SetDecimalOutputVoltageMode(false);
    }

    // A build that throws ErrorCode leaves identified false; ReplaceModel has already dropped the
    // old model.
    try {
        app.ReplaceModel(id.modelText, id.firmwareText);
    } catch (ErrorCode) {
        return id;
    }
    // A UPS that went away while its capability words were read is not identified: the model
    // would miss every setting whose words were never read.
    const ErrorCode walkError = ModelFactory().LastWalkError();
    // A word that was refused rather than lost still counts as identified, but walkResult keeps
    // its code.
    id.walkResult = static_cast<LinkResult>(walkError);
    if (IsLinkGone(static_cast<int>(walkError))) {
        id.lostResult = static_cast<LinkResult>(walkError);
        return id;
    }
    id.identified = true;
    return id;
}

bool CanRestoreFactorySettings(CUPSModel& model) {
    try {
        return model.CheckSupport("BOOLBIT;CF3,1,1");
    } catch (ErrorCode) {
        return false;
    }
}

bool RestoreFactorySettings(LinkResult* result) {
    // SendDirectCommand reports every failure as a result code (and its own message box).
    std::string answer;
    // Checked before sending, so a send without a connection is not journalled.
    const bool connected = theConnection != nullptr;
    UnrecordedWrite open;
    LinkResult code = SendDirectCommand("D", answer, LoadString(kIdsRestoreFailed));
    if (result) *result = code;
    // Only an answer beginning with "OK" counts; "NAK" or an empty answer fails.
    const bool restored = code == kLinkOk && answer.compare(0, 2, "OK") == 0;
    if (connected)
        RecordCommand("D", "Restore Factory Setting", "D",
                      code == kLinkOk && !restored ? kLinkRefused : code);
    return restored;
}

LinkResult SendRawCommand(const std::string& command, std::string& response) {
    // The text is checked before the connection, so a bad command returns its own code even with
    // no UPS.
    LinkResult result = CheckCommandText(command);
    if (result != kLinkOk) return result;
    if (!theConnection) return kLinkNoUps;
    UnrecordedWrite open;
    result = theConnection->SendCommand(command, response);
    // A "NAK" answer is journalled as refused, but the caller still gets kLinkOk with the raw
    // response.
    const bool refused = result == kLinkOk && RemoveChar(response, '\r').compare(0, 3, "NAK") == 0;
    RecordCommand("SendCommand", EnglishLabel("SendCommand"), command,
                  refused ? kLinkRefused : result);
    return result;
}

namespace {

// written stays false if Write throws and becomes true once Write returns, so a throw from Read
// leaves it true.
bool WriteAndReadBack(CUPSModel& model, const char* key, const std::string* value, bool* written) {
    if (written) *written = false;
    CFunctionSet* item = model.GetFunctionSet(key);
    if (!item) return false;
    // With no value, the item's present value is written as it is (used for "DLOG").
    if (value) item->SetValue(*value);
    item->Write();
    if (written) *written = true;
    // Invalidated so that Read asks the UPS instead of returning a cached value.
    model.InvalidateCache();
    item->Read();
    return true;
}

}  // namespace

bool SyncClock(CUPSModel& model, bool* written) {
    std::string now = ClockCommandTime(Wall().Now());
    return WriteAndReadBack(model, "RRTCWR", &now, written);
}

bool ResetLog(CUPSModel& model, bool* written) {
    return WriteAndReadBack(model, "DLOG", nullptr, written);
}

bool ResetBatteryCounter(CUPSModel& model, bool* written) {
    const std::string zero = "000000";
    return WriteAndReadBack(model, "BLACRBLACW", &zero, written);
}

}  // namespace varnel
