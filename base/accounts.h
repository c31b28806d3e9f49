// The system's user and group database, looked up by id or name. Nothing here is cached: an
// account may be added or renamed while a long run goes on.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

// The login name of a user id, or none when the database has no such user.
std::optional<std::string> UserName(uid_t uid);
// The login name of a user id, or "uid N" when it has none.
std::string UserNameOf(uint32_t uid);

// The user id of a login name, or none.
std::optional<uid_t> UserId(const std::string& name);

// The name of a group id, or none.
std::optional<std::string> GroupName(gid_t gid);

// Whether a user is a member of a group as the database lists it now (its primary group or a
// supplementary one); false when the database has no such user.
bool UserInGroup(uid_t uid, gid_t gid);

}  // namespace varnel
