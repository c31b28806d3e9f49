/*
 * Builds JSON output as a tree of `Json` values and writes it. `JsonString` escapes text for every
 * string and key. `Add`, `AddOnNewLine` and `Push` append members and elements in call order, and
 * `Find`, `StrOf` and `BoolOf` read them back. `Dump` starts the recursive `Write`, which passes
 * the one-line choice down to every nested value.
 */
#include "tools/varnelctl/json.h"

#include <cstdio>
#include <utility>

#include "base/text.h"

namespace varnel::ctl {
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Per the checks below: 0 for an invalid byte, 1 for ASCII, and more than 1 for a valid
        // multibyte sequence.
        size_t len = ValidUtf8Sequence(text, i);
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (len > 1) {
            out.append(text, i, len);
            i += len;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out + "\"";
}

}  // namespace varnel::ctl

namespace varnel::ctl {

// The text is stored as given, without any check that it is valid JSON.
Json Json::Text(std::string json) {
    Json value(Type::kText);
    value.text_ = std::move(json);
    return value;
}

// Keys are not checked for duplicates; both are written, and Find returns the first.
Json& Json::Add(std::string key, Json value) {
    members_.push_back({std::move(key), std::move(value), false});
    return *this;
}

Json& Json::AddOnNewLine(std::string key, Json value) {
    members_.push_back({std::move(key), std::move(value), true});
    return *this;
}

Json& Json::Push(Json value) {
    elements_.push_back(std::move(value));
    return *this;
}

// A linear search that returns the first member with the key; non-objects have no members and give
// nullptr.
const Json* Json::Find(const std::string& key) const {
    for (const auto& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

// The function-local static keeps the returned reference valid when there is no string to return.
const std::string& Json::StrOf(const std::string& key) const {
    static const std::string none;
    const Json* value = Find(key);
    return value && value->type_ == Type::kString ? value->text_ : none;
}

bool Json::BoolOf(const std::string& key) const {
    const Json* value = Find(key);
    return value && value->Bool();
}

std::string Json::Dump(bool oneLine) const {
    std::string out;
    Write(out, oneLine);
    return out;
}

void Json::Write(std::string& out, bool oneLine) const {
    // One element or member per line only for a value marked OneALine, and never in the one-line
    // layout.
    const bool lines = oneALine_ && !oneLine;
    switch (type_) {
        case Type::kNull: out += "null"; return;
        // A bool is kept in number_ as 0 or 1.
        case Type::kBool: out += JsonBool(number_); return;
        case Type::kNumber: out += std::to_string(number_); return;
        case Type::kString: out += JsonString(text_); return;
        case Type::kText:
            // Outside its strings a line break in JSON text is a blank; inside them it is
            // always escaped.
            for (char c : text_) out += oneLine && c == '\n' ? ' ' : c;
            return;
        case Type::kArray:
            out += '[';
            for (size_t i = 0; i < elements_.size(); ++i) {
                // In the per-line layout, each element starts on a new line indented two spaces,
                // and the closing bracket follows the last element directly. Example: two elements
                // give "[\n  a,\n  b]".
                out += lines ? (i ? ",\n  " : "\n  ") : (i ? ", " : "");
                elements_[i].Write(out, oneLine);
            }
            out += ']';
            return;
        case Type::kObject:
            out += '{';
            for (size_t i = 0; i < members_.size(); ++i) {
                const Member& m = members_[i];
                if (lines)
                    out += i ? ",\n  " : "\n  ";
                else if (i)
                    out += m.newLine && !oneLine ? ",\n " : ", ";
                out += JsonString(m.key) + ": ";
                m.value.Write(out, oneLine);
            }
            out += '}';
            return;
    }
}

}  // namespace varnel::ctl
