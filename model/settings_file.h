#pragma once
// The settings file's line format: "key,value" per line. The same reading rules serve the
// model's import and every tool that reports on a file's lines.

#include <istream>
#include <string>

namespace varnel {

// Longest line kept; the rest of a longer line is skipped. No valid line comes near it, and it
// keeps a damaged or hostile file from filling memory.
inline constexpr size_t kMaxSettingsLineLength = 64 * 1024;

// Reads one line without its line end (LF or CR LF); a last line without a line end counts.
// False at the end of the file.
bool ReadSettingsLine(std::istream& in, std::string& line);

// The key and the value of a line: each the text up to the next comma after skipping leading
// commas; the value is empty when nothing follows, text after a further comma is ignored.
void SplitSettingsLine(const std::string& line, std::string& key, std::string& value);

}  // namespace varnel
