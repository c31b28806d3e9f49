#pragma once
// The leaves of the expression trees that reach the UPS: the answer to one command, and the
// record count of the UPS's internal logs.

#include <string>
#include <vector>

#include "definitions/operators.h"

namespace varnel {

class CUPSModel;

// The model's (cached) answer to one command; "" without a model or without an answer.
class CResponseGenerator : public IOperator<CString> {
public:
    CResponseGenerator(CUPSModel* model, std::string command)
        : model(model), command(std::move(command)) {}
    CString Evaluate() override;

private:
    CUPSModel* model;  // not owned
    std::string command;
};

// Counts the records of the logs named by the prefixes: "UAS0".."UAS9", then the next prefix.
// A prefix ends at the first "No Record" answer (any case), a missing answer or a refusal;
// at most ten records count per prefix. The result is string 117 ("%d items").
class CLogReader : public IOperator<CString> {
public:
    static constexpr int kMaxRecordsPerPrefix = 10;

    CLogReader(CUPSModel* model, std::vector<std::string> prefixes)
        : model(model), prefixes(std::move(prefixes)) {}
    CString Evaluate() override;

private:
    CUPSModel* model;  // not owned
    std::vector<std::string> prefixes;
};

}  // namespace varnel
