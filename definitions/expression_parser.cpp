/*
 * Turns definition-language texts into expression trees without contacting the UPS: each text is
 * split on ";", its first token chooses the keyword, and the remaining tokens become node
 * arguments. Bit terms become a response generator feeding a single-bit picker, tables become
 * table converters, and support expressions chain bit terms with short-circuit "and" nodes. A
 * required argument that is absent throws DefinitionError quoting the whole text, while an unknown
 * keyword yields null rather than an error.
 */
#include "definitions/expression_parser.h"

#include <climits>
#include <utility>
#include <vector>

#include "base/text.h"
#include "definitions/response_generator.h"
#include "model/ups_model.h"

namespace varnel {
namespace {

// Clamps the 64-bit reading to int range, so an oversized start or count becomes INT_MAX or
// INT_MIN instead of wrapping.
int ToInt(const std::string& text) {
    long long v = ReadInteger(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

const std::string& Argument(const std::vector<std::string>& tokens, size_t i,
                            const std::string& text, const char* what) {
    if (tokens.size() <= i) throw DefinitionError("\"" + text + "\": " + what + " is missing");
    return tokens[i];
}

// The text after the keyword and the first argument (with their separators): the table of
// "BITCONV" and "CMDCONV". A missing table is an empty one.
std::string TextAfterFirstArgument(const std::string& text) {
    // For "BITCONV;CF,1,6;0,1;1,2": the keyword starts at 0, its separator is at 7, the argument
    // starts at 8 and the next ";" is at 14, so the result is ";0,1;1,2" with the leading
    // separator kept. Each npos step falls through to the end so no search starts past it.
    size_t pos = text.find_first_not_of(';');  // keyword
    pos = text.find(';', pos == std::string::npos ? text.size() : pos);
    pos = text.find_first_not_of(';', pos == std::string::npos ? text.size() : pos);  // argument
    if (pos == std::string::npos) return {};
    pos = text.find(';', pos);
    return pos == std::string::npos ? std::string() : text.substr(pos);
}

// The text after the keyword and its separator: the table of "CONV".
std::string TextAfterKeyword(const std::string& text) {
    size_t pos = text.find_first_not_of(';');
    if (pos == std::string::npos) return {};
    pos = text.find(';', pos);
    return pos == std::string::npos ? std::string() : text.substr(pos);
}

std::unique_ptr<IOperator<CString>> MidNode(CUPSModel* model, const std::string& argument,
                                            const std::string& text) {
    // For "V3,14,2": command "V3", start 14, count 2; without a third field the count is kToEnd.
    auto fields = SplitTokens(argument, ",");
    const std::string& command = Argument(fields, 0, text, "the command");
    int start = ToInt(Argument(fields, 1, text, "the start position"));
    int count = fields.size() > 2 ? ToInt(fields[2]) : CSIMIDString::kToEnd;
    return std::make_unique<COperatorStringToString>(
        std::make_unique<CResponseGenerator>(model, command),
        std::make_unique<CSIMIDString>(start, count));
}

}  // namespace

Keyword LookupKeyword(const std::string& text) {
    static const std::pair<const char*, Keyword> kKeywords[] = {
        {"BIT", KW_BIT},         {"CMD", KW_CMD},         {"BITCONV", KW_BITCONV},
        {"CMDCONV", KW_CMDCONV}, {"MID", KW_MID},         {"MIDCONV", KW_MIDCONV},
        {"LOG", KW_LOG},         {"NULL", KW_NULL},       {"FORMAT", KW_FORMAT},
        {"CONV", KW_CONV},       {"DATE", KW_DATE},       {"MEMOWRITER", KW_MEMOWRITER},
        {"BOOLBIT", KW_BOOLBIT}, {"CONST", KW_CONST},     {"LIST", KW_LIST},
        {"SECTIME", KW_SECTIME}, {"MINTIME", KW_MINTIME}, {"NUMERIC", KW_NUMERIC},
        {"MEMO", KW_MEMO},       {"CLOCK", KW_CLOCK},     {"SENDCOMMAND", KW_SENDCOMMAND},
    };
    // Linear scan over distinct names, so at most one entry matches.
    for (const auto& [name, keyword] : kKeywords)
        if (text == name) return keyword;
    return KW_NONE;
}

std::unique_ptr<IOperator<bool>> ParseSupportExpression(CUPSModel* model, const std::string& text) {
    auto tokens = SplitTokens(text, ";");
    Keyword keyword = tokens.empty() ? KW_NONE : LookupKeyword(tokens[0]);
    if (keyword == KW_BOOLBIT) {
        // Checked only for the error: BOOLBIT with no term throws instead of returning null.
        Argument(tokens, 1, text, "a bit term");
        std::unique_ptr<IOperator<bool>> result;
        for (size_t i = 1; i < tokens.size(); ++i) {
            auto term = std::make_unique<COperatorStringToBool>(ParseBitTerm(model, tokens[i]));
            // Left-nested: three terms become And(And(t1, t2), t3), so evaluation runs left to
            // right.
            if (!result)
                result = std::move(term);
            else
                result = std::make_unique<COperatorAnd>(std::move(result), std::move(term));
        }
        return result;
    }
    if (keyword == KW_CONST)
        return std::make_unique<COperatorPreDefine<bool>>(
            ReadInteger(Argument(tokens, 1, text, "the value")) != 0);
    // Empty text and every other keyword land here; CheckSupport reads a null tree as unsupported.
    return nullptr;
}

std::unique_ptr<IOperator<CString>> ParseBitTerm(CUPSModel* model, const std::string& term) {
    auto fields = SplitTokens(term, ",");
    if (fields.size() < 3)
        throw DefinitionError("bit term \"" + term + "\" needs command, byte and bit");
    std::string bitText = fields[2];
    bool inverted = !bitText.empty() && bitText[0] == '~';
    if (inverted) bitText.erase(0, 1);
    // For "CF3,4,0": 9*4 - 0 - 2 = 34; for "V4,1,~7": inverted, 9*1 - 7 - 2 = 0, the lowest index
    // accepted. Byte 0 with bit 0 gives -2 and throws.
    long long index = 9LL * ReadInteger(fields[1]) - ReadInteger(bitText) - 2;
    if (index < 0 || index > INT_MAX)
        throw DefinitionError("bit term \"" + term + "\" points before the answer");
    return std::make_unique<COperatorStringToString>(
        std::make_unique<CResponseGenerator>(model, fields[0]),
        std::make_unique<CSISingleBit>(static_cast<int>(index), inverted));
}

std::unique_ptr<IOperator<CString>> ParseReadExpression(CUPSModel* model, const std::string& text) {
    auto tokens = SplitTokens(text, ";");
    Keyword keyword = tokens.empty() ? KW_NONE : LookupKeyword(tokens[0]);
    switch (keyword) {
        case KW_BIT: return ParseBitTerm(model, Argument(tokens, 1, text, "the bit term"));
        case KW_CMD:
            return std::make_unique<CResponseGenerator>(model,
                                                        Argument(tokens, 1, text, "the command"));
        case KW_BITCONV: {
            auto source = ParseBitTerm(model, Argument(tokens, 1, text, "the bit term"));
            return std::make_unique<COperatorStringToString>(
                std::move(source),
                std::make_unique<CSITableConverter>(TextAfterFirstArgument(text), ";", ","));
        }
        case KW_CMDCONV: {
            auto source = std::make_unique<CResponseGenerator>(
                model, Argument(tokens, 1, text, "the command"));
            return std::make_unique<COperatorStringToString>(
                std::move(source),
                std::make_unique<CSITableConverter>(TextAfterFirstArgument(text), ";", ","));
        }
        case KW_MID: return MidNode(model, Argument(tokens, 1, text, "the command"), text);
        // MIDCONV takes its table from the ";" tokens after the argument, while BITCONV and
        // CMDCONV pass the raw text after the first argument.
        case KW_MIDCONV:
            return std::make_unique<COperatorStringToString>(
                MidNode(model, Argument(tokens, 1, text, "the command"), text),
                std::make_unique<CSITableConverter>(tokens, 2, ","));
        case KW_LOG:
            // The prefixes are the comma-separated parts of the single argument.
            return std::make_unique<CLogReader>(
                model, SplitTokens(Argument(tokens, 1, text, "the log prefixes"), ","));
        default: return nullptr;
    }
}

std::unique_ptr<IStringInterpreter> ParseWriteExpression(const std::string& text) {
    auto tokens = SplitTokens(text, ";");
    Keyword keyword = tokens.empty() ? KW_NONE : LookupKeyword(tokens[0]);
    switch (keyword) {
        case KW_CMD:
            return std::make_unique<CSIFixString>(Argument(tokens, 1, text, "the command"));
        case KW_FORMAT:
        // DATE shares the format converter; only the keyword differs.
        case KW_DATE:
            return std::make_unique<CSIFormatConverter>(Argument(tokens, 1, text, "the format"));
        case KW_CONV: return std::make_unique<CSITableConverter>(TextAfterKeyword(text), ";", ",");
        // Ignores any arguments: the format is fixed.
        case KW_MEMOWRITER: return std::make_unique<CSIFormatConverter>("MemW%s");
        default: return nullptr;
    }
}

bool CGenericUPSModel::CheckSupport(const std::string& expression) {
    auto tree = ParseSupportExpression(this, expression);
    // A null tree short-circuits to false, so no query is sent for an unknown keyword.
    return tree && tree->Evaluate();
}

}  // namespace varnel
