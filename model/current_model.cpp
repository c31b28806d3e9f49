/*
 * Keeps the current model pointer and the decimal voltage flag as file-local globals that the
 * accessors read and write without synchronisation.
 */
#include "model/current_model.h"

namespace varnel {
namespace {
CUPSModel* currentModel = nullptr;
bool decimalOutputVoltage = false;
}  // namespace

CUPSModel* CurrentModel() { return currentModel; }
void SetCurrentModel(CUPSModel* model) { currentModel = model; }

bool DecimalOutputVoltageMode() { return decimalOutputVoltage; }
void SetDecimalOutputVoltageMode(bool on) { decimalOutputVoltage = on; }

}  // namespace varnel
