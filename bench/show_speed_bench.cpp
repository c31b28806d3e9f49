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

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/paced_ups.h"

extern char** environ;

namespace {

using namespace varnel;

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
    bench::PacedUps ups(profile);
    if (!ups.Start(state)) return;
    for (auto _ : state) {
        auto show = [&] { return Run({Varnelctl(), "--port", ups.Port(), "show"}) == 0; };
        if (!ups.Time(state, show, "varnelctl show failed")) break;
    }
    ups.Report(state);
}

}  // namespace

int main(int argc, char** argv) {
    varnel::bench::RegisterForEveryProfile("show", Show);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
