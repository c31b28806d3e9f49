/*
 * Maps each protocol value of a list definition to its display text, so that the current value can
 * be shown to the user.
 */
#include "items/fs_list_state.h"

#include "base/logger.h"

namespace varnel {

CFSListState::CFSListState(CUPSModel* model, std::string key, std::string label, std::string regex,
                           std::unique_ptr<CUPSReaders> readers,
                           std::unique_ptr<CUPSWriters> writers,
                           const std::vector<_VALUESET>& valueList)
    : CFunctionSet(model, std::move(key), std::move(label), std::move(regex), std::move(readers),
                   std::move(writers), "") {
    VARNEL_LOG("FSListState:%s\n", this->key.c_str());
    for (const auto& pair : valueList) {
        valueSets[pair.value] = pair;  // a later pair of the same value wins
        VARNEL_LOG("FSListState:map[%s]=%s\n", pair.value.c_str(), pair.text.c_str());
    }
}

// A value missing from the list, including one not yet read, gives an empty text rather than an
// error.
std::string CFSListState::GetValueText() const {
    auto it = valueSets.find(value);
    return it == valueSets.end() ? std::string() : it->second.text;
}

}  // namespace varnel
