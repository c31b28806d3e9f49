#include "base/text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

namespace varnel {

std::string VStringPrintf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string StringPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = VStringPrintf(format, args);
    va_end(args);
    return out;
}

namespace {

// Widths and precisions above this are no format of the program's; such a sequence is copied
// as it stands rather than making a text of unbounded size.
constexpr int kMaxFieldSize = 64;

// One "%[flags][width][.precision]type" sequence of a message format.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char type = 0;
    size_t length = 0;  // characters of the sequence, "%" included
};

bool ReadFieldSize(std::string_view format, size_t& i, int& size) {
    size = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        size = size * 10 + (format[i++] - '0');
        if (size > kMaxFieldSize) return false;
    }
    return true;
}

// Parses the sequence that starts with the "%" at pos; false when no supported one starts there.
bool ParseConversion(std::string_view format, size_t pos, Conversion& c) {
    size_t i = pos + 1;
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
        c.flags += format[i++];
    if (i < format.size() && format[i] >= '0' && format[i] <= '9' &&
        !ReadFieldSize(format, i, c.width))
        return false;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!ReadFieldSize(format, i, c.precision)) return false;
    }
    if (i >= format.size() ||
        std::string_view("sdiufFeEgG").find(format[i]) == std::string_view::npos)
        return false;
    c.type = format[i];
    c.length = i + 1 - pos;
    return true;
}

// Formats one value with a sequence built here from checked parts (so never a foreign format).
std::string FormatField(const char* spec, ...) {
    va_list args;
    va_start(args, spec);
    std::string out = VStringPrintf(spec, args);
    va_end(args);
    return out;
}

// The sequence for vsnprintf: only the flags that the conversion defines.
std::string Spec(const Conversion& c, std::string_view allowedFlags, const char* length,
                 char type) {
    std::string spec = "%";
    for (char f : c.flags)
        if (allowedFlags.find(f) != std::string_view::npos) spec += f;
    if (c.width >= 0) spec += std::to_string(c.width);
    if (c.precision >= 0) spec += "." + std::to_string(c.precision);
    return spec + length + type;
}

long long ToInteger(double value) {
    if (!(value == value)) return 0;  // NaN
    if (value >= 9.2e18) return LLONG_MAX;
    if (value <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(value);
}

std::string FormatArgument(const Conversion& c, const FormatArg& arg) {
    switch (c.type) {
        case 's':
            if (arg.isText && c.width < 0 && c.precision < 0) return arg.text;
            if (arg.isText) return FormatField(Spec(c, "-", "", 's').c_str(), arg.text.c_str());
            if (arg.isReal) return FormatField("%g", arg.real);
            return std::to_string(arg.number);
        case 'd':
        case 'i':
        case 'u': {
            if (arg.isText) return arg.text;
            long long n = arg.isReal ? ToInteger(arg.real) : arg.number;
            if (c.type == 'u')
                return FormatField(Spec(c, "-0", "ll", 'u').c_str(),
                                   static_cast<unsigned long long>(n));
            return FormatField(Spec(c, "-+ 0", "ll", 'd').c_str(), n);
        }
        default: {
            if (arg.isText) return arg.text;
            double x = arg.isReal ? arg.real : static_cast<double>(arg.number);
            return FormatField(Spec(c, "-+ 0#", "", c.type).c_str(), x);
        }
    }
}

}  // namespace

std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion conversion;
        if (next != args.end() && ParseConversion(format, i, conversion)) {
            out += FormatArgument(conversion, *next++);
            i += conversion.length - 1;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Length of the sequence at pos, an invalid byte counting as a sequence of its own.
size_t SequenceLength(std::string_view s, size_t pos) {
    size_t len = ValidUtf8Sequence(s, pos);
    return len ? len : 1;
}

// iconv from one encoding to another. Each character that cannot be converted becomes `bad`
// and is counted in `replaced`.
std::string Convert(const char* to, const char* from, std::string_view in, const char* bad,
                    size_t* replaced = nullptr) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    std::vector<char> buffer(4 * in.size() + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), buffer.size() - dstLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace the offending character and go on after it.
        out += bad;
        if (replaced) ++*replaced;
        size_t skip =
            std::string(from) == "UTF-8" ? SequenceLength(std::string_view(src, srcLeft), 0) : 1;
        src += skip;
        srcLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

size_t ValidUtf8Sequence(std::string_view s, size_t pos) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[pos + k]); };
    unsigned char b = at(0);
    if (b < 0x80) return 1;
    // The length the lead byte announces and the range its second byte must lie in: the bounds
    // exclude the overlong forms (E0 80..9F, F0 80..8F), the surrogates (ED A0..BF) and code
    // points above U+10FFFF (F4 90..BF).
    size_t len = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    }
    if (len == 0 || pos + len > s.size()) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (size_t k = 2; k < len; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    return len;
}

size_t CodePointCount(std::string_view utf8) {
    size_t count = 0;
    for (size_t pos = 0; pos < utf8.size(); pos += SequenceLength(utf8, pos)) ++count;
    return count;
}

std::string FirstCodePoints(std::string_view utf8, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n && pos < utf8.size(); ++i) pos += SequenceLength(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

std::string LastCodePoints(std::string_view utf8, size_t n) {
    size_t count = CodePointCount(utf8);
    if (count <= n) return std::string(utf8);
    return std::string(utf8.substr(FirstCodePoints(utf8, count - n).size()));
}

std::string Utf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?"); }

bool Utf8ToCp932Exactly(std::string_view utf8, std::string& cp932) {
    size_t replaced = 0;
    cp932 = Convert("CP932", "UTF-8", utf8, "?", &replaced);
    // Some characters have no code of their own and are mapped to a look-alike (the yen sign to
    // the backslash's byte, the cent and not signs to their full-width forms): the UPS would
    // store and give back another character than the one typed.
    return replaced == 0 && Cp932ToUtf8(cp932) == utf8;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
}

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        size_t len = ValidUtf8Sequence(text, pos);
        if (len == 0 || c < 0x20 || c == 0x7F) {
            out += StringPrintf("\\x%02x", c);
            ++pos;
            continue;
        }
        // The C1 controls U+0080 to U+009F (C2 80 to C2 9F) act like ESC sequences on some
        // terminals.
        if (c == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0) {
            out += StringPrintf("\\u%04x", static_cast<unsigned char>(text[pos + 1]));
        } else {
            out.append(text, pos, len);
        }
        pos += len;
    }
    return out;
}

std::string VisibleLines(std::string_view text) {
    std::string out;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        out += VisibleText(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

std::string RemoveChar(std::string_view text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != c) out += ch;
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

long long ReadInteger(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 100000000000000000LL) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string StripMnemonicText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A mnemonic in parentheses after a Japanese or Chinese text is no part of its words.
        if (text[i] == '(' && i + 3 < text.size() && text[i + 1] == '&' && text[i + 2] != '&' &&
            text[i + 3] == ')') {
            i += 3;
            continue;
        }
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

}  // namespace varnel
