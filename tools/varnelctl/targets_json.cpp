#include "tools/varnelctl/targets_json.h"

#include <sstream>

#include "tools/varnelctl/json.h"

namespace varnel::ctl {
namespace {

// The access facts every entry carries beside its path.
template <typename State>
void AccessMembers(std::ostream& out, const State& state) {
    out << ", \"state\": " << JsonString(AccessWord(state.access))
        << ", \"access\": " << JsonString(AccessWord(state.access));
    if (state.facts.known)
        out << ", \"owner\": " << JsonString(state.facts.owner)
            << ", \"group\": " << JsonString(state.facts.group)
            << ", \"mode\": " << JsonString(state.facts.mode)
            << ", \"in_group\": " << JsonBool(state.facts.inGroup);
    if (state.access == DeviceAccess::kBusy) out << ", \"holder\": " << HolderJson(state.holder);
}

}  // namespace

std::string HolderJson(const DeviceHolder& holder) {
    return "{\"program\": " + JsonString(holder.program) +
           ", \"pid\": " + std::to_string(holder.pid) + ", \"ours\": " + JsonBool(holder.ours) +
           "}";
}

std::string TargetsJsonMembers(const ConnectTargets& targets) {
    std::ostringstream out;
    out << "\"serial\": [";
    for (size_t i = 0; i < targets.serial.size(); ++i) {
        const auto& s = targets.serial[i];
        out << (i ? ", " : "") << "{\"path\": " << JsonString(s.path);
        AccessMembers(out, s);
        out << "}";
    }
    out << "], \"usb\": [";
    for (size_t i = 0; i < targets.usb.size(); ++i) {
        const auto& u = targets.usb[i];
        out << (i ? ", " : "") << "{\"path\": " << JsonString(u.info.path)
            << ", \"vendor_id\": " << u.info.vendorId << ", \"product_id\": " << u.info.productId
            << ", \"product\": " << JsonString(u.info.product)
            << ", \"in_range\": " << JsonBool(u.productIdInRange);
        AccessMembers(out, u);
        if (u.access == DeviceAccess::kHeldByDriver)
            out << ", \"driver\": " << JsonString(u.heldByDriver.driver);
        out << "}";
    }
    out << "]";
    return out.str();
}

}  // namespace varnel::ctl
