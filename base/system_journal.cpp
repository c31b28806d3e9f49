/*
 * Stores and reads change records through systemd-journald. Record turns a ChangeRecord into
 * NAME=value fields, and NativeJournalDatagram encodes them in the native protocol. One
 * JournalSocket, opened at the first record and kept for the run, sends each datagram and then
 * waits until journald has read it. ReadChanges goes the other way with sd-journal: it filters the
 * local journal files by message id, key and ports, walks the entries from the requested time, and
 * rebuilds each record along with the sender fields journald added.
 */
#include "base/system_journal.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace varnel {
namespace {

// Priority "notice": a normal but significant event.
constexpr const char* kPriorityNotice = "5";

// sd-journal calls report failure as a negated errno, so the sign is flipped back before strerror;
// -2 gives the text of errno 2.
std::string ErrorText(int negativeErrno) { return std::strerror(-negativeErrno); }

// journald's datagram socket.
constexpr const char* kJournalSocket = "/run/systemd/journal/socket";

// How long a record waits for journald to take its datagram. A journald that is this slow once
// is not waited for again in the run.
constexpr int kTakeWaitMs = 1000;

// The process's socket to journald, opened at the first record.
class JournalSocket {
public:
    ~JournalSocket() {
        if (fd_ >= 0) close(fd_);
    }
    // Sends one datagram; "" or why it could not be sent.
    std::string Send(const std::string& datagram) {
        // The socket is created lazily; if creation fails, fd_ stays -1 and the next record tries
        // again.
        if (fd_ < 0) {
            fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd_ < 0) return std::string("no journal: ") + std::strerror(errno);
            // A journald that does not read its socket holds a record up at most this long.
            timeval timeout{2, 0};
            setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", kJournalSocket);
        ssize_t sent;
        // Retrying on EINTR keeps a signal arriving during the send from losing the record;
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        do {
            sent = sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), sizeof address);
        } while (sent < 0 && errno == EINTR);
        if (sent < 0) {
            // These two errors mean nothing listens at the socket path, so the path is named in
            // the reason.
            if (errno == ENOENT || errno == ECONNREFUSED)
                return std::string("no journal: ") + kJournalSocket + ": " + std::strerror(errno);
            return std::string("no journal: ") + std::strerror(errno);
        }
        // Only a datagram that was actually sent is waited for.
        WaitUntilTaken();
        return {};
    }

private:
    // A datagram counts against the sender's socket until the receiver has read it.
    void WaitUntilTaken() {
        // Once journald has been slow, later records are sent without waiting at all.
        if (slow_) return;
        int waited = 0;
        // Pauses grow 1, 2, 4, 8, 16 ms and then stay at 20: after 31 ms from the first five, 49
        // more pauses bring `waited` to 1011, which ends the wait and marks journald slow.
        for (int pause = 1;; pause = std::min(pause * 2, 20)) {
            int queued = 0;
            // SIOCOUTQ gives the bytes still unread in the send queue; an empty queue, or a
            // failing ioctl, ends the wait without marking journald slow.
            if (ioctl(fd_, SIOCOUTQ, &queued) != 0 || queued == 0) return;
            if (waited >= kTakeWaitMs) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            waited += pause;
        }
        slow_ = true;
    }

    int fd_ = -1;
    bool slow_ = false;
};

}  // namespace

// Example: "A=x\ny" becomes "A\n", then the value's length 3 as eight little-endian bytes (03 00 …
// 00), then "x\ny\n"; "B=z" stays the single line "B=z\n".
std::string NativeJournalDatagram(const std::vector<std::string>& fields) {
    std::string datagram;
    for (const std::string& field : fields) {
        const size_t equals = field.find('=');
        const std::string value = field.substr(equals + 1);
        if (value.find('\n') == std::string::npos) {
            datagram += field + "\n";
            continue;
        }
        datagram += field.substr(0, equals) + "\n";
        uint64_t length = value.size();
        for (int i = 0; i < 8; ++i) datagram += static_cast<char>((length >> (8 * i)) & 0xFF);
        datagram += value + "\n";
    }
    return datagram;
}

std::string SystemJournal::Record(const ChangeRecord& r) {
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
        "VARNEL_THROUGH=" + r.through,
    };
    if (r.before) fields.push_back("VARNEL_BEFORE=" + *r.before);
    if (r.uid) fields.push_back("VARNEL_UID=" + std::to_string(*r.uid));
    // One socket serves every record of the process; its destructor closes it at exit.
    static JournalSocket journal;
    return journal.Send(NativeJournalDatagram(fields));
}

namespace {

struct JournalCloser {
    // Lets unique_ptr close the journal on every return path of ReadChanges.
    void operator()(sd_journal* j) const { sd_journal_close(j); }
};

// The value of a field of the current entry, or none.
std::optional<std::string> Field(sd_journal* j, const char* name) {
    const void* data = nullptr;
    size_t length = 0;
    // Journal data comes back as "NAME=value"; the name and "=" are cut off, and data shorter than
    // that prefix counts as no value.
    if (sd_journal_get_data(j, name, &data, &length) < 0) return std::nullopt;
    const size_t prefix = std::strlen(name) + 1;  // "NAME="
    if (length < prefix) return std::nullopt;
    return std::string(static_cast<const char*>(data) + prefix, length - prefix);
}

std::optional<uint32_t> IdField(sd_journal* j, const char* name) {
    const std::optional<std::string> text = Field(j, name);
    return text ? ParseId(*text) : std::nullopt;
}

ChangeResult ResultOfWord(const std::string& word) {
    // A missing or unknown result word reads back as kWritten.
    for (ChangeResult r : {ChangeResult::kWritten, ChangeResult::kRefused, ChangeResult::kNotKept,
                           ChangeResult::kLinkLost, ChangeResult::kNoAnswer})
        if (word == ChangeResultWord(r)) return r;
    return ChangeResult::kWritten;
}

}  // namespace

std::string ReadChanges(const ChangeQuery& query, std::vector<JournalChange>& changes) {
    sd_journal* opened = nullptr;
    // Only this machine's journal files are searched.
    int result = sd_journal_open(&opened, SD_JOURNAL_LOCAL_ONLY);
    if (result < 0) return "cannot open the system journal: " + ErrorText(result);
    std::unique_ptr<sd_journal, JournalCloser> j(opened);
    // Matches of different fields must all hold.
    std::vector<std::string> matches = {std::string("MESSAGE_ID=") + kChangeMessageId};
    // With key K and ports A and B, an entry must have the message id and K, and either A or B.
    if (!query.key.empty()) matches.push_back("VARNEL_KEY=" + query.key);
    // Matches of one field are alternatives.
    for (const auto& port : query.ports) matches.push_back("VARNEL_PORT=" + port);
    for (const auto& m : matches) {
        result = sd_journal_add_match(j.get(), m.data(), m.size());
        if (result < 0) return "cannot search the system journal: " + ErrorText(result);
    }
    // Seeking only positions the cursor; the time check inside the loop is what enforces "at or
    // after".
    result = query.sinceUsec ? sd_journal_seek_realtime_usec(j.get(), *query.sinceUsec)
                             : sd_journal_seek_head(j.get());
    if (result < 0) return "cannot search the system journal: " + ErrorText(result);
    // sd_journal_next returns a positive value for each entry, 0 at the end and a negative errno
    // on failure, which is checked after the loop.
    while ((result = sd_journal_next(j.get())) > 0) {
        JournalChange c;
        // An entry whose receive time cannot be read is skipped.
        if (sd_journal_get_realtime_usec(j.get(), &c.realtimeUsec) < 0) continue;
        if (query.sinceUsec && c.realtimeUsec < *query.sinceUsec) continue;
        ChangeRecord& r = c.record;
        r.action = Field(j.get(), "VARNEL_KIND").value_or("") == "command";
        r.key = Field(j.get(), "VARNEL_KEY").value_or("");
        r.label = Field(j.get(), "VARNEL_LABEL").value_or("");
        // A known before-value whose field is missing reads as "".
        if (Field(j.get(), "VARNEL_BEFORE_KNOWN").value_or("0") == "1")
            r.before = Field(j.get(), "VARNEL_BEFORE").value_or("");
        r.value = Field(j.get(), "VARNEL_VALUE").value_or("");
        r.result = ResultOfWord(Field(j.get(), "VARNEL_RESULT").value_or(""));
        r.port = Field(j.get(), "VARNEL_PORT").value_or("");
        r.model = Field(j.get(), "VARNEL_MODEL").value_or("");
        r.firmware = Field(j.get(), "VARNEL_FIRMWARE").value_or("");
        r.program = Field(j.get(), "VARNEL_PROGRAM").value_or("");
        r.user = Field(j.get(), "VARNEL_USER").value_or("");
        r.uid = IdField(j.get(), "VARNEL_UID");
        r.through = Field(j.get(), "VARNEL_THROUGH").value_or("");
        c.message = Field(j.get(), "MESSAGE").value_or("");
        // These trusted fields come from journald, not from the sender's datagram.
        c.sender.uid = IdField(j.get(), "_UID");
        c.sender.pid = IdField(j.get(), "_PID");
        c.sender.comm = Field(j.get(), "_COMM");
        c.sender.exe = Field(j.get(), "_EXE");
        changes.push_back(std::move(c));
    }
    // Entries read before the error stay in `changes`.
    if (result < 0) return "cannot read the system journal: " + ErrorText(result);
    return {};
}

}  // namespace varnel
