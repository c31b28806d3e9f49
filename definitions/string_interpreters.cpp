/*
 * Implements the text interpreters (substring, single-bit test, "%s" substitution, table lookup)
 * and the tokeniser that the table interpreter uses to split its table text into pairs and each
 * pair into key and value. Interpret only reads the interpreter's settings. The table is filled
 * once, in a constructor, and lookups never add to it.
 */
#include "definitions/string_interpreters.h"

#include <stdexcept>

#include "base/logger.h"

namespace varnel {

std::vector<std::string> SplitTokens(const std::string& text, const std::string& separators) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    // Each pass skips separators and then takes one token, leaving pos on a separator or at the
    // end; "a,,b," with "," gives {"a", "b"}.
    while (pos < text.size()) {
        size_t begin = text.find_first_not_of(separators, pos);
        if (begin == std::string::npos) break;
        size_t end = text.find_first_of(separators, begin);
        if (end == std::string::npos) end = text.size();
        tokens.push_back(text.substr(begin, end - begin));
        pos = end;
    }
    return tokens;
}

std::string CSIMIDString::Interpret(const std::string& text) {
    // Works in long long so that start + count cannot overflow int when count is kToEnd; start 2
    // with kToEnd on "ABCDE" cuts c to 3 and gives "CDE".
    long long n = static_cast<long long>(text.size());
    long long s = start < 0 ? 0 : start;
    long long c = count < 0 ? 0 : count;
    if (s + c > n) c = n - s;
    if (s > n) c = 0;
    // A start at or past the end, or a zero count, returns "" before substr is reached, so substr
    // never throws here.
    if (c <= 0) return {};
    return text.substr(static_cast<size_t>(s), static_cast<size_t>(c));
}

std::string CSISingleBit::Interpret(const std::string& text) {
    std::string result = "0";
    // An index at or past the end reads as "0". A negative index always passes this test and is
    // rejected just below.
    if (index < static_cast<long long>(text.size())) {
        if (index < 0) throw std::invalid_argument("bit index " + std::to_string(index));
        char c = text[static_cast<size_t>(index)];
        if ((c == '1' && !inverted) || (c == '0' && inverted)) result = "1";
    }
    VARNEL_LOG("BitCheck %s, %d = %s\n", text.c_str(), index, result.c_str());
    return result;
}

std::string CSIFormatConverter::Interpret(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%" that is the last character, or is followed by anything other than "s" or "%", is
        // copied literally.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                out += text;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

CSITableConverter::CSITableConverter(const std::string& tableText,
                                     const std::string& pairSeparators,
                                     const std::string& keySeparators) {
    for (const auto& pair : SplitTokens(tableText, pairSeparators)) AddPair(pair, keySeparators);
}

CSITableConverter::CSITableConverter(const std::vector<std::string>& tokens, size_t first,
                                     const std::string& keySeparators) {
    for (size_t i = first; i < tokens.size(); ++i) AddPair(tokens[i], keySeparators);
}

void CSITableConverter::AddPair(const std::string& pair, const std::string& keySeparators) {
    auto fields = SplitTokens(pair, keySeparators);
    // Fields after the second are ignored: "1,Bf,x" with "," maps "1" to "Bf".
    if (fields.size() >= 2) table[fields[0]] = fields[1];
}

std::string CSITableConverter::Interpret(const std::string& text) {
    auto it = table.find(text);
    // The match is exact and case-sensitive.
    return it == table.end() ? defaultText : it->second;
}

}  // namespace varnel
