/*
 * Converts between protocol setting texts and page variables. Text converters reshape the setting
 * text for display (trimming, table lookup, time codes, leading zeros, numeric formats, dates).
 * Integer and date converters parse the text into the target and format it back in Evaluate. Part
 * never reads past the text and ClampToInt saturates to the int range, so short or long input
 * cannot throw or overflow. The tenthsTarget and skippedListTarget pointers change the behaviour
 * only for the one target each names.
 */
#include "definitions/value_converters.h"

#include <climits>
#include <stdexcept>

#include "base/logger.h"
#include "base/text.h"
#include "definitions/string_interpreters.h"
#include "link/link_result.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// Characters [pos, pos + count) of the text, fewer (or none) where the text is shorter.
CString Part(const CString& text, size_t pos, size_t count) {
    // substr already shortens a count that runs past the end; the check handles a start past the
    // end, where substr would throw.
    return pos < text.size() ? text.substr(pos, count) : CString();
}

int ClampToInt(long long n) {
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

}  // namespace

void CThruTrimString::SetSettingText(const CString& text) {
    // Only trailing white space is removed and leading blanks stay; a text of nothing but white
    // space becomes empty.
    size_t end = text.find_last_not_of(" \t\r\n\v\f");
    *target = end == CString::npos ? CString() : text.substr(0, end + 1);
}

CThruTableString::CThruTableString(CString* target, const CString& tableText)
    : IStringConverter(target) {
    // Each ";"-separated entry splits at its first comma, and the value stops at a second comma if
    // there is one: "1,On,x" maps "1" to "On".
    for (const CString& entry : SplitTokens(tableText, ";")) {
        size_t comma = entry.find(',');
        if (comma == CString::npos)
            throw std::invalid_argument("table entry \"" + entry + "\" has no comma");
        size_t end = entry.find(',', comma + 1);
        table[entry.substr(0, comma)] =
            entry.substr(comma + 1, end == CString::npos ? CString::npos : end - comma - 1);
    }
}

CString CThruTableString::Lookup(const CString& key) const {
    auto it = table.find(key);
    return it == table.end() ? CString() : it->second;
}

void CThruMinutesString::SetSettingText(const CString& text) {
    // Only a text of two or more characters that gives a nonzero number replaces this default, so
    // a one-character text such as "5" shows nonEmptyText.
    CString result = text.empty() ? emptyText : nonEmptyText;
    if (text.size() > 1) {
        long long n;
        int unit;
        if (text[0] == '.') {
            // The number after "." counts tenths of a minute, six seconds each, so it is
            // multiplied by 6 to give seconds.
            n = ReadInteger(text.substr(1)) * 6;
            unit = kIdsSecondsFormat;
        } else if (text[0] == ':') {
            n = ReadInteger(text.substr(1));
            unit = kIdsSecondsFormat;
        } else {
            n = ReadInteger(text);
            unit = kIdsMinutesFormat;
        }
        if (n != 0) result = FormatMessage(LoadString(unit), {n});
    }
    *target = result;
}

void CThruTenfoldString::SetSettingText(const CString& text) {
    // The last character is always kept, as is a zero directly before ".": "000" gives "0", and an
    // empty text stays empty.
    size_t skip = 0;
    while (text.size() - skip > 1 && text[skip] == '0' && text[skip + 1] != '.') ++skip;
    *target = FormatMessage(format, {text.substr(skip)});
}

void CThruNumericFormatString::SetSettingText(const CString& text) {
    long long n = ReadInteger(text);
    // The targets are compared by address: only the converter whose target is the variable named
    // by tenthsTarget divides by 10.
    if (target == tenthsTarget)
        *target = FormatMessage(format, {static_cast<double>(n) / 10});
    else
        *target = FormatMessage(format, {n});
}

void CThruDateString::SetSettingText(const CString& text) {
    *target = Part(text, 0, 4) + "-" + Part(text, 4, 2) + "-" + Part(text, 6, 2);
}

CString CThruBiasInt::Evaluate() {
    // Adds the bias back, so target 0 with bias 1 gives "1". The sum is widened to long long so it
    // cannot overflow int.
    return FormatMessage(format, {static_cast<long long>(*target) + bias});
}

void CThruBiasInt::SetSettingText(const CString& text) {
    size_t start = text.find_first_not_of(" \t\r\n\v\f");
    // Leading white space is skipped before the number is read, and n - bias is clamped so the
    // stored value stays within int.
    long long n = start == CString::npos ? 0 : ReadInteger(text.substr(start));
    *target = ClampToInt(n - bias);
}

CThruListInt::CThruListInt(int* target, const CString& list)
    : IStringConverter(target), values(SplitTokens(list, ";")) {
    // indexes inverts values: "00;01;05" maps "05" to 2.
    for (size_t i = 0; i < values.size(); ++i) indexes[values[i]] = static_cast<int>(i);
}

CString CThruListInt::Evaluate() {
    if (*target < 0 || static_cast<size_t>(*target) >= values.size()) throw kValueNotInList;
    return values[static_cast<size_t>(*target)];
}

void CThruListInt::SetSettingText(const CString& text) {
    // The target named by skippedListTarget is never written here and never throws, even for a
    // text outside the list.
    if (target == skippedListTarget) return;
    auto it = indexes.find(text);
    if (it == indexes.end()) throw kValueNotInList;
    *target = it->second;
}

CString CThruDate::Evaluate() {
    if (!target->IsValid() || target->GetYear() < 1900) return "00000000";
    // Each field is zero-padded, so month 1 and day 5 come out as "01" and "05".
    return StringPrintf("%04d%02d%02d", target->GetYear(), target->GetMonth(), target->GetDay());
}

void CThruDate::SetSettingText(const CString& text) {
    VARNEL_LOG("DateTime %s", text.c_str());
    // A short text gives shorter or empty parts, and each part is clamped so a long run of digits
    // cannot overflow int.
    const int year = ClampToInt(ReadInteger(Part(text, 0, 4)));
    const int month = ClampToInt(ReadInteger(Part(text, 4, 2)));
    const int day = ClampToInt(ReadInteger(Part(text, 6, 2)));
    // When SetDate returns false the target is cleared, so a rejected text never leaves an earlier
    // date in place.
    if (!target->SetDate(year, month, day)) Clear();
}

}  // namespace varnel
