#include "app/workflows.h"

#include <regex>

#include "app/varnel_app.h"
#include "base/change_journal.h"
#include "base/logger.h"
#include "base/text.h"
#include "items/fs_clock.h"
#include "items/function_set.h"
#include "link/connect_targets.h"
#include "link/connection.h"
#include "link/serial_connection.h"
#include "link/usb_connection.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {

LinkResult ConnectUps(const ConnectOptions& options, std::vector<std::string>* details) {
    DropConnection();
    LinkResult result = kLinkNoUps;
    std::vector<UsbOpenFailure> usbFailures;
    std::vector<PortProbe> serialProbes;
    if (options.usb) {
        auto usb = std::make_unique<CUPS_USBConnection>();
        result = usb->Connect();
        if (result == kLinkOk) {
            theConnection = std::move(usb);
            return result;
        }
        usbFailures = usb->OpenFailures();
    }
    if (options.serial) {
        auto serial = std::make_unique<CUPS_SerialConnection>();
        result = serial->Connect();
        if (result == kLinkOk) {
            theConnection = std::move(serial);
            return result;
        }
        serialProbes = serial->Probes();
    }
    if (details)
        *details = DescribeConnectFailure(options.usb, usbFailures, options.serial, serialProbes);
    return result;
}

bool HasReadStatus(const std::string& modelText) {
    return modelText == "KT70PM" || modelText == "KT70PMM";
}

Identification IdentifyModel(CVarnelApp& app, const std::string& previousFirmware) {
    Identification id;
    id.firmwareText = previousFirmware;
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
        if (DecimalOutputVoltageMode() && third < 2) SetDecimalOutputVoltageMode(false);
    }

    try {
        app.ReplaceModel(id.modelText, id.firmwareText);
    } catch (ErrorCode) {
        return id;
    }
    // A UPS that went away while its capability words were read is not identified: the model
    // would miss every setting whose words were never read.
    const ErrorCode walkError = ModelFactory().LastWalkError();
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
    const bool connected = theConnection != nullptr;
    UnrecordedWrite open;
    LinkResult code = SendDirectCommand("D", answer, LoadString(kIdsRestoreFailed));
    if (result) *result = code;
    const bool restored = code == kLinkOk && answer.compare(0, 2, "OK") == 0;
    if (connected)
        RecordCommand("D", "Restore Factory Setting", "D",
                      code == kLinkOk && !restored ? kLinkRefused : code);
    return restored;
}

LinkResult SendRawCommand(const std::string& command, std::string& response) {
    LinkResult result = CheckCommandText(command);
    if (result != kLinkOk) return result;
    if (!theConnection) return kLinkNoUps;
    UnrecordedWrite open;
    result = theConnection->SendCommand(command, response);
    const bool refused = result == kLinkOk && RemoveChar(response, '\r').compare(0, 3, "NAK") == 0;
    RecordCommand("SendCommand", EnglishLabel("SendCommand"), command,
                  refused ? kLinkRefused : result);
    return result;
}

namespace {

bool WriteAndReadBack(CUPSModel& model, const char* key, const std::string* value, bool* written) {
    if (written) *written = false;
    CFunctionSet* item = model.GetFunctionSet(key);
    if (!item) return false;
    if (value) item->SetValue(*value);
    item->Write();
    if (written) *written = true;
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
