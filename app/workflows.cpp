#include "app/workflows.h"

#include <regex>

#include "app/varnel_app.h"
#include "base/logger.h"
#include "base/text.h"
#include "items/fs_clock.h"
#include "items/function_set.h"
#include "link/connect_targets.h"
#include "link/connection.h"
#include "link/serial_connection.h"
#include "link/usb_connection.h"
#include "model/current_model.h"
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
    if (SendDirectCommand("FWV", answer, nakMessage) == kLinkOk) {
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
    id.identified = true;
    return id;
}

bool RestoreFactorySettings() {
    // SendDirectCommand reports every failure as a result code (and its own message box).
    std::string answer;
    LinkResult result = SendDirectCommand("D", answer, LoadString(kIdsRestoreFailed));
    return result == kLinkOk && answer.compare(0, 2, "OK") == 0;
}

namespace {

bool WriteAndReadBack(CUPSModel& model, const char* key, const std::string* value) {
    CFunctionSet* item = model.GetFunctionSet(key);
    if (!item) return false;
    if (value) item->SetValue(*value);
    item->Write();
    model.InvalidateCache();
    item->Read();
    return true;
}

}  // namespace

bool SyncClock(CUPSModel& model) {
    std::string now = ClockCommandTime(Wall().Now());
    return WriteAndReadBack(model, "RRTCWR", &now);
}

bool ResetLog(CUPSModel& model) { return WriteAndReadBack(model, "DLOG", nullptr); }

bool ResetBatteryCounter(CUPSModel& model) {
    const std::string zero = "000000";
    return WriteAndReadBack(model, "BLACRBLACW", &zero);
}

}  // namespace varnel
