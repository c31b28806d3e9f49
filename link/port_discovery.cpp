/*
 * Lists the real serial ports by scanning the tty class directory, sorts their names in natural
 * order and joins each to the device directory. Ports stored with SetExplicitPorts sit in one
 * file-level list; while it is non-empty, PortsToProbe returns it instead of scanning.
 */
#include "link/port_discovery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace varnel {
namespace fs = std::filesystem;

namespace {
std::vector<std::string> explicitPorts;
}

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            size_t si = i, sj = j;
            while (i < a.size() && digit(a[i])) ++i;
            while (j < b.size() && digit(b[j])) ++j;
            std::string na = a.substr(si, i - si), nb = b.substr(sj, j - sj);
            // Leading zeros are stripped, so "007" and "7" compare equal and the scan goes on past
            // them.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // A longer stripped digit run is the larger number: "2" against "10" has length 1 < 2,
            // so ttyS2 sorts first.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one name is a prefix of the other, the one with fewer characters left sorts first;
    // equal remainders give false.
    return a.size() - i < b.size() - j;
}

std::vector<std::string> EnumerateComPorts(const std::string& sysClassTty,
                                           const std::string& devDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable directory ends the loop and yields an empty list.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path entry = it->path();
        std::error_code e2;
        if (!fs::exists(entry / "device", e2)) continue;
        // Serial-core ports publish their UART type; 0 means no UART answered at that address.
        std::ifstream type(entry / "type");
        // Ports without a type file are kept; an unparsable type is skipped like 0.
        if (type) {
            long value = 0;
            if (!(type >> value) || value == 0) continue;
        }
        names.push_back(entry.filename().string());
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back((fs::path(devDir) / n).string());
    return paths;
}

void SetExplicitPorts(const std::vector<std::string>& ports) { explicitPorts = ports; }
const std::vector<std::string>& ExplicitPorts() { return explicitPorts; }

std::vector<std::string> PortsToProbe() {
    return explicitPorts.empty() ? EnumerateComPorts() : explicitPorts;
}

}  // namespace varnel
