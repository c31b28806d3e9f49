#pragma once
// Text helpers shared by the whole core. Text is UTF-8 in std::string everywhere; lengths that
// the UPS protocol limits ("characters") are counted in code points, not bytes.

#include <cstdarg>
#include <string>
#include <string_view>

namespace varnel {

// printf into a std::string. Only ever called with the program's own format texts.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VStringPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// printf with a format taken from the string table or a page (so the compiler cannot check it).
// Each "%[flags][width][.precision]type" with type s, d, i, u, f, F, e, E, g or G takes the next
// argument, which is converted to what the type asks for (a real number for "%d" is cut to an
// integer, an integer for "%.1f" becomes a real number); a text for a numeric type is inserted
// as it stands. "%%" is one "%". Any other "%" sequence, a width or precision above 64, or a
// sequence without an argument left is copied as it stands. Arguments are never interpreted as
// formats.
struct FormatArg {
    FormatArg(const std::string& s) : text(s), isText(true) {}
    FormatArg(const char* s) : text(s), isText(true) {}
    FormatArg(int n) : number(n) {}
    FormatArg(long long n) : number(n) {}
    FormatArg(double x) : real(x), isReal(true) {}
    std::string text;
    long long number = 0;
    double real = 0;
    bool isText = false;
    bool isReal = false;
};
std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args);

// Length of the valid UTF-8 sequence that starts at pos, or 0 when none starts there. Valid is
// the shortest form of a code point up to U+10FFFF that is no surrogate: overlong forms (C0 AF),
// surrogates (ED A0 80) and lead bytes F5 to FF start no sequence.
size_t ValidUtf8Sequence(std::string_view utf8, size_t pos);
// Number of Unicode code points in UTF-8 text (an invalid byte counts as one).
size_t CodePointCount(std::string_view utf8);
// The first n code points of the text.
std::string FirstCodePoints(std::string_view utf8, size_t n);
// The last n code points of the text.
std::string LastCodePoints(std::string_view utf8, size_t n);
// A control text without its mnemonic: "&" marks dropped ("&&" keeps one "&"), and a
// parenthesised mnemonic after a Japanese or Chinese text ("(&B)") dropped whole.
std::string StripMnemonicText(std::string_view text);

// UTF-8 to code page 932 (Shift-JIS as Windows defines it). A character that CP932 cannot
// represent becomes "?", as the Windows conversion does.
std::string Utf8ToCp932(std::string_view utf8);
// The same conversion without replacements: false, with `cp932` unspecified, when the text is
// no valid UTF-8 or holds a character that CP932 cannot represent exactly: one it lacks, or
// one it only maps to a look-alike ("¥" to the backslash's byte, "¢" and "¬" to their
// full-width forms), which would come back from the UPS as another character.
bool Utf8ToCp932Exactly(std::string_view utf8, std::string& cp932);
// Code page 932 to UTF-8. A byte sequence that is no valid CP932 becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Text from outside the program (UPS answers, file contents, values) made safe to show on a
// terminal or in the log: control characters (C0, DEL, C1) and bytes that are no valid UTF-8
// are written as "\x1b"-style escapes, so they can neither move the cursor, retitle the
// terminal nor cut a message short at a NUL. Everything else is kept as it is.
std::string VisibleText(std::string_view text);
// The same for a message of several lines: its line breaks are kept.
std::string VisibleLines(std::string_view text);

// The text without any occurrence of the character c.
std::string RemoveChar(std::string_view text, char c);
// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The integer rule of the definition language: optional leading minus, then digits; reading
// stops at the first other character; no leading digits reads as 0.
long long ReadInteger(std::string_view text);

}  // namespace varnel
