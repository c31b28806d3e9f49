#include "model/settings_file.h"

namespace varnel {

bool ReadSettingsLine(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kMaxSettingsLineLength) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

namespace {

std::string NextToken(const std::string& line, size_t& pos) {
    size_t begin = line.find_first_not_of(',', pos);
    if (begin == std::string::npos) {
        pos = line.size();
        return {};
    }
    size_t end = line.find(',', begin);
    if (end == std::string::npos) end = line.size();
    pos = end;
    return line.substr(begin, end - begin);
}

}  // namespace

void SplitSettingsLine(const std::string& line, std::string& key, std::string& value) {
    size_t pos = 0;
    key = NextToken(line, pos);
    value = NextToken(line, pos);
}

}  // namespace varnel
