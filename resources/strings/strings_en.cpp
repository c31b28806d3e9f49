// English string table.
#include "resources/strings/strings.h"

namespace varnel {

// LoadString searches this table whenever another language lacks an id.
extern const std::vector<StringEntry> kStringsEnglish = {
    {138, "The connected UPS did not exist"},
    {139, "The UPS does not support this function"},
    {140, "The UPS did not respond normally"},
};

}  // namespace varnel
