/*
 * Builds the typed objects written as `--json-lines` output and writes each one on a single line.
 * Each builder puts "type" first and then its own fields in a fixed order.
 */
#include "tools/varnelctl/json_lines.h"

#include <utility>

#include "tools/varnelctl/ctl_errors.h"

namespace varnel::ctl {
namespace {
// "type" is added first, so it always leads the line.
Json Line(const char* type) { return Json::Object().Add("type", type); }
}  // namespace

Json ProgressFields(const std::string& step, size_t done, size_t total) {
    return Json::Object().Add("step", step).Add("done", done).Add("total", total);
}

// Copies the fields object's members after "type". A non-object has no members and yields just the
// type.
Json TypedLine(const char* type, const Json& fields) {
    Json line = Line(type);
    for (const auto& member : fields.Members()) line.Add(member.key, member.value);
    return line;
}

Json MessageLine(const char* level, const std::string& text, const std::string& caption) {
    return Line("message").Add("level", level).Add("text", text).Add("caption", caption);
}

Json QuestionLine(const std::string& text, const std::string& caption, const char* answer) {
    return Line("question").Add("text", text).Add("caption", caption).Add("answer", answer);
}

Json ErrorLine(const CtlError& error) { return TypedLine("error", ErrorJson(error)); }

Json ResultLine(int status, Json result) {
    return Line("result").Add("status", status).Add("result", std::move(result));
}

// std::endl flushes the stream, so each line reaches the reader at once.
void WriteLine(std::ostream& out, const Json& line) { out << line.Dump(true) << std::endl; }

}  // namespace varnel::ctl
