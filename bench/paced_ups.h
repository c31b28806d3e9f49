// A read timed against varnel-vups at the pace of a 2400-baud line, beside the line limit of the
// same exchanges: the bytes of every answer, carriage return included, at 10 bits a byte (on a
// pseudo-terminal the command itself costs no line time). The virtual UPS's transcript tells
// which commands each timed read sent. The counters: line_limit (seconds), ratio (time / line
// limit), commands.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "tools/vups/vups_process.h"
#include "tools/vups/vups_profile.h"

namespace varnel::bench {

class PacedUps {
public:
    explicit PacedUps(vups::VupsProfile profile);
    ~PacedUps();
    PacedUps(const PacedUps&) = delete;
    PacedUps& operator=(const PacedUps&) = delete;

    // Starts varnel-vups on a pseudo-terminal; false (and the benchmark skipped) when it cannot.
    bool Start(benchmark::State& state);
    std::string Port() const { return ups_.SlavePath(); }

    // One iteration: times `read`, which reads the UPS and says whether it did, and counts what
    // it sent. False (and the benchmark skipped with `failure`) when it did not read the UPS.
    bool Time(benchmark::State& state, const std::function<bool()>& read, const char* failure);

    // Sets the counters from the iterations timed.
    void Report(benchmark::State& state) const;

private:
    vups::VupsProfile profile_;
    std::string dir_;
    std::string transcript_;
    vups::VupsProcess ups_;
    double seconds_ = 0;
    double lineSeconds_ = 0;
    size_t commands_ = 0;
    size_t runs_ = 0;
};

// Registers `prefix/PROFILE` for every built-in profile: two iterations, in seconds, timed by
// the benchmark itself.
void RegisterForEveryProfile(const std::string& prefix,
                             void (*run)(benchmark::State&, const vups::VupsProfile&));

}  // namespace varnel::bench
