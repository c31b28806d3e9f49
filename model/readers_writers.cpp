/*
 * Each group asks its alternatives in insertion order, and the first whose condition holds is the
 * one used. Conditions are evaluated again on every call, so which alternative is chosen can
 * change between calls.
 */
#include "model/readers_writers.h"

#include "base/text.h"
#include "link/link_result.h"
#include "model/ups_model.h"

namespace varnel {

bool CUPSReaders::IsAvailable() {
    for (auto& r : readers)
        if (r->IsAvailable()) return true;
    return false;
}

std::string CUPSReaders::ReadValue() {
    for (auto& r : readers)
        if (r->IsAvailable()) return r->ReadValue();
    return {};
}

// SendUPS returning false raises nothing. One CR removal means "OK\r" counts as accepted.
int CUPSWriter::WriteValue(const std::string& value) {
    std::string command = interpreter ? interpreter->Interpret(value) : value;
    std::string answer;
    // A write always goes to the UPS, never to the cache.
    if (model && model->SendUPS(command, answer) && RemoveChar(answer, '\r') != "OK")
        throw kRefused;
    return 0;
}

bool CUPSWriters::IsAvailable() {
    for (auto& w : writers)
        if (w->IsAvailable()) return true;
    return false;
}

int CUPSWriters::WriteValue(const std::string& value) {
    for (auto& w : writers)
        if (w->IsAvailable()) return w->WriteValue(value);
    return 0;
}

}  // namespace varnel
