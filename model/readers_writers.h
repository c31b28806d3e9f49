#pragma once
// The read and write alternatives of a setting: each pairs a support condition with a value
// source (reading) or a command interpreter (writing). An item reads and writes through the
// first alternative whose condition holds at that moment.

#include <memory>
#include <string>
#include <vector>

#include "definitions/operators.h"

namespace varnel {

class CUPSModel;

class IUPSReadable {
public:
    virtual ~IUPSReadable() = default;
    virtual bool IsAvailable() = 0;
    virtual std::string ReadValue() = 0;
};

class CUPSReader : public IUPSReadable {
public:
    CUPSReader(std::unique_ptr<IOperator<bool>> support, std::unique_ptr<IOperator<CString>> source)
        : support(std::move(support)), source(std::move(source)) {}
    bool IsAvailable() override { return support && support->Evaluate(); }
    std::string ReadValue() override { return source ? source->Evaluate() : std::string(); }

private:
    std::unique_ptr<IOperator<bool>> support;    // may be absent: never available
    std::unique_ptr<IOperator<CString>> source;  // may be absent ("NULL"): reads ""
};

class CUPSReaders : public IUPSReadable {
public:
    void Add(std::unique_ptr<IUPSReadable> reader) { readers.push_back(std::move(reader)); }
    bool IsAvailable() override;
    std::string ReadValue() override;
    size_t Count() const { return readers.size(); }

private:
    std::vector<std::unique_ptr<IUPSReadable>> readers;
};

class IUPSWritable {
public:
    virtual ~IUPSWritable() = default;
    virtual bool IsAvailable() = 0;
    virtual int WriteValue(const std::string& value) = 0;
};

class CUPSWriter : public IUPSWritable {
public:
    CUPSWriter(CUPSModel* model, std::unique_ptr<IOperator<bool>> support,
               std::unique_ptr<IStringInterpreter> interpreter)
        : model(model), support(std::move(support)), interpreter(std::move(interpreter)) {}
    bool IsAvailable() override { return support && support->Evaluate(); }
    // Sends the command made from the value; an answer other than "OK" throws kRefused.
    // Without a connection nothing is sent and nothing is raised.
    int WriteValue(const std::string& value) override;

private:
    CUPSModel* model;  // not owned
    std::unique_ptr<IOperator<bool>> support;
    std::unique_ptr<IStringInterpreter> interpreter;  // absent ("NULL"): the value is the command
};

class CUPSWriters : public IUPSWritable {
public:
    explicit CUPSWriters(CUPSModel* model) : model(model) {}
    void Add(std::unique_ptr<IUPSWritable> writer) { writers.push_back(std::move(writer)); }
    bool IsAvailable() override;
    // The first available alternative writes; with none available nothing is sent.
    int WriteValue(const std::string& value) override;
    size_t Count() const { return writers.size(); }

private:
    CUPSModel* model;  // not owned
    std::vector<std::unique_ptr<IUPSWritable>> writers;
};

}  // namespace varnel
