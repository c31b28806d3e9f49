#pragma once
// varnelctl's JSON output: a value built as data (null, true/false, integers, strings, arrays,
// objects whose members keep the order they were added in) and written in one of two layouts.
// The readable layout keeps what --json has always printed: ", " and ": " between parts, the
// members marked as starting a line after ",\n ", and arrays or objects marked as one element a
// line after "\n  ". The one-line layout (--json-lines) writes the same value on a single line.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace varnel::ctl {

// The text as a JSON string literal, quotes included. Bytes that are not valid UTF-8 become
// U+FFFD so the output always parses.
std::string JsonString(const std::string& text);
inline const char* JsonBool(bool value) { return value ? "true" : "false"; }

class Json {
public:
    enum class Type { kNull, kBool, kNumber, kString, kArray, kObject, kText };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : type_(Type::kBool), number_(value) {}
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    Json(T value) : type_(Type::kNumber), number_(static_cast<std::int64_t>(value)) {}
    Json(std::string value) : type_(Type::kString), text_(std::move(value)) {}
    Json(const char* value) : type_(Type::kString), text_(value) {}

    static Json Array() { return Json(Type::kArray); }
    static Json Object() { return Json(Type::kObject); }
    // JSON text made elsewhere, written as it is (its line breaks become blanks on one line).
    static Json Text(std::string json);
    // The value of an optional string or number, or null when there is none.
    template <typename Optional>
    static Json ValueOrNull(const Optional& value) {
        return value ? Json(*value) : Json();
    }

    // Adds an object member (in order); on a line of its own in the readable layout.
    Json& Add(std::string key, Json value);
    Json& AddOnNewLine(std::string key, Json value);
    // Appends an array element.
    Json& Push(Json value);
    // Writes the elements (or members) one a line in the readable layout.
    Json& OneALine() {
        oneALine_ = true;
        return *this;
    }

    bool IsNull() const { return type_ == Type::kNull; }
    bool Bool() const { return type_ == Type::kBool && number_; }
    const std::string& Str() const { return text_; }
    // An object's member, or null when it has none.
    const Json* Find(const std::string& key) const;
    // An object's string member ("" when it is missing or not a string).
    const std::string& StrOf(const std::string& key) const;
    bool BoolOf(const std::string& key) const;
    const std::vector<Json>& Elements() const { return elements_; }

    // The readable layout (--json) or a single line (--json-lines).
    std::string Dump(bool oneLine = false) const;

    struct Member;
    const std::vector<Member>& Members() const { return members_; }

private:
    explicit Json(Type type) : type_(type) {}
    void Write(std::string& out, bool oneLine) const;

    Type type_ = Type::kNull;
    std::int64_t number_ = 0;
    std::string text_;
    std::vector<Json> elements_;
    std::vector<Member> members_;
    bool oneALine_ = false;
};

struct Json::Member {
    std::string key;
    Json value;
    bool newLine = false;
};

}  // namespace varnel::ctl
