#include "base/accounts.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// The reentrant lookups want a buffer for the entry's strings; 16 KiB holds any sane entry,
// and a larger one reads as "no such account" rather than overrunning.
constexpr size_t kEntryBuffer = 16384;

}  // namespace

std::optional<std::string> UserName(uid_t uid) {
    std::vector<char> buffer(kEntryBuffer);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string(found->pw_name);
    return std::nullopt;
}

std::string UserNameOf(uint32_t uid) {
    return UserName(uid).value_or("uid " + std::to_string(uid));
}

std::optional<uid_t> UserId(const std::string& name) {
    std::vector<char> buffer(kEntryBuffer);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_uid;
    return std::nullopt;
}

std::optional<std::string> GroupName(gid_t gid) {
    std::vector<char> buffer(kEntryBuffer);
    struct group entry {};
    struct group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string(found->gr_name);
    return std::nullopt;
}

bool UserInGroup(uid_t uid, gid_t gid) {
    std::vector<char> buffer(kEntryBuffer);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    if (found->pw_gid == gid) return true;
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        // Too small a list: count now says how many groups there are.
        if (count <= 0 || count > 65536) return false;
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    return std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

}  // namespace varnel
