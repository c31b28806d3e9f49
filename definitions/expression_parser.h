#pragma once
// The definition language: support expressions ("BOOLBIT;CF3,4,0;CF4,1,6", "CONST;1"), bit
// terms ("V3,2,~0"), read expressions ("CMD;Out ?", "MIDCONV;V3,14,2;00,100;...") and write
// expressions ("FORMAT;OUT%s", "CONV;1,Bf;0,Bn"). Parsing asks the UPS nothing; the trees it
// builds ask the model when they are evaluated.

#include <memory>
#include <stdexcept>
#include <string>

#include "definitions/operators.h"

namespace varnel {

class CUPSModel;

// A definition text that cannot be parsed: a missing argument, a bit term with too few
// fields or a negative bit position, an alternative without its "|" part.
class DefinitionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum Keyword : int {
    KW_NONE = 0,
    KW_BIT = 1,
    KW_CMD = 2,
    KW_BITCONV = 3,
    KW_CMDCONV = 4,
    KW_MID = 5,
    KW_MIDCONV = 6,
    KW_LOG = 7,
    KW_NULL = 8,
    KW_FORMAT = 9,
    KW_CONV = 10,
    KW_DATE = 11,
    KW_MEMOWRITER = 12,
    KW_BOOLBIT = 13,
    KW_CONST = 14,
    KW_LIST = 15,
    KW_SECTIME = 16,
    KW_MINTIME = 17,
    KW_NUMERIC = 18,
    KW_MEMO = 19,
    KW_CLOCK = 20,
    KW_SENDCOMMAND = 21,
};

// Exact, case-sensitive; KW_NONE for a text that is no keyword.
Keyword LookupKeyword(const std::string& text);

// "BOOLBIT;term;term..." (all terms "1", evaluated left to right, stopping at the first "0") or
// "CONST;n"; null for any other keyword.
std::unique_ptr<IOperator<bool>> ParseSupportExpression(CUPSModel* model, const std::string& text);
// "command,byte,bit" with "~" before the bit for inversion: "1" or "0".
std::unique_ptr<IOperator<CString>> ParseBitTerm(CUPSModel* model, const std::string& term);
// Null for "NULL" and any keyword that is not a read expression.
std::unique_ptr<IOperator<CString>> ParseReadExpression(CUPSModel* model, const std::string& text);
// Null for "NULL" and any keyword that is not a write expression (the value is then sent as it
// stands).
std::unique_ptr<IStringInterpreter> ParseWriteExpression(const std::string& text);

}  // namespace varnel
