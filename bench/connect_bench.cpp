// How long the serial link's connect takes with several serial ports: N silent ports (pseudo-
// terminals that nobody answers) in front, and either nothing else ("no UPS", the connect fails)
// or a virtual UPS on a real pseudo-terminal at the last position, answering at the pace of a
// 2400-baud line. Real termios ports, the real sleeper, real time: one connect per iteration.
// Run: build/bench/varnel_connect_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link/port_discovery.h"
#include "link/serial_connection.h"
#include "tools/vups/vups_process.h"

namespace {

using namespace varnel;

// A pseudo-terminal whose far end stays open but never answers: a port with nothing attached.
class SilentPort {
public:
    SilentPort() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~SilentPort() {
        if (master_ >= 0) ::close(master_);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    const std::string& Path() const { return path_; }
    // Reads away what the link sent, so the far end's buffer never fills over many runs.
    void Discard() {
        char buffer[256];
        while (::read(master_, buffer, sizeof buffer) > 0) {
        }
    }

private:
    int master_ = -1;
    std::string path_;
};

void Connect(benchmark::State& state, bool withUps) {
    const int silent = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<SilentPort>> ports;
    std::vector<std::string> paths;
    for (int i = 0; i < silent; ++i) {
        ports.push_back(std::make_unique<SilentPort>());
        if (ports.back()->Path().empty()) {
            state.SkipWithError("cannot create a pseudo-terminal");
            return;
        }
        paths.push_back(ports.back()->Path());
    }
    vups::VupsProcess ups;
    if (withUps) {
        std::string error;
        if (!ups.Start(VARNEL_VUPS_PROGRAM, {"--profile", "zc-dk", "--baud", "2400"}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        paths.push_back(ups.SlavePath());
    }
    SetExplicitPorts(paths);
    const LinkResult expected = withUps ? kLinkOk : kLinkNoUps;
    for (auto _ : state) {
        CUPS_SerialConnection link;
        LinkResult result = link.Connect();
        link.Close();
        if (result != expected) {
            state.SkipWithError("unexpected connect result");
            break;
        }
        state.PauseTiming();
        for (auto& p : ports) p->Discard();
        state.ResumeTiming();
    }
    SetExplicitPorts({});
    state.counters["ports"] = static_cast<double>(paths.size());
}

void BM_ConnectNoUps(benchmark::State& state) { Connect(state, false); }
void BM_ConnectUpsLast(benchmark::State& state) { Connect(state, true); }

// 1, 2, 4 and 8 silent ports; each connect takes seconds, so a few iterations say enough.
void PortCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("silent")->Arg(1)->Arg(2)->Arg(4)->Arg(8);
    b->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ConnectNoUps)->Apply(PortCounts);
BENCHMARK(BM_ConnectUpsLast)->Apply(PortCounts);
BENCHMARK_MAIN();
