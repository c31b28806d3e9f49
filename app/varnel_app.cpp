#include "app/varnel_app.h"

#include "base/logger.h"
#include "definitions/catalogue.h"
#include "link/port_discovery.h"
#include "model/model_factory.h"
#include "model/ups_model.h"

namespace varnel {
namespace {
CVarnelApp* current = nullptr;
bool decimalOutputVoltage = false;
}  // namespace

CUPSModelFactory& ModelFactory() {
    static CUPSModelFactory factory;
    return factory;
}

bool DecimalOutputVoltageMode() { return decimalOutputVoltage; }
void SetDecimalOutputVoltageMode(bool on) { decimalOutputVoltage = on; }

void ConfigureLog(const CVarnelCommandLineInfo& commandLine) {
    CLogger& log = CLogger::GetInstance();
    if (commandLine.logEnabled) {
        log.SetPath(commandLine.logPath);
        log.SetTimeStamps(commandLine.timeStamps);
        log.SetCloseEachLine(commandLine.closeEachLine);
        log.SetThreshold(commandLine.logLevel);
    } else {
        log.SetThreshold(99);  // every line of the system is level 2: nothing is written
    }
}

CVarnelApp::CVarnelApp() {
    if (!current) current = this;
}

CVarnelApp::~CVarnelApp() {
    model_.reset();
    if (current == this) current = nullptr;
}

CVarnelApp* CVarnelApp::Current() { return current; }

void CVarnelApp::InitInstance(const CVarnelCommandLineInfo& commandLine) {
    ConfigureLog(commandLine);
    CFSDefine prepare;
    SetExplicitPorts(commandLine.ports);
    ReplaceModel("", "");
}

bool CVarnelApp::ReplaceModel(const std::string& modelName, const std::string& firmware) {
    model_.reset();
    model_ = ModelFactory().BuildModel(modelName, firmware);
    return true;
}

}  // namespace varnel
