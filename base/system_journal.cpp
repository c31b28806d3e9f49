#include "base/system_journal.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <systemd/sd-journal.h>

#include <cstring>
#include <memory>

namespace varnel {
namespace {

// Priority "notice": a normal but significant event.
constexpr const char* kPriorityNotice = "5";

std::string ErrorText(int negativeErrno) { return std::strerror(-negativeErrno); }

// journald's datagram socket. sd_journal_sendv drops an entry in silence when it is missing,
// so its absence is seen here, once per run.
constexpr const char* kJournalSocket = "/run/systemd/journal/socket";

bool JournalSocketExists() {
    static const bool exists = [] {
        struct stat st {};
        return stat(kJournalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
    }();
    return exists;
}

}  // namespace

std::string SystemJournal::Record(const ChangeRecord& r) {
    if (!JournalSocketExists()) return std::string("no journal: ") + kJournalSocket + " is missing";
    const std::string kind = r.action ? "command" : "setting";
    std::vector<std::string> fields = {
        std::string("MESSAGE_ID=") + kChangeMessageId,
        "MESSAGE=" + ChangeMessage(r),
        std::string("PRIORITY=") + kPriorityNotice,
        "SYSLOG_IDENTIFIER=" + r.program,
        "VARNEL_KIND=" + kind,
        "VARNEL_KEY=" + r.key,
        "VARNEL_LABEL=" + r.label,
        std::string("VARNEL_BEFORE_KNOWN=") + (r.before ? "1" : "0"),
        "VARNEL_VALUE=" + r.value,
        std::string("VARNEL_RESULT=") + ChangeResultWord(r.result),
        "VARNEL_PORT=" + r.port,
        "VARNEL_MODEL=" + r.model,
        "VARNEL_FIRMWARE=" + r.firmware,
        "VARNEL_PROGRAM=" + r.program,
        "VARNEL_USER=" + r.user,
    };
    if (r.before) fields.push_back("VARNEL_BEFORE=" + *r.before);
    std::vector<iovec> vectors;
    for (auto& f : fields) vectors.push_back({f.data(), f.size()});
    const int result = sd_journal_sendv(vectors.data(), static_cast<int>(vectors.size()));
    return result < 0 ? "no journal: " + ErrorText(result) : std::string();
}

namespace {

struct JournalCloser {
    void operator()(sd_journal* j) const { sd_journal_close(j); }
};

// The value of a field of the current entry, or none.
std::optional<std::string> Field(sd_journal* j, const char* name) {
    const void* data = nullptr;
    size_t length = 0;
    if (sd_journal_get_data(j, name, &data, &length) < 0) return std::nullopt;
    const size_t prefix = std::strlen(name) + 1;  // "NAME="
    if (length < prefix) return std::nullopt;
    return std::string(static_cast<const char*>(data) + prefix, length - prefix);
}

ChangeResult ResultOfWord(const std::string& word) {
    for (ChangeResult r : {ChangeResult::kWritten, ChangeResult::kRefused, ChangeResult::kNotKept,
                           ChangeResult::kLinkLost, ChangeResult::kNoAnswer})
        if (word == ChangeResultWord(r)) return r;
    return ChangeResult::kWritten;
}

}  // namespace

std::string ReadChanges(const ChangeQuery& query, std::vector<JournalChange>& changes) {
    sd_journal* opened = nullptr;
    int result = sd_journal_open(&opened, SD_JOURNAL_LOCAL_ONLY);
    if (result < 0) return "cannot open the system journal: " + ErrorText(result);
    std::unique_ptr<sd_journal, JournalCloser> j(opened);
    // Matches of different fields must all hold.
    std::vector<std::string> matches = {std::string("MESSAGE_ID=") + kChangeMessageId};
    if (!query.key.empty()) matches.push_back("VARNEL_KEY=" + query.key);
    // Matches of one field are alternatives.
    for (const auto& port : query.ports) matches.push_back("VARNEL_PORT=" + port);
    for (const auto& m : matches) {
        result = sd_journal_add_match(j.get(), m.data(), m.size());
        if (result < 0) return "cannot search the system journal: " + ErrorText(result);
    }
    result = query.sinceUsec ? sd_journal_seek_realtime_usec(j.get(), *query.sinceUsec)
                             : sd_journal_seek_head(j.get());
    if (result < 0) return "cannot search the system journal: " + ErrorText(result);
    while ((result = sd_journal_next(j.get())) > 0) {
        JournalChange c;
        if (sd_journal_get_realtime_usec(j.get(), &c.realtimeUsec) < 0) continue;
        if (query.sinceUsec && c.realtimeUsec < *query.sinceUsec) continue;
        ChangeRecord& r = c.record;
        r.action = Field(j.get(), "VARNEL_KIND").value_or("") == "command";
        r.key = Field(j.get(), "VARNEL_KEY").value_or("");
        r.label = Field(j.get(), "VARNEL_LABEL").value_or("");
        if (Field(j.get(), "VARNEL_BEFORE_KNOWN").value_or("0") == "1")
            r.before = Field(j.get(), "VARNEL_BEFORE").value_or("");
        r.value = Field(j.get(), "VARNEL_VALUE").value_or("");
        r.result = ResultOfWord(Field(j.get(), "VARNEL_RESULT").value_or(""));
        r.port = Field(j.get(), "VARNEL_PORT").value_or("");
        r.model = Field(j.get(), "VARNEL_MODEL").value_or("");
        r.firmware = Field(j.get(), "VARNEL_FIRMWARE").value_or("");
        r.program = Field(j.get(), "VARNEL_PROGRAM").value_or("");
        r.user = Field(j.get(), "VARNEL_USER").value_or("");
        c.message = Field(j.get(), "MESSAGE").value_or("");
        changes.push_back(std::move(c));
    }
    if (result < 0) return "cannot read the system journal: " + ErrorText(result);
    return {};
}

}  // namespace varnel
