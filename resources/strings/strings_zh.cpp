// Simplified Chinese string table.
#include "resources/strings/strings.h"

namespace varnel {

extern const std::vector<StringEntry> kStringsChinese = {
    {138, "连接的UPS不存在"},
    {139, "UPS不支持此功能"},
    {140, "UPS未正常响应"},
};

}  // namespace varnel
