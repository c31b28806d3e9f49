#pragma once
// Expression nodes. Every node owns its children.

#include <memory>
#include <string>

#include "definitions/string_interpreters.h"

namespace varnel {

// The text type of the definition language.
using CString = std::string;

template <typename T>
class IOperator {
public:
    virtual ~IOperator() = default;
    virtual T Evaluate() = 0;
};

// A constant truth value ("CONST;n").
template <typename T>
class COperatorPreDefine;

template <>
class COperatorPreDefine<bool> : public IOperator<bool> {
public:
    explicit COperatorPreDefine(bool constant) : constant(constant) {}
    bool Evaluate() override { return constant; }

private:
    bool constant;
};

// A text read as an integer by the language's integer rule; true when not 0.
class COperatorStringToBool : public IOperator<bool> {
public:
    explicit COperatorStringToBool(std::unique_ptr<IOperator<CString>> source)
        : source(std::move(source)) {}
    bool Evaluate() override;

private:
    std::unique_ptr<IOperator<CString>> source;
};

// Short-circuit "and": the right operand is not evaluated (and its command not queried) when
// the left one is false.
class COperatorAnd : public IOperator<bool> {
public:
    COperatorAnd(std::unique_ptr<IOperator<bool>> left, std::unique_ptr<IOperator<bool>> right)
        : left(std::move(left)), right(std::move(right)) {}
    bool Evaluate() override { return left->Evaluate() && right->Evaluate(); }

private:
    std::unique_ptr<IOperator<bool>> left;
    std::unique_ptr<IOperator<bool>> right;
};

// A text source followed by an interpreter.
class COperatorStringToString : public IOperator<CString> {
public:
    COperatorStringToString(std::unique_ptr<IOperator<CString>> source,
                            std::unique_ptr<IStringInterpreter> interpreter)
        : source(std::move(source)), interpreter(std::move(interpreter)) {}
    CString Evaluate() override { return interpreter->Interpret(source->Evaluate()); }

private:
    std::unique_ptr<IOperator<CString>> source;
    std::unique_ptr<IStringInterpreter> interpreter;
};

}  // namespace varnel
