#pragma once
// Just enough JSON output for varnelctl: strings escaped, objects and arrays written in order.

#include <string>

namespace varnel::ctl {

// The text as a JSON string literal, quotes included. Bytes that are not valid UTF-8 become
// U+FFFD so the output always parses.
std::string JsonString(const std::string& text);
inline const char* JsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace varnel::ctl
