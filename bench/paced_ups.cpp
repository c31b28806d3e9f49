/*
 * Times one read of varnel-vups per iteration and sets it beside the line limit of the same
 * exchanges. Start makes a temporary directory and runs the virtual UPS with its transcript there,
 * so it must come before Time. Time counts transcript lines before and after the read to find the
 * commands that read sent, then adds up wall time, line time and commands. Report averages these
 * over the timed runs, and the destructor stops the process and removes the files.
 */
#include "bench/paced_ups.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/text.h"
#include "tools/vups/virtual_ups.h"

namespace varnel::bench {

namespace {

constexpr double kBaud = 2400;
constexpr double kBitsPerByte = 10;

// The commands of a varnel-vups transcript from line `from` on.
std::vector<std::string> CommandsSince(const std::string& transcript, size_t from) {
    std::ifstream in(transcript);
    std::vector<std::string> commands;
    size_t line = 0;
    for (std::string text; std::getline(in, text); ++line)
        if (line >= from) commands.push_back(text.substr(text.find('\t') + 1));
    return commands;
}

// Seconds the answers to these commands take on the line, from a UPS of the same profile.
double LineSeconds(const vups::VupsProfile& profile, const std::vector<std::string>& commands) {
    vups::VirtualUps ups(profile);
    double bytes = 0;
    for (const auto& command : commands) bytes += Utf8ToCp932(ups.Answer(command)).size() + 1;
    return bytes * kBitsPerByte / kBaud;
}

}  // namespace

PacedUps::PacedUps(vups::VupsProfile profile) : profile_(std::move(profile)) {}

PacedUps::~PacedUps() {
    // The process is stopped before its transcript is removed; rmdir only succeeds once the
    // directory is empty, and an empty dir_ means Start never made one.
    ups_.Stop();
    if (dir_.empty()) return;
    std::remove(transcript_.c_str());
    ::rmdir(dir_.c_str());
}

bool PacedUps::Start(benchmark::State& state) {
    // mkdtemp fills in the XXXXXX in place, so this must be a writable array, not a string
    // literal.
    char dir[] = "/tmp/varnel-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("cannot make a temporary directory");
        return false;
    }
    dir_ = dir;
    transcript_ = dir_ + "/transcript";
    std::string error;
    if (!ups_.Start(VARNEL_VUPS_PROGRAM,
                    {"--profile", profile_.name, "--baud", "2400", "--transcript", transcript_},
                    error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

bool PacedUps::Time(benchmark::State& state, const std::function<bool()>& read,
                    const char* failure) {
    const size_t before = CommandsSince(transcript_, 0).size();
    const auto start = std::chrono::steady_clock::now();
    const bool done = read();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const auto sent = CommandsSince(transcript_, before);
    // A read that reports success but sent no command is treated as a failure too.
    if (!done || sent.empty()) {
        state.SkipWithError(failure);
        return false;
    }
    // This manual time only counts because RegisterForEveryProfile sets UseManualTime.
    state.SetIterationTime(took.count());
    seconds_ += took.count();
    lineSeconds_ += LineSeconds(profile_, sent);
    commands_ += sent.size();
    ++runs_;
    return true;
}

void PacedUps::Report(benchmark::State& state) const {
    if (runs_ == 0) return;
    const double runs = static_cast<double>(runs_);
    state.counters["line_limit"] = lineSeconds_ / runs;
    state.counters["commands"] = static_cast<double>(commands_) / runs;
    // Example: 12 s measured against 8 s of line time gives a ratio of 1.5.
    state.counters["ratio"] = lineSeconds_ > 0 ? seconds_ / lineSeconds_ : 0;
}

void RegisterForEveryProfile(const std::string& prefix,
                             void (*run)(benchmark::State&, const vups::VupsProfile&)) {
    for (const auto& profile : vups::BuiltInProfiles()) {
        benchmark::RegisterBenchmark((prefix + "/" + profile.name).c_str(), run, profile)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(2);
    }
}

}  // namespace varnel::bench
