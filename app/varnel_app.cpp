/*
 * Keeps the application object's model and publishes it through the process-wide current-model
 * pointer. The first CVarnelApp constructed becomes the current one; only that object publishes
 * models, and only it clears the pointer when destroyed. InitInstance configures the log, prepares
 * the catalogue and records the ports, then builds the first model for an empty name.
 */
#include "app/varnel_app.h"

#include "base/logger.h"
#include "definitions/catalogue.h"
#include "link/port_discovery.h"
#include "model/current_model.h"
#include "model/model_factory.h"
#include "model/ups_model.h"

namespace varnel {
namespace {
CVarnelApp* current = nullptr;
}  // namespace

CUPSModelFactory& ModelFactory() {
    // A function-local static, built on its first call and shared by every caller.
    static CUPSModelFactory factory;
    return factory;
}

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
    // Later application objects never replace the first.
    if (!current) current = this;
}

CVarnelApp::~CVarnelApp() {
    if (current == this) {
        // Cleared before the model is freed, so the pointer never names a destroyed model.
        SetCurrentModel(nullptr);
        current = nullptr;
    }
    model_.reset();
}

void CVarnelApp::InitInstance(const CVarnelCommandLineInfo& commandLine) {
    ConfigureLog(commandLine);
    CFSDefine prepare;
    SetExplicitPorts(commandLine.ports);
    ReplaceModel("", "");
}

bool CVarnelApp::ReplaceModel(const std::string& modelName, const std::string& firmware) {
    // No one may reach the old model through the process-wide pointer once it is gone.
    if (current == this) SetCurrentModel(nullptr);
    model_.reset();
    // If BuildModel throws, model_ is already empty and the current model stays null.
    model_ = ModelFactory().BuildModel(modelName, firmware);
    model_->SetIdentity(modelName, firmware);
    if (current == this) SetCurrentModel(model_.get());
    return true;
}

}  // namespace varnel
