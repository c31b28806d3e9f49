#pragma once
// The lines of --json-lines: standard output carries one JSON object a line, each with a "type"
// that says what it is, so that a front end reads them as they come and guesses nothing:
//   progress  {"step", "done", "total"}
//   message   {"level": "error" | "notice", "text", "caption"} - what the window would show
//   question  {"text", "caption", "answer": "yes" | "no" | "unanswered"}
//   error     one failure as in the result's "errors", in the same order
//   result    {"status": exit status, "result": the object --json prints, or {}} - always last

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/varnelctl/json.h"

namespace varnel::ctl {

struct CtlError;

// The fields of a progress report: {"step", "done", "total"}.
Json ProgressFields(const std::string& step, size_t done, size_t total);
// A line of this type with these fields after its "type".
Json TypedLine(const char* type, const Json& fields);
Json MessageLine(const char* level, const std::string& text, const std::string& caption);
Json QuestionLine(const std::string& text, const std::string& caption, const char* answer);
Json ErrorLine(const CtlError& error);
Json ResultLine(int status, Json result);

// Writes the line and flushes it, so that it arrives while the work goes on.
void WriteLine(std::ostream& out, const Json& line);

}  // namespace varnel::ctl
