#pragma once
// A setting whose value is one of a fixed list of values with display texts.

#include <map>
#include <vector>

#include "items/function_set.h"

namespace varnel {

// One pair of a list definition such as "LIST;0,ON;1,OFF".
struct _VALUESET {
    std::string value;  // as the UPS protocol writes it
    std::string text;   // its display text
};

class CFSListState : public CFunctionSet {
public:
    CFSListState(CUPSModel* model, std::string key, std::string label, std::string regex,
                 std::unique_ptr<CUPSReaders> readers, std::unique_ptr<CUPSWriters> writers,
                 const std::vector<_VALUESET>& valueList);
    // The display text of the current value; "" when the value is not in the list.
    virtual std::string GetValueText() const;
    const std::map<std::string, _VALUESET>& ValueSets() const { return valueSets; }

private:
    std::map<std::string, _VALUESET> valueSets;
};

}  // namespace varnel
