#include "tools/vups/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/text.h"

namespace varnel::vups {
namespace {

int64_t NowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// How long a cable pulled out midway waits after the last byte of its answer went out.
constexpr int64_t kUnplugAfterLastByteUs = 100000;

// Longest command line kept; a UPS would never see more than 33 bytes from the program.
constexpr size_t kMaxLine = 256;

std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

PtyServer::PtyServer(VirtualUps& ups, ServeOptions options)
    : ups_(ups), options_(std::move(options)) {}

PtyServer::~PtyServer() {
    if (transcript_) std::fclose(transcript_);
    if (slaveHold_ >= 0) ::close(slaveHold_);
    if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    slavePath_ = name;
    // Holding the slave side open keeps the line up while no client has it open (otherwise
    // the master reads fail between two clients), and lets the line start out raw: no echo of
    // answers back to us, no carriage-return translation before a client sets the line up.
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveHold_ < 0 || ::tcgetattr(slaveHold_, &tio) != 0) {
        error = std::string("cannot set up the pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B2400);
    ::cfsetospeed(&tio, B2400);
    ::tcsetattr(slaveHold_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (!options_.transcriptPath.empty()) {
        transcript_ = std::fopen(options_.transcriptPath.c_str(), "w");
        if (!transcript_) {
            error = options_.transcriptPath + ": " + std::strerror(errno);
            return false;
        }
    }
    startUs_ = NowUs();
    return true;
}

void PtyServer::Enqueue(const std::string& bytes, int64_t startUs, bool split) {
    int64_t t = std::max(startUs, lastDueUs_);
    int64_t byteUs = options_.baud > 0 ? static_cast<int64_t>(10000000 / options_.baud) : 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (split && options_.splitSize > 0 && i > 0 && i % options_.splitSize == 0)
            t += static_cast<int64_t>(options_.splitGapMs) * 1000;
        t += byteUs;
        out_.push_back({t, bytes[i]});
    }
    lastDueUs_ = t;
}

void PtyServer::HandleCommand(const std::string& wire, int64_t nowUs) {
    ++commands_;
    std::string command = Cp932ToUtf8(wire);
    if (transcript_) {
        std::fprintf(transcript_, "%lld\t%s\n", static_cast<long long>((nowUs - startUs_) / 1000),
                     Printable(command).c_str());
        std::fflush(transcript_);
    }
    if (MatchesCommand(options_.silent, command)) return;
    std::string answer = Utf8ToCp932(ups_.Answer(command));
    if (MatchesCommand(options_.garbage, command))
        answer = Garbage(std::max<size_t>(answer.size(), 8));
    if (MatchesCommand(options_.overlong, command)) {
        answer += ' ';
        while (answer.size() < options_.overlongLength)
            answer.push_back(static_cast<char>('0' + answer.size() % 10));
    }
    int64_t start = nowUs + static_cast<int64_t>(options_.delayMs) * 1000;
    if (MatchesCommand(options_.late, command))
        start += static_cast<int64_t>(options_.lateMs) * 1000;
    bool split = options_.splitOnly.empty() || MatchesCommand(options_.splitOnly, command);
    answer += '\r';
    if (MatchesCommand(options_.lineFeed, command)) answer += '\n';
    if (MatchesCommand(options_.garbageAfter, command)) answer += Garbage(8);
    if (options_.unplugInAnswer && commands_ > *options_.unplugInAnswer) {
        answer.resize(answer.size() / 2);
        unplugWhenSent_ = true;
    }
    Enqueue(answer, start, split);
}

std::string PtyServer::Garbage(size_t length) {
    // Printable and high bytes only: never a carriage return or a line feed.
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
        garbageSeed_ = garbageSeed_ * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(0x21 + (garbageSeed_ >> 16) % 0xDE));
    }
    return bytes;
}

void PtyServer::Flush(int64_t nowUs) {
    std::string chunk;
    while (!out_.empty() && out_.front().dueUs <= nowUs) {
        chunk.push_back(out_.front().byte);
        out_.pop_front();
    }
    if (chunk.empty()) return;
    ssize_t n = ::write(master_, chunk.data(), chunk.size());
    size_t sent = n > 0 ? static_cast<size_t>(n) : 0;
    // What the line would not take now goes out first on the next round.
    for (size_t i = chunk.size(); i > sent; --i) out_.push_front({nowUs, chunk[i - 1]});
}

void PtyServer::Unplug() {
    // With the master side closed the client's port hangs up, as a serial adapter pulled out of
    // its USB socket does.
    if (slaveHold_ >= 0) ::close(slaveHold_);
    if (master_ >= 0) ::close(master_);
    slaveHold_ = master_ = -1;
}

void PtyServer::Serve(const volatile std::sig_atomic_t& stop) {
    char buffer[256];
    while (!stop) {
        int64_t now = NowUs();
        Flush(now);
        // The cut-off answer is pulled out a little after its last byte, so that the client
        // has read what arrived before the line goes away.
        if (unplugWhenSent_ && out_.empty()) {
            if (unplugAtUs_ == 0) unplugAtUs_ = now + kUnplugAfterLastByteUs;
            if (now >= unplugAtUs_) {
                Unplug();
                return;
            }
        }
        int64_t waitUs = unplugAtUs_ != 0 ? std::max<int64_t>(unplugAtUs_ - now, 0) : 200000;
        if (!out_.empty()) waitUs = std::clamp<int64_t>(out_.front().dueUs - now, 0, waitUs);
        timespec timeout{static_cast<time_t>(waitUs / 1000000),
                         static_cast<long>((waitUs % 1000000) * 1000)};
        pollfd p{master_, POLLIN, 0};
        int r = ::ppoll(&p, 1, &timeout, nullptr);
        if (r <= 0 || !(p.revents & POLLIN)) continue;
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        now = NowUs();
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '\r') {
                // The UPS is pulled out once it has answered its last command: the next one
                // finds the port gone. Closing only then keeps the last answer from being lost
                // with the line, whatever the client's pace.
                if (Unplugging()) {
                    Unplug();
                    return;
                }
                HandleCommand(line_, now);
                line_.clear();
            } else if (c != '\n' && line_.size() < kMaxLine) {
                line_.push_back(c);
            }
        }
    }
}

}  // namespace varnel::vups
