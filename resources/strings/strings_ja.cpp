// Japanese string table.
#include "resources/strings/strings.h"

namespace varnel {

extern const std::vector<StringEntry> kStringsJapanese = {
    {138, "接続されたUPSが存在しません"},
    {139, "UPSはこの機能をサポートしていません"},
    {140, "UPSが正常に応答しませんでした"},
};

}  // namespace varnel
