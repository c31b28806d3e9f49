// How long `varnelctl show` takes against varnel-vups at the pace of a 2400-baud line, for
// every built-in profile, beside the line limit of the same exchanges: the bytes of every
// answer, carriage return included, at 10 bits a byte (on a pseudo-terminal the command itself
// costs no line time). The real program, the real serial link, real time; one `show` per
// iteration. The counters: line_limit (seconds), ratio (time / line limit), commands.
// Run: build/bench/varnel_show_bench [--benchmark_filter=zc-dk]
// VARNEL_BENCH_VARNELCTL=PATH times another varnelctl (an older build, for a comparison).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/line_limit.h"
#include "tools/vups/vups_process.h"
#include "tools/vups/vups_profile.h"

extern char** environ;

namespace {

using namespace varnel;

using bench::CommandsSince;
using bench::LineSeconds;

std::string Varnelctl() {
    const char* other = std::getenv("VARNEL_BENCH_VARNELCTL");
    return other && *other ? other : VARNELCTL_PROGRAM;
}

// Runs the program with its output thrown away; its exit status, or -1.
int Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void Show(benchmark::State& state, const vups::VupsProfile& profile) {
    char dir[] = "/tmp/varnel-show-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    const std::string transcript = std::string(dir) + "/transcript";
    vups::VupsProcess ups;
    std::string error;
    if (!ups.Start(VARNEL_VUPS_PROGRAM,
                   {"--profile", profile.name, "--baud", "2400", "--transcript", transcript},
                   error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double lineSeconds = 0, seconds = 0;
    size_t commands = 0;
    for (auto _ : state) {
        size_t before = CommandsSince(transcript, 0).size();
        auto start = std::chrono::steady_clock::now();
        int status = Run({Varnelctl(), "--port", ups.SlavePath(), "show"});
        auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        if (status != 0) {
            state.SkipWithError("varnelctl show failed");
            break;
        }
        state.SetIterationTime(took.count());
        seconds += took.count();
        auto sent = CommandsSince(transcript, before);
        lineSeconds += LineSeconds(profile, sent);
        commands += sent.size();
    }
    ups.Stop();
    std::remove(transcript.c_str());
    ::rmdir(dir);
    double runs = static_cast<double>(state.iterations());
    if (runs == 0) return;
    state.counters["line_limit"] = lineSeconds / runs;
    state.counters["commands"] = static_cast<double>(commands) / runs;
    state.counters["ratio"] = lineSeconds > 0 ? seconds / lineSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& profile : varnel::vups::BuiltInProfiles()) {
        benchmark::RegisterBenchmark(("show/" + profile.name).c_str(), Show, profile)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
