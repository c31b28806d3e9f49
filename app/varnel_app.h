#pragma once
// The application core: command line, diagnostic log set-up, catalogue preparation and the
// current model. The desktop program and varnelctl both start through it.

#include <memory>
#include <string>

#include "app/command_line.h"

namespace varnel {

class CUPSModel;
class CUPSModelFactory;

// The one model factory, built on first use and kept for the whole run.
CUPSModelFactory& ModelFactory();

class CVarnelApp {
public:
    CVarnelApp();
    ~CVarnelApp();

    // Start-up steps before any window: configure the log from the command line (threshold 99
    // without the log option), prepare the catalogue, take the --port list, and build the
    // initial model for an empty model name so every page has items before a UPS is connected.
    void InitInstance(const CVarnelCommandLineInfo& commandLine);

    // Replaces the current model by one built for the model name and firmware text, and
    // publishes it as the process's current model (CurrentModel) when this is the application
    // object of the process. Throws what building throws; the old model is gone either way.
    bool ReplaceModel(const std::string& modelName, const std::string& firmware);

    CUPSModel* GetModel() const { return model_.get(); }

private:
    std::unique_ptr<CUPSModel> model_;
};

// Configures the diagnostic log as the command line says.
void ConfigureLog(const CVarnelCommandLineInfo& commandLine);

}  // namespace varnel
