#pragma once
// The process-wide state that the pages read besides their own: the model of the UPS in use
// (owned by the application object, which publishes it here whenever it replaces it) and the
// decimal output-voltage mode that identification sets.

namespace varnel {

class CUPSModel;

// The current model; null only while none exists (before start-up, while it is replaced).
CUPSModel* CurrentModel();
void SetCurrentModel(CUPSModel* model);

// Set by identification when the model reports its output voltage in tenths of a volt.
bool DecimalOutputVoltageMode();
void SetDecimalOutputVoltageMode(bool on);

// Publishes a model for the lifetime of a scope and withdraws it afterwards.
class ScopedCurrentModel {
public:
    explicit ScopedCurrentModel(CUPSModel* model) : previous_(CurrentModel()) {
        SetCurrentModel(model);
    }
    ~ScopedCurrentModel() { SetCurrentModel(previous_); }
    ScopedCurrentModel(const ScopedCurrentModel&) = delete;
    ScopedCurrentModel& operator=(const ScopedCurrentModel&) = delete;

private:
    CUPSModel* previous_;
};

}  // namespace varnel
