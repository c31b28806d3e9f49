/*
 * Maps each error kind to its JSON name and exit status through one table, sorts link error codes
 * into kinds, and orders and serializes errors for the --json output. Several kinds share an exit
 * status, so the status alone does not tell which kind occurred, and the "errors" array carries
 * the kind itself.
 */
#include "tools/varnelctl/ctl_errors.h"

#include <algorithm>

#include "tools/varnelctl/ctl_options.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {
namespace {

struct KindRow {
    ErrorKind kind;
    const char* name;
    int status;
};

// clang-format off
const KindRow kKinds[] = {
    {ErrorKind::kUsage,           "usage",             kExitUsage},
    {ErrorKind::kNotConfirmed,    "not_confirmed",     kExitUsage},
    {ErrorKind::kNoUps,           "no_ups",            kExitNoUps},
    {ErrorKind::kRefused,         "refused",           kExitRefused},
    {ErrorKind::kNotKept,         "not_kept",          kExitRefused},
    {ErrorKind::kUnsupported,     "unsupported",       kExitRefused},
    {ErrorKind::kLinkLost,        "link_lost",         kExitLinkFailure},
    {ErrorKind::kNoAnswer,        "no_answer",         kExitLinkFailure},
    {ErrorKind::kLinkFailure,     "link_failure",      kExitLinkFailure},
    {ErrorKind::kNotRead,         "not_read",          kExitLinkFailure},
    {ErrorKind::kUnknownKey,      "unknown_key",       kExitInvalid},
    {ErrorKind::kInvalidValue,    "invalid_value",     kExitInvalid},
    {ErrorKind::kNotWritable,     "not_writable",      kExitInvalid},
    {ErrorKind::kActionKey,       "action_key",        kExitInvalid},
    {ErrorKind::kInvalidCommand,  "invalid_command",   kExitInvalid},
    {ErrorKind::kUnreadableFile,  "unreadable_file",   kExitInvalid},
    {ErrorKind::kFileWriteFailed, "file_write_failed", kExitInvalid},
    {ErrorKind::kJournalUnreadable, "journal_unreadable", kExitInvalid},
};
// clang-format on

const KindRow& Row(ErrorKind kind) {
    for (const auto& row : kKinds)
        if (row.kind == kind) return row;
    // A kind missing from the table falls back to the first row, usage, with its exit status.
    return kKinds[0];
}

}  // namespace

const char* KindName(ErrorKind kind) { return Row(kind).name; }

int KindStatus(ErrorKind kind) { return Row(kind).status; }

ErrorKind KindOfLinkCode(ErrorCode code) {
    const int result = static_cast<int>(code);
    // A gone link is checked before a timeout or a NAK, so a lost link is always reported as
    // link_lost.
    if (IsLinkGone(result)) return ErrorKind::kLinkLost;
    if (result == kLinkTimeout) return ErrorKind::kNoAnswer;
    if (code == kRefused) return ErrorKind::kRefused;
    return ErrorKind::kLinkFailure;
}

std::vector<const CtlError*> ReportOrder(const std::vector<CtlError>& errors, int status) {
    std::vector<const CtlError*> ordered;
    for (const auto& e : errors) ordered.push_back(&e);
    // stable_partition moves the errors whose kind maps to `status` to the front and keeps the
    // order of occurrence within each group. For example, with kExitRefused, [not_read, refused,
    // not_kept] becomes [refused, not_kept, not_read].
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const CtlError* e) { return KindStatus(e->kind) == status; });
    return ordered;
}

Json ErrorJson(const CtlError& error) {
    return Json::Object()
        .Add("kind", KindName(error.kind))
        .Add("key", error.key)
        .Add("step", error.step)
        .Add("message", error.message);
}

Json ErrorsJson(const std::vector<CtlError>& errors, int status) {
    // Each error object is written on its own line of the array.
    Json list = Json::Array().OneALine();
    for (const CtlError* e : ReportOrder(errors, status)) list.Push(ErrorJson(*e));
    return list;
}

}  // namespace varnel::ctl
